// The program's command line, run as a user runs it: the built program in a
// child process with no display. --help and --version, mistakes, and
// --compare in its three formats, held against the window's own presenters
// and the textbook comparison counts; and files named for the window, loaded
// as the file buttons load them.

#include "algorithmtable.h"
#include "boxevents.h"
#include "commandline.h"
#include "consolecapture.h"
#include "filebytes.h"
#include "modalanswers.h"
#include "namedfiles.h"
#include "stringmatcherprobe.h"

#include <QtTest>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct ProgramRun
{
    bool ended = false; // by itself, with an exit status
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// The environment of a machine with no display at all.
QProcessEnvironment withoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("DISPLAY"), QString());
    return environment;
}

ProgramRun runProgram(const QStringList &arguments, const QString &directory = QString())
{
    QProcess program;
    program.setProcessEnvironment(withoutDisplay());
    if (!directory.isEmpty())
        program.setWorkingDirectory(directory);
    program.start(QStringLiteral(STRINGSEARCH_PROGRAM), arguments);
    ProgramRun run;
    if (!program.waitForFinished(60000))
        program.kill();
    program.waitForFinished();
    run.ended = program.exitStatus() == QProcess::NormalExit;
    run.status = program.exitCode();
    run.out = program.readAllStandardOutput();
    run.err = program.readAllStandardError();
    return run;
}

QString describe(const ProgramRun &run)
{
    return QStringLiteral("exit %1%2\nstdout:\n%3\nstderr:\n%4")
        .arg(run.status)
        .arg(run.ended ? QString() : QStringLiteral(" (killed)"), QString::fromUtf8(run.out),
             QString::fromUtf8(run.err));
}

// One algorithm's figures as the window shows them, and as the textbook
// version of the algorithm counts them.
struct Expected
{
    const char *name; // in the comparison's figures
    int matches = 0;
    int position = 0; // 1-based, 0 where nothing was found
    qint64 comparisons = 0;
};

// The comparison's names of the window's algorithms, in the window's order.
const char *comparisonName(const AlgorithmEntry &algorithm)
{
    if (&algorithm == &Algorithms::naive)
        return "naive";
    return &algorithm == &Algorithms::knuth ? "knuth-morris-pratt" : "horspool";
}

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

class tst_CommandLine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void helpAndVersion_data();
    void helpAndVersion();
    void helpInManualPage();
    void manualPageOptionsInHelp();
    void mistakes_data();
    void mistakes();
    void compareJson_data() { compareCases(); }
    void compareJson();
    void compareCsv_data() { compareCases(); }
    void compareCsv();
    void compareText_data() { compareCases(); }
    void compareText();
    void refusedFiles_data();
    void refusedFiles();
    void unwritableOutput();
    void namedFilesInWindow_data();
    void namedFilesInWindow();
    void windowReadsNamedFiles();

private:
    // The texts that --compare is run on, in files, with what they must give.
    struct Comparison
    {
        QString messageFile;
        QString patternFile;
        QStringList arguments;    // of --compare, naming the row's texts and mode
        QList<Expected> expected; // the window's figures, by algorithm in its order
    };
    void compareCases();
    void prepareComparison(Comparison &comparison);

    QString path(const char *name) const { return directory->filePath(QString::fromLatin1(name)); }
    std::unique_ptr<QTemporaryDir> directory; // a fresh one for each test
};

void tst_CommandLine::initTestCase()
{
    dropOffscreenDialogNoise();
}

void tst_CommandLine::init()
{
    directory = std::make_unique<QTemporaryDir>();
    QVERIFY2(directory->isValid(), qPrintable(directory->errorString()));
}

void tst_CommandLine::helpAndVersion_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("help");

    QTest::newRow("help-long") << QStringList{"--help"} << true;
    QTest::newRow("help-short") << QStringList{"-h"} << true;
    // The toolkit's own options are left to the window, not refused.
    QTest::newRow("help-after-toolkit-option") << QStringList{"-style", "fusion", "--help"} << true;
    QTest::newRow("help-before-files") << QStringList{"--help", "a.txt", "b.txt"} << true;
    QTest::newRow("version-long") << QStringList{"--version"} << false;
    QTest::newRow("version-short") << QStringList{"-v"} << false;
}

// Printed on standard output with no display to be had, and nothing else.
void tst_CommandLine::helpAndVersion()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, help);

    const ProgramRun run = runProgram(arguments);
    QVERIFY2(run.ended && run.status == 0, qPrintable(describe(run)));
    QCOMPARE(run.err, QByteArray());
    const QString out = QString::fromUtf8(run.out);
    if (!help) {
        QCOMPARE(out, QStringLiteral("stringsearch " STRINGSEARCH_VERSION "\n"));
        return;
    }
    QVERIFY2(out.startsWith(QStringLiteral("Usage: ")), qPrintable(out));
    QVERIFY2(out.section(QLatin1Char('\n'), 0, 0).endsWith(QStringLiteral(" [options] [MESSAGE-FILE [PATTERN-FILE]]")),
             qPrintable(out));
    for (const char *option : {"-h, --help", "-v, --version", "--compare", "--all", "--runs <N>",
                               "--format <FORMAT>", "--pattern <TEXT>", "MESSAGE-FILE", "PATTERN-FILE"})
        QVERIFY2(out.contains(QLatin1String(option)), option);
}

// Every option and argument that --help names is in the manual page too.
void tst_CommandLine::helpInManualPage()
{
    QFile manual(QStringLiteral(STRINGSEARCH_MANUAL));
    QVERIFY2(manual.open(QIODevice::ReadOnly), qPrintable(manual.errorString()));
    // troff writes a plain hyphen-minus as "\-".
    const QString page = QString::fromUtf8(manual.readAll()).replace(QStringLiteral("\\-"), QStringLiteral("-"));

    const ProgramRun run = runProgram({"--help"});
    QVERIFY2(run.ended && run.status == 0, qPrintable(describe(run)));
    // The names stand at the start of the lines of the two lists, before
    // the descriptions: "  -h, --help  Displays ...", "  MESSAGE-FILE  The ...".
    const QRegularExpression listed(QStringLiteral("^  (\\S.*?)(?:  |$)"), QRegularExpression::MultilineOption);
    const QRegularExpression name(QStringLiteral("--?[A-Za-z][-A-Za-z]*|[A-Z][-A-Z]+"));
    QStringList names;
    for (const QRegularExpressionMatch &line : listed.globalMatch(QString::fromUtf8(run.out))) {
        // Values ("<N>") are the option's, not names of their own.
        const QString entry = line.captured(1).remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        for (const QRegularExpressionMatch &found : name.globalMatch(entry))
            names.append(found.captured());
    }
    for (const char *expected : {"--help", "-v", "--compare", "--pattern", "MESSAGE-FILE"})
        QVERIFY2(names.contains(QLatin1String(expected)), qPrintable(names.join(QLatin1Char(' '))));
    for (const QString &option : std::as_const(names)) {
        const QRegularExpression inPage(QStringLiteral("(?<![-\\w])") + QRegularExpression::escape(option)
                                        + QStringLiteral("(?![-\\w])"));
        QVERIFY2(page.contains(inPage), qPrintable(option));
    }
}

// And the other way: every option the manual page's OPTIONS section
// describes (each on the line after a .TP) is one that --help lists, so that
// the page cannot keep an option the program has dropped.
void tst_CommandLine::manualPageOptionsInHelp()
{
    QFile manual(QStringLiteral(STRINGSEARCH_MANUAL));
    QVERIFY2(manual.open(QIODevice::ReadOnly), qPrintable(manual.errorString()));
    const QStringList lines = QString::fromUtf8(manual.readAll()).split(QLatin1Char('\n'));
    const qsizetype start = lines.indexOf(QStringLiteral(".SH OPTIONS"));
    QVERIFY2(start >= 0, "the manual page has no OPTIONS section");

    const QRegularExpression option(QStringLiteral("(?<![-\\w])--?[A-Za-z][-A-Za-z]*"));
    QStringList described;
    for (qsizetype i = start + 1; i + 1 < lines.size() && !lines.at(i).startsWith(QLatin1String(".SH ")); ++i) {
        if (lines.at(i) != QLatin1String(".TP"))
            continue;
        const QString heading = QString(lines.at(i + 1)).replace(QStringLiteral("\\-"), QStringLiteral("-"));
        for (const QRegularExpressionMatch &found : option.globalMatch(heading))
            described.append(found.captured());
    }
    QVERIFY2(described.contains(QLatin1String("--compare")), qPrintable(described.join(QLatin1Char(' '))));

    const ProgramRun run = runProgram({"--help"});
    QVERIFY2(run.ended && run.status == 0, qPrintable(describe(run)));
    const QString help = QString::fromUtf8(run.out);
    for (const QString &name : std::as_const(described)) {
        const QRegularExpression inHelp(QStringLiteral("(?<![-\\w])") + QRegularExpression::escape(name)
                                        + QStringLiteral("(?![-\\w])"));
        QVERIFY2(help.contains(inHelp), qPrintable(name + QStringLiteral(" is in the manual page, not in --help")));
    }
}

void tst_CommandLine::mistakes_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("mistake");

    QTest::newRow("unknown-long") << QStringList{"--frobnicate"} << "Unknown option 'frobnicate'.";
    QTest::newRow("unknown-short") << QStringList{"-x", "a.txt"} << "Unknown option 'x'.";
    QTest::newRow("missing-value") << QStringList{"--compare", "a.txt", "b.txt", "--runs"}
                                   << "Missing value after '--runs'.";
    QTest::newRow("missing-pattern-value") << QStringList{"--compare", "a.txt", "--pattern"}
                                           << "Missing value after '--pattern'.";
    QTest::newRow("runs-zero") << QStringList{"--compare", "--runs", "0", "a.txt", "b.txt"}
                               << "--runs takes a whole number of 1 or more, not '0'.";
    QTest::newRow("runs-word") << QStringList{"--compare", "--runs", "five", "a.txt", "b.txt"}
                               << "--runs takes a whole number of 1 or more, not 'five'.";
    QTest::newRow("format-unknown") << QStringList{"--compare", "--format", "xml", "a.txt", "b.txt"}
                                    << "--format takes text, csv or json, not 'xml'.";
    QTest::newRow("all-without-compare") << QStringList{"--all", "a.txt"} << "--all goes with --compare.";
    QTest::newRow("pattern-without-compare") << QStringList{"--pattern", "x", "a.txt"}
                                             << "--pattern goes with --compare.";
    QTest::newRow("three-files") << QStringList{"a.txt", "b.txt", "c.txt"} << "Unexpected argument 'c.txt'.";
    QTest::newRow("compare-nothing") << QStringList{"--compare"} << "--compare needs a message file.";
    QTest::newRow("compare-no-pattern") << QStringList{"--compare", "a.txt"}
                                        << "--compare needs a pattern file or --pattern.";
    QTest::newRow("compare-two-patterns") << QStringList{"--compare", "a.txt", "b.txt", "--pattern", "x"}
                                          << "Unexpected argument 'b.txt'.";
}

// Exit status 2, the reason and the usage line on standard error, nothing on
// standard output, and no display needed to say so.
void tst_CommandLine::mistakes()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, mistake);

    const ProgramRun run = runProgram(arguments, directory->path());
    QVERIFY2(run.ended && run.status == 2, qPrintable(describe(run)));
    QCOMPARE(run.out, QByteArray());
    const QStringList lines = QString::fromUtf8(run.err).split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 3); // the last one empty: the usage line ends with a line end
    QCOMPARE(lines.at(0), QStringLiteral("stringsearch: ") + mistake);
    QVERIFY2(lines.at(1).startsWith(QStringLiteral("Usage: ")), qPrintable(lines.at(1)));
    QVERIFY2(lines.at(1).endsWith(QStringLiteral(" [options] [MESSAGE-FILE [PATTERN-FILE]]")), qPrintable(lines.at(1)));
    QCOMPARE(lines.at(2), QString());
}

// The texts and modes that each of --compare's formats is run on.
void tst_CommandLine::compareCases()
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
    // "€" is above 255: Horspool confirms on the code units.
    QTest::newRow("beyond-latin1") << QByteArray("a\xe2\x82\xac" "b\xe2\x82\xac") << QByteArray("\xe2\x82\xac")
                                   << true << true << 2 << 2 << 4;
}

// Each format from the same texts, held against the window's figures and the
// textbook's comparison counts. Here: the row's texts written to files (the
// pattern only where it is no --pattern), the window's figures for them in
// the row's mode, checked against the row, and --compare's arguments.
void tst_CommandLine::prepareComparison(Comparison &comparison)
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
        figures.name = comparisonName(*algorithm);
        figures.matches = probe.matchesFound()[algorithm->column];
        figures.position = probe.matchPosition()[algorithm->column];
        figures.comparisons =
            algorithm->counted(Implementation::Textbook, probe.messageText(), probe.patternText(), all)
                .comparisons;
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
}

// JSON: every field.
void tst_CommandLine::compareJson()
{
    Comparison comparison;
    prepareComparison(comparison);
    if (QTest::currentTestFailed())
        return;
    const QList<Expected> &expected = comparison.expected;
    QFETCH(QByteArray, pattern);
    QFETCH(bool, patternAsText);
    QFETCH(bool, all);
    QFETCH(int, messageLength);

    const ProgramRun run = runProgram(comparison.arguments + QStringList{"--format", "json", "--runs", "3"});
    QVERIFY2(run.ended && run.status == 0, qPrintable(describe(run)));
    QCOMPARE(run.err, QByteArray());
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
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const QJsonObject figures = algorithms.at(i).toObject();
        const Expected &want = expected.at(i);
        QCOMPARE(figures.value("name").toString(), QString::fromLatin1(want.name));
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

// CSV: the header, then a row per algorithm, empty cells for what is not there.
void tst_CommandLine::compareCsv()
{
    Comparison comparison;
    prepareComparison(comparison);
    if (QTest::currentTestFailed())
        return;
    const QList<Expected> &expected = comparison.expected;
    QFETCH(bool, all);
    QFETCH(int, messageLength);

    const ProgramRun run = runProgram(comparison.arguments + QStringList{"--format", "csv"});
    QVERIFY2(run.ended && run.status == 0, qPrintable(describe(run)));
    QCOMPARE(run.err, QByteArray());
    QStringList lines = QString::fromUtf8(run.out).split(QLatin1Char('\n'));
    QCOMPARE(lines.takeLast(), QString()); // ends with a line end
    QCOMPARE(lines.size(), 1 + expected.size());
    QCOMPARE(lines.at(0), QStringLiteral("algorithm,matches,first_position,first_match_ns_median,"
                                         "first_match_ns_min,first_match_ns_max,total_ns_median,total_ns_min,"
                                         "total_ns_max,comparisons,comparisons_per_character"));
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const QStringList cells = lines.at(i + 1).split(QLatin1Char(','));
        const Expected &want = expected.at(i);
        QCOMPARE(cells.size(), 11);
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
    }
}

// Text: a table with a column per algorithm, five runs by default.
void tst_CommandLine::compareText()
{
    Comparison comparison;
    prepareComparison(comparison);
    if (QTest::currentTestFailed())
        return;
    const QList<Expected> &expected = comparison.expected;
    QFETCH(QByteArray, pattern);
    QFETCH(bool, patternAsText);
    QFETCH(int, messageLength);

    const ProgramRun run = runProgram(comparison.arguments);
    QVERIFY2(run.ended && run.status == 0, qPrintable(describe(run)));
    QCOMPARE(run.err, QByteArray());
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
    // Every line of the table as long as the heading, so that the columns line up.
    const QStringList lines = table.split(QLatin1Char('\n'));
    const qsizetype heading = lines.indexOf(QRegularExpression(QStringLiteral("^ +Naive +Knuth-Morris-Pratt +Boyer-Moore-Horspool$")));
    QVERIFY2(heading > 0, qPrintable(table));
    for (qsizetype line = heading + 1; line < heading + 11; ++line)
        QCOMPARE(lines.at(line).size(), lines.at(heading).size());
}

void tst_CommandLine::refusedFiles_data()
{
    QTest::addColumn<bool>("messageRefused"); // else the pattern file
    QTest::addColumn<QString>("refused");     // a file name in the test's folder

    QTest::newRow("missing-message") << true << "missing.txt";
    QTest::newRow("missing-pattern") << false << "missing.txt";
    QTest::newRow("folder-as-message") << true << "folder";
}

// Exit status 1 with the window's own warning text on one line, and no
// figures.
void tst_CommandLine::refusedFiles()
{
    QFETCH(bool, messageRefused);
    QFETCH(QString, refused);

    QVERIFY(QDir(directory->path()).mkdir(QStringLiteral("folder")));
    const QString good = path("good.txt");
    QVERIFY(writeBytes(good, "abracadabra"));
    const QString bad = directory->filePath(refused);

    // What the window says when the same file is loaded.
    QString warning;
    {
        StringMatcher window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ModalAnswers answers;
        answers.closeWarning();
        window.readFile(bad, messageRefused ? QStringLiteral("message") : QStringLiteral("pattern"));
        VERIFY_NO_UNEXPECTED_DIALOG(answers);
        QCOMPARE(answers.warnings.size(), 1);
        warning = answers.warnings.at(0).text;
    }

    for (const char *format : {"text", "csv", "json"}) {
        const ProgramRun run = runProgram({"--compare", "--format", format, messageRefused ? bad : good,
                                           messageRefused ? good : bad});
        QVERIFY2(run.ended && run.status == 1, qPrintable(describe(run)));
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(QString::fromUtf8(run.err), QStringLiteral("stringsearch: ") + warning + QLatin1Char('\n'));
    }
}

// Figures that cannot be written are no success: a full disk, here.
void tst_CommandLine::unwritableOutput()
{
    if (!QFile::exists(QStringLiteral("/dev/full")))
        QSKIP("this system has no /dev/full");
    const QString message = path("message.txt");
    QVERIFY(writeBytes(message, "abracadabra"));

    QProcess program;
    program.setProcessEnvironment(withoutDisplay());
    program.setStandardOutputFile(QStringLiteral("/dev/full"));
    program.start(QStringLiteral(STRINGSEARCH_PROGRAM), {"--compare", "--format", "csv", message, "--pattern", "abra"});
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(program.readAllStandardError()),
             QStringLiteral("stringsearch: cannot write the figures: ") + QString::fromLocal8Bit(strerror(ENOSPC))
                 + QLatin1Char('\n'));
}

void tst_CommandLine::namedFilesInWindow_data()
{
    QTest::addColumn<QStringList>("files"); // names in the test's folder
    QTest::addColumn<int>("warnings");

    QTest::newRow("message-and-pattern") << QStringList{"message.txt", "pattern.txt"} << 0;
    QTest::newRow("message-only") << QStringList{"message.txt"} << 0;
    QTest::newRow("latin1-message") << QStringList{"latin1.txt", "pattern.txt"} << 0;
    QTest::newRow("missing-message") << QStringList{"missing.txt", "pattern.txt"} << 1;
    QTest::newRow("missing-pattern") << QStringList{"message.txt", "missing.txt"} << 1;
}

// The window opened with files holds what the file buttons would have given
// it: the same texts, flags, boxes and warnings.
void tst_CommandLine::namedFilesInWindow()
{
    QFETCH(QStringList, files);
    QFETCH(int, warnings);

    QVERIFY(writeBytes(path("message.txt"), "needle in a haystack\n"));
    QVERIFY(writeBytes(path("pattern.txt"), "hay"));
    QVERIFY(writeBytes(path("latin1.txt"), "caf\xe9"));
    QStringList paths;
    for (const QString &file : std::as_const(files))
        paths.append(directory->filePath(file));

    StringMatcher named;
    StringMatcherProbe namedProbe(named);
    named.show();
    QVERIFY(QTest::qWaitForWindowExposed(&named));
    QList<ModalAnswers::BoxSeen> namedWarnings;
    {
        ModalAnswers answers; // gone before the other window's dialogs open
        for (int i = 0; i < warnings; ++i)
            answers.closeWarning();
        loadNamedFiles(named, paths);
        VERIFY_NO_UNEXPECTED_DIALOG(answers);
        QVERIFY(answers.allAnswered());
        namedWarnings = answers.warnings;
    }

    StringMatcher browsed;
    StringMatcherProbe browsedProbe(browsed);
    browsed.show();
    QVERIFY(QTest::qWaitForWindowExposed(&browsed));
    ModalAnswers browsedAnswers;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        // The open dialog takes no missing file, so that one goes straight
        // to what the button does with the path the dialog gives.
        if (QFile::exists(paths.at(i))) {
            browsedAnswers.chooseFile(paths.at(i));
            QTest::mouseClick(i == 0 ? browsedProbe.messageBrowse() : browsedProbe.patternBrowse(), Qt::LeftButton);
        } else {
            browsedAnswers.closeWarning();
            browsed.readFile(paths.at(i), i == 0 ? QStringLiteral("message") : QStringLiteral("pattern"));
        }
    }
    VERIFY_NO_UNEXPECTED_DIALOG(browsedAnswers);
    QVERIFY(browsedAnswers.allAnswered());

    QCOMPARE(namedProbe.messageText(), browsedProbe.messageText());
    QCOMPARE(namedProbe.patternText(), browsedProbe.patternText());
    QCOMPARE(namedProbe.messageEdited(), browsedProbe.messageEdited());
    QCOMPARE(namedProbe.patternEdited(), browsedProbe.patternEdited());
    QCOMPARE(namedProbe.messageEdited(), QFile::exists(paths.at(0)));
    QCOMPARE(namedWarnings.size(), browsedAnswers.warnings.size());
    for (qsizetype i = 0; i < namedWarnings.size(); ++i) {
        QCOMPARE(namedWarnings.at(i).title, browsedAnswers.warnings.at(i).title);
        QCOMPARE(namedWarnings.at(i).text, browsedAnswers.warnings.at(i).text);
    }
    // A loaded box keeps its placeholder when the mouse comes and goes, as
    // after the file button; one not loaded clears it on entry.
    for (const bool message : {true, false}) {
        myTextEdit *namedBox = message ? namedProbe.messageBox() : namedProbe.patternBox();
        myTextEdit *browsedBox = message ? browsedProbe.messageBox() : browsedProbe.patternBox();
        QCOMPARE(namedBox->toPlainText(), browsedBox->toPlainText());
        sendEnter(namedBox);
        sendEnter(browsedBox);
        QCOMPARE(namedBox->toPlainText(), browsedBox->toPlainText());
        sendLeave(namedBox);
        sendLeave(browsedBox);
        QCOMPARE(namedBox->toPlainText(), browsedBox->toPlainText());
    }
}

// The program itself reads the files named on its command line when its
// window opens, the message first: seen from the writing end of two named
// pipes, which opens only once the program has opened the reading end.
void tst_CommandLine::windowReadsNamedFiles()
{
    const QString message = path("message.fifo");
    const QString pattern = path("pattern.fifo");
    QCOMPARE(mkfifo(QFile::encodeName(message).constData(), 0600), 0);
    QCOMPARE(mkfifo(QFile::encodeName(pattern).constData(), 0600), 0);

    QProcess program;
    QProcessEnvironment environment = withoutDisplay();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(STRINGSEARCH_PROGRAM), {message, pattern});
    QVERIFY(program.waitForStarted());
    const auto stop = qScopeGuard([&program] {
        program.kill();
        program.waitForFinished();
    });

    // Opened without waiting: fails while no one reads the pipe.
    const auto openedForWriting = [](const QString &fifo) {
        return open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
    };
    const auto openedWhenRead = [&openedForWriting](const QString &fifo) {
        QDeadlineTimer deadline(20000);
        int end = openedForWriting(fifo);
        while (end < 0 && !deadline.hasExpired()) {
            QTest::qWait(10);
            end = openedForWriting(fifo);
        }
        return end;
    };
    const int messageEnd = openedWhenRead(message);
    QVERIFY2(messageEnd >= 0, "the message file was never opened");
    // The pattern waits until the message has been read to its end.
    const int early = openedForWriting(pattern);
    if (early >= 0)
        close(early);
    QVERIFY2(early < 0, "the pattern file was opened before the message was read");
    QCOMPARE(write(messageEnd, "needle", 6), ssize_t(6));
    close(messageEnd);
    const int patternEnd = openedWhenRead(pattern);
    QVERIFY2(patternEnd >= 0, "the pattern file was never opened");
    close(patternEnd);
    QCOMPARE(program.state(), QProcess::Running); // the window lives on
}

QTEST_MAIN(tst_CommandLine)
#include "tst_commandline.moc"
