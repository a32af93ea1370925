// The program's command line: Qt's kind of options, read with
// QCommandLineParser, and what each use of the program asks for.

#include "commandline.h"
#include "growthrun.h"
#include "optionvalues.h"
#include "timings.h"
#include "traces.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

// Options that QGuiApplication, QApplication and the X11 platform take from
// the command line themselves when the window starts (-style fusion,
// -platform offscreen, ...), each with one dash or two. They are left to
// them, not refused as unknown, so that the window takes them as Qt
// programs do.
const QStringList toolkitOptionsWithValue = {
    QStringLiteral("platform"),   QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
    QStringLiteral("plugin"),     QStringLiteral("qwindowgeometry"),    QStringLiteral("geometry"),
    QStringLiteral("qwindowtitle"), QStringLiteral("title"),            QStringLiteral("qwindowicon"),
    QStringLiteral("icon"),       QStringLiteral("display"),            QStringLiteral("name"),
    QStringLiteral("visual"),     QStringLiteral("session"),            QStringLiteral("style"),
    QStringLiteral("stylesheet"),
};
// Each of these stands alone, so withoutToolkitOptions drops just the one argument and leaves the
// next in place. A name put in the wrong one of the two lists would either swallow a file name or
// leave a value behind as if it were a file.
const QStringList toolkitFlags = {
    QStringLiteral("reverse"), QStringLiteral("widgetcount"), QStringLiteral("nograb"),
    QStringLiteral("dograb"),  QStringLiteral("sync"),
};

// The program's own options that take a value.
const QStringList ownOptionsWithValue = {
    QStringLiteral("runs"),    QStringLiteral("format"),  QStringLiteral("pattern"), QStringLiteral("message"),
    QStringLiteral("algorithm"), QStringLiteral("growth"), QStringLiteral("patterns"), QStringLiteral("lengths"),
    QStringLiteral("seed"),    QStringLiteral("case"),    QStringLiteral("length"),  QStringLiteral("pattern-length"),
    QStringLiteral("algorithms"), QStringLiteral("modulus"),
};

// The arguments without the toolkit's options and their values; everything
// after "--" is a file name and stays.
QStringList withoutToolkitOptions(const QStringList &arguments)
{
    // For example, "prog -style fusion --pattern -title a.txt" comes out as "prog --pattern -title
    // a.txt": the toolkit's option goes with its value, while -title stays because it is the value
    // of --pattern.
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // The "--" itself is kept with what follows, since the parser needs it too in order to
        // read the rest as file names.
        if (argument == QLatin1String("--")) {
            kept += arguments.mid(i);
            break;
        }
        // The program's name comes first and stays whatever it looks like, because the parser
        // skips the first argument it is given. Without it, the first real argument would be lost.
        if (i == 0 || !argument.startsWith(QLatin1Char('-'))) {
            kept.append(argument);
            continue;
        }
        // For "--style=fusion" the name is "style=fusion" and the key is "style"; without an
        // equals sign the two are the same.
        const QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        const QString key = name.section(QLatin1Char('='), 0, 0);
        // A value of our own stays, whatever it says ("--pattern -title").
        if (ownOptionsWithValue.contains(key)) {
            // The value is copied here without being looked at, and the index moves past it, so
            // the loop never tests it as an option. With "--pattern=x" the value is already in the
            // argument and nothing more is taken. Where the option comes last, it is kept alone
            // and the parser reports the missing value.
            kept.append(argument);
            if (!name.contains(QLatin1Char('=')) && i + 1 < arguments.size())
                kept.append(arguments.at(++i));
            continue;
        }
        // The whole name is compared, not the key, so a flag given a value, such as "-sync=1", is
        // not dropped here and goes on to the parser.
        if (toolkitFlags.contains(name))
            continue;
        if (toolkitOptionsWithValue.contains(key)) {
            // "-style fusion" takes up two arguments and "-style=fusion" one. If the option is the
            // last argument, the index merely runs past the end and the loop stops.
            if (!name.contains(QLatin1Char('=')))
                ++i; // its value
            continue;
        }
        // What remains is the program's own flags, such as --compare, and options nobody knows.
        // The latter must reach the parser, which refuses them.
        kept.append(argument);
    }
    return kept;
}

// The names are held without dashes, as the parser expects them; the texts of mistakes put "--" in
// front. An option that takes a value must also be in ownOptionsWithValue, or a value such as
// "-title" would be removed as the toolkit's.
const QString compareOption = QStringLiteral("compare");
const QString allOption = QStringLiteral("all");
const QString runsOption = QStringLiteral("runs");
const QString formatOption = QStringLiteral("format");
const QString patternOption = QStringLiteral("pattern");
const QString messageOption = QStringLiteral("message");
const QString traceOption = QStringLiteral("trace");
const QString helpOption = QStringLiteral("help");

void print(FILE *stream, const QString &text)
{
    // The text goes out in the locale's encoding, the one argumentsOf reads arguments in. It is
    // written by its length and not as a format, so a percent sign in a user's text is printed as
    // it stands.
    const QByteArray bytes = text.toLocal8Bit();
    fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    fflush(stream);
}

} // namespace

QStringList argumentsOf(int argc, char **argv)
{
    // The program's name stays at index 0, where both withoutToolkitOptions and the parser expect
    // it.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

CommandLine::CommandLine(const QStringList &arguments)
{
    // The line breaks and indents in this text are set by hand, so a changed synopsis has to be
    // laid out again to match.
    parser.setApplicationDescription(QStringLiteral(
        "Compares exact string searches: naive, Knuth-Morris-Pratt and Boyer-Moore-Horspool in the main\n"
        "window, and Boyer-Moore and Rabin-Karp too in its steps and growth windows and on the command line.\n"
        "With no arguments, opens the window; with files, opens it with the message and the pattern\n"
        "loaded from them. With --compare, prints each search's figures and opens no window:\n"
        "  stringsearch --compare [--all] [--runs N] [--algorithms LIST] [--modulus Q] [--format text|csv|json]\n"
        "               (MESSAGE-FILE | --message TEXT) (PATTERN-FILE | --pattern TEXT)\n"
        "With --trace, prints each search's steps: at each alignment of the pattern, the characters\n"
        "compared in order, equal or not, and why the pattern moved on as far as it did:\n"
        "  stringsearch --trace [--all] [--algorithm NAME | --algorithms LIST] [--modulus Q] [--format text|json]\n"
        "               (MESSAGE-FILE | --message TEXT) (PATTERN-FILE | --pattern TEXT)\n"
        "With --growth, prints how each search's comparisons and time grow with the pattern's length\n"
        "(K patterns drawn from the message at each length) or the message's (its first N, N/2, ...\n"
        "characters), every search finding every match:\n"
        "  stringsearch --growth pattern [--patterns K] [--lengths L,L,...] [--seed S] [--counts-only]\n"
        "               [--algorithms LIST] [--modulus Q] [--format text|csv|json]\n"
        "               (MESSAGE-FILE | --message TEXT | --case NAME [--length N])\n"
        "  stringsearch --growth message [--lengths L,L,...] [--seed S] [--counts-only]\n"
        "               [--algorithms LIST] [--modulus Q] [--format text|csv|json]\n"
        "               (MESSAGE-FILE | --message TEXT | --case NAME [--length N])\n"
        "               (PATTERN-FILE | --pattern TEXT | --pattern-length M with --case)\n"
        "The algorithms' names: naive, knuth-morris-pratt (or kmp), horspool, boyer-moore, rabin-karp;\n"
        "a LIST is names separated by commas, or all."));
    // Qt's help option, less "-?" and "--help-all": this program has no
    // Qt options of its own to list.
    parser.addOption(QCommandLineOption({QStringLiteral("h"), helpOption},
                                        QStringLiteral("Displays help on commandline options.")));
    // This adds -v and --version. Neither it nor the help option acts by itself here: readOptions
    // uses parse, which, unlike process, never prints or exits, and then tests for both.
    parser.addVersionOption();
    parser.addOption(QCommandLineOption(compareOption,
                                        QStringLiteral("Prints each search's figures instead of opening the "
                                                       "window.")));
    parser.addOption(QCommandLineOption(traceOption,
                                        QStringLiteral("Prints each search's steps instead of opening the "
                                                       "window.")));
    parser.addOption(QCommandLineOption(QStringLiteral("growth"),
                                        QStringLiteral("Prints how each search's comparisons and time grow as the "
                                                       "pattern or the message grows, instead of opening the "
                                                       "window."),
                                        QStringLiteral("pattern|message")));
    parser.addOption(QCommandLineOption(allOption, QStringLiteral("With --compare or --trace: finds every "
                                                                  "match, not only the first.")));
    // The parser is given no default value, so the 5 in this text does not set anything. Without
    // --runs, readTimingRequest leaves the request's own number alone.
    parser.addOption(QCommandLineOption(runsOption,
                                        QStringLiteral("With --compare: runs each search N times "
                                                       "(default 5)."),
                                        QStringLiteral("N")));
    // No default is registered here either: an absent --format reads as an empty string, which
    // both readTimingRequest and readTraceRequest take for text.
    parser.addOption(QCommandLineOption(formatOption,
                                        QStringLiteral("With --compare or --growth: text (for people, the "
                                                       "default), csv or json; with --trace: text (the "
                                                       "default) or json."),
                                        QStringLiteral("FORMAT")));
    parser.addOption(QCommandLineOption(patternOption,
                                        QStringLiteral("With --compare, --trace or --growth message: "
                                                       "searches for TEXT instead of a pattern file's text."),
                                        QStringLiteral("TEXT")));
    parser.addOption(QCommandLineOption(messageOption,
                                        QStringLiteral("With --compare, --trace or --growth: searches "
                                                       "through TEXT instead of a message file's text."),
                                        QStringLiteral("TEXT")));
    addAlgorithmOptions();
    addGrowthOptions();
    // The bracket opened here is closed by the next argument's syntax, so that the usage line
    // reads "[MESSAGE-FILE [PATTERN-FILE]]": a pattern file can only follow a message file. The
    // two calls must keep this order.
    parser.addPositionalArgument(QStringLiteral("MESSAGE-FILE"),
                                 QStringLiteral("The text to search through, loaded as MBrowse loads it."),
                                 QStringLiteral("[MESSAGE-FILE"));
    parser.addPositionalArgument(QStringLiteral("PATTERN-FILE"),
                                 QStringLiteral("The text to search for, loaded as PBrowse loads it."),
                                 QStringLiteral("[PATTERN-FILE]]"));
    // This has to come last, since parsing refuses any option that has not been added yet.
    readOptions(withoutToolkitOptions(arguments));
}

void CommandLine::fail(const QString &text)
{
    // This only records the mistake and does not stop the reading, so callers must return after
    // it. A second call would replace the first text, and a later assignment to chosen would hide
    // the mistake.
    chosen = Action::Mistake;
    mistakeText = text;
}

// The value of option, which is set, as a whole number from..to; nothing,
// with the mistake, where it is none.
std::optional<qint64> CommandLine::readWholeNumber(const QString &option, qint64 from, qint64 to)
{
    const QString text = parser.value(option);
    const std::optional<qint64> value = wholeNumber(text, from, to);
    // All four strings go in through one call of arg, so that a "%1" typed by the user is shown as
    // typed and not filled in by a later replacement.
    if (!value)
        fail(QStringLiteral("--%1 takes a whole number from %2 to %3, not '%4'.")
                 .arg(option, QString::number(from), QString::number(to), text));
    return value;
}

void CommandLine::readOptions(const QStringList &arguments)
{
    // Parsing comes before everything else, so an unknown option is a mistake even beside --help.
    // Once parsing succeeds, help and then version win over any misuse: "--help --runs 0" shows
    // the help.
    if (!parser.parse(arguments)) {
        fail(parser.errorText());
        return;
    }
    if (parser.isSet(helpOption)) {
        chosen = Action::Help;
        return;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        chosen = Action::Version;
        return;
    }
    if (growthOptionOutsideGrowth())
        return;
    // This is tested before --compare and --trace, so a command line that holds either of them as
    // well as --growth is left to readGrowthRequest.
    if (parser.isSet(QStringLiteral("growth"))) {
        readGrowthRequest();
        return;
    }
    if (parser.isSet(compareOption) && parser.isSet(traceOption)) {
        fail(QStringLiteral("--compare and --trace go one at a time."));
        return;
    }
    if (parser.isSet(compareOption)) {
        if (!algorithmOptionsMisplaced(compareOption))
            readTimingRequest();
        return;
    }
    if (parser.isSet(traceOption)) {
        // Refused here because readTraceRequest never looks at --runs, and the user's number would
        // otherwise be dropped without a word.
        if (parser.isSet(runsOption))
            fail(QStringLiteral("--runs goes with --compare."));
        else
            readTraceRequest();
        return;
    }
    // From here on no action was asked for and the window is to open. Options that mean something
    // only to an action are refused, so that a forgotten --compare does not end in a window that
    // ignores them.
    if (parser.isSet(allOption)) {
        fail(QStringLiteral("--all goes with --compare or --trace."));
        return;
    }
    for (const QString &option : {formatOption, patternOption, messageOption}) {
        if (parser.isSet(option)) {
            fail(QStringLiteral("--%1 goes with --compare, --trace or --growth.").arg(option));
            return;
        }
    }
    if (parser.isSet(runsOption)) {
        fail(QStringLiteral("--runs goes with --compare."));
        return;
    }
    if (algorithmOptionsMisplaced(QString()))
        return;
    // No file, one or two are accepted. With "a b c" the mistake names c, the first one too many.
    // On success chosen is not touched, so it keeps the value it had before the reading.
    namedFiles = parser.positionalArguments();
    if (namedFiles.size() > 2)
        fail(QStringLiteral("Unexpected argument '%1'.").arg(namedFiles.at(2)));
}

void CommandLine::readTimingRequest()
{
    // The request is filled in step by step, but chosen becomes Compare only at the end, once
    // every part has been accepted. An early return thus leaves the mistake standing, and the
    // half-filled request is not run.
    request.mode = parser.isSet(allOption) ? SearchMode::AllMatches : SearchMode::FirstMatch;
    if (parser.isSet(runsOption)) {
        // toInt clears the flag for "abc", "2.5" and a number too large for an int; "0" and "-3"
        // do convert, and are caught by the comparison with 1.
        bool whole = false;
        const QString runs = parser.value(runsOption);
        request.runs = runs.toInt(&whole);
        if (!whole || request.runs < 1) {
            fail(QStringLiteral("--runs takes a whole number of 1 or more, not '%1'.").arg(runs));
            return;
        }
    }
    // "--format=" with nothing after it counts as text, just as a missing option does. The names
    // are compared with their case, so "JSON" is refused.
    const QString format = parser.value(formatOption);
    if (format.isEmpty() || format == QLatin1String("text"))
        request.format = FigureFormat::Text;
    else if (format == QLatin1String("csv"))
        request.format = FigureFormat::Csv;
    else if (format == QLatin1String("json"))
        request.format = FigureFormat::Json;
    else {
        fail(QStringLiteral("--format takes text, csv or json, not '%1'.").arg(format));
        return;
    }
    // No mistake is recorded at this point, so this relies on readAlgorithms having done so before
    // it returns false.
    if (!readAlgorithms(request.algorithms, request.options))
        return;

    if (readTexts(compareOption, request.messageFile, request.messageText, request.patternFile, request.patternText))
        chosen = Action::Compare;
}

void CommandLine::readTraceRequest()
{
    // Works as readTimingRequest does, on a request of its own, with Trace chosen last. There is
    // no csv form of the steps, so "csv" ends as a mistake here though --compare accepts it.
    traceRequest.mode = parser.isSet(allOption) ? SearchMode::AllMatches : SearchMode::FirstMatch;
    const QString format = parser.value(formatOption);
    if (format.isEmpty() || format == QLatin1String("text"))
        traceRequest.format = TraceFormat::Text;
    else if (format == QLatin1String("json"))
        traceRequest.format = TraceFormat::Json;
    else {
        fail(QStringLiteral("--format takes text or json with --trace, not '%1'.").arg(format));
        return;
    }
    if (!readAlgorithms(traceRequest.algorithms, traceRequest.options))
        return;
    if (readTexts(traceOption, traceRequest.messageFile, traceRequest.messageText, traceRequest.patternFile,
                  traceRequest.patternText))
        chosen = Action::Trace;
}

// The texts of --compare, --trace or --growth message (action): the message
// file or --message, then the pattern file or --pattern; false, with the
// mistake, where the files named are too few or too many.
bool CommandLine::readTexts(const QString &action, QString &messageFile, std::optional<QString> &messageText,
                            QString &patternFile, std::optional<QString> &patternText)
{
    const QStringList files = parser.positionalArguments();
    const bool messageGiven = parser.isSet(messageOption);
    const bool patternGiven = parser.isSet(patternOption);
    // Each text not given as an option needs one file: two with neither option, one with either,
    // none with both.
    const qsizetype wanted = (messageGiven ? 0 : 1) + (patternGiven ? 0 : 1);
    // Tested first so that, when both texts are missing, the message is asked for first. Past this
    // point, too few files can only mean that the pattern is missing, which is what the next test
    // reports.
    if (!messageGiven && files.isEmpty()) {
        fail(QStringLiteral("--%1 needs a message file or --message.").arg(action));
        return false;
    }
    if (files.size() < wanted) {
        fail(QStringLiteral("--%1 needs a pattern file or --pattern.").arg(action));
        return false;
    }
    // The index wanted is that of the first surplus file: with --message and --pattern both given
    // it is 0, and even a single file is unexpected.
    if (files.size() > wanted) {
        fail(QStringLiteral("Unexpected argument '%1'.").arg(files.at(wanted)));
        return false;
    }
    // The position moves on only if the message takes a file. With "--message abc p.txt" it stays
    // 0 and p.txt is the pattern; with "m.txt p.txt" the pattern is at 1.
    qsizetype next = 0;
    // An empty --message still sets the optional, so an empty text given on purpose differs from
    // none given, where the optional is left alone and the file name is set instead.
    if (messageGiven)
        messageText = parser.value(messageOption);
    else
        messageFile = files.at(next++);
    if (patternGiven)
        patternText = parser.value(patternOption);
    else
        patternFile = files.at(next);
    return true;
}

int CommandLine::runWithoutWindow() const
{
    // The result is meant as the program's exit code. Each run passes on its own, and the switch
    // has no default, so a compiler can warn when a new action is not handled.
    switch (chosen) {
    case Action::Help:
        print(stdout, parser.helpText());
        return 0;
    case Action::Version:
        print(stdout, QCoreApplication::applicationName() + QLatin1Char(' ')
                          + QCoreApplication::applicationVersion() + QLatin1Char('\n'));
        return 0;
    case Action::Compare:
        return runTimings(request);
    case Action::Trace:
        return runTraces(traceRequest);
    case Action::Growth:
        return runGrowth(growthRequest);
    case Action::Window: // main's to open; reaching here is a mistake of ours
    case Action::Mistake:
        break;
    }
    // As Qt's own parser reports a mistake, then the usage line.
    print(stderr, QCoreApplication::applicationName() + QLatin1String(": ") + mistakeText + QLatin1Char('\n')
                      + parser.helpText().section(QLatin1Char('\n'), 0, 0) + QLatin1Char('\n'));
    // Mistakes go to standard error with code 2, while help and version go to standard output with
    // 0, so a script can tell them apart.
    return 2;
}
