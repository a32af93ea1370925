// The program's command line, run as a user runs it: the built program in a
// child process with no display. --help and --version and the manual page,
// mistakes, files refused and output that cannot be written, and files
// named for the window, loaded as the file buttons load them. --compare and
// --trace have tests of their own (tst_compare, tst_tracecommand).

#include "boxevents.h"
#include "childprocess.h"
#include "filebytes.h"
#include "modalanswers.h"
#include "namedfiles.h"
#include "stringmatcherprobe.h"

#include <QtTest>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Judges the built program by its exit status, standard output and standard error, and checks that
// files named at the start leave a window as the file buttons would. Qt Test runs the slots: one
// ending in _data lays down rows, and the test of the same name fetches one row per run. Before
// each run init() puts a new temporary folder in the one shared field, and tests write their files
// there. Child runs mostly go through runProgram(), but two tests drive QProcess themselves, to
// redirect output or to act while the program runs. Where a window is built in this process,
// answers to its dialogs are lined up before the call that opens them.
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
    void refusedFiles_data();
    void refusedFiles();
    void unwritableOutput();
    void namedFilesInWindow_data();
    void namedFilesInWindow();
    void windowReadsNamedFiles();
    void noDisplay_data();
    void noDisplay();

private:
    // Only joins the name to the current folder: nothing is created, so a path to a file that is
    // not there is made the same way. The result goes stale at the next init(), which replaces the
    // folder.
    QString path(const char *name) const { return directory->filePath(QString::fromLatin1(name)); }
    // Empty until the first init(), so path() must not be called from initTestCase() or from a
    // _data slot that runs before it.
    std::unique_ptr<QTemporaryDir> directory; // a fresh one for each test
};

// Qt Test calls this once, ahead of the first init().
void tst_CommandLine::initTestCase()
{
    dropOffscreenDialogNoise();
}

// Runs before every test function and again before every data row, so no row sees files left by
// another. If the check here fails, Qt Test does not run the row's test body.
void tst_CommandLine::init()
{
    // The assignment destroys the previous QTemporaryDir, which deletes that folder with its
    // contents.
    directory = std::make_unique<QTemporaryDir>();
    QVERIFY2(directory->isValid(), qPrintable(directory->errorString()));
}

// The help column picks which of two checks the row gets: true for the usage text, false for the
// exact version line.
void tst_CommandLine::helpAndVersion_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("help");

    QTest::newRow("help-long") << QStringList{"--help"} << true;
    QTest::newRow("help-short") << QStringList{"-h"} << true;
    // The toolkit's own options are left to the window, not refused.
    QTest::newRow("help-after-toolkit-option") << QStringList{"-style", "fusion", "--help"} << true;
    // Neither file is made by this test, so the row passes only if help is answered without
    // needing them.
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
    // Compared as a whole with an empty array, so a single warning line from the toolkit fails the
    // row even when the exit status is 0.
    QCOMPARE(run.err, QByteArray());
    const QString out = QString::fromUtf8(run.out);
    if (!help) {
        // STRINGSEARCH_VERSION has to be a string literal, since it is joined to its neighbours at
        // compile time. The comparison is exact, final newline included, so an extra line of
        // output fails.
        QCOMPARE(out, QStringLiteral("stringsearch " STRINGSEARCH_VERSION "\n"));
        return;
    }
    QVERIFY2(out.startsWith(QStringLiteral("Usage: ")), qPrintable(out));
    // Only the two ends of the first line are fixed. What stands between them, the name the
    // program was started by, is left open because it varies with where the program was built.
    QVERIFY2(out.section(QLatin1Char('\n'), 0, 0).endsWith(QStringLiteral(" [options] [MESSAGE-FILE [PATTERN-FILE]]")),
             qPrintable(out));
    // Options that take a value are looked for together with it, which also tells "--algorithm
    // <NAME>" from "--algorithms <LIST>": a plain search for "--algorithm" would be met by the
    // longer name. A failure prints the entry that was not found.
    for (const char *option : {"-h, --help", "-v, --version", "--compare", "--all", "--runs <N>",
                               "--format <FORMAT>", "--pattern <TEXT>", "--trace", "--message <TEXT>",
                               "--algorithm <NAME>", "--algorithms <LIST>", "--modulus <Q>", "--growth <pattern|message>", "--patterns <K>",
                               "--lengths <L,L,...>", "--seed <S>", "--counts-only", "--case <NAME>",
                               "--length <N>", "--pattern-length <M>", "MESSAGE-FILE", "PATTERN-FILE"})
        QVERIFY2(out.contains(QLatin1String(option)), option);
}

// Every option and argument that --help names is in the manual page too.
void tst_CommandLine::helpInManualPage()
{
    // STRINGSEARCH_MANUAL is a path fixed when the test is built, so the page is read from there
    // and not from the system's installed manuals.
    QFile manual(QStringLiteral(STRINGSEARCH_MANUAL));
    QVERIFY2(manual.open(QIODevice::ReadOnly), qPrintable(manual.errorString()));
    // troff writes a plain hyphen-minus as "\-".
    const QString page = QString::fromUtf8(manual.readAll()).replace(QStringLiteral("\\-"), QStringLiteral("-"));

    const ProgramRun run = runProgram({"--help"});
    QVERIFY2(run.ended && run.status == 0, qPrintable(describe(run)));
    // The names stand at the start of the lines of the two lists, before
    // the descriptions: "  -h, --help  Displays ...", "  MESSAGE-FILE  The ...".
    const QRegularExpression listed(QStringLiteral("^  (\\S.*?)(?:  |$)"), QRegularExpression::MultilineOption);
    // Takes either an option with one or two hyphens or a word of at least two capitals and
    // hyphens. "-h, --help" gives "-h" and "--help"; "MESSAGE-FILE" is matched whole from its M,
    // so its "-FILE" is not mistaken for an option.
    const QRegularExpression name(QStringLiteral("--?[A-Za-z][-A-Za-z]*|[A-Z][-A-Z]+"));
    QStringList names;
    // With the multiline option ^ and $ hold at each line, not just at the ends of the text. A
    // line counts only if it has exactly two spaces before its first word, so the deeper-indented
    // rest of a wrapped description is passed over, and the capture ends at the next double space.
    for (const QRegularExpressionMatch &line : listed.globalMatch(QString::fromUtf8(run.out))) {
        // Values ("<N>") are the option's, not names of their own.
        const QString entry = line.captured(1).remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        // By now "--format <FORMAT>" has become "--format ". Had the value stayed, FORMAT would
        // match as a run of capitals and be demanded of the manual page as an argument name.
        for (const QRegularExpressionMatch &found : name.globalMatch(entry))
            names.append(found.captured());
    }
    // Guards the loop below, which would pass without checking anything if the patterns above
    // stopped matching the layout of the help. The samples cover a long option, a short one and an
    // argument.
    for (const char *expected : {"--help", "-v", "--compare", "--pattern", "MESSAGE-FILE"})
        QVERIFY2(names.contains(QLatin1String(expected)), qPrintable(names.join(QLatin1Char(' '))));
    for (const QString &option : std::as_const(names)) {
        // The look-around on both sides demands the whole name: "--pattern" is not satisfied by
        // "--patterns" or "--pattern-length", nor "-h" by a hyphen inside a longer option.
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

    // The look-behind keeps a hyphen inside a word from starting an option: without it
    // "MESSAGE-FILE" in a heading would yield "-FILE".
    const QRegularExpression option(QStringLiteral("(?<![-\\w])--?[A-Za-z][-A-Za-z]*"));
    QStringList described;
    // Stops at the next section heading, so options mentioned elsewhere in the page are not
    // collected. The bound is on i + 1 because the body reads the line after a .TP; a .TP on the
    // last line is thus never looked at.
    for (qsizetype i = start + 1; i + 1 < lines.size() && !lines.at(i).startsWith(QLatin1String(".SH ")); ++i) {
        if (lines.at(i) != QLatin1String(".TP"))
            continue;
        // A copy is made because replace() changes the string it is called on, and lines is const.
        // Hyphens must be plain before the search, as the pattern knows nothing of troff's
        // escapes.
        const QString heading = QString(lines.at(i + 1)).replace(QStringLiteral("\\-"), QStringLiteral("-"));
        for (const QRegularExpressionMatch &found : option.globalMatch(heading))
            described.append(found.captured());
    }
    // Without a sample that must be there, a page laid out in some other way than with .TP would
    // give an empty list and the test would pass having compared nothing.
    QVERIFY2(described.contains(QLatin1String("--compare")), qPrintable(described.join(QLatin1Char(' '))));

    const ProgramRun run = runProgram({"--help"});
    QVERIFY2(run.ended && run.status == 0, qPrintable(describe(run)));
    const QString help = QString::fromUtf8(run.out);
    for (const QString &name : std::as_const(described)) {
        // Whole names again: an entry for "--algorithm" in the page is not excused by
        // "--algorithms" in the help.
        const QRegularExpression inHelp(QStringLiteral("(?<![-\\w])") + QRegularExpression::escape(name)
                                        + QStringLiteral("(?![-\\w])"));
        QVERIFY2(help.contains(inHelp), qPrintable(name + QStringLiteral(" is in the manual page, not in --help")));
    }
}

// Each row pairs a command line with the message expected for it. Rows are built with one mistake
// apiece where they can be, so that the message does not hang on the order in which the program
// makes its checks.
void tst_CommandLine::mistakes_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("mistake");

    QTest::newRow("unknown-long") << QStringList{"--frobnicate"} << "Unknown option 'frobnicate'.";
    QTest::newRow("unknown-short") << QStringList{"-x", "a.txt"} << "Unknown option 'x'.";
    // The option comes last, so nothing is left on the line for it to take as its value.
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
    // Options that belong to a mode are refused without it, not ignored. The message lists the
    // modes each one goes with, so giving an option to a further mode changes these texts too.
    QTest::newRow("all-without-compare") << QStringList{"--all", "a.txt"} << "--all goes with --compare or --trace.";
    QTest::newRow("pattern-without-compare") << QStringList{"--pattern", "x", "a.txt"}
                                             << "--pattern goes with --compare, --trace or --growth.";
    QTest::newRow("message-without-compare") << QStringList{"--message", "x"}
                                             << "--message goes with --compare, --trace or --growth.";
    QTest::newRow("runs-without-compare") << QStringList{"--runs", "3", "a.txt"} << "--runs goes with --compare.";
    QTest::newRow("runs-with-trace") << QStringList{"--trace", "--runs", "3", "a.txt", "b.txt"}
                                     << "--runs goes with --compare.";
    QTest::newRow("algorithm-with-compare") << QStringList{"--compare", "--algorithm", "kmp", "a.txt", "b.txt"}
                                            << "--algorithm goes with --trace: --compare takes --algorithms.";
    QTest::newRow("algorithm-without-trace") << QStringList{"--algorithm", "kmp", "a.txt"}
                                             << "--algorithm goes with --trace.";
    QTest::newRow("compare-and-trace") << QStringList{"--compare", "--trace", "a.txt", "b.txt"}
                                       << "--compare and --trace go one at a time.";
    // "kmp" is the one short name accepted; "bm" is not a second one for boyer-moore.
    QTest::newRow("trace-algorithm-unknown") << QStringList{"--trace", "--algorithm", "bm", "a.txt", "b.txt"}
                                             << "--algorithm takes naive, knuth-morris-pratt (or kmp), horspool, "
                                                "boyer-moore or rabin-karp, not 'bm'.";
    // "all" is a word for the list option --algorithms; --algorithm takes a single name.
    QTest::newRow("trace-algorithm-all") << QStringList{"--trace", "--algorithm", "all", "a.txt", "b.txt"}
                                         << "--algorithm takes naive, knuth-morris-pratt (or kmp), horspool, "
                                            "boyer-moore or rabin-karp, not 'all'.";
    QTest::newRow("trace-algorithm-and-list") << QStringList{"--trace", "--algorithm", "kmp", "--algorithms", "naive",
                                                             "a.txt", "b.txt"}
                                              << "--algorithm and --algorithms go one at a time.";
    // A list: names known, none empty, none twice, "all" alone; the same on
    // all three that take one.
    for (const char *mode : {"--compare", "--trace"}) {
        // Skips the two leading hyphens, so "--compare" gives the tag "compare" and a row called
        // "compare-algorithms-unknown".
        const char *tag = mode + 2;
        // Wraps a list in an otherwise correct command line for the mode at hand, which leaves the
        // list as the one thing wrong.
        const auto listed = [mode](const char *list) {
            return QStringList{mode, "--algorithms", list, "a.txt", "b.txt"};
        };
        // addRow formats the name as printf does, which keeps the names apart although the loop
        // adds these rows once for each mode.
        QTest::addRow("%s-algorithms-unknown", tag)
            << listed("naive,bm") << "--algorithms takes all, or names separated by commas from naive, "
                                     "knuth-morris-pratt (or kmp), horspool, boyer-moore and rabin-karp, not 'bm'.";
        // Names are matched with regard to case, so "Naive" is as unknown as "bm".
        QTest::addRow("%s-algorithms-capitals", tag)
            << listed("Naive") << "--algorithms takes all, or names separated by commas from naive, "
                                  "knuth-morris-pratt (or kmp), horspool, boyer-moore and rabin-karp, not 'Naive'.";
        // Cutting at the commas leaves an empty name between "naive" and "kmp". The message quotes
        // the whole list, where an unknown name is quoted by itself.
        QTest::addRow("%s-algorithms-empty-item", tag)
            << listed("naive,,kmp") << "--algorithms takes names separated by commas, not 'naive,,kmp': it has an "
                                       "empty name.";
        QTest::addRow("%s-algorithms-trailing-comma", tag)
            << listed("naive,") << "--algorithms takes names separated by commas, not 'naive,': it has an empty name.";
        // An empty value is not a missing one: it is read as a list with one empty name, so the
        // message differs from "Missing value after".
        QTest::addRow("%s-algorithms-empty", tag)
            << listed("") << "--algorithms takes names separated by commas, not '': it has an empty name.";
        QTest::addRow("%s-algorithms-repeated", tag)
            << listed("horspool,naive,horspool") << "--algorithms names horspool twice: 'horspool,naive,horspool'.";
        // The short name and the long one are the same algorithm.
        QTest::addRow("%s-algorithms-same-twice", tag)
            << listed("kmp,knuth-morris-pratt")
            << "--algorithms names knuth-morris-pratt twice: 'kmp,knuth-morris-pratt'.";
        QTest::addRow("%s-algorithms-all-and-more", tag)
            << listed("all,naive") << "--algorithms takes all alone, not 'all,naive'.";
        // Here the rule that "all" stands alone wins over the one against repeats: the message is
        // not that "all" is named twice.
        QTest::addRow("%s-algorithms-all-twice", tag)
            << listed("all,all") << "--algorithms takes all alone, not 'all,all'.";
    }
    QTest::newRow("algorithms-without-mode") << QStringList{"--algorithms", "all", "a.txt"}
                                             << "--algorithms goes with --compare, --trace or --growth.";
    // The modulus: a whole number from 2 to 2^31 - 1, for Rabin-Karp alone.
    const auto modulus = [](const char *value) {
        // Rabin-Karp is named in the list, so the option is in its right place and only its value
        // can be at fault.
        return QStringList{"--compare", "--algorithms", "rabin-karp", "--modulus", value, "a.txt", "b.txt"};
    };
    // The value is put back into the message as it was typed, signs and spaces included, so a
    // message built from a parsed number would not match these rows.
    const QString range = QStringLiteral("--modulus takes a whole number from 2 to 2147483647, not '%1'.");
    QTest::newRow("modulus-zero") << modulus("0") << range.arg("0");
    QTest::newRow("modulus-one") << modulus("1") << range.arg("1");
    // One more than the highest value allowed: 2^31 is 2147483648, the limit 2147483647.
    QTest::newRow("modulus-2-to-the-31") << modulus("2147483648") << range.arg("2147483648");
    // Twenty digits, more than the 18446744073709551615 an unsigned 64-bit number can hold, so it
    // must be refused for its size rather than wrapped round into the range.
    QTest::newRow("modulus-huge") << modulus("99999999999999999999") << range.arg("99999999999999999999");
    // What follows --modulus is its value even when it starts with a hyphen; "-13" is not reported
    // as an unknown option.
    QTest::newRow("modulus-negative") << modulus("-13") << range.arg("-13");
    // 13 is within the range, but only bare digits are accepted. The same holds for the leading
    // space and the ".0" in the rows below.
    QTest::newRow("modulus-signed") << modulus("+13") << range.arg("+13");
    QTest::newRow("modulus-word") << modulus("thirteen") << range.arg("thirteen");
    QTest::newRow("modulus-decimal") << modulus("13.0") << range.arg("13.0");
    QTest::newRow("modulus-spaced") << modulus(" 13") << range.arg(" 13");
    QTest::newRow("modulus-empty") << modulus("") << range.arg("");
    QTest::newRow("modulus-missing") << QStringList{"--compare", "a.txt", "b.txt", "--modulus"}
                                     << "Missing value after '--modulus'.";
    // Leaving out --algorithms does not count as naming rabin-karp, so a good modulus is refused
    // here as well.
    QTest::newRow("modulus-without-rabin-karp") << QStringList{"--compare", "--modulus", "13", "a.txt", "b.txt"}
                                                << "--modulus is Rabin-Karp's: it goes with rabin-karp in --algorithms.";
    QTest::newRow("modulus-other-algorithms")
        << QStringList{"--compare", "--algorithms", "naive,kmp", "--modulus", "13", "a.txt", "b.txt"}
        << "--modulus is Rabin-Karp's: it goes with rabin-karp in --algorithms.";
    // The text differs from the --compare one because --trace can name the algorithm in two ways,
    // with --algorithm or in a list.
    QTest::newRow("modulus-trace-other-algorithm")
        << QStringList{"--trace", "--algorithm", "boyer-moore", "--modulus", "13", "a.txt", "b.txt"}
        << "--modulus is Rabin-Karp's: it goes with --algorithm rabin-karp, or with rabin-karp in --algorithms.";
    QTest::newRow("modulus-without-mode") << QStringList{"--modulus", "13", "a.txt"}
                                          << "--modulus goes with --compare, --trace or --growth.";
    // csv is a good format with --compare, so the message names the narrower choice --trace has.
    QTest::newRow("trace-format-csv") << QStringList{"--trace", "--format", "csv", "a.txt", "b.txt"}
                                      << "--format takes text or json with --trace, not 'csv'.";
    QTest::newRow("trace-nothing") << QStringList{"--trace"} << "--trace needs a message file or --message.";
    QTest::newRow("trace-no-pattern") << QStringList{"--trace", "--message", "abc"}
                                      << "--trace needs a pattern file or --pattern.";
    // Both texts are given as options, which leaves no place for a file: the very first file name
    // is already one too many.
    QTest::newRow("trace-texts-and-file") << QStringList{"--trace", "--message", "abc", "--pattern", "b", "a.txt"}
                                          << "Unexpected argument 'a.txt'.";
    QTest::newRow("three-files") << QStringList{"a.txt", "b.txt", "c.txt"} << "Unexpected argument 'c.txt'.";
    QTest::newRow("compare-nothing") << QStringList{"--compare"} << "--compare needs a message file or --message.";
    QTest::newRow("compare-no-pattern") << QStringList{"--compare", "a.txt"}
                                        << "--compare needs a pattern file or --pattern.";
    // --pattern fills the pattern's place, so a.txt is still taken as the message and b.txt is the
    // one reported.
    QTest::newRow("compare-two-patterns") << QStringList{"--compare", "a.txt", "b.txt", "--pattern", "x"}
                                          << "Unexpected argument 'b.txt'.";
}

// Exit status 2, the reason and the usage line on standard error, nothing on
// standard output, and no display needed to say so.
void tst_CommandLine::mistakes()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, mistake);

    // The test makes neither a.txt nor b.txt, so a row passes only if the mistake is reported
    // ahead of any trouble with opening them.
    const ProgramRun run = runProgram(arguments, directory->path());
    VERIFY_MISTAKE_SAID(run, mistake);
    // Lines are counted from 0, so this is the second line of standard error, the one after the
    // reason.
    const QString usage = QString::fromUtf8(run.err).section(QLatin1Char('\n'), 1, 1);
    QVERIFY2(usage.endsWith(QStringLiteral(" [options] [MESSAGE-FILE [PATTERN-FILE]]")), qPrintable(usage));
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

    // Made for every row, though only "folder-as-message" uses it; missing.txt is never made,
    // which is what makes it missing.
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
        // Lined up before readFile(), since the warning opens inside that call and has to be
        // closed for it to return.
        answers.closeWarning();
        window.readFile(bad, messageRefused ? QStringLiteral("message") : QStringLiteral("pattern"));
        VERIFY_NO_UNEXPECTED_DIALOG(answers);
        QCOMPARE(answers.warnings.size(), 1);
        // Copied out of the block: the window and the recorded answers are gone after it, and the
        // child runs below need only the text.
        warning = answers.warnings.at(0).text;
    }

    // Each mode is run in each format it takes, because an empty standard output matters in all of
    // them: a csv heading or an opening json brace printed before the files are read would fail
    // the test.
    const QStringList formats[] = {{"--compare", "--format", "text"}, {"--compare", "--format", "csv"},
                                   {"--compare", "--format", "json"}, {"--trace", "--format", "text"},
                                   {"--trace", "--format", "json"}};
    for (const QStringList &format : formats) {
        // The message file always comes first, so the refused file changes places with the good
        // one: bad then good for a refused message, good then bad for a refused pattern.
        const ProgramRun run = runProgram(format + QStringList{messageRefused ? bad : good, messageRefused ? good : bad});
        QVERIFY2(run.ended && run.status == 1, qPrintable(describe(run)));
        QCOMPARE(run.out, QByteArray());
        // The whole of standard error is compared, so the command line and the window must word
        // the refusal alike, and nothing may follow the one line.
        QCOMPARE(QString::fromUtf8(run.err), QStringLiteral("stringsearch: ") + warning + QLatin1Char('\n'));
    }
}

// Figures or traces that cannot be written are no success: a full disk, here.
void tst_CommandLine::unwritableOutput()
{
    // Opening /dev/full works but writing to it fails with ENOSPC, as on a disk with no room left.
    // Where there is no such device the test is skipped, not failed.
    if (!QFile::exists(QStringLiteral("/dev/full")))
        QSKIP("this system has no /dev/full");
    const QString message = path("message.txt");
    QVERIFY(writeBytes(message, "abracadabra"));
    // A trace of megabytes, which meets the full disk at its first piece,
    // long before its end.
    const QString longMessage = path("long.txt");
    // 11 + 200000 bytes. The padding holds no match for "abra"; it is there for the length of the
    // trace.
    QVERIFY(writeBytes(longMessage, "abracadabra" + QByteArray(200000, 'x')));

    // The second member is the word expected in the error line, "figures" for --compare and
    // "trace" for --trace. The pattern is the same for all runs and is added when the program is
    // started.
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
        // Must be set before start(). Standard error is not redirected, so the message can still
        // be read from it.
        program.setStandardOutputFile(QStringLiteral("/dev/full"));
        program.start(QStringLiteral(STRINGSEARCH_PROGRAM), run.arguments + QStringList{"--pattern", "abra"});
        QVERIFY(program.waitForFinished(60000));
        // Checked before the exit code, which means nothing if the program crashed.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        // The reason is taken from strerror() here and not spelled out, so the test does not
        // depend on the C library's wording. It does need both processes to use the same language
        // for system messages.
        QCOMPARE(QString::fromUtf8(program.readAllStandardError()),
                 QStringLiteral("stringsearch: cannot write the %1: ").arg(run.what)
                     + QString::fromLocal8Bit(strerror(ENOSPC)) + QLatin1Char('\n'));
    }
}

void tst_CommandLine::namedFilesInWindow_data()
{
    QTest::addColumn<QStringList>("files"); // names in the test's folder
    // How many warnings the named window is expected to show, which is also how many answers are
    // lined up for it.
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
    // The byte e9 is "é" in Latin-1 but no complete character in UTF-8, so this file cannot be
    // read as valid UTF-8.
    QVERIFY(writeBytes(path("latin1.txt"), "caf\xe9"));
    QStringList paths;
    for (const QString &file : std::as_const(files))
        paths.append(directory->filePath(file));

    StringMatcher named;
    // Reads the texts, flags and boxes of the window it is given; each of the two windows compared
    // has its own.
    StringMatcherProbe namedProbe(named);
    named.show();
    QVERIFY(QTest::qWaitForWindowExposed(&named));
    // Declared outside the block so that the warnings outlast the ModalAnswers that recorded them.
    QList<ModalAnswers::BoxSeen> namedWarnings;
    {
        ModalAnswers answers; // gone before the other window's dialogs open
        // In rows that expect no warning nothing is lined up, so a box that opens all the same has
        // no answer waiting for it.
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
            // The choice is lined up before the click, because the click is what opens the dialog.
            browsedAnswers.chooseFile(paths.at(i));
            // The position decides the box, as on the command line: the first file is the message,
            // the second the pattern.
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
    // Ties the flag to a known value. The comparisons above would also hold if both windows were
    // wrong in the same way, for instance if neither set the flag for a file that was read.
    QCOMPARE(namedProbe.messageEdited(), QFile::exists(paths.at(0)));
    // Must come before the loop, which uses one index for both lists.
    QCOMPARE(namedWarnings.size(), browsedAnswers.warnings.size());
    for (qsizetype i = 0; i < namedWarnings.size(); ++i) {
        QCOMPARE(namedWarnings.at(i).title, browsedAnswers.warnings.at(i).title);
        QCOMPARE(namedWarnings.at(i).text, browsedAnswers.warnings.at(i).text);
    }
    // A loaded box keeps its placeholder when the mouse comes and goes, as
    // after the file button; one not loaded clears it on entry.
    for (const bool message : {true, false}) {
        // The two boxes are of the same kind, one from each window, and are sent the same events
        // in step.
        myTextEdit *namedBox = message ? namedProbe.messageBox() : namedProbe.patternBox();
        myTextEdit *browsedBox = message ? browsedProbe.messageBox() : browsedProbe.patternBox();
        // Compared before entry, after entry and after leaving. A check at the end alone would
        // miss a box that was wrongly cleared on entry and filled again when the mouse left.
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
    // Both pipes must exist before the program starts, or it would find no file by that name. Mode
    // 0600 lets only the owner read and write.
    QCOMPARE(mkfifo(QFile::encodeName(message).constData(), 0600), 0);
    QCOMPARE(mkfifo(QFile::encodeName(pattern).constData(), 0600), 0);

    QProcess program;
    QProcessEnvironment environment = withoutDisplay();
    // The display is taken away first, then Qt's offscreen platform is named, so the window can
    // open without a screen.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(STRINGSEARCH_PROGRAM), {message, pattern});
    QVERIFY(program.waitForStarted());
    // A failed check returns from the test at once, and this still stops the program, which would
    // otherwise wait on a pipe nobody writes to. It is declared after program, so it runs before
    // the QProcess is destroyed.
    const auto stop = qScopeGuard([&program] {
        program.kill();
        program.waitForFinished();
    });

    // Opened without waiting: fails while no one reads the pipe.
    const auto openedForWriting = [](const QString &fifo) {
        // A plain open for writing would block until a reader came, and hang the test if none did.
        // With O_NONBLOCK it returns -1 at once instead. The caller owns the descriptor and has to
        // close it.
        return open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
    };
    // Tries every 10 ms for up to 20 seconds and returns the open descriptor, or -1 if no reader
    // came in that time.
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
    // Closed before the check, since a failing QVERIFY2 returns and would leave the descriptor
    // open.
    if (early >= 0)
        close(early);
    QVERIFY2(early < 0, "the pattern file was opened before the message was read");
    // Six bytes fit in an empty pipe, so the write is done in one piece. messageEnd has stayed
    // open until now, which is why the program could not yet have seen the end of the message.
    QCOMPARE(write(messageEnd, "needle", 6), ssize_t(6));
    // Closing the last writing end is what tells the reader that the message is complete. Left
    // open, it would keep the program reading, and the wait for the pattern below would run out.
    close(messageEnd);
    const int patternEnd = openedWhenRead(pattern);
    QVERIFY2(patternEnd >= 0, "the pattern file was never opened");
    // Nothing is written first, so the program reads the pattern as an empty file.
    close(patternEnd);
    QCOMPARE(program.state(), QProcess::Running); // the window lives on
}

void tst_CommandLine::noDisplay_data()
{
    QTest::addColumn<QString>("display"); // DISPLAY; QT_QPA_PLATFORM and WAYLAND_DISPLAY unset
    QTest::addColumn<QString>("reason");

    // The null string stands for DISPLAY being unset, which noDisplay() tells by isEmpty().
    QTest::newRow("no-display-set") << QString() << "could not connect to display (DISPLAY is not set)";
    // The row counts on no display server answering at number 4077 on the machine that runs the
    // tests.
    QTest::newRow("display-not-there") << ":4077" << "could not connect to display :4077";
}

// The window without a display: one line saying so, and why, on standard
// error, exit status 1; no abort, nothing from the toolkit, and nothing made.
void tst_CommandLine::noDisplay()
{
    QFETCH(QString, display);
    QFETCH(QString, reason);

    QProcessEnvironment environment = withoutDisplay();
    // An empty display is removed and not set to "", because the reason expected says that DISPLAY
    // is not set.
    if (display.isEmpty())
        environment.remove(QStringLiteral("DISPLAY"));
    else
        environment.insert(QStringLiteral("DISPLAY"), display);
    const QString messageFile = path("message.txt");
    QVERIFY(writeBytes(messageFile, "abc"));
    // Run once with no files and once with a readable one, so that naming a file changes neither
    // the message nor the status.
    for (const QStringList &arguments : {QStringList(), QStringList{messageFile}}) {
        const ProgramRun run = runProgram(arguments, QString(), environment);
        QVERIFY2(run.ended && run.status == 1, qPrintable(describe(run)));
        QCOMPARE(run.out, QByteArray());
        // An exact match, so a line from Qt about its platform plugins beside the program's own
        // would fail the row.
        QCOMPARE(QString::fromLocal8Bit(run.err),
                 QStringLiteral("stringsearch: cannot open a display: %1; --compare needs none\n").arg(reason));
    }
}

// Supplies main() with the application object that the windows built in this process need. The
// .moc file is included below because the class with Q_OBJECT is declared in this source file and
// not in a header.
QTEST_MAIN(tst_CommandLine)
#include "tst_commandline.moc"
