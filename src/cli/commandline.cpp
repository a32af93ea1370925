// The program's command line: Qt's kind of options, read with
// QCommandLineParser, and what each use of the program asks for.

#include "commandline.h"
#include "timings.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

// Options that QGuiApplication, QApplication and the X11 platform take from
// the command line themselves when the window starts (-style fusion,
// -platform offscreen, ...), each with one dash or two. They are left to
// them, not refused as unknown, so that the window takes them as it always
// has.
const QStringList toolkitOptionsWithValue = {
    QStringLiteral("platform"),   QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
    QStringLiteral("plugin"),     QStringLiteral("qwindowgeometry"),    QStringLiteral("geometry"),
    QStringLiteral("qwindowtitle"), QStringLiteral("title"),            QStringLiteral("qwindowicon"),
    QStringLiteral("icon"),       QStringLiteral("display"),            QStringLiteral("name"),
    QStringLiteral("visual"),     QStringLiteral("session"),            QStringLiteral("style"),
    QStringLiteral("stylesheet"),
};
const QStringList toolkitFlags = {
    QStringLiteral("reverse"), QStringLiteral("widgetcount"), QStringLiteral("nograb"),
    QStringLiteral("dograb"),  QStringLiteral("sync"),
};

// The program's own options that take a value.
const QStringList ownOptionsWithValue = {QStringLiteral("runs"), QStringLiteral("format"),
                                         QStringLiteral("pattern")};

// The arguments without the toolkit's options and their values; everything
// after "--" is a file name and stays.
QStringList withoutToolkitOptions(const QStringList &arguments)
{
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--")) {
            kept += arguments.mid(i);
            break;
        }
        if (i == 0 || !argument.startsWith(QLatin1Char('-'))) {
            kept.append(argument);
            continue;
        }
        const QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        const QString key = name.section(QLatin1Char('='), 0, 0);
        // A value of our own stays, whatever it says ("--pattern -title").
        if (ownOptionsWithValue.contains(key)) {
            kept.append(argument);
            if (!name.contains(QLatin1Char('=')) && i + 1 < arguments.size())
                kept.append(arguments.at(++i));
            continue;
        }
        if (toolkitFlags.contains(name))
            continue;
        if (toolkitOptionsWithValue.contains(key)) {
            if (!name.contains(QLatin1Char('=')))
                ++i; // its value
            continue;
        }
        kept.append(argument);
    }
    return kept;
}

const QString compareOption = QStringLiteral("compare");
const QString allOption = QStringLiteral("all");
const QString runsOption = QStringLiteral("runs");
const QString formatOption = QStringLiteral("format");
const QString patternOption = QStringLiteral("pattern");
const QString helpOption = QStringLiteral("help");

void print(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    fflush(stream);
}

} // namespace

QStringList argumentsOf(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

CommandLine::CommandLine(const QStringList &arguments)
{
    parser.setApplicationDescription(QStringLiteral(
        "Compares three exact string searches: naive, Knuth-Morris-Pratt and Boyer-Moore-Horspool.\n"
        "With no arguments, opens the window; with files, opens it with the message and the pattern\n"
        "loaded from them. With --compare, prints each search's figures and opens no window:\n"
        "  stringsearch --compare [--all] [--runs N] [--format text|csv|json] MESSAGE-FILE\n"
        "               (PATTERN-FILE | --pattern TEXT)"));
    // Qt's help option, less "-?" and "--help-all": this program has no
    // Qt options of its own to list.
    parser.addOption(QCommandLineOption({QStringLiteral("h"), helpOption},
                                        QStringLiteral("Displays help on commandline options.")));
    parser.addVersionOption();
    parser.addOption(QCommandLineOption(compareOption,
                                        QStringLiteral("Prints the three searches' figures instead of "
                                                       "opening the window.")));
    parser.addOption(QCommandLineOption(allOption, QStringLiteral("With --compare: finds every match, "
                                                                  "not only the first.")));
    parser.addOption(QCommandLineOption(runsOption,
                                        QStringLiteral("With --compare: runs each search N times "
                                                       "(default 5)."),
                                        QStringLiteral("N")));
    parser.addOption(QCommandLineOption(formatOption,
                                        QStringLiteral("With --compare: text (a table, the default), "
                                                       "csv or json."),
                                        QStringLiteral("FORMAT")));
    parser.addOption(QCommandLineOption(patternOption,
                                        QStringLiteral("With --compare: searches for TEXT instead of "
                                                       "a pattern file's text."),
                                        QStringLiteral("TEXT")));
    parser.addPositionalArgument(QStringLiteral("MESSAGE-FILE"),
                                 QStringLiteral("The text to search through, loaded as MBrowse loads it."),
                                 QStringLiteral("[MESSAGE-FILE"));
    parser.addPositionalArgument(QStringLiteral("PATTERN-FILE"),
                                 QStringLiteral("The text to search for, loaded as PBrowse loads it."),
                                 QStringLiteral("[PATTERN-FILE]]"));
    readOptions(withoutToolkitOptions(arguments));
}

void CommandLine::fail(const QString &text)
{
    chosen = Action::Mistake;
    mistakeText = text;
}

void CommandLine::readOptions(const QStringList &arguments)
{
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
    if (parser.isSet(compareOption)) {
        readTimingRequest();
        return;
    }
    for (const QString &option : {allOption, runsOption, formatOption, patternOption}) {
        if (parser.isSet(option)) {
            fail(QStringLiteral("--%1 goes with --compare.").arg(option));
            return;
        }
    }
    namedFiles = parser.positionalArguments();
    if (namedFiles.size() > 2)
        fail(QStringLiteral("Unexpected argument '%1'.").arg(namedFiles.at(2)));
}

void CommandLine::readTimingRequest()
{
    request.all = parser.isSet(allOption);
    if (parser.isSet(runsOption)) {
        bool whole = false;
        const QString runs = parser.value(runsOption);
        request.runs = runs.toInt(&whole);
        if (!whole || request.runs < 1) {
            fail(QStringLiteral("--runs takes a whole number of 1 or more, not '%1'.").arg(runs));
            return;
        }
    }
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

    const QStringList files = parser.positionalArguments();
    const bool patternGiven = parser.isSet(patternOption);
    const qsizetype wanted = patternGiven ? 1 : 2;
    if (files.isEmpty()) {
        fail(QStringLiteral("--compare needs a message file."));
        return;
    }
    if (files.size() < wanted) {
        fail(QStringLiteral("--compare needs a pattern file or --pattern."));
        return;
    }
    if (files.size() > wanted) {
        fail(QStringLiteral("Unexpected argument '%1'.").arg(files.at(wanted)));
        return;
    }
    request.messageFile = files.at(0);
    if (patternGiven)
        request.patternText = parser.value(patternOption);
    else
        request.patternFile = files.at(1);
    chosen = Action::Compare;
}

int CommandLine::runWithoutWindow() const
{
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
    case Action::Window: // main's to open; reaching here is a mistake of ours
    case Action::Mistake:
        break;
    }
    // As Qt's own parser reports a mistake, then the usage line.
    print(stderr, QCoreApplication::applicationName() + QLatin1String(": ") + mistakeText + QLatin1Char('\n')
                      + parser.helpText().section(QLatin1Char('\n'), 0, 0) + QLatin1Char('\n'));
    return 2;
}
