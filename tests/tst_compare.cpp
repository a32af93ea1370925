// --compare, run as a user runs it: the built program in a child process
// with no display, in its three formats, held against the window's own
// presenters and the textbook comparison counts; its table's times as people
// read them, and a reader that goes away.

#include "algorithmrows.h"
#include "algorithmtable.h"
#include "childprocess.h"
#include "consolecapture.h"
#include "durations.h"
#include "filebytes.h"
#include "modalanswers.h"
#include "namedfiles.h"
#include "stringmatcherprobe.h"
#include "timingoutput.h"

#include <QtTest>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>

namespace {

// A number as CSV and JSON write it: digits, perhaps a point and more
// digits; no exponent, grouping or sign.
const QRegularExpression plainDecimal(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));

// One algorithm's figures as the window shows them (the textbook version's
// positions for the two it has no column for), and as the textbook version
// of the algorithm counts them.
struct Expected
{
    const char *name; // in the comparison's figures
    int matches = 0;
    int position = 0; // 1-based, 0 where nothing was found
    qint64 comparisons = 0;
    std::optional<HashCounts> hashes; // Rabin-Karp's alone
};

// What --compare runs: the window's three unless told, or all five.
struct Selection
{
    QStringList arguments;
    qsizetype algorithms;
};
const Selection selections[] = {{{}, 3}, {{"--algorithms", "all"}, 5}};

// The text table's row of that label, split into its cells.
QStringList tableRow(const QString &table, const QString &label)
{
    for (const QString &line : table.split(QLatin1Char('\n'))) {
        if (line.startsWith(label + QLatin1String("  ")))
            return line.mid(label.size()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    return {};
}

} // namespace

class tst_Compare : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void compareJson_data() { compareCases(); }
    void compareJson();
    void compareCsv_data() { compareCases(); }
    void compareCsv();
    void compareText_data() { compareCases(); }
    void compareText();
    void compareMessageAsText();
    void algorithmLists_data();
    void algorithmLists();
    void rabinKarpModulus();
    void compareTableTimes_data();
    void compareTableTimes();
    void closedPipe_data();
    void closedPipe();

private:
    // The texts that --compare is run on, in files, with what they must give,
    // and --compare's runs on them.
    struct Comparison
    {
        QString messageFile;
        QString patternFile;
        QStringList arguments;    // of --compare, naming the row's texts and mode
        QList<Expected> expected; // the window's three, by algorithm in its order, then Boyer-Moore and Rabin-Karp
        // A run with each selection, and what the algorithms it ran must give.
        struct Run
        {
            QList<Expected> expected;
            ProgramRun program;
        };
        QList<Run> runs;
    };
    void compareCases();
    void prepareComparison(Comparison &comparison, const QStringList &format);

    QString path(const char *name) const { return directory->filePath(QString::fromLatin1(name)); }
    std::unique_ptr<QTemporaryDir> directory; // a fresh one for each test
};

void tst_Compare::initTestCase()
{
    dropOffscreenDialogNoise();
}

void tst_Compare::init()
{
    directory = std::make_unique<QTemporaryDir>();
    QVERIFY2(directory->isValid(), qPrintable(directory->errorString()));
}

// The texts and modes that each of --compare's formats is run on.
void tst_Compare::compareCases()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<bool>("patternAsText"); // --pattern, not a file
    QTest::addColumn<bool>("all");
    QTest::addColumn<int>("matches");
    QTest::addColumn<int>("position"); // 1-based; 0 where nothing is found
    QTest::addColumn<int>("messageLength");

    QTest::newRow("found-once") << QByteArray("abracadabra") << QByteArray("cad") << false << false << 1 << 5 << 11;
    QTest::newRow("found-once-all") << QByteArray("abracadabra") << QByteArray("cad") << false << true << 1 << 5 << 11;
    QTest::newRow("several-first") << QByteArray("abracadabra") << QByteArray("abra") << false << false << 1 << 1 << 11;
    QTest::newRow("several-all") << QByteArray("abracadabra") << QByteArray("abra") << true << true << 2 << 1 << 11;
    QTest::newRow("overlapping-all") << QByteArray("xaaaa") << QByteArray("aa") << false << true << 3 << 2 << 5;
    QTest::newRow("not-found") << QByteArray("abracadabra") << QByteArray("abd") << false << true << 0 << 0 << 11;
    QTest::newRow("not-found-first") << QByteArray("abracadabra") << QByteArray("abd") << true << false << 0 << 0 << 11;
    QTest::newRow("empty-pattern-first") << QByteArray("abc") << QByteArray() << true << false << 1 << 1 << 3;
    QTest::newRow("empty-pattern-all") << QByteArray("abc") << QByteArray() << true << true << 4 << 1 << 3;
    QTest::newRow("empty-pattern-file") << QByteArray("abc") << QByteArray() << false << true << 4 << 1 << 3;
    QTest::newRow("longer-pattern") << QByteArray("abc") << QByteArray("abcd") << false << true << 0 << 0 << 3;
    QTest::newRow("empty-message") << QByteArray() << QByteArray("a") << false << true << 0 << 0 << 0;
    // A pattern that reads as one of the toolkit's window options is still the pattern.
    QTest::newRow("pattern-like-an-option") << QByteArray("a -title b -title") << QByteArray("-title") << true << true
                                            << 2 << 3 << 17;
    QTest::newRow("line-end-in-pattern") << QByteArray("one\ntwo\n") << QByteArray("\ntw") << true << true << 1 << 4 << 8;
    // Not UTF-8, so one character per byte: "é" is one character.
    QTest::newRow("latin1-fallback") << QByteArray("caf\xe9 cr\xe8me caf\xe9") << QByteArray("caf\xe9") << false
                                     << true << 2 << 1 << 15;
    // Two comparisons over 100,000 characters: 0.00002 per character, a
    // plain decimal, never "2e-05".
    QTest::newRow("few-per-character") << QByteArray("ab") + QByteArray(99998, 'x') << QByteArray("ab") << true
                                       << false << 1 << 1 << 100000;
    // "€" is above 255: Horspool confirms on the code units.
    QTest::newRow("beyond-latin1") << QByteArray("a\xe2\x82\xac" "b\xe2\x82\xac") << QByteArray("\xe2\x82\xac")
                                   << true << true << 2 << 2 << 4;
}

// Each format from the same texts, held against the window's figures and the
// textbook's comparison counts. Here: the row's texts written to files (the
// pattern only where it is no --pattern), the window's figures for them in
// the row's mode, checked against the row, --compare's arguments, and its
// runs with each selection and the format's arguments, each ended with
// status 0 and nothing on standard error.
void tst_Compare::prepareComparison(Comparison &comparison, const QStringList &format)
{
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, pattern);
    QFETCH(bool, patternAsText);
    QFETCH(bool, all);
    QFETCH(int, matches);
    QFETCH(int, position);
    QFETCH(int, messageLength);

    const QString messageFile = comparison.messageFile = path("message.txt");
    const QString patternFile = comparison.patternFile = path("pattern.txt");
    QVERIFY(writeBytes(messageFile, message));
    if (!patternAsText)
        QVERIFY(writeBytes(patternFile, pattern));

    QList<Expected> &expected = comparison.expected;
    // The window, with the same texts loaded and the same mode.
    StringMatcher window;
    StringMatcherProbe probe(window);
    loadNamedFiles(window, patternAsText ? QStringList{messageFile} : QStringList{messageFile, patternFile});
    if (patternAsText)
        probe.patternText() = QString::fromUtf8(pattern);
    QCOMPARE(probe.messageText().size(), qsizetype(messageLength));
    probe.searchAllBox()->setChecked(all);
    {
        const ConsoleSilence quiet;
        window.startNaiveSearch();
        window.startKnuthSearch();
        window.startBoyerSearch();
    }
    for (const AlgorithmEntry *algorithm : Algorithms::all) {
        Expected figures;
        figures.name = namesOf(algorithm->algorithm).programName;
        figures.matches = probe.matchesFound()[algorithm->column];
        figures.position = probe.matchPosition()[algorithm->column];
        figures.comparisons =
            algorithm->counted(Implementation::Textbook, probe.messageText(), probe.patternText(), all)
                .comparisons;
        QCOMPARE(figures.matches, matches);
        QCOMPARE(figures.position, position);
        expected.append(figures);
    }
    for (const CoreAlgorithm *algorithm : {&CoreAlgorithms::boyerMoore, &CoreAlgorithms::rabinKarp}) {
        const Counted textbook = algorithm->textbook(probe.messageText(), probe.patternText(), all);
        Expected figures;
        figures.name = namesOf(algorithm->algorithm).programName;
        figures.matches = int(textbook.positions.size());
        figures.position = textbook.positions.isEmpty() ? 0 : textbook.positions.first() + 1;
        figures.comparisons = textbook.comparisons;
        if (algorithm->algorithm == SearchAlgorithm::RabinKarp)
            figures.hashes = HashCounts{textbook.hashComparisons, textbook.spuriousHits};
        QCOMPARE(figures.matches, matches);
        QCOMPARE(figures.position, position);
        expected.append(figures);
    }

    QStringList &arguments = comparison.arguments;
    arguments = QStringList{"--compare", messageFile};
    if (all)
        arguments.append(QStringLiteral("--all"));
    if (patternAsText)
        arguments << QStringLiteral("--pattern") << QString::fromUtf8(pattern);
    else
        arguments.append(patternFile);

    for (const Selection &selection : selections) {
        const ProgramRun run = runProgram(arguments + selection.arguments + format);
        QVERIFY2(run.ended && run.status == 0, qPrintable(describe(run)));
        QCOMPARE(run.err, QByteArray());
        comparison.runs.append({expected.mid(0, selection.algorithms), run});
    }
}

// JSON: every field.
void tst_Compare::compareJson()
{
    Comparison comparison;
    prepareComparison(comparison, {"--format", "json", "--runs", "3"});
    if (QTest::currentTestFailed())
        return;
    QFETCH(QByteArray, pattern);
    QFETCH(bool, patternAsText);
    QFETCH(bool, all);
    QFETCH(int, messageLength);

    for (const Comparison::Run &selected : std::as_const(comparison.runs)) {
        const QList<Expected> &expected = selected.expected;
        const ProgramRun &run = selected.program;
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(run.out, &error);
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString() + QLatin1Char('\n') + run.out));
        QVERIFY(document.isObject());
        const QJsonObject top = document.object();
        QCOMPARE(top.value("message_file").toString(), comparison.messageFile);
        if (patternAsText) {
            QVERIFY(top.value("pattern_file").isNull());
            QCOMPARE(top.value("pattern").toString(), QString::fromUtf8(pattern));
        } else {
            QCOMPARE(top.value("pattern_file").toString(), comparison.patternFile);
            QVERIFY(!top.contains("pattern"));
        }
        QCOMPARE(top.value("message_length").toInteger(-1), qint64(messageLength));
        QCOMPARE(top.value("pattern_length").toInteger(-1), qint64(QString::fromUtf8(pattern).size()));
        QCOMPARE(top.value("mode").toString(), all ? QStringLiteral("all") : QStringLiteral("first"));
        QCOMPARE(top.value("runs").toInteger(-1), qint64(3));
        const QJsonArray algorithms = top.value("algorithms").toArray();
        QCOMPARE(algorithms.size(), expected.size());
        // As written: a plain decimal, or null.
        const QRegularExpression perCharacter(QStringLiteral("\"comparisons_per_character\": ([^,\n]*)"));
        for (QRegularExpressionMatchIterator it = perCharacter.globalMatch(QString::fromUtf8(run.out)); it.hasNext();) {
            const QString written = it.next().captured(1);
            QVERIFY2(plainDecimal.match(written).hasMatch() || written == QLatin1String("null"), qPrintable(written));
        }
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const QJsonObject figures = algorithms.at(i).toObject();
            const Expected &want = expected.at(i);
            QCOMPARE(figures.value("name").toString(), QString::fromLatin1(want.name));
            // Rabin-Karp's object alone has its hash figures.
            QStringList keys{"comparisons", "comparisons_per_character", "first_match_ns", "first_position", "matches",
                             "name", "total_ns"};
            if (want.hashes) {
                keys += {"hash_comparisons", "spurious_hits"};
                keys.sort();
                QCOMPARE(figures.value("hash_comparisons").toInteger(-1), want.hashes->comparisons);
                QCOMPARE(figures.value("spurious_hits").toInteger(-1), want.hashes->spuriousHits);
            }
            QStringList got = figures.keys();
            got.sort();
            QCOMPARE(got, keys);
            QCOMPARE(figures.value("matches").toInteger(-1), qint64(want.matches));
            if (want.position == 0) {
                QVERIFY(figures.value("first_position").isNull());
                QVERIFY(figures.value("first_match_ns").isNull());
            } else {
                QCOMPARE(figures.value("first_position").toInteger(-1), qint64(want.position));
            }
            QCOMPARE(figures.value("comparisons").toInteger(-1), want.comparisons);
            if (messageLength == 0)
                QVERIFY(figures.value("comparisons_per_character").isNull());
            else
                QCOMPARE(figures.value("comparisons_per_character").toDouble(-1),
                         double(want.comparisons) / messageLength);
            // A search that stops at its first match has no whole-search time.
            const bool stoppedAtMatch = !all && want.position != 0;
            QCOMPARE(figures.value("total_ns").isNull(), stoppedAtMatch);
            for (const char *time : {"first_match_ns", "total_ns"}) {
                if (figures.value(time).isNull())
                    continue;
                const QJsonObject spread = figures.value(time).toObject();
                const qint64 min = spread.value("min").toInteger(-1);
                const qint64 median = spread.value("median").toInteger(-1);
                const qint64 max = spread.value("max").toInteger(-1);
                QVERIFY2(0 <= min && min <= median && median <= max, time);
            }
        }
    }
}

// CSV: the header, then a row per algorithm, empty cells for what is not there.
void tst_Compare::compareCsv()
{
    Comparison comparison;
    prepareComparison(comparison, {"--format", "csv"});
    if (QTest::currentTestFailed())
        return;
    QFETCH(bool, all);
    QFETCH(int, messageLength);

    for (const Comparison::Run &selected : std::as_const(comparison.runs)) {
        const QList<Expected> &expected = selected.expected;
        const ProgramRun &run = selected.program;
        QStringList lines = QString::fromUtf8(run.out).split(QLatin1Char('\n'));
        QCOMPARE(lines.takeLast(), QString()); // ends with a line end
        QCOMPARE(lines.size(), 1 + expected.size());
        QCOMPARE(lines.at(0), QStringLiteral("algorithm,matches,first_position,first_match_ns_median,"
                                             "first_match_ns_min,first_match_ns_max,total_ns_median,total_ns_min,"
                                             "total_ns_max,comparisons,comparisons_per_character,hash_comparisons,"
                                             "spurious_hits"));
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const QStringList cells = lines.at(i + 1).split(QLatin1Char(','));
            const Expected &want = expected.at(i);
            QCOMPARE(cells.size(), 13);
            QCOMPARE(cells.at(0), QString::fromLatin1(want.name));
            QCOMPARE(cells.at(1), QString::number(want.matches));
            QCOMPARE(cells.at(2), want.position == 0 ? QString() : QString::number(want.position));
            for (int cell = 3; cell <= 5; ++cell)
                QCOMPARE(cells.at(cell).isEmpty(), want.position == 0);
            for (int cell = 6; cell <= 8; ++cell)
                QCOMPARE(cells.at(cell).isEmpty(), !all && want.position != 0);
            QCOMPARE(cells.at(9), QString::number(want.comparisons));
            if (messageLength == 0)
                QCOMPARE(cells.at(10), QString());
            else
                QCOMPARE(cells.at(10).toDouble(), double(want.comparisons) / messageLength);
            QVERIFY2(cells.at(10).isEmpty() || plainDecimal.match(cells.at(10)).hasMatch(), qPrintable(cells.at(10)));
            // Rabin-Karp's hash figures, empty cells for the others.
            QCOMPARE(cells.at(11), want.hashes ? QString::number(want.hashes->comparisons) : QString());
            QCOMPARE(cells.at(12), want.hashes ? QString::number(want.hashes->spuriousHits) : QString());
        }
    }
}

// Text: a table with a column per algorithm, five runs by default.
void tst_Compare::compareText()
{
    Comparison comparison;
    prepareComparison(comparison, {});
    if (QTest::currentTestFailed())
        return;
    QFETCH(QByteArray, pattern);
    QFETCH(bool, patternAsText);
    QFETCH(int, messageLength);

    for (const Comparison::Run &selected : std::as_const(comparison.runs)) {
        const QList<Expected> &expected = selected.expected;
        const ProgramRun &run = selected.program;
        const QString table = QString::fromUtf8(run.out);
        QVERIFY2(table.contains(QStringLiteral("each search 5 times after one untimed warm-up run")), qPrintable(table));
        QVERIFY2(table.contains(QStringLiteral("Message: %1, %2 character").arg(comparison.messageFile).arg(messageLength)),
                 qPrintable(table));
        if (patternAsText) {
            // On one line, however many the pattern has.
            const QString shown = QString::fromUtf8(pattern).replace(QLatin1Char('\n'), QLatin1String("\\n"));
            QVERIFY2(table.contains(QStringLiteral("\nPattern: \"%1\", ").arg(shown)), qPrintable(table));
        }
        const QStringList matchCells = tableRow(table, QStringLiteral("Matches"));
        const QStringList positionCells = tableRow(table, QStringLiteral("First match at position"));
        const QStringList comparisonCells = tableRow(table, QStringLiteral("Comparisons"));
        QCOMPARE(matchCells.size(), expected.size());
        QCOMPARE(positionCells.size(), expected.size());
        QCOMPARE(comparisonCells.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const Expected &want = expected.at(i);
            QCOMPARE(matchCells.at(i), QString::number(want.matches));
            QCOMPARE(positionCells.at(i), want.position == 0 ? QStringLiteral("-") : QString::number(want.position));
            QCOMPARE(comparisonCells.at(i), QString::number(want.comparisons));
        }
        // Rabin-Karp's hash figures in rows of their own, a dash for the others,
        // and the modulus in the heading; neither where it did not run.
        const bool rabinKarp = expected.last().hashes.has_value();
        const QStringList hashCells = tableRow(table, QStringLiteral("Hash comparisons"));
        const QStringList spuriousCells = tableRow(table, QStringLiteral("Spurious hits"));
        QCOMPARE(table.contains(QStringLiteral("\nRabin-Karp's hashes modulo 2147483647\n")), rabinKarp);
        if (rabinKarp) {
            QStringList hashes(expected.size() - 1, QStringLiteral("-"));
            QStringList spurious = hashes;
            hashes.append(QString::number(expected.last().hashes->comparisons));
            spurious.append(QString::number(expected.last().hashes->spuriousHits));
            QCOMPARE(hashCells, hashes);
            QCOMPARE(spuriousCells, spurious);
        } else {
            QVERIFY2(hashCells.isEmpty() && spuriousCells.isEmpty(), qPrintable(table));
        }
        // Times as the tool tips give them: three significant figures and a unit.
        const QRegularExpression readable(QStringLiteral("^([0-9]+ ns|[0-9]\\.[0-9]{2} (µs|ms)|[0-9]{2}\\.[0-9] (µs|ms)"
                                                         "|[0-9]{3} µs|[0-9]{3,} ms)$"));
        const QStringList lines = table.split(QLatin1Char('\n'));
        int timeRows = 0;
        for (const QString &label : {QStringLiteral("Time to first match, median"), QStringLiteral("                     min"),
                                     QStringLiteral("                     max"), QStringLiteral("Whole search time, median"),
                                     QStringLiteral("                   min"), QStringLiteral("                   max")}) {
            for (const QString &line : lines) {
                if (!line.startsWith(label + QLatin1String("  ")))
                    continue;
                ++timeRows;
                const QStringList cells =
                    line.mid(label.size()).split(QRegularExpression(QStringLiteral(" {2,}")), Qt::SkipEmptyParts);
                QCOMPARE(cells.size(), expected.size());
                for (const QString &cell : cells)
                    QVERIFY2(cell == QLatin1String("-") || readable.match(cell).hasMatch(), qPrintable(line));
            }
        }
        QCOMPARE(timeRows, 6);
        // Every line of the table as long as the heading, so that the columns line up.
        const qsizetype heading = lines.indexOf(QRegularExpression(
            rabinKarp ? QStringLiteral("^ +Naive +Knuth-Morris-Pratt +Boyer-Moore-Horspool +Boyer-Moore +Rabin-Karp$")
                      : QStringLiteral("^ +Naive +Knuth-Morris-Pratt +Boyer-Moore-Horspool$")));
        QVERIFY2(heading > 0, qPrintable(table));
        for (qsizetype line = heading + 1; line < heading + (rabinKarp ? 13 : 11); ++line)
            QCOMPARE(lines.at(line).size(), lines.at(heading).size());
        QCOMPARE(lines.at(heading + (rabinKarp ? 13 : 11)), QString());
    }
}

// --message stands for a message file, in the figures too.
void tst_Compare::compareMessageAsText()
{
    const QString message = QStringLiteral("abracadabra");
    const ProgramRun run = runProgram({"--compare", "--all", "--runs", "1", "--format", "json", "--message", message,
                                       "--pattern", "abra"});
    QVERIFY2(run.ended && run.status == 0, qPrintable(describe(run)));
    const QJsonObject top = QJsonDocument::fromJson(run.out).object();
    QVERIFY2(top.value("message_file").isNull(), run.out.constData());
    QCOMPARE(top.value("message").toString(), message);
    QCOMPARE(top.value("message_length").toInteger(-1), qint64(11));
    const QJsonArray algorithms = top.value("algorithms").toArray();
    QCOMPARE(algorithms.size(), qsizetype(3));
    for (qsizetype i = 0; i < algorithms.size(); ++i) {
        const QJsonObject figures = algorithms.at(i).toObject();
        QCOMPARE(figures.value("matches").toInteger(-1), qint64(2));
        QCOMPARE(figures.value("comparisons").toInteger(-1),
                 Algorithms::all[i]->counted(Implementation::Textbook, message, "abra", true).comparisons);
    }

    const ProgramRun text = runProgram({"--compare", "--runs", "1", "--message", message, "--pattern", "abra"});
    QVERIFY2(text.ended && text.status == 0, qPrintable(describe(text)));
    QVERIFY2(text.out.startsWith("Message: \"abracadabra\", 11 characters\n"), text.out.constData());
}

void tst_Compare::algorithmLists_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("names"); // in the figures, in order

    const QStringList five{"naive", "knuth-morris-pratt", "horspool", "boyer-moore", "rabin-karp"};
    QTest::addRow("all") << "all" << five;
    QTest::addRow("one") << "boyer-moore" << QStringList{"boyer-moore"};
    QTest::addRow("given-order") << "rabin-karp,naive,kmp" << QStringList{"rabin-karp", "naive", "knuth-morris-pratt"};
    QTest::addRow("long-names") << "knuth-morris-pratt,horspool" << QStringList{"knuth-morris-pratt", "horspool"};
    QTest::addRow("every-one-reversed") << "rabin-karp,boyer-moore,horspool,kmp,naive"
                                        << QStringList{"rabin-karp", "boyer-moore", "horspool", "knuth-morris-pratt",
                                                       "naive"};
}

// --algorithms runs the algorithms named, in the order given, each with its
// textbook version's counts; "all" is the five.
void tst_Compare::algorithmLists()
{
    QFETCH(QString, list);
    QFETCH(QStringList, names);

    const QString message = QStringLiteral("GCATCGCAGAGAGTATACAGTACG");
    const QString pattern = QStringLiteral("GCAGAGAG");
    const ProgramRun run = runProgram({"--compare", "--all", "--runs", "1", "--format", "json", "--algorithms", list,
                                       "--message", message, "--pattern", pattern});
    QVERIFY2(run.ended && run.status == 0, qPrintable(describe(run)));
    const QJsonArray algorithms = QJsonDocument::fromJson(run.out).object().value("algorithms").toArray();
    QStringList got;
    for (const QJsonValue &algorithm : algorithms)
        got.append(algorithm.toObject().value("name").toString());
    QCOMPARE(got, names);
    for (const QJsonValue &algorithm : algorithms) {
        const QJsonObject figures = algorithm.toObject();
        const CoreAlgorithm *entry = nullptr;
        for (const CoreAlgorithm *candidate : CoreAlgorithms::all) {
            if (figures.value("name").toString() == QLatin1String(namesOf(candidate->algorithm).programName))
                entry = candidate;
        }
        QVERIFY(entry);
        QCOMPARE(figures.value("comparisons").toInteger(-1), entry->textbook(message, pattern, true).comparisons);
        QCOMPARE(figures.value("matches").toInteger(-1), qint64(1));
        QCOMPARE(figures.value("first_position").toInteger(-1), qint64(6));
    }
    if (list == QLatin1String("all")) // Charras and Lecroq's example: 17 comparisons in all
        QCOMPARE(algorithms.at(3).toObject().value("comparisons").toInteger(-1), qint64(17));

    // The CSV's rows in the same order, under the one header.
    const ProgramRun csv = runProgram({"--compare", "--runs", "1", "--format", "csv", "--algorithms", list, "--message",
                                       message, "--pattern", pattern});
    QVERIFY2(csv.ended && csv.status == 0, qPrintable(describe(csv)));
    QStringList rows = QString::fromUtf8(csv.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(rows.takeFirst().endsWith(QLatin1String(",comparisons,comparisons_per_character,hash_comparisons,spurious_hits")));
    QCOMPARE(rows.size(), names.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        QCOMPARE(rows.at(i).section(QLatin1Char(','), 0, 0), names.at(i));
}

// --modulus reaches Rabin-Karp's searches: on the teacher's case modulo 13
// two windows' hashes equal the pattern's where their texts do not, at 12
// and 15, where the default prime has none.
void tst_Compare::rabinKarpModulus()
{
    const QStringList texts{"--message", "2359023141526739921", "--pattern", "31415"};
    const QStringList both{"--compare", "--all", "--runs", "1", "--algorithms", "naive,rabin-karp"};
    const auto rabinKarpOf = [](const ProgramRun &run) {
        return QJsonDocument::fromJson(run.out).object().value("algorithms").toArray().at(1).toObject();
    };
    const ProgramRun thirteen = runProgram(both + QStringList{"--modulus", "13", "--format", "json"} + texts);
    QVERIFY2(thirteen.ended && thirteen.status == 0, qPrintable(describe(thirteen)));
    const QJsonObject figures = rabinKarpOf(thirteen);
    QCOMPARE(figures.value("name").toString(), QStringLiteral("rabin-karp"));
    QCOMPARE(figures.value("comparisons").toInteger(-1), qint64(8)); // 5 for the match, 1 and 2 for the hits
    QCOMPARE(figures.value("hash_comparisons").toInteger(-1), qint64(15));
    QCOMPARE(figures.value("spurious_hits").toInteger(-1), qint64(2));
    QCOMPARE(figures.value("first_position").toInteger(-1), qint64(7));
    QCOMPARE(figures.value("comparisons").toInteger(-1),
             CoreAlgorithms::rabinKarp.textbook("2359023141526739921", "31415", true, SearchOptions{13}).comparisons);

    const ProgramRun prime = runProgram(both + QStringList{"--format", "json"} + texts);
    QVERIFY2(prime.ended && prime.status == 0, qPrintable(describe(prime)));
    QCOMPARE(rabinKarpOf(prime).value("comparisons").toInteger(-1), qint64(5));
    QCOMPARE(rabinKarpOf(prime).value("spurious_hits").toInteger(-1), qint64(0));

    const ProgramRun csv = runProgram(both + QStringList{"--modulus", "13", "--format", "csv"} + texts);
    QVERIFY2(csv.ended && csv.status == 0, qPrintable(describe(csv)));
    const QStringList rows = QString::fromUtf8(csv.out).split(QLatin1Char('\n'));
    QVERIFY2(rows.at(1).startsWith(QLatin1String("naive,")) && rows.at(1).endsWith(QLatin1String(",,")),
             qPrintable(rows.at(1)));
    QVERIFY2(rows.at(2).startsWith(QLatin1String("rabin-karp,")) && rows.at(2).endsWith(QLatin1String(",8,0.42105263157894735,15,2")),
             qPrintable(rows.at(2)));

    const ProgramRun text = runProgram(both + QStringList{"--modulus", "13"} + texts);
    QVERIFY2(text.ended && text.status == 0, qPrintable(describe(text)));
    const QString table = QString::fromUtf8(text.out);
    QVERIFY2(table.contains(QStringLiteral("warm-up run\nRabin-Karp's hashes modulo 13\n\n")), qPrintable(table));
    QCOMPARE(tableRow(table, QStringLiteral("Hash comparisons")), QStringList({"-", "15"}));
    QCOMPARE(tableRow(table, QStringLiteral("Spurious hits")), QStringList({"-", "2"}));
    QCOMPARE(tableRow(table, QStringLiteral("Comparisons")), QStringList({"21", "8"}));
}

void tst_Compare::compareTableTimes_data()
{
    QTest::addColumn<qint64>("ns");
    QTest::addColumn<QString>("shown");

    QTest::addRow("nanoseconds") << qint64(999) << "999 ns";
    QTest::addRow("microseconds") << qint64(1349) << "1.34 µs";
    QTest::addRow("milliseconds") << qint64(27930724) << "27.9 ms";
    QTest::addRow("seconds") << qint64(1234567890) << "1234 ms";
}

// The table gives each time as the tool tips do, three significant figures
// in ns, µs or ms, and the same in every locale: a point, never a comma, and
// no grouping; CSV and JSON keep the whole nanoseconds.
void tst_Compare::compareTableTimes()
{
    QFETCH(qint64, ns);
    QFETCH(QString, shown);

    TimingFigures figures;
    figures.message = QStringLiteral("abracadabra");
    figures.pattern = QStringLiteral("abra");
    figures.messageLength = 11;
    figures.patternLength = 4;
    figures.mode = SearchMode::AllMatches;
    figures.runs = 3;
    AlgorithmFigures naive;
    naive.name = QStringLiteral("naive");
    naive.title = QStringLiteral("Naive");
    naive.matches = 2;
    naive.firstPosition = 1;
    naive.firstMatchNs = Spread{ns, ns - 1, ns + 1};
    naive.totalNs = Spread{2 * ns, ns, 3 * ns};
    naive.comparisons = 20;
    figures.algorithms = {naive};

    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString table = QString::fromUtf8(formatFigures(figures, FigureFormat::Text));
    const QByteArray csv = formatFigures(figures, FigureFormat::Csv);
    const QByteArray json = formatFigures(figures, FigureFormat::Json);
    QLocale::setDefault(before);

    const QLocale c = QLocale::c();
    QCOMPARE(tableRow(table, QStringLiteral("Time to first match, median")).join(QLatin1Char(' ')), shown);
    QCOMPARE(tableRow(table, QStringLiteral("                     min")).join(QLatin1Char(' ')),
             formatDuration(ns - 1, c));
    QCOMPARE(tableRow(table, QStringLiteral("Whole search time, median")).join(QLatin1Char(' ')),
             formatDuration(2 * ns, c));
    QCOMPARE(tableRow(table, QStringLiteral("                   max")).join(QLatin1Char(' ')),
             formatDuration(3 * ns, c));
    QVERIFY2(!table.contains(QStringLiteral("nanoseconds")), qPrintable(table));
    QVERIFY2(csv.contains(',' + QByteArray::number(ns) + ',' + QByteArray::number(ns - 1) + ','), csv.constData());
    const QJsonObject spread =
        QJsonDocument::fromJson(json).object().value("algorithms").toArray().at(0).toObject().value("first_match_ns").toObject();
    QCOMPARE(spread.value("median").toInteger(-1), ns);
}

void tst_Compare::closedPipe_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("lines"); // read before the pipe closes; 0: closed from the start

    QTest::addRow("closed-first") << QStringList{"--compare", "--runs", "1", "--message", "abracadabra", "--pattern", "abra"}
                                  << 0;
    QTest::addRow("csv-closed-first")
        << QStringList{"--compare", "--runs", "1", "--format", "csv", "--message", "abracadabra", "--pattern", "abra"} << 0;
    // The message given as text is in the JSON: more than a pipe holds.
    QTest::addRow("json-long") << QStringList{"--compare", "--runs", "1", "--format", "json", "--message",
                                              QString(120000, QLatin1Char('b')), "--pattern", "abra"}
                               << 3;
}

// A reader that goes away ends the figures at once and silently, by SIGPIPE,
// as it ends other tools: no "cannot write", no exit status of its own.
void tst_Compare::closedPipe()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, lines);

    const PipedRun run = runIntoPipe(arguments, lines, directory->filePath(QStringLiteral("errors.txt")));
    QVERIFY2(run.ended && run.signal == SIGPIPE, qPrintable(describe(run)));
    QCOMPARE(run.err, QByteArray());
    QVERIFY2(run.read.count('\n') >= lines, qPrintable(describe(run)));
}

QTEST_MAIN(tst_Compare)
#include "tst_compare.moc"
