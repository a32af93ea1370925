#ifndef COMMANDLINE_H
#define COMMANDLINE_H

#include "comparisonrequest.h"

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

class StringMatcher;

// The program's own options. Parsed before any application object exists,
// since only the window needs a display: --help, --version, a mistake and
// --compare are handled under a QCoreApplication.
class CommandLine
{
public:
    enum class Action { Window, Help, Version, Compare, Mistake };

    // The whole command line, the program's name first.
    explicit CommandLine(const QStringList &arguments);

    Action action() const { return chosen; }
    bool opensWindow() const { return chosen == Action::Window; }

    // For the window: the message file and then the pattern file, as many as
    // were named (none, one or two).
    const QStringList &files() const { return namedFiles; }

    // For --compare.
    const ComparisonRequest &comparison() const { return request; }

    // What went wrong, for Mistake.
    const QString &mistake() const { return mistakeText; }

    // Help, version or mistake printed, or the comparison run; the exit
    // status. Needs a QCoreApplication, whose name the texts use.
    int runWithoutWindow() const;

private:
    void readOptions(const QStringList &arguments);
    void readComparison();
    void fail(const QString &text);

    QCommandLineParser parser;
    Action chosen = Action::Window;
    QStringList namedFiles;
    ComparisonRequest request;
    QString mistakeText;
};

// argv as Qt's application objects read it.
QStringList argumentsOf(int argc, char **argv);

// Loads the files named for the window as MBrowse and PBrowse do: the first
// as the message, the second as the pattern, a failure shown in the same
// warning box.
void loadNamedFiles(StringMatcher &window, const QStringList &files);

#endif // COMMANDLINE_H
