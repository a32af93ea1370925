// The program's command line, run as a user runs it: the built program in a
// child process with no display. --help and --version, mistakes, and
// --compare in its three formats, held against the window's own presenters
// and the textbook comparison counts; and files named for the window, loaded
// as the file buttons load them.

#include "algorithmtable.h"
#include "boxevents.h"
#include "commandline.h"
#include "consolecapture.h"
#include "durations.h"
#include "filebytes.h"
#include "memorylimit.h"
#include "modalanswers.h"
#include "namedfiles.h"
#include "searchtrace.h"
#include "tracewords.h"
#include "stringmatcherprobe.h"
#include "timingoutput.h"

#include <QtTest>

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct ProgramRun
{
    bool ended = false; // by itself, with an exit status
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// A number as CSV and JSON write it: digits, perhaps a point and more
// digits; no exponent, grouping or sign.
const QRegularExpression plainDecimal(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));

// The environment of a machine with no display at all.
QProcessEnvironment withoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("DISPLAY"), QString());
    return environment;
}

ProgramRun runProgram(const QStringList &arguments, const QString &directory = QString(),
                      const QProcessEnvironment &environment = withoutDisplay())
{
    QProcess program;
    program.setProcessEnvironment(environment);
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
    void compareMessageAsText();
    void traceJson_data();
    void traceJson();
    void traceJsonPastTheLimit();
    void traceText_data();
    void traceText();
    void traceTextOfLongMessage();
    void refusedFiles_data();
    void refusedFiles();
    void unwritableOutput();
    void closedPipe_data();
    void closedPipe();
    void compareTableTimes_data();
    void compareTableTimes();
    void namedFilesInWindow_data();
    void namedFilesInWindow();
    void windowReadsNamedFiles();
    void noDisplay_data();
    void noDisplay();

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
                               "--format <FORMAT>", "--pattern <TEXT>", "--trace", "--message <TEXT>",
                               "--algorithm <NAME>", "MESSAGE-FILE", "PATTERN-FILE"})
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
    QTest::newRow("all-without-compare") << QStringList{"--all", "a.txt"} << "--all goes with --compare or --trace.";
    QTest::newRow("pattern-without-compare") << QStringList{"--pattern", "x", "a.txt"}
                                             << "--pattern goes with --compare or --trace.";
    QTest::newRow("message-without-compare") << QStringList{"--message", "x"}
                                             << "--message goes with --compare or --trace.";
    QTest::newRow("runs-without-compare") << QStringList{"--runs", "3", "a.txt"} << "--runs goes with --compare.";
    QTest::newRow("runs-with-trace") << QStringList{"--trace", "--runs", "3", "a.txt", "b.txt"}
                                     << "--runs goes with --compare.";
    QTest::newRow("algorithm-with-compare") << QStringList{"--compare", "--algorithm", "kmp", "a.txt", "b.txt"}
                                            << "--algorithm goes with --trace.";
    QTest::newRow("compare-and-trace") << QStringList{"--compare", "--trace", "a.txt", "b.txt"}
                                       << "--compare and --trace go one at a time.";
    QTest::newRow("trace-algorithm-unknown") << QStringList{"--trace", "--algorithm", "bm", "a.txt", "b.txt"}
                                             << "--algorithm takes naive, kmp or horspool, not 'bm'.";
    QTest::newRow("trace-format-csv") << QStringList{"--trace", "--format", "csv", "a.txt", "b.txt"}
                                      << "--format takes text or json with --trace, not 'csv'.";
    QTest::newRow("trace-nothing") << QStringList{"--trace"} << "--trace needs a message file or --message.";
    QTest::newRow("trace-no-pattern") << QStringList{"--trace", "--message", "abc"}
                                      << "--trace needs a pattern file or --pattern.";
    QTest::newRow("trace-texts-and-file") << QStringList{"--trace", "--message", "abc", "--pattern", "b", "a.txt"}
                                          << "Unexpected argument 'a.txt'.";
    QTest::newRow("three-files") << QStringList{"a.txt", "b.txt", "c.txt"} << "Unexpected argument 'c.txt'.";
    QTest::newRow("compare-nothing") << QStringList{"--compare"} << "--compare needs a message file or --message.";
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
        QVERIFY2(cells.at(10).isEmpty() || plainDecimal.match(cells.at(10)).hasMatch(), qPrintable(cells.at(10)));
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
    const qsizetype heading = lines.indexOf(QRegularExpression(QStringLiteral("^ +Naive +Knuth-Morris-Pratt +Boyer-Moore-Horspool$")));
    QVERIFY2(heading > 0, qPrintable(table));
    for (qsizetype line = heading + 1; line < heading + 11; ++line)
        QCOMPARE(lines.at(line).size(), lines.at(heading).size());
}

// --message stands for a message file, in the figures too.
void tst_CommandLine::compareMessageAsText()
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

namespace {

const QString magician = QStringLiteral("abracadabra, said the magician: abracadabra!");

// The tests' table of the algorithms is in the window's order too.
const AlgorithmEntry &entryOf(SearchAlgorithm algorithm) { return *Algorithms::all[int(algorithm)]; }

// The keys of a JSON object, sorted.
QStringList keysOf(const QJsonObject &object)
{
    QStringList keys = object.keys();
    keys.sort();
    return keys;
}

// Whether the JSON text writes every number as a plain decimal integer:
// outside the strings, no exponent and no decimal point.
bool plainIntegers(const QByteArray &json)
{
    QString outside = QString::fromUtf8(json);
    outside.remove(QRegularExpression(QStringLiteral("\"(?:[^\"\\\\]|\\\\.)*\"")));
    return !outside.contains(QRegularExpression(QStringLiteral("[0-9][.eE]|[.eE][0-9]")));
}


// The moves of --trace's JSON (a block of its own: the move of each step as
// data, beside its sentence).

// The shift-table entry of byte in the JSON's table.
qint64 shiftEntry(const QJsonObject &table, int byte)
{
    for (const QJsonValue &entry : table.value("shift").toArray()) {
        if (entry.toArray().at(0).toInt(-1) == byte)
            return entry.toArray().at(1).toInteger(-1);
    }
    return table.value("default").toInteger(-1);
}

// A step's move in the JSON: the core's, field for field, with the fields
// of its kind and no other, and held to its rule from the JSON's own
// figures (positions 1-based): how far each kind moves the pattern from
// what it read, and where that takes the next step.
void checkMove(const QJsonObject &step, const SearchTrace &trace, const TraceStep &want, const QString &message,
               const QJsonValue &table)
{
    const QJsonObject move = step.value("move").toObject();
    const TraceMove &wanted = want.move;
    const QString context = QStringLiteral("%1, alignment %2: %3")
                                .arg(QLatin1String(namesOf(trace.algorithm).programName))
                                .arg(want.alignment + 1)
                                .arg(QString::fromUtf8(QJsonDocument(move).toJson(QJsonDocument::Compact)));
    QVERIFY2(move.value("kind").toString() == TraceWords::kindName(wanted.kind), qPrintable(context));
    QVERIFY2(move.value("by").toInteger(-1) == wanted.by, qPrintable(context));
    const qint64 alignment = step.value("alignment").toInteger(-1);
    const qint64 by = move.value("by").toInteger(-1);
    const QJsonValue next = step.value("next");
    // Where a rule moved the pattern on, the next step stands that far on.
    const auto movesTo = [&] { return next.isNull() || next.toInteger(-1) == alignment + by; };
    switch (wanted.kind) {
    case TraceMove::Kind::ByOne:
        QVERIFY2(keysOf(move) == (QStringList{"by", "kind"}), qPrintable(context));
        QVERIFY2(by == 1 && !next.isNull() && movesTo(), qPrintable(context));
        break;
    case TraceMove::Kind::ByFailure: {
        QVERIFY2(keysOf(move) == (QStringList{"by", "kept", "kind", "matched"}), qPrintable(context));
        const qint64 matched = move.value("matched").toInteger(-1);
        const qint64 kept = move.value("kept").toInteger(-1);
        QVERIFY2(matched == wanted.matched && kept == wanted.kept, qPrintable(context));
        const QJsonArray failure = table.toObject().value("failure").toArray();
        QVERIFY2(matched >= 1 && matched < failure.size() && kept == failure.at(matched).toInteger(-2),
                 qPrintable(context));
        QVERIFY2(by == matched - kept && movesTo(), qPrintable(context));
        break;
    }
    case TraceMove::Kind::ByShift: {
        QVERIFY2(keysOf(move) == (QStringList{"by", "byte", "entry", "kind", "position", "unit"}), qPrintable(context));
        const qint64 position = move.value("position").toInteger(-1);
        const int unit = move.value("unit").toInt(-1);
        const int byte = move.value("byte").toInt(-1);
        QVERIFY2(position == wanted.lastPosition + 1 && unit == wanted.unit && byte == wanted.byte
                     && move.value("entry").toInteger(-1) == wanted.entry,
                 qPrintable(context));
        QVERIFY2(position == alignment + trace.patternLength - 1, qPrintable(context));
        QVERIFY2(unit == message.at(position - 1).unicode() && byte == (unit & 0xff), qPrintable(context));
        QVERIFY2(move.value("entry").toInteger(-1) == shiftEntry(table.toObject(), byte), qPrintable(context));
        QVERIFY2(by == move.value("entry").toInteger(-1) && movesTo(), qPrintable(context));
        break;
    }
    case TraceMove::Kind::FirstMatch:
        QVERIFY2(keysOf(move) == (QStringList{"by", "kind"}), qPrintable(context));
        QVERIFY2(by == 0 && step.value("match").toBool() && next.isNull(), qPrintable(context));
        break;
    case TraceMove::Kind::End:
        if (trace.algorithm == SearchAlgorithm::KnuthMorrisPratt) {
            QVERIFY2(keysOf(move) == (QStringList{"by", "kind", "matched"}), qPrintable(context));
            QVERIFY2(move.value("matched").toInteger(-1) == wanted.matched, qPrintable(context));
        } else {
            QVERIFY2(keysOf(move) == (QStringList{"by", "kind"}), qPrintable(context));
        }
        QVERIFY2(by == 0 && next.isNull(), qPrintable(context));
        break;
    }
}

} // namespace

void tst_CommandLine::traceJson_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("all");
    QTest::addColumn<QString>("algorithm"); // as --algorithm takes it; empty for all three
    QTest::addColumn<bool>("asFiles");      // the texts in files, not given as text

    const QString grinning = QString::fromUtf8("\U0001F600");
    QTest::newRow("magician-all") << magician << "abra" << true << QString() << false;
    QTest::newRow("magician-first") << magician << "abra" << false << QString() << false;
    QTest::newRow("magician-files") << magician << "abra" << true << QString() << true;
    QTest::newRow("kmp-only") << magician << "abra" << true << "kmp" << false;
    QTest::newRow("horspool-only") << magician << "abra" << false << "horspool" << false;
    QTest::newRow("naive-only") << "aabab" << "ab" << true << "naive" << false;
    QTest::newRow("wide-same-byte") << QString::fromUtf8("a-c\u4e2dc") << QString::fromUtf8("\u4e2dc") << true
                                    << QString() << false;
    QTest::newRow("surrogates") << QString("a" + grinning + "b" + grinning) << grinning << true << QString() << false;
    // Quoted in the reasons, so escaped in the JSON.
    QTest::newRow("quotes") << "say \"hi\\\" now\"" << "w\"" << true << QString() << false;
    QTest::newRow("line-ends") << "one\ntwo\ttwo\n" << "tw" << true << QString() << false;
    QTest::newRow("longer-pattern") << "abc" << "abcd" << true << QString() << false;
    QTest::newRow("empty-pattern") << "abc" << "" << true << QString() << false;
    QTest::newRow("empty-message") << "" << "a" << true << QString() << false;
}

// The JSON read back holds the keys listed and nothing else, each trace as
// the program's own traceSearch makes it, with the figures' count.
void tst_CommandLine::traceJson()
{
    QFETCH(QString, message);
    QFETCH(QString, pattern);
    QFETCH(bool, all);
    QFETCH(QString, algorithm);
    QFETCH(bool, asFiles);

    QStringList arguments{"--trace", "--format", "json"};
    if (all)
        arguments.append(QStringLiteral("--all"));
    if (!algorithm.isEmpty())
        arguments << QStringLiteral("--algorithm") << algorithm;
    if (asFiles) {
        QVERIFY(writeBytes(path("message.txt"), message.toUtf8()));
        QVERIFY(writeBytes(path("pattern.txt"), pattern.toUtf8()));
        arguments << path("message.txt") << path("pattern.txt");
    } else {
        arguments << QStringLiteral("--message") << message << QStringLiteral("--pattern") << pattern;
    }
    const ProgramRun run = runProgram(arguments);
    QVERIFY2(run.ended && run.status == 0, qPrintable(describe(run)));
    QCOMPARE(run.err, QByteArray());
    QVERIFY2(plainIntegers(run.out), run.out.constData());
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(run.out, &error);
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString() + QLatin1Char('\n') + run.out));
    const QJsonObject top = document.object();
    QCOMPARE(keysOf(top), (QStringList{"algorithms", "message_length", "mode", "pattern_length"}));
    QCOMPARE(top.value("message_length").toInteger(-1), qint64(message.size()));
    QCOMPARE(top.value("pattern_length").toInteger(-1), qint64(pattern.size()));
    QCOMPARE(top.value("mode").toString(), all ? QStringLiteral("all") : QStringLiteral("first"));

    QList<SearchAlgorithm> wanted;
    for (const SearchAlgorithm a : algorithmsInWindowOrder) {
        if (algorithm.isEmpty() || algorithm == QLatin1String(namesOf(a).shortName))
            wanted.append(a);
    }
    const QJsonArray algorithms = top.value("algorithms").toArray();
    QCOMPARE(algorithms.size(), wanted.size());
    const SearchMode mode = all ? SearchMode::AllMatches : SearchMode::FirstMatch;
    for (qsizetype a = 0; a < wanted.size(); ++a) {
        const SearchTrace trace = traceSearch(wanted.at(a), message, pattern, mode);
        const QJsonObject got = algorithms.at(a).toObject();
        const QString context = QString::fromLatin1(namesOf(wanted.at(a)).programName);
        QCOMPARE(keysOf(got), (QStringList{"comparisons", "complete", "matches", "name", "steps", "table"}));
        QCOMPARE(got.value("name").toString(), context);
        QCOMPARE(got.value("comparisons").toInteger(-1),
                 entryOf(wanted.at(a)).counted(Implementation::Textbook, message, pattern, all).comparisons);
        QCOMPARE(got.value("comparisons").toInteger(-1), trace.comparisons);
        QCOMPARE(got.value("complete").toBool(false), true);
        QList<qint64> matches;
        for (const QJsonValue &position : got.value("matches").toArray())
            matches.append(position.toInteger(-1) - 1); // 1-based
        QCOMPARE(matches, trace.matches);

        const QJsonValue table = got.value("table");
        if (trace.failure) {
            QCOMPARE(keysOf(table.toObject()), QStringList{"failure"});
            QList<qint64> failure;
            for (const QJsonValue &entry : table.toObject().value("failure").toArray())
                failure.append(entry.toInteger(-2));
            QCOMPARE(failure, *trace.failure);
        } else if (trace.shift) {
            QCOMPARE(keysOf(table.toObject()), (QStringList{"default", "shift"}));
            QCOMPARE(table.toObject().value("default").toInteger(-1), trace.shift->defaultShift);
            QList<QPair<int, qint64>> entries;
            for (const QJsonValue &entry : table.toObject().value("shift").toArray())
                entries.append({entry.toArray().at(0).toInt(-1), entry.toArray().at(1).toInteger(-1)});
            QCOMPARE(entries, trace.shift->entries);
        } else {
            QVERIFY2(table.isNull(), qPrintable(context));
        }

        const QJsonArray steps = got.value("steps").toArray();
        QCOMPARE(steps.size(), trace.steps.size());
        for (qsizetype i = 0; i < steps.size(); ++i) {
            const QJsonObject step = steps.at(i).toObject();
            const TraceStep &want = trace.steps.at(i);
            QCOMPARE(keysOf(step), (QStringList{"alignment", "compared", "match", "move", "next", "why"}));
            QCOMPARE(step.value("alignment").toInteger(-1), want.alignment + 1); // 1-based
            QCOMPARE(step.value("match").toBool(!want.match), want.match);
            QCOMPARE(step.value("next").isNull(), !want.next);
            if (want.next)
                QCOMPARE(step.value("next").toInteger(-1), *want.next + 1);
            QCOMPARE(step.value("why").toString(), TraceWords::why(trace, want));
            const QJsonArray compared = step.value("compared").toArray();
            QCOMPARE(compared.size(), want.compared.size());
            for (qsizetype k = 0; k < compared.size(); ++k) {
                const QJsonObject c = compared.at(k).toObject();
                const TracedComparison &w = want.compared.at(k);
                QCOMPARE(keysOf(c), (QStringList{"equal", "message", "on", "pattern"}));
                QCOMPARE(c.value("message").toInteger(-1), w.messageIndex + 1); // 1-based
                QCOMPARE(c.value("pattern").toInteger(-1), w.patternIndex + 1);
                QCOMPARE(c.value("equal").toBool(!w.equal), w.equal);
                QCOMPARE(c.value("on").toString(), w.onByte ? QStringLiteral("byte") : QStringLiteral("unit"));
            }
            checkMove(step, trace, want, message, table);
            if (QTest::currentTestFailed())
                return;
        }
    }
}

// A search of more comparisons than a trace holds: the first 100,000 in
// steps, the whole count, every match, and the limit said.
void tst_CommandLine::traceJsonPastTheLimit()
{
    QVERIFY(writeBytes(path("message.txt"), QByteArray(300000, 'a')));
    const ProgramRun run = runProgram({"--trace", "--all", "--algorithm", "naive", "--format", "json",
                                       path("message.txt"), "--pattern", "a"});
    QVERIFY2(run.ended && run.status == 0, qPrintable(describe(run)));
    QVERIFY(plainIntegers(run.out));
    QVERIFY(run.out.contains("\"comparisons\": 300000,"));
    const QJsonObject naive = QJsonDocument::fromJson(run.out).object().value("algorithms").toArray().at(0).toObject();
    QCOMPARE(naive.value("comparisons").toInteger(-1), qint64(300000));
    QCOMPARE(naive.value("complete").toBool(true), false);
    const QJsonArray steps = naive.value("steps").toArray();
    QCOMPARE(steps.size(), qsizetype(100000));
    QCOMPARE(steps.last().toObject().value("next").toInteger(-1), qint64(100001));
    const QJsonArray matches = naive.value("matches").toArray();
    QCOMPARE(matches.size(), qsizetype(300000));
    QCOMPARE(matches.last().toInteger(-1), qint64(300000));

    const ProgramRun text = runProgram({"--trace", "--all", "--algorithm", "naive", path("message.txt"), "--pattern", "a"});
    QVERIFY2(text.ended && text.status == 0, qPrintable(describe(text)));
    QVERIFY(text.out.contains("\nComparisons: 300000; the first 100000 are shown above\n"));
}

void tst_CommandLine::traceText_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("trace");

    // Worked out by hand from each algorithm's steps.
    QTest::newRow("naive") << QStringList{"--all", "--algorithm", "naive", "--message", "aabab", "--pattern", "ab"}
                           << QString::fromUtf8(R"(Message: "aabab", 5 characters
Pattern: "ab", 2 characters
Traced to every match. Under the pattern: = equal, ≠ unequal, and below each mark the order of the comparisons.

Naive
=====

No table: the naive search compares at every alignment in turn, from the left, and moves on by one.

  12345
  aabab

Step 1, alignment 1
  aabab
  ab
  =≠
  12
  → moves on by one

Step 2, alignment 2: a match
  aabab
   ab
   ==
   12
  → moves on by one

Step 3, alignment 3
  aabab
    ab
    ≠
    1
  → moves on by one

Step 4, alignment 4: a match
  aabab
     ab
     ==
     12
  → the last alignment: the search ends

Comparisons: 7, every one shown above
Matches: 2, at 2 and 4

)");
    // "aba" matched, then 'c' against 'a': failure[3] = 1 keeps the last
    // 'a' matched; 'b' against 'a' falls back to none, and the search
    // goes on from the same 'a'.
    QTest::newRow("knuth-morris-pratt") << QStringList{"--algorithm", "kmp", "--message", "abaabac", "--pattern", "abac"}
                                        << QString::fromUtf8(R"(Message: "abaabac", 7 characters
Pattern: "abac", 4 characters
Traced to the first match. Under the pattern: = equal, ≠ unequal, and below each mark the order of the comparisons.

Knuth-Morris-Pratt
==================

Failure table: failure[q] is the length of the longest proper prefix of the pattern's first q characters
that is also their suffix (-1 for q = 0). After q matched characters and an unequal one, failure[q] of them stay matched.
  q           0  1  2  3  4
  failure[q] -1  0  0  1  0

  1234567
  abaabac

Step 1, alignment 1
  abaabac
  abac
  ===≠
  1234
  → 3 characters matched; failure[3] = 1, so 1 stays matched and the pattern moves on by 2

Step 2, alignment 3
  abaabac
    abac
     ≠
     1
  → 1 character matched; failure[1] = 0, so none stays matched and the pattern moves on by 1

Step 3, alignment 4: a match
  abaabac
     abac
     ====
     1234
  → the first match: the search stops

Comparisons: 9, every one shown above
Matches: 1, at 4

)");
    // U+4E2D's low byte is '-' (0x2d): equal bytes at alignment 2 are
    // unequal units, and only the units confirm the match at 4. U+4E2D takes
    // two columns, and so does every cell it is drawn in.
    QTest::newRow("horspool") << QStringList{"--all", "--algorithm", "horspool", "--message",
                                             QString::fromUtf8("a-c\u4e2dc"), "--pattern", QString::fromUtf8("\u4e2dc")}
                              << QString::fromUtf8(R"(Message: "a-c中c", 5 characters
Pattern: "中c", 2 characters
Traced to every match. Under the pattern: = equal, ≠ unequal, and below each mark the order of the comparisons.

Boyer-Moore-Horspool
====================

Shift table: the pattern moves on by the entry of the message character (its low byte) under the pattern's last position;
2 for every other byte.
  0x2d ('中') 1

  1234 5
  a-c中c

Step 1, alignment 1
  a -c中c
  中c
    ≠
    1
  → '-' is under the pattern's last position; its shift-table entry is 1

Step 2, alignment 2
  a- c中c
   中c
   = =   (low bytes)
   2 1
   ≠   (units)
   3
  → 'c' is under the pattern's last position; its shift-table entry is 2

Step 3, alignment 4: a match
  a-c中c
     中c
     = =   (low bytes)
     2 1
     = =   (units)
     3 4
  → 'c' is under the pattern's last position; its shift-table entry is 2, which takes the pattern past the message's end: the search ends

Comparisons: 8, every one shown above
Matches: 1, at 4

)");
    // The heading once, then each algorithm in turn, its table and totals
    // around no step at all.
    QTest::newRow("empty-pattern-three") << QStringList{"--message", "abc", "--pattern", ""}
                                         << QString::fromUtf8(R"(Message: "abc", 3 characters
Pattern: "", 0 characters
Traced to the first match. Under the pattern: = equal, ≠ unequal, and below each mark the order of the comparisons.

Naive
=====

No table: the naive search compares at every alignment in turn, from the left, and moves on by one.

  123
  abc

The empty pattern matches at every position, without a comparison.

Comparisons: 0, every one shown above
Matches: 1, at 1

Knuth-Morris-Pratt
==================

Failure table: failure[q] is the length of the longest proper prefix of the pattern's first q characters
that is also their suffix (-1 for q = 0). After q matched characters and an unequal one, failure[q] of them stay matched.
  q           0
  failure[q] -1

  123
  abc

The empty pattern matches at every position, without a comparison.

Comparisons: 0, every one shown above
Matches: 1, at 1

Boyer-Moore-Horspool
====================

Shift table: the pattern moves on by the entry of the message character (its low byte) under the pattern's last position;
0 for every other byte.

  123
  abc

The empty pattern matches at every position, without a comparison.

Comparisons: 0, every one shown above
Matches: 1, at 1

)");
}

// A textbook's trace, to the letter.
void tst_CommandLine::traceText()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, trace);

    const ProgramRun run = runProgram(QStringList{"--trace"} + arguments);
    QVERIFY2(run.ended && run.status == 0, qPrintable(describe(run)));
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(QString::fromUtf8(run.out), trace);
}

// No line wider than 200 columns: each step shows a window of a long
// message around the pattern, with the positions over it.
void tst_CommandLine::traceTextOfLongMessage()
{
    QVERIFY(writeBytes(path("message.txt"), QByteArray(700, 'x') + "abracadabra" + QByteArray(600, 'y')));
    const ProgramRun run = runProgram({"--trace", path("message.txt"), "--pattern", "abracadabra"});
    QVERIFY2(run.ended && run.status == 0, qPrintable(describe(run)));
    const QStringList lines = QString::fromUtf8(run.out).split(QLatin1Char('\n'));
    for (const QString &line : lines)
        QVERIFY2(line.size() <= 200, qPrintable(line));
    int seen = 0;
    for (qsizetype i = 0; i + 4 < lines.size(); ++i) {
        if (lines.at(i) != QLatin1String("Step 701, alignment 701: a match")
            && !(lines.at(i).endsWith(QLatin1String(", alignment 701: a match"))))
            continue;
        ++seen;
        const QString &units = lines.at(i + 2);
        const QString &message = lines.at(i + 3);
        const QString &pattern = lines.at(i + 4);
        const qsizetype column = pattern.indexOf(QLatin1String("abracadabra"));
        QVERIFY2(column > 0 && message.indexOf(QLatin1String("abracadabra")) == column, qPrintable(message + '\n' + pattern));
        QVERIFY2(units.at(column) == QLatin1Char('1') && lines.at(i + 1).mid(column - 3, 3) == QLatin1String("700"),
                 qPrintable(lines.at(i + 1) + '\n' + units));
        QVERIFY2(message.startsWith(QStringLiteral("  …")) && message.endsWith(QChar(0x2026)), qPrintable(message));
    }
    QCOMPARE(seen, 3); // one a search

    // Chinese characters take two columns each: the windows hold half as many.
    const QString chinese = QString(300, QChar(0x4E2D)) + QStringLiteral("abc") + QString(50, QChar(0x6587));
    QVERIFY(writeBytes(path("chinese.txt"), chinese.toUtf8()));
    const ProgramRun wide = runProgram({"--trace", path("chinese.txt"), "--pattern", QString(QChar(0x4E2D)) + "abc"});
    QVERIFY2(wide.ended && wide.status == 0, qPrintable(describe(wide)));
    for (const QString &line : QString::fromUtf8(wide.out).split(QLatin1Char('\n'))) {
        qsizetype columns = 0;
        for (const QChar c : line)
            columns += c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF ? 2 : 1;
        QVERIFY2(columns <= 200, qPrintable(line));
    }
    QVERIFY(wide.out.contains("Step 300, alignment 300: a match\n"));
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

    const QStringList formats[] = {{"--compare", "--format", "text"}, {"--compare", "--format", "csv"},
                                   {"--compare", "--format", "json"}, {"--trace", "--format", "text"},
                                   {"--trace", "--format", "json"}};
    for (const QStringList &format : formats) {
        const ProgramRun run = runProgram(format + QStringList{messageRefused ? bad : good, messageRefused ? good : bad});
        QVERIFY2(run.ended && run.status == 1, qPrintable(describe(run)));
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(QString::fromUtf8(run.err), QStringLiteral("stringsearch: ") + warning + QLatin1Char('\n'));
    }
}

// Figures or traces that cannot be written are no success: a full disk, here.
void tst_CommandLine::unwritableOutput()
{
    if (!QFile::exists(QStringLiteral("/dev/full")))
        QSKIP("this system has no /dev/full");
    const QString message = path("message.txt");
    QVERIFY(writeBytes(message, "abracadabra"));
    // A trace of megabytes, which meets the full disk at its first piece,
    // long before its end.
    const QString longMessage = path("long.txt");
    QVERIFY(writeBytes(longMessage, "abracadabra" + QByteArray(200000, 'x')));

    const struct {
        QStringList arguments;
        const char *what;
    } runs[] = {{{"--compare", "--format", "csv", message}, "figures"},
                {{"--trace", message}, "trace"},
                {{"--trace", "--format", "json", message}, "trace"},
                {{"--trace", "--all", longMessage}, "trace"},
                {{"--trace", "--all", "--format", "json", longMessage}, "trace"}};
    for (const auto &run : runs) {
        QProcess program;
        program.setProcessEnvironment(withoutDisplay());
        program.setStandardOutputFile(QStringLiteral("/dev/full"));
        program.start(QStringLiteral(STRINGSEARCH_PROGRAM), run.arguments + QStringList{"--pattern", "abra"});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        QCOMPARE(QString::fromUtf8(program.readAllStandardError()),
                 QStringLiteral("stringsearch: cannot write the %1: ").arg(run.what)
                     + QString::fromLocal8Bit(strerror(ENOSPC)) + QLatin1Char('\n'));
    }
}

// Pipelines that close, and --compare's times as people read them (a block
// of their own).

namespace {

// A run of the built program into a pipe that the test reads and closes, as
// `stringsearch ... | head -3` does.
struct PipedRun
{
    bool ended = false; // by itself or by a signal, before the deadline
    int signal = 0;     // the signal that ended it; 0 where it exited
    int status = -1;    // its exit status, where it exited
    QByteArray read;    // what the reader got before it closed the pipe
    QByteArray err;
    qint64 peakKiB = -1; // its largest resident size while the reader read; -1 where never seen
};

// The largest resident size of the running process pid since it started
// the program. (A child's ru_maxrss will not do: it counts the test's own
// pages, which the child shares between fork and exec.)
qint64 peakResidentKiB(pid_t pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1; // ended, and not yet reaped
}

QString describe(const PipedRun &run)
{
    return QStringLiteral("%1, signal %2, exit %3, %4 bytes read\nstderr:\n%5")
        .arg(run.ended ? QStringLiteral("ended") : QStringLiteral("killed at the deadline"))
        .arg(run.signal)
        .arg(run.status)
        .arg(run.read.size())
        .arg(QString::fromUtf8(run.err));
}

// The reader takes lines lines, then closes the pipe; with none, the pipe is
// closed before the program starts, and with -1 read to its end. QProcess
// reads everything and cannot show a death by signal, hence fork and exec.
PipedRun runIntoPipe(const QStringList &arguments, int lines, const QString &errFile)
{
    PipedRun run;
    // All the child needs, made before the fork: between fork and exec the
    // child of a process with threads may only make system calls.
    QList<QByteArray> argumentBytes{QByteArrayLiteral(STRINGSEARCH_PROGRAM)};
    for (const QString &argument : arguments)
        argumentBytes.append(argument.toLocal8Bit());
    QList<QByteArray> environmentBytes;
    for (const QString &variable : withoutDisplay().toStringList())
        environmentBytes.append(variable.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &argument : argumentBytes)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<char *> envp;
    for (QByteArray &variable : environmentBytes)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return run;
    // A pipe of one page, whatever the system's default: what the program
    // writes before it meets the closed end is then a few pages at most.
    fcntl(ends[1], F_SETPIPE_SZ, 4096);
    const int err = ::open(QFile::encodeName(errFile).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (lines == 0) {
        ::close(ends[0]);
        ends[0] = -1;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(ends[1], STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        // The default action, as a shell gives it, whatever the test was
        // started with: an ignored signal would be inherited through exec.
        std::signal(SIGPIPE, SIG_DFL);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    ::close(ends[1]);
    ::close(err);
    if (pid < 0) {
        if (ends[0] >= 0)
            ::close(ends[0]);
        return run;
    }

    const QDeadlineTimer deadline(30000);
    if (ends[0] >= 0) {
        char chunk[4096];
        while (lines < 0 || run.read.count('\n') < lines) {
            pollfd readable{ends[0], POLLIN, 0};
            if (poll(&readable, 1, int(qMax<qint64>(0, deadline.remainingTime()))) <= 0)
                break; // the deadline
            const ssize_t got = ::read(ends[0], chunk, sizeof chunk);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break; // the end
            run.read.append(chunk, got);
            run.peakKiB = qMax(run.peakKiB, peakResidentKiB(pid));
        }
        ::close(ends[0]);
    }
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) != pid) {
        if (deadline.hasExpired()) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            QFile errors(errFile);
            run.err = errors.open(QIODevice::ReadOnly) ? errors.readAll() : QByteArray();
            return run;
        }
        QThread::msleep(5);
    }
    run.ended = true;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    QFile errors(errFile);
    if (errors.open(QIODevice::ReadOnly))
        run.err = errors.readAll();
    return run;
}

} // namespace

void tst_CommandLine::closedPipe_data()
{
    QTest::addColumn<QStringList>("arguments"); // "@message" stands for a file of 300,000 'b'
    QTest::addColumn<int>("lines");             // read before the pipe closes; 0: closed from the start; -1: all
    QTest::addColumn<bool>("streams");          // a trace of tens of megabytes, written as it is made

    // 100,000 steps of one comparison for each algorithm: 290 MB of text.
    QTest::addRow("trace-text") << QStringList{"--trace", "--all", "@message", "--pattern", "a"} << 3 << true;
    QTest::addRow("trace-json") << QStringList{"--trace", "--all", "--format", "json", "@message", "--pattern", "a"}
                                << 3 << true;
    QTest::addRow("trace-one-algorithm")
        << QStringList{"--trace", "--all", "--algorithm", "naive", "@message", "--pattern", "the"} << 3 << true;
    // Read to its end, 23 MB: no step is held once written.
    QTest::addRow("trace-json-whole")
        << QStringList{"--trace", "--all", "--algorithm", "naive", "--format", "json", "@message", "--pattern", "a"}
        << -1 << true;
    QTest::addRow("trace-closed-first") << QStringList{"--trace", "--message", "abc", "--pattern", "b"} << 0 << false;
    QTest::addRow("compare-closed-first")
        << QStringList{"--compare", "--runs", "1", "--message", "abracadabra", "--pattern", "abra"} << 0 << false;
    // The message given as text is in the JSON: more than a pipe holds.
    QTest::addRow("compare-json-long") << QStringList{"--compare", "--runs", "1", "--format", "json", "--message",
                                                      QString(120000, QLatin1Char('b')), "--pattern", "abra"}
                                       << 3 << false;
}

// A reader that goes away ends the program at once and silently, by
// SIGPIPE, as it ends other tools: no "cannot write", no exit status of
// its own. A long trace reaches the reader as it is made, never whole in
// memory: the program's largest resident size stays near that of a trace of
// 2,000 steps, where 100,000 steps held whole take some 20 MB more for each
// algorithm, and their text 97 MB.
void tst_CommandLine::closedPipe()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, lines);
    QFETCH(bool, streams);

    QVERIFY(writeBytes(path("message.txt"), QByteArray(300000, 'b')));
    arguments.replaceInStrings(QStringLiteral("@message"), path("message.txt"));
    const PipedRun run = runIntoPipe(arguments, lines, path("errors.txt"));
    if (lines < 0) {
        QVERIFY2(run.ended && run.signal == 0 && run.status == 0, qPrintable(describe(run)));
        QCOMPARE(QJsonDocument::fromJson(run.read).object().value("algorithms").toArray().at(0).toObject()
                     .value("steps").toArray().size(),
                 qsizetype(traceLimit));
    } else {
        QVERIFY2(run.ended && run.signal == SIGPIPE, qPrintable(describe(run)));
        QVERIFY2(run.read.count('\n') >= lines, qPrintable(describe(run)));
    }
    QCOMPARE(run.err, QByteArray());
    if (lines != 0)
        QVERIFY2(run.read.startsWith("Message: ") || run.read.startsWith("{\n"), run.read.left(200).constData());
    if (!streams)
        return;
#if defined(UNDER_ADDRESS_SANITIZER) || defined(UNDER_THREAD_SANITIZER)
    // Their shadow memory and quarantine say nothing of what the program holds.
    return;
#endif
    // The same program on a trace of 2,000 steps, held where its pipe is full.
    const PipedRun small = runIntoPipe({"--trace", "--all", "--message", QString(2000, QLatin1Char('b')), "--pattern", "a"},
                                       3, path("errors.txt"));
    QVERIFY2(small.ended && small.signal == SIGPIPE && small.peakKiB > 0, qPrintable(describe(small)));
    constexpr qint64 allowanceKiB = 8 * 1024; // the long message and its copies, the heap's slack
    QVERIFY2(run.peakKiB > 0 && run.peakKiB <= small.peakKiB + allowanceKiB,
             qPrintable(QStringLiteral("at most %1 KiB resident: %2 KiB, where a trace of 2,000 steps takes %3 KiB")
                            .arg(small.peakKiB + allowanceKiB)
                            .arg(run.peakKiB)
                            .arg(small.peakKiB)));
}

void tst_CommandLine::compareTableTimes_data()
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
void tst_CommandLine::compareTableTimes()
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

void tst_CommandLine::noDisplay_data()
{
    QTest::addColumn<QString>("display"); // DISPLAY; QT_QPA_PLATFORM and WAYLAND_DISPLAY unset
    QTest::addColumn<QString>("reason");

    QTest::newRow("no-display-set") << QString() << "could not connect to display (DISPLAY is not set)";
    QTest::newRow("display-not-there") << ":4077" << "could not connect to display :4077";
}

// The window without a display: one line saying so, and why, on standard
// error, exit status 1; no abort, nothing from the toolkit, and nothing made.
void tst_CommandLine::noDisplay()
{
    QFETCH(QString, display);
    QFETCH(QString, reason);

    QProcessEnvironment environment = withoutDisplay();
    if (display.isEmpty())
        environment.remove(QStringLiteral("DISPLAY"));
    else
        environment.insert(QStringLiteral("DISPLAY"), display);
    const QString messageFile = path("message.txt");
    QVERIFY(writeBytes(messageFile, "abc"));
    for (const QStringList &arguments : {QStringList(), QStringList{messageFile}}) {
        const ProgramRun run = runProgram(arguments, QString(), environment);
        QVERIFY2(run.ended && run.status == 1, qPrintable(describe(run)));
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(QString::fromLocal8Bit(run.err),
                 QStringLiteral("stringsearch: cannot open a display: %1; --compare needs none\n").arg(reason));
    }
}

QTEST_MAIN(tst_CommandLine)
#include "tst_commandline.moc"
