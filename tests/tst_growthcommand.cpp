// --growth, run as a user runs it: the built program in a child process with
// no display. Its JSON and CSV against the core's growth unit run on the same
// texts and settings, its tables and their lines, its mistakes, and a reader
// that goes away in the middle of a run.

#include "childprocess.h"
#include "filebytes.h"
#include "generatedcases.h"
#include "growth.h"
#include "growthwords.h"

#include <QtTest>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <csignal>
#include <memory>
#include <optional>

namespace {

// One growth run, told alike to the program (its arguments) and to the unit
// (its texts and settings).
struct GrowthCase
{
    // Which of the two lengths the points step through: with Pattern they differ in pattern
    // length, with Message in message length.
    GrowthKind growth = GrowthKind::Pattern;
    // The message: a text in a file, a text given, or a case.
    QString message;
    // Looked at only when caseName is empty: arguments() and texts() both put a case before the
    // message.
    bool messageInFile = true;
    // Empty means no case. Both arguments() and texts() branch on this, so setting it makes them
    // pass over message and messageInFile.
    QString caseName;
    qsizetype caseLength = 0; // 0: --length left out
    // Message growth's pattern: in a file or given; none with a case of its own.
    QString pattern;
    // Has an effect in arguments() only when pattern is not empty. jsonEqualsUnit() reads it too,
    // to tell whether the JSON names a pattern file or gives the pattern itself.
    bool patternInFile = false;
    qsizetype patternLength = 0; // 0: --pattern-length left out
    int patternCount = 0;        // 0: --patterns left out
    // Empty leaves --lengths out, and settings() hands the unit the same empty list, so each side
    // falls back on its own choice of lengths and the two must agree.
    QList<qsizetype> lengths;
    // An optional rather than a 0 for "left out", because 0 is a seed the program takes. When it
    // is absent the unit is given 1, which therefore has to be the program's default as well.
    std::optional<quint64> seed;
    // On unless a row turns it off: counts come out the same on each run and can be compared
    // exactly, while times cannot.
    bool countsOnly = true;
    // --algorithms, as given and as the unit takes them; none: left out.
    QString algorithmList;
    // Nothing derives this from algorithmList, so whoever sets one must set the other to the same
    // algorithms in the same order. Otherwise the program and the unit run different things and
    // the comparisons fail.
    QList<SearchAlgorithm> algorithms = GrowthSettings().algorithms;
    // 0 can stand for "left out" because the program takes no modulus below 2.
    qint64 modulus = 0; // 0: --modulus left out

    // A run on the generated case name of length characters.
    static GrowthCase onCase(const QString &name, qsizetype length, GrowthKind growth = GrowthKind::Pattern)
    {
        // What is not set here keeps its default, so a bare onCase() run leaves out --lengths,
        // --seed, --patterns and --algorithms and tests the program's defaults.
        GrowthCase run;
        run.growth = growth;
        run.caseName = name;
        run.caseLength = length;
        return run;
    }

    // Const, yet it writes the message and pattern files into folder, so the folder must exist and
    // be writable before the call.
    QStringList arguments(const QString &folder) const;
    GrowthTexts texts() const;
    GrowthSettings settings() const;
};

QStringList GrowthCase::arguments(const QString &folder) const
{
    QStringList arguments{"--growth", QLatin1String(programNameOf(growth))};
    // The text written to the file of that name in folder, which is named.
    const auto inFile = [&](const char *name, const QString &text) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(name);
        // A failed write ends the whole test program: QVERIFY returns without a value from the
        // function it stands in, so it cannot be used in helpers that return something.
        if (!writeBytes(path, text.toUtf8()))
            qFatal("cannot write %s", qPrintable(path));
        // The path goes in with no option before it, so the order of the inFile() calls decides
        // which file is the message.
        arguments.append(path);
    };
    // Case, then file, then text given: texts() makes the same choice of case before message, and
    // the two must stay alike.
    if (!caseName.isEmpty()) {
        arguments += {"--case", caseName};
        // Left out at 0, so that the program's own default length is what gets compared with
        // GeneratedCase::defaultLength in texts().
        if (caseLength > 0)
            arguments += {"--length", QString::number(caseLength)};
    } else if (messageInFile) {
        inFile("message.txt", message);
    } else {
        arguments += {"--message", message};
    }
    // An empty pattern adds no argument at all. Pattern growth needs that, since it refuses
    // --pattern, and so does a case that is to use its own pattern.
    if (!pattern.isEmpty()) {
        if (patternInFile)
            inFile("pattern.txt", pattern);
        else
            arguments += {"--pattern", pattern};
    }
    if (patternLength > 0)
        arguments += {"--pattern-length", QString::number(patternLength)};
    if (patternCount > 0)
        arguments += {"--patterns", QString::number(patternCount)};
    if (!lengths.isEmpty()) {
        // Joined without spaces into one argument: {2, 3, 1000, 1999} becomes 2,3,1000,1999.
        QStringList written;
        for (const qsizetype length : lengths)
            written.append(QString::number(length));
        arguments += {"--lengths", written.join(QLatin1Char(','))};
    }
    // Asks whether a seed is set, not whether it is nonzero, so a seed of 0 is still written as
    // --seed 0.
    if (seed)
        arguments += {"--seed", QString::number(*seed)};
    if (countsOnly)
        arguments.append("--counts-only");
    if (!algorithmList.isEmpty())
        arguments += {"--algorithms", algorithmList};
    if (modulus > 0)
        arguments += {"--modulus", QString::number(modulus)};
    return arguments;
}

// The unit's side of arguments(): the same message and pattern, made in this process instead of
// being read by the program. A new way of giving a text has to be added to both.
GrowthTexts GrowthCase::texts() const
{
    GrowthTexts texts;
    if (!caseName.isEmpty()) {
        // The result of named() is dereferenced unchecked, so caseName must be a name it knows.
        // Lengths of 0 and an absent seed become the defaults here, while arguments() leaves their
        // options out.
        texts = textsOfCase(*GeneratedCase::named(caseName), caseLength > 0 ? caseLength : GeneratedCase::defaultLength,
                            patternLength > 0 ? patternLength : GeneratedCase::defaultPatternLength, seed.value_or(1));
    } else {
        texts.message = message;
    }
    // Comes after the case's texts are made, so that a given pattern replaces the case's own, as
    // in message-case-pattern-given, where a-only is searched for aab.
    if (!pattern.isEmpty())
        texts.pattern = pattern;
    return texts;
}

// The unit's side of the options. A value that means "left out" must not reach the unit as a
// number: patternCount and modulus are copied only above 0, so that GrowthSettings keeps its own
// defaults.
GrowthSettings GrowthCase::settings() const
{
    GrowthSettings settings;
    settings.growth = growth;
    if (patternCount > 0)
        settings.patternCount = patternCount;
    // Copied even when empty, since an empty list is how the unit, too, is told that no lengths
    // were chosen.
    settings.lengths = lengths;
    settings.seed = seed.value_or(1);
    settings.countsOnly = countsOnly;
    settings.algorithms = algorithms;
    if (modulus > 0)
        settings.options.modulus = modulus;
    return settings;
}

// The expected figures, measured in this process: plan, run, then read. The plan and the run get
// the same texts and equal settings, as texts() and settings() depend on nothing but the case's
// fields.
QList<PointFigures> unitRun(const GrowthCase &run)
{
    const GrowthTexts texts = run.texts();
    const PlannedGrowth planned = planGrowth(texts, run.settings());
    // A run the unit refuses is a mistake in the test's own rows, so it stops the program with the
    // unit's reason. It cannot be a QVERIFY, as this function returns a value.
    if (!planned.plan)
        qFatal("no plan: %s", qPrintable(planned.mistake));
    GrowthRun measured(texts, run.settings(), *planned.plan);
    // Checked before measured() is read, so that figures of a run that did not finish are never
    // taken as the expected ones.
    if (measured.run() != JobOutcome::Finished)
        qFatal("the unit's run did not finish");
    return measured.measured();
}

// Keys in sorted order, to be compared with a list in one QCOMPARE that catches missing and extra
// keys alike. The lists it is compared with must be sorted too, as {"highest", "lowest",
// "typical"} is.
QStringList keysOf(const QJsonObject &object)
{
    QStringList keys = object.keys();
    keys.sort();
    return keys;
}

// The table of that title in the text output: its rows, each split into
// cells, the heading row first.
QList<QStringList> tableOf(const QString &text, const QString &title)
{
    // Stays empty when the title is not found, which the callers' checks on the number of rows
    // then report.
    QList<QStringList> rows;
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Matches a whole line, not a part of one: "Comparisons" does not find the table titled
    // "Comparisons per message character".
    const qsizetype at = lines.indexOf(title);
    for (qsizetype i = at + 1; at >= 0 && i < lines.size(); ++i) {
        // Runs of spaces count as one separator, so the padding that lines up the columns drops
        // out. It also means that a heading of two words would become two cells; spurious-hits has
        // a hyphen and stays one.
        const QStringList cells = lines.at(i).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // A table ends at a blank line or a line of words.
        if (cells.isEmpty() || lines.at(i).contains(QLatin1Char(':')))
            break;
        rows.append(cells);
    }
    return rows;
}

} // namespace

// Lets QtTest carry a GrowthCase in a data column and fetch it again. It stands outside the
// unnamed namespace because the macro specialises a Qt template and must be used at global scope.
Q_DECLARE_METATYPE(GrowthCase)

class tst_GrowthCommand : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before each data row as well as before each plain test, so files written
    // for one row are gone for the next.
    void init();
    // QtTest pairs a test with its data by the _data suffix. JSON and CSV share one set of rows,
    // so a case added to growthCases() is checked in both formats.
    void jsonEqualsUnit_data() { growthCases(); }
    void jsonEqualsUnit();
    void csvEqualsUnit_data() { growthCases(); }
    void csvEqualsUnit();
    void textTables();
    void sameSeedSameRun();
    void mistakes_data();
    void mistakes();
    void refusedAfterLoading_data();
    void refusedAfterLoading();
    void readerGone_data();
    void readerGone();

private:
    // Not a slot, so that QtTest does not take it for a test and run it by itself.
    void growthCases();
    QString path(const char *name) const { return directory->filePath(QString::fromLatin1(name)); }
    std::unique_ptr<QTemporaryDir> directory; // a fresh one for each test
};

void tst_GrowthCommand::init()
{
    // The assignment destroys the previous QTemporaryDir, which removes that directory with its
    // files.
    directory = std::make_unique<QTemporaryDir>();
    // When this fails in init(), QtTest does not go on to the test function, so no test runs
    // without its directory.
    QVERIFY2(directory->isValid(), qPrintable(directory->errorString()));
}

void tst_GrowthCommand::growthCases()
{
    // The column name is what QFETCH(GrowthCase, run) looks up, so the variable in both tests has
    // to be called run.
    QTest::addColumn<GrowthCase>("run");

    // Characters beyond ASCII make bytes and characters differ: é takes two bytes in UTF-8, 中
    // three and the emoji four, while in a QString the emoji counts as two. Lengths and start
    // positions agree only if the program counts as the unit does.
    const QString text = QStringLiteral("the cat sat on the mat; the cat ate the rat, and the rat sat on the cat. "
                                        "é中 \U0001F600 the end");
    GrowthCase run = GrowthCase::onCase("a-then-b", 3000);
    QTest::addRow("pattern-a-then-b") << run;

    run = GrowthCase();
    run.message = text;
    run.patternCount = 4;
    run.seed = 7;
    // The last length is the whole message, where a pattern fits at start position 0 alone
    // although four patterns are asked for. Program and unit have to settle that in the same way.
    run.lengths = {1, 2, 5, 40, text.size()};
    QTest::addRow("pattern-file") << run;

    run = GrowthCase();
    run.message = text;
    // The same text as an argument instead of a file, so its characters beyond ASCII also pass
    // through the command line.
    run.messageInFile = false;
    run.patternCount = 3;
    QTest::addRow("pattern-message-given") << run;

    run = GrowthCase::onCase("random-dna", 5000);
    // The lowest seed there is. Were 0 taken for "no seed" on the way, the JSON's seed would come
    // back as 1.
    run.seed = 0;
    QTest::addRow("pattern-random-dna") << run;

    run = GrowthCase();
    run.growth = GrowthKind::Message;
    // The text has "the cat" three times, so the 20 copies hold 60 matches in the full message.
    run.message = text.repeated(20);
    run.pattern = "the cat";
    run.patternInFile = true;
    QTest::addRow("message-files") << run;

    run = GrowthCase::onCase("b-then-a", 2000, GrowthKind::Message);
    run.patternLength = 2;
    // From the shortest message that can hold the pattern, 2 characters for a pattern of 2, to one
    // character less than the whole case.
    run.lengths = {2, 3, 1000, 1999};
    QTest::addRow("message-b-then-a") << run;

    run = GrowthCase::onCase("random-3", 3000, GrowthKind::Message);
    run.patternLength = 4;
    QTest::addRow("message-random-drawn") << run;

    run = GrowthCase::onCase("a-only", 500, GrowthKind::Message);
    run.pattern = "aab";
    QTest::addRow("message-case-pattern-given") << run;

    run = GrowthCase::onCase("random-4", 2000);
    run.patternCount = 2;
    run.lengths = {1, 8};
    // Timed rows: the counts are still compared exactly, but of the times the tests check just
    // their form and, in the JSON, their order.
    run.countsOnly = false;
    QTest::addRow("pattern-timed") << run;

    // The five, or some in an order of their own, Rabin-Karp's modulus too.
    const QList<SearchAlgorithm> five(std::begin(allAlgorithms), std::end(allAlgorithms));
    run = GrowthCase::onCase("b-then-a", 3000);
    run.algorithmList = "all";
    // In the order of allAlgorithms, which is the order that all has to give: jsonEqualsUnit()
    // compares the algorithms place by place.
    run.algorithms = five;
    QTest::addRow("pattern-b-then-a-five") << run;

    run = GrowthCase();
    run.message = text;
    run.patternCount = 3;
    run.lengths = {1, 2, 3, 9};
    // Neither the default three nor in the order of allAlgorithms, so the output has to follow the
    // order given. The enum list on the next line repeats it by hand.
    run.algorithmList = "rabin-karp,horspool,boyer-moore";
    run.algorithms = {SearchAlgorithm::RabinKarp, SearchAlgorithm::Horspool, SearchAlgorithm::BoyerMoore};
    // With modulus 5 there are just five hash values, so texts with more than five different
    // characters must have some that share a hash. That gives the count of spurious hits something
    // to count.
    run.modulus = 5;
    QTest::addRow("pattern-file-modulus-5") << run;

    run = GrowthCase::onCase("random-4", 4000, GrowthKind::Message);
    run.patternLength = 3;
    run.algorithmList = "all";
    run.algorithms = five;
    run.modulus = 7;
    QTest::addRow("message-random-five-modulus-7") << run;

    run = GrowthCase::onCase("random-dna", 2000);
    run.patternCount = 2;
    run.lengths = {2, 16};
    run.countsOnly = false;
    // Given by its short name kmp, while the output must still say the name that namesOf() gives.
    run.algorithmList = "kmp,rabin-karp";
    run.algorithms = {SearchAlgorithm::KnuthMorrisPratt, SearchAlgorithm::RabinKarp};
    QTest::addRow("pattern-timed-two") << run;
}

// The JSON holds the keys it names and, point by point, the unit's figures
// of the same run: lengths, start positions, comparisons, matches.
void tst_GrowthCommand::jsonEqualsUnit()
{
    QFETCH(GrowthCase, run);

    // arguments() writes the message and pattern files while the command line is being built, so
    // they are there before the program starts.
    const ProgramRun program = runProgram(run.arguments(directory->path()) + QStringList{"--format", "json"});
    QVERIFY2(program.ended && program.status == 0, qPrintable(describe(program)));
    QCOMPARE(program.err, QByteArray());
    QJsonParseError error;
    const QJsonObject top = QJsonDocument::fromJson(program.out, &error).object();
    // Checked before the keys: a text that does not parse gives an empty object, and the failure
    // would otherwise show up as missing keys.
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));

    // The keys common to all runs. Those that depend on where the texts come from are added below
    // and the list is then sorted, since keysOf() gives sorted keys.
    QStringList keys{"growth", "mode", "points", "seed"};
    if (!run.caseName.isEmpty())
        keys += {"case", "case_length"};
    else
        keys.append(run.messageInFile ? "message_file" : "message");
    // Without a pattern file the key is pattern, even when the pattern came from the case and was
    // never given as an argument.
    if (run.growth == GrowthKind::Message)
        keys.append(run.patternInFile ? "pattern_file" : "pattern");
    keys.sort();
    QCOMPARE(keysOf(top), keys);
    QCOMPARE(top.value("growth").toString(), QLatin1String(programNameOf(run.growth)));
    QCOMPARE(top.value("mode").toString(), QStringLiteral("all"));
    // The seed is in the output even when --seed was left out, and must then be the default of 1.
    QCOMPARE(top.value("seed").toInteger(), qint64(run.seed.value_or(1)));
    const GrowthTexts texts = run.texts();
    if (!run.caseName.isEmpty()) {
        QCOMPARE(top.value("case").toString(), run.caseName);
        // Taken from the message itself rather than from run.caseLength, which is 0 when --length
        // was left out.
        QCOMPARE(top.value("case_length").toInteger(), qint64(texts.message.size()));
    } else if (run.messageInFile) {
        QCOMPARE(top.value("message_file").toString(), path("message.txt"));
    } else {
        QCOMPARE(top.value("message").toString(), run.message);
    }

    const QList<PointFigures> unit = unitRun(run);
    const QJsonArray points = top.value("points").toArray();
    // The sizes have to agree before the loop below uses one index for both lists.
    QCOMPARE(points.size(), unit.size());
    for (qsizetype i = 0; i < unit.size(); ++i) {
        const GrowthPoint &expected = unit.at(i).point;
        const QJsonObject point = points.at(i).toObject();
        QCOMPARE(keysOf(point),
                 QStringList({"algorithms", "message_length", "pattern_count", "pattern_length", "patterns"}));
        QCOMPARE(point.value("pattern_length").toInteger(), qint64(expected.patternLength));
        QCOMPARE(point.value("message_length").toInteger(), qint64(expected.messageLength));
        QCOMPARE(point.value("pattern_count").toInt(), expected.patternCount());
        // No start positions means that the pattern was not drawn from the message. The JSON must
        // then hold an explicit null: an empty array or a missing key does not pass isNull().
        if (expected.starts.isEmpty()) {
            QVERIFY(point.value("patterns").isNull());
        } else {
            // Compared as a list, so the order of the start positions counts as well as their
            // values.
            QList<qsizetype> starts;
            for (const QJsonValue start : point.value("patterns").toArray())
                starts.append(qsizetype(start.toInteger()));
            QCOMPARE(starts, expected.starts);
        }
        // Message growth has one pattern for the whole run, given at the top of the JSON, so
        // comparing it at the first point is enough. With a pattern file there is no such key to
        // compare.
        if (i == 0 && run.growth == GrowthKind::Message && !run.patternInFile)
            QCOMPARE(top.value("pattern").toString(), patternAt(texts, expected, 0));

        const QJsonArray algorithms = point.value("algorithms").toArray();
        QCOMPARE(algorithms.size(), unit.at(i).algorithms.size());
        for (qsizetype a = 0; a < algorithms.size(); ++a) {
            const AlgorithmGrowth &figures = unit.at(i).algorithms.at(a);
            const QJsonObject algorithm = algorithms.at(a).toObject();
            // Ties the unit's order to the order asked for, so that the comparison by index below
            // means the same algorithm on both sides.
            QCOMPARE(figures.algorithm, run.algorithms.at(a));
            // Rabin-Karp's object alone has its hash figures.
            QStringList keys{"comparisons", "comparisons_per_character", "matches", "name", "ns_per_character", "runs"};
            // The rate is worked out again here: 1200 character and 3000 hash comparisons with 3
            // patterns on 1000 characters make 4200 / 3000 = 1.4.
            if (figures.algorithm == SearchAlgorithm::RabinKarp) {
                keys += {"hash_comparisons", "spurious_hits"};
                keys.sort();
                // The fallback of -1 is a value no count can have. With the usual fallback of 0, a
                // missing key would pass wherever the expected figure is 0.
                QCOMPARE(algorithm.value("hash_comparisons").toInteger(-1), figures.hashes->comparisons);
                QCOMPARE(algorithm.value("spurious_hits").toInteger(-1), figures.hashes->spuriousHits);
                // Its comparisons per character count both.
                QCOMPARE(algorithm.value("comparisons_per_character").toDouble(),
                         double(figures.comparisons + figures.hashes->comparisons)
                             / (double(expected.patternCount()) * double(expected.messageLength)));
            }
            QCOMPARE(keysOf(algorithm), keys);
            QCOMPARE(algorithm.value("name").toString(), QLatin1String(namesOf(figures.algorithm).programName));
            QCOMPARE(algorithm.value("comparisons").toInteger(), figures.comparisons);
            QCOMPARE(algorithm.value("comparisons_per_character").toDouble(), figures.comparisonsPerCharacter);
            QCOMPARE(algorithm.value("matches").toInteger(), figures.matches);
            // Not timed has to look different from timed at zero: a null in place of the times,
            // and 0 runs.
            if (run.countsOnly) {
                QVERIFY(algorithm.value("ns_per_character").isNull());
                QCOMPARE(algorithm.value("runs").toInt(), 0);
            } else {
                const QJsonObject times = algorithm.value("ns_per_character").toObject();
                QCOMPARE(keysOf(times), QStringList({"highest", "lowest", "typical"}));
                // Times differ from run to run, so they are not compared with the unit's. What
                // must hold in any run is lowest <= typical <= highest.
                QVERIFY(times.value("lowest").toDouble() <= times.value("typical").toDouble());
                QVERIFY(times.value("typical").toDouble() <= times.value("highest").toDouble());
                // At least three timed runs for each pattern: a point with 2 patterns needs 6 or
                // more.
                QVERIFY(algorithm.value("runs").toInt() >= expected.patternCount() * 3);
            }
        }
    }
}

// The CSV: the header as documented, then a row per point and algorithm
// with the unit's figures, the time cells empty where nothing was timed.
void tst_GrowthCommand::csvEqualsUnit()
{
    QFETCH(GrowthCase, run);

    const ProgramRun program = runProgram(run.arguments(directory->path()) + QStringList{"--format", "csv"});
    QVERIFY2(program.ended && program.status == 0, qPrintable(describe(program)));
    QCOMPARE(program.err, QByteArray());
    QStringList lines = QString::fromUtf8(program.out).split(QLatin1Char('\n'));
    // An empty last piece shows that the output ends in a newline. Taking it off here also leaves
    // lines.size() equal to the number of data rows once the heading is gone.
    QCOMPARE(lines.takeLast(), QString());
    QCOMPARE(lines.takeFirst(), QStringLiteral("growth,message_length,pattern_length,algorithm,pattern_count,"
                                               "comparisons,comparisons_per_character,matches,"
                                               "ns_per_character_typical,ns_per_character_lowest,"
                                               "ns_per_character_highest,runs,hash_comparisons,spurious_hits"));
    const QList<PointFigures> unit = unitRun(run);
    // Runs on across points and algorithms, as the rows do: the algorithms of the first point,
    // then those of the second.
    qsizetype row = 0;
    // Digits with an optional fraction: 12 and 1.25 pass, while 1e-05, .5, -1, nan and a number
    // with a thousands separator do not.
    const QRegularExpression plainDecimal(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
    for (const PointFigures &point : unit) {
        for (const AlgorithmGrowth &figures : point.algorithms) {
            QVERIFY2(row < lines.size(), "too few rows");
            // Empty parts are kept, unlike in tableOf(), so that empty time or hash cells do not
            // shift the cells after them.
            const QStringList cells = lines.at(row++).split(QLatin1Char(','));
            // One cell for each of the 14 names in the heading; the cell numbers below follow that
            // order.
            QCOMPARE(cells.size(), 14);
            QCOMPARE(cells.at(0), QLatin1String(programNameOf(run.growth)));
            QCOMPARE(cells.at(1), QString::number(point.point.messageLength));
            QCOMPARE(cells.at(2), QString::number(point.point.patternLength));
            QCOMPARE(cells.at(3), QLatin1String(namesOf(figures.algorithm).programName));
            QCOMPARE(cells.at(4), QString::number(point.point.patternCount()));
            QCOMPARE(cells.at(5), QString::number(figures.comparisons));
            QVERIFY2(plainDecimal.match(cells.at(6)).hasMatch(), qPrintable(cells.at(6)));
            QCOMPARE(cells.at(6).toDouble(), figures.comparisonsPerCharacter);
            QCOMPARE(cells.at(7), QString::number(figures.matches));
            // Cells 8, 9 and 10 are the typical, lowest and highest time.
            for (int time = 8; time <= 10; ++time) {
                if (run.countsOnly)
                    QCOMPARE(cells.at(time), QString());
                else
                    QVERIFY2(plainDecimal.match(cells.at(time)).hasMatch(), qPrintable(cells.at(time)));
            }
            // Compares two truths: the runs cell is 0 exactly when nothing was timed, so a timed
            // run that reports 0 runs fails too.
            QCOMPARE(cells.at(11) == QLatin1String("0"), run.countsOnly);
            // Rabin-Karp's hash figures; empty cells for the others.
            QCOMPARE(cells.at(12), figures.hashes ? QString::number(figures.hashes->comparisons) : QString());
            QCOMPARE(cells.at(13), figures.hashes ? QString::number(figures.hashes->spuriousHits) : QString());
            // Holds the unit to the rule that the empty cells rest on: hash figures are there for
            // Rabin-Karp and for no other algorithm.
            QCOMPARE(figures.hashes.has_value(), figures.algorithm == SearchAlgorithm::RabinKarp);
        }
    }
    // The check inside the loop catches too few rows, this one catches too many.
    QCOMPARE(row, lines.size());
}

// The tables for people: a row per length with the unit's counts, and the
// lines that say where the cheapest changes, as the unit's words say it.
void tst_GrowthCommand::textTables()
{
    // No --format is given in this test, so it also holds the text output to being the default.
    GrowthCase run = GrowthCase::onCase("a-then-b", 5000);
    const ProgramRun counted = runProgram(run.arguments(directory->path()));
    QVERIFY2(counted.ended && counted.status == 0, qPrintable(describe(counted)));
    const QString text = QString::fromUtf8(counted.out);
    QVERIFY2(text.startsWith(QStringLiteral("Message: the case a-then-b, 5000 characters\n"
                                            "Patterns: the case's own, one at each length\n")),
             qPrintable(text));
    const QList<PointFigures> unit = unitRun(run);
    const QList<QStringList> comparisons = tableOf(text, QStringLiteral("Comparisons"));
    // One row more than there are points, for the heading; that is why point i is compared with
    // row i + 1 below.
    QCOMPARE(comparisons.size(), unit.size() + 1);
    QCOMPARE(comparisons.first(), QStringList({"m", "naive", "knuth-morris-pratt", "horspool"}));
    for (qsizetype i = 0; i < unit.size(); ++i) {
        // The first cell is the pattern length m, then comes one count for each algorithm in the
        // order of the run.
        QStringList expected{QString::number(unit.at(i).point.patternLength)};
        for (const AlgorithmGrowth &figures : unit.at(i).algorithms)
            expected.append(QString::number(figures.comparisons));
        QCOMPARE(comparisons.at(i + 1), expected);
    }
    // Row 1 is m = 1, where each of the three makes one comparison per message character; the
    // table shows this to two decimals.
    QCOMPARE(tableOf(text, QStringLiteral("Comparisons per message character")).at(1),
             QStringList({"1", "1.00", "1.00", "1.00"}));
    // The newlines on both sides make sure that the sentence stands as a whole line of its own.
    QVERIFY2(text.contains(QLatin1Char('\n') + fewestComparisonsLine(GrowthKind::Pattern, unit) + QLatin1Char('\n')),
             qPrintable(text));
    // The check above takes its words from fewestComparisonsLine(); this one spells them out, so
    // that a change of wording or of result in that function is noticed here.
    QVERIFY(text.contains(
        QStringLiteral("\nfewest comparisons: all three tie at m = 1; Boyer-Moore-Horspool from m = 2 on\n")));
    QVERIFY(text.contains(QStringLiteral("Counted only: nothing timed.")));
    QVERIFY(!text.contains(QStringLiteral("time per message character")));
    QVERIFY(!text.contains(QStringLiteral("Rabin-Karp")));

    // The five: Rabin-Karp's hash comparisons count with its characters in
    // the tables that set the algorithms side by side, as the fewest line
    // counts them, and its own table tells them apart.
    run.algorithmList = "all";
    // Set together with algorithmList, since the same run is handed to unitRun() below.
    run.algorithms = QList<SearchAlgorithm>(std::begin(allAlgorithms), std::end(allAlgorithms));
    const ProgramRun five = runProgram(run.arguments(directory->path()));
    QVERIFY2(five.ended && five.status == 0, qPrintable(describe(five)));
    const QString fiveText = QString::fromUtf8(five.out);
    // run.modulus is still 0, so this is the program's default modulus, 2^31 - 1.
    QVERIFY2(fiveText.contains(QStringLiteral("\nRabin-Karp's hashes modulo 2147483647.\n")), qPrintable(fiveText));
    const QList<PointFigures> fiveUnit = unitRun(run);
    // The title differs from that of the first run, and tableOf() needs it to the letter.
    const QList<QStringList> together =
        tableOf(fiveText, QStringLiteral("Comparisons (rabin-karp's characters and hashes together)"));
    QCOMPARE(together.size(), fiveUnit.size() + 1);
    QCOMPARE(together.first(),
             QStringList({"m", "naive", "knuth-morris-pratt", "horspool", "boyer-moore", "rabin-karp"}));
    const QList<QStringList> own = tableOf(fiveText, QStringLiteral("Rabin-Karp's comparisons"));
    QCOMPARE(own.size(), fiveUnit.size() + 1);
    QCOMPARE(own.first(), QStringList({"m", "characters", "hashes", "spurious-hits"}));
    for (qsizetype i = 0; i < fiveUnit.size(); ++i) {
        // Taking the last one relies on Rabin-Karp standing at the end of allAlgorithms, which the
        // next line makes sure of.
        const AlgorithmGrowth &rabinKarp = fiveUnit.at(i).algorithms.last();
        QCOMPARE(rabinKarp.algorithm, SearchAlgorithm::RabinKarp);
        // The shared table shows the sum of both kinds of comparison, while the table read into
        // own must show them one by one.
        QCOMPARE(together.at(i + 1).last(), QString::number(rabinKarp.comparisons + rabinKarp.hashes->comparisons));
        QCOMPARE(own.at(i + 1), QStringList({QString::number(fiveUnit.at(i).point.patternLength),
                                             QString::number(rabinKarp.comparisons),
                                             QString::number(rabinKarp.hashes->comparisons),
                                             QString::number(rabinKarp.hashes->spuriousHits)}));
        // With no characters compared, the shared table's figure here is the hash comparisons
        // alone, which is how Rabin-Karp can tie for the fewest.
        QCOMPARE(rabinKarp.comparisons, 0); // on a-then-b, its hashes always differ
    }
    QCOMPARE(tableOf(fiveText, QStringLiteral("Comparisons per message character (rabin-karp's characters and hashes "
                                              "together)"))
                 .at(1),
             QStringList({"1", "1.00", "1.00", "1.00", "1.00", "1.00"}));
    QVERIFY(fiveText.contains(QStringLiteral("\nfewest comparisons: all five tie at m = 1; Boyer-Moore-Horspool, "
                                             "Boyer-Moore and Rabin-Karp tie from m = 2 on\n")));
    run.algorithmList.clear();
    run.algorithms = GrowthSettings().algorithms;

    // Timed, on message growth: the time tables, a cell per algorithm.
    run = GrowthCase();
    run.growth = GrowthKind::Message;
    // 39 characters ten times make 390. No lengths are given, and the points come at a quarter
    // (97.5, cut to 97), half (195) and the whole.
    run.message = QStringLiteral("she sells sea shells on the sea shore; ").repeated(10);
    run.messageInFile = false;
    run.pattern = "sea";
    run.countsOnly = false;
    const ProgramRun timed = runProgram(run.arguments(directory->path()));
    QVERIFY2(timed.ended && timed.status == 0, qPrintable(describe(timed)));
    const QString timedText = QString::fromUtf8(timed.out);
    QVERIFY2(timedText.contains(QStringLiteral("Pattern: \"sea\", 3 characters\n")), qPrintable(timedText));
    for (const char *title : {"Typical time per message character", "Lowest time per message character",
                              "Highest time per message character", "Timed runs"}) {
        // The cells themselves are not compared, as times and numbers of timed runs can differ
        // between two runs; the shape of the table cannot.
        const QList<QStringList> rows = tableOf(timedText, QLatin1String(title));
        QCOMPARE(rows.size(), 4); // the heading, then n = 97, 195 and 390
        QCOMPARE(rows.first(), QStringList({"n", "naive", "knuth-morris-pratt", "horspool"}));
    }
    // Just the start of the line: which algorithm is fastest may change from one run to the next.
    QVERIFY2(timedText.contains(QStringLiteral("\nshortest time: ")), qPrintable(timedText));
    // Matches do not depend on timing, so this table is compared whole. Each copy of the text has
    // sea twice: the first 97 characters hold 5 matches, 195 hold 10 and 390 hold 20.
    QList<QStringList> matches{{"n", "naive", "knuth-morris-pratt", "horspool"}};
    for (const PointFigures &point : unitRun(run)) {
        QStringList row{QString::number(point.point.messageLength)};
        for (const AlgorithmGrowth &figures : point.algorithms)
            row.append(QString::number(figures.matches));
        matches.append(row);
    }
    QCOMPARE(matches.size(), 4); // n = 97, 195 and 390
    QCOMPARE(tableOf(timedText, QStringLiteral("Matches")), matches);
}

// The same seed gives the same run, start positions and all; another seed
// other positions.
void tst_GrowthCommand::sameSeedSameRun()
{
    // countsOnly stays on here, which is what allows the two outputs to be compared byte for byte
    // below: times would make them differ.
    GrowthCase run;
    run.caseName = "random-26";
    run.seed = 99;
    const QStringList arguments = run.arguments(directory->path()) + QStringList{"--format", "json"};
    const ProgramRun first = runProgram(arguments);
    const ProgramRun second = runProgram(arguments);
    QVERIFY2(first.ended && first.status == 0, qPrintable(describe(first)));
    QCOMPARE(second.out, first.out);
    run.seed = 100;
    const ProgramRun other = runProgram(run.arguments(directory->path()) + QStringList{"--format", "json"});
    const QJsonArray points = QJsonDocument::fromJson(first.out).object().value("points").toArray();
    const QJsonArray otherPoints = QJsonDocument::fromJson(other.out).object().value("points").toArray();
    QCOMPARE(otherPoints.size(), points.size());
    // Looks at the fourth point, so the run must have at least four. With fewer, both sides would
    // be undefined and hence equal, and the check would fail rather than pass unnoticed.
    QVERIFY(otherPoints.at(3).toObject().value("patterns") != points.at(3).toObject().value("patterns"));
}

void tst_GrowthCommand::mistakes_data()
{
    // mistake holds the whole sentence the program has to say, so a change of wording in the
    // program has to be made here too.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("mistake");

    // The beginnings that the rows share. onCase uses a case that brings its own patterns, so rows
    // on --patterns values start from onRandom, where that option is allowed.
    const QStringList growth{"--growth", "pattern"};
    const QStringList onCase = growth + QStringList{"--case", "a-only"};
    const QStringList onRandom = growth + QStringList{"--case", "random-dna"};
    const QStringList messageOnCase{"--growth", "message", "--case", "a-only"};
    // A value its option does not take: the mistake says what the option
    // takes, and gives the value back.
    const auto wrongValue = [](const char *row, const QStringList &before, const QString &option,
                               const QString &takes, const QString &value) {
        // The row patterns-zero expects: --patterns takes a whole number from 1 to 1000, not '0'.
        // The three-argument arg() fills all places in one go, so a percent sign in a value would
        // not be filled again.
        QTest::addRow("%s", row) << before + QStringList{option, value}
                                 << QStringLiteral("%1 takes %2, not '%3'.").arg(option, takes, value);
    };
    // The bounds are part of the expected sentences, and rows below try the values next to them,
    // such as 0 and 1001. The highest seed is 2^32 - 1, the longest case 2^20 and the highest
    // modulus 2^31 - 1.
    const QString patterns = QStringLiteral("a whole number from 1 to 1000");
    const QString lengths = QStringLiteral("whole numbers of 1 or more separated by commas");
    const QString seed = QStringLiteral("a whole number from 0 to 4294967295");
    const QString length = QStringLiteral("a whole number from 1 to 1048576");
    const QString modulus = QStringLiteral("a whole number from 2 to 2147483647");
    // No test here writes a.txt. The mistake in the options has to be found before the file is
    // looked for, or the reason would be a file that cannot be read.
    QTest::addRow("growth-unknown") << QStringList{"--growth", "sideways", "a.txt"}
                                    << "--growth takes pattern or message, not 'sideways'.";
    wrongValue("patterns-zero", onRandom, "--patterns", patterns, "0");
    wrongValue("patterns-too-many", onRandom, "--patterns", patterns, "1001");
    wrongValue("patterns-word", onRandom, "--patterns", patterns, "ten");
    // Would read as the number 5, but a sign is refused: the value has to be digits alone.
    wrongValue("patterns-signed", onRandom, "--patterns", patterns, "+5");
    QTest::addRow("patterns-on-textbook-case") << onCase + QStringList{"--patterns", "3"}
                                               << "--patterns draws patterns from the message: the case a-only "
                                                  "brings its own, one at each length.";
    QTest::addRow("patterns-message-growth") << messageOnCase + QStringList{"--patterns", "3"}
                                             << "--patterns goes with --growth pattern: message growth searches "
                                                "one pattern.";
    wrongValue("lengths-empty-item", onCase, "--lengths", lengths, "1,,2");
    wrongValue("lengths-zero", onCase, "--lengths", lengths, "0");
    // Written with an equals sign, which keeps the value and its leading minus in one word with
    // the option.
    QTest::addRow("lengths-negative") << onCase + QStringList{"--lengths=-3"}
                                      << "--lengths takes whole numbers of 1 or more separated by commas, not '-3'.";
    QTest::addRow("seed-negative") << onCase + QStringList{"--seed=-1"}
                                   << "--seed takes a whole number from 0 to 4294967295, not '-1'.";
    wrongValue("seed-too-large", onCase, "--seed", seed, "4294967296");
    wrongValue("seed-word", onCase, "--seed", seed, "one");
    wrongValue("case-unknown", growth, "--case", "a-then-b, b-then-a, a-only, random-dna or random-2 ... random-26",
               "random-27");
    wrongValue("length-zero", onCase, "--length", length, "0");
    wrongValue("length-too-long", onCase, "--length", length, "1048577");
    // The upper bound comes from another option here: with --length 100 a pattern length of 101 is
    // one too many, and the sentence names the 100.
    QTest::addRow("pattern-length-beyond-case") << messageOnCase + QStringList{"--length", "100", "--pattern-length", "101"}
                                                << "--pattern-length takes a whole number from 1 to the case's "
                                                   "length (100), not '101'.";
    QTest::addRow("counts-only-without-growth") << QStringList{"--counts-only", "a.txt"}
                                                << "--counts-only goes with --growth.";
    QTest::addRow("seed-with-compare") << QStringList{"--compare", "--seed", "3", "a.txt", "b.txt"}
                                       << "--seed goes with --growth.";
    QTest::addRow("growth-and-compare") << QStringList{"--compare"} + onCase << "--compare and --growth go one at a time.";
    QTest::addRow("growth-and-trace") << QStringList{"--trace"} + onCase << "--trace and --growth go one at a time.";
    QTest::addRow("all-with-growth") << onCase + QStringList{"--all"}
                                     << "--all goes with --compare or --trace: --growth always finds every match.";
    QTest::addRow("runs-with-growth") << onCase + QStringList{"--runs", "3"} << "--runs goes with --compare.";
    QTest::addRow("algorithms-unknown") << onCase + QStringList{"--algorithms", "naive,rk"}
                                        << "--algorithms takes all, or names separated by commas from naive, "
                                           "knuth-morris-pratt (or kmp), horspool, boyer-moore and rabin-karp, not 'rk'.";
    QTest::addRow("algorithms-repeated") << onCase + QStringList{"--algorithms", "rabin-karp,naive,rabin-karp"}
                                         << "--algorithms names rabin-karp twice: 'rabin-karp,naive,rabin-karp'.";
    // An empty name has a sentence of its own, different from the one for an unknown name.
    QTest::addRow("algorithms-empty-item") << onCase + QStringList{"--algorithms", ",naive"}
                                           << "--algorithms takes names separated by commas, not ',naive': it has an "
                                              "empty name.";
    // With all, Rabin-Karp takes part, so that the modulus's range is what these rows get wrong.
    // Without it the mistake would be the one in modulus-without-rabin-karp.
    const QStringList onCaseAll = onCase + QStringList{"--algorithms", "all"};
    wrongValue("modulus-one", onCaseAll, "--modulus", modulus, "1");
    wrongValue("modulus-2-to-the-31", onCaseAll, "--modulus", modulus, "2147483648");
    QTest::addRow("modulus-without-rabin-karp") << onCase + QStringList{"--modulus", "13"}
                                                << "--modulus is Rabin-Karp's: it goes with rabin-karp in "
                                                   "--algorithms.";
    QTest::addRow("algorithm-with-growth") << onCase + QStringList{"--algorithm", "kmp"}
                                           << "--algorithm goes with --trace: --growth takes --algorithms.";
    wrongValue("format-unknown", onCase, "--format", "text, csv or json", "xml");
    QTest::addRow("no-message") << growth << "--growth needs a message file, --message or --case.";
    QTest::addRow("message-growth-no-message") << QStringList{"--growth", "message", "--pattern", "x"}
                                               << "--growth needs a message file, --message or --case.";
    QTest::addRow("message-growth-no-pattern") << QStringList{"--growth", "message", "a.txt"}
                                               << "--growth needs a pattern file or --pattern.";
    QTest::addRow("pattern-with-pattern-growth") << growth + QStringList{"--pattern", "x", "a.txt"}
                                                 << "--pattern goes with --growth message: pattern growth draws its "
                                                    "patterns from the message.";
    QTest::addRow("pattern-length-with-pattern-growth") << onCase + QStringList{"--pattern-length", "3"}
                                                        << "--pattern-length goes with --growth message: pattern "
                                                           "growth draws its patterns from the message.";
    QTest::addRow("length-without-case") << growth + QStringList{"--length", "5", "a.txt"}
                                         << "--length goes with --case.";
    QTest::addRow("case-and-message") << onCase + QStringList{"--message", "abc"}
                                      << "--case and --message go one at a time.";
    // The case is already the message and pattern growth takes no pattern file, so the very first
    // file is one too many.
    QTest::addRow("case-and-file") << onCase + QStringList{"a.txt"} << "Unexpected argument 'a.txt'.";
    QTest::addRow("two-messages") << growth + QStringList{"a.txt", "b.txt"} << "Unexpected argument 'b.txt'.";
    // With a case on message growth one file is allowed, the pattern. So a.txt is taken and b.txt
    // is the unexpected one.
    QTest::addRow("case-two-patterns") << messageOnCase + QStringList{"a.txt", "b.txt"} << "Unexpected argument 'b.txt'.";
    QTest::addRow("pattern-length-with-pattern") << messageOnCase + QStringList{"--pattern", "ab", "--pattern-length", "3"}
                                                 << "--pattern-length goes with --case without a pattern: the case's "
                                                    "own pattern.";
}

// Exit status 2, the reason and the usage line on standard error, nothing on
// standard output.
void tst_GrowthCommand::mistakes()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, mistake);

    // Nothing is written to the directory in this test; file names such as a.txt in the rows serve
    // as arguments and no more.
    const ProgramRun run = runProgram(arguments, directory->path());
    VERIFY_MISTAKE_SAID(run, mistake);
}

void tst_GrowthCommand::refusedAfterLoading_data()
{
    QTest::addColumn<QStringList>("arguments"); // MESSAGE and PATTERN stand for the files
    // 2 where a length that was asked for does not fit the texts, 1 where the texts themselves
    // cannot be used: empty, unreadable, or a pattern longer than its message.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("reason");

    // The message abracadabra has 11 characters: 2 fits, 12 is one too many, and the reason names
    // the one that does not fit.
    QTest::addRow("pattern-length-too-long") << QStringList{"--growth", "pattern", "MESSAGE", "--lengths", "2,12"} << 2
                                             << "A pattern length of 12 is longer than the message (11 characters).";
    QTest::addRow("message-length-too-short") << QStringList{"--growth", "message", "MESSAGE", "PATTERN", "--lengths", "3"}
                                              << 2 << "A message length of 3 is shorter than the pattern (4 characters).";
    QTest::addRow("message-length-too-long") << QStringList{"--growth", "message", "MESSAGE", "PATTERN", "--lengths", "12"}
                                             << 2 << "A message length of 12 is longer than the message (11 characters).";
    // The option is given with an empty value, which is not the same as leaving it out:
    // mistakes_data() expects another sentence and status 2 for that.
    QTest::addRow("empty-message") << QStringList{"--growth", "pattern", "--message", ""} << 1 << "The message is empty.";
    QTest::addRow("empty-pattern") << QStringList{"--growth", "message", "MESSAGE", "--pattern", ""} << 1
                                   << "The pattern is empty.";
    // The message comes by option here, so the one file is taken as the pattern: 4 characters
    // against 3.
    QTest::addRow("longer-pattern") << QStringList{"--growth", "message", "--message", "abc", "PATTERN"} << 1
                                    << "The pattern (4 characters) is longer than the message (3 characters).";
    QTest::addRow("missing-message") << QStringList{"--growth", "pattern", "MISSING"} << 1
                                     << "Cannot read file MISSING: No such file or directory";
}

// Found once the texts are read: one line on standard error, no output.
void tst_GrowthCommand::refusedAfterLoading()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, reason);

    // Written without a newline at the end, so that the lengths are the 11 and 4 characters the
    // reasons speak of.
    QVERIFY(writeBytes(path("message.txt"), "abracadabra"));
    QVERIFY(writeBytes(path("pattern.txt"), "abra"));
    // Replaces inside each argument and minds the case of letters, so MESSAGE becomes the path
    // while --message and the growth named message stay as they are.
    arguments.replaceInStrings(QStringLiteral("MESSAGE"), path("message.txt"));
    arguments.replaceInStrings(QStringLiteral("PATTERN"), path("pattern.txt"));
    arguments.replaceInStrings(QStringLiteral("MISSING"), path("missing.txt"));
    // The reason quotes the path, which is new in each run and so cannot be written in the data
    // row.
    reason.replace(QStringLiteral("MISSING"), path("missing.txt"));
    const ProgramRun run = runProgram(arguments);
    QVERIFY2(run.ended && run.status == status, qPrintable(describe(run)));
    QCOMPARE(run.out, QByteArray());
    // The whole of standard error is compared, so a usage line after the reason, as mistakes()
    // expects, would fail here.
    QCOMPARE(QString::fromUtf8(run.err), QStringLiteral("stringsearch: ") + reason + QLatin1Char('\n'));
}

void tst_GrowthCommand::readerGone_data()
{
    QTest::addColumn<QString>("format");

    for (const char *format : {"text", "csv", "json"})
        QTest::addRow("%s", format) << QString::fromLatin1(format);
}

// A run of minutes whose reader takes one line and goes ends at once and
// silently, by SIGPIPE: the text, whose tables come at the end, as well as
// CSV and JSON, which write each point as it comes.
void tst_GrowthCommand::readerGone()
{
    QFETCH(QString, format);

    // The longest case and the most patterns that the options take, and timed as well, so the run
    // is sure to be still going when the reader leaves.
    const QStringList arguments{"--growth", "pattern", "--case", "random-dna", "--length", "1048576",
                                "--patterns", "1000", "--format", format};
    const PipedRun run = runIntoPipe(arguments, 1, path("errors.txt"));
    // Being ended by the signal is required: a program that noticed the failed write and exited
    // with a status of its own would not pass.
    QVERIFY2(run.ended && run.signal == SIGPIPE, qPrintable(describe(run)));
    // Shows that a full line came through first, so the program did write to the pipe before it
    // was closed.
    QVERIFY2(run.read.contains('\n'), qPrintable(describe(run)));
    QCOMPARE(run.err, QByteArray());
}

// Makes the main() that runs the private slots as tests. The moc file is included after it because
// a class with Q_OBJECT that is defined in a .cpp file needs its generated code in the same file.
QTEST_MAIN(tst_GrowthCommand)
#include "tst_growthcommand.moc"
