#ifndef COMMANDLINE_H
#define COMMANDLINE_H

#include "growthrequest.h"
#include "timingrequest.h"
#include "tracerequest.h"

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <optional>

// The program's own options. Parsed before any application object exists,
// since only the window needs a display: --help, --version, a mistake,
// --compare, --trace and --growth are handled under a QCoreApplication.
class CommandLine
{
public:
    enum class Action { Window, Help, Version, Compare, Trace, Growth, Mistake };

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

    // For --growth.
    const GrowthRequest &growth() const { return growthRequest; }

    // What went wrong, for Mistake.
    const QString &mistake() const { return mistakeText; }

    // Help, version or mistake printed, or the timings, traces or growth run;
    // the exit status. Needs a QCoreApplication, whose name the texts use.
    int runWithoutWindow() const;

private:
    void readOptions(const QStringList &arguments);
    void readTimingRequest();
    void readTraceRequest();
    // commandline_algorithms.cpp
    void addAlgorithmOptions();
    bool algorithmOptionsMisplaced(const QString &mode);
    bool readAlgorithms(QList<SearchAlgorithm> &algorithms, SearchOptions &options);
    // commandline_growth.cpp
    void addGrowthOptions();
    bool growthOptionOutsideGrowth();
    void readGrowthRequest();
    bool readGrowthTexts();
    bool readGrowthNumbers();
    bool readTexts(const QString &action, QString &messageFile, std::optional<QString> &messageText,
                   QString &patternFile, std::optional<QString> &patternText);
    std::optional<qint64> readWholeNumber(const QString &option, qint64 from, qint64 to);
    void fail(const QString &text);

    QCommandLineParser parser;
    Action chosen = Action::Window;
    QStringList namedFiles;
    TimingRequest request;
    TraceRequest traceRequest;
    GrowthRequest growthRequest;
    QString mistakeText;
};

// argv as Qt's application objects read it.
QStringList argumentsOf(int argc, char **argv);

#endif // COMMANDLINE_H
