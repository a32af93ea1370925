#ifndef COMMANDLINE_H
#define COMMANDLINE_H

#include "timingrequest.h"
#include "tracerequest.h"

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

// The program's own options. Parsed before any application object exists,
// since only the window needs a display: --help, --version, a mistake,
// --compare and --trace are handled under a QCoreApplication.
class CommandLine
{
public:
    enum class Action { Window, Help, Version, Compare, Trace, Mistake };

    // The whole command line, the program's name first.
    explicit CommandLine(const QStringList &arguments);

    Action action() const { return chosen; }
    bool opensWindow() const { return chosen == Action::Window; }

    // For the window: the message file and then the pattern file, as many as
    // were named (none, one or two).
    const QStringList &files() const { return namedFiles; }

    // For --compare.
    const TimingRequest &timing() const { return request; }

    // For --trace.
    const TraceRequest &trace() const { return traceRequest; }

    // What went wrong, for Mistake.
    const QString &mistake() const { return mistakeText; }

    // Help, version or mistake printed, or the timings or traces run; the exit
    // status. Needs a QCoreApplication, whose name the texts use.
    int runWithoutWindow() const;

private:
    void readOptions(const QStringList &arguments);
    void readTimingRequest();
    void readTraceRequest();
    bool readTexts(const QString &action, QString &messageFile, std::optional<QString> &messageText,
                   QString &patternFile, std::optional<QString> &patternText);
    void fail(const QString &text);

    QCommandLineParser parser;
    Action chosen = Action::Window;
    QStringList namedFiles;
    TimingRequest request;
    TraceRequest traceRequest;
    QString mistakeText;
};

// argv as Qt's application objects read it.
QStringList argumentsOf(int argc, char **argv);

#endif // COMMANDLINE_H
