#include "closedlog.h"
#include "commandline.h"
#include "displayopening.h"
#include "namedfiles.h"
#include "stringmatcher.h"

#include <QApplication>
#include <QIcon>

// The program's entry (fixed): the command line first, then the window.
int main(int argc, char **argv)
{
    QCoreApplication::setApplicationVersion(QStringLiteral(STRINGSEARCH_VERSION));
    // Read before any application object: only the window needs a display.
    const CommandLine commandLine(argumentsOf(argc, argv));
    if (!commandLine.opensWindow()) {
        QCoreApplication app(argc, argv);
        return commandLine.runWithoutWindow();
    }

    // The command line's modes keep the default SIGPIPE: like other tools,
    // they end at once and silently when their reader goes away.
    keepRunningWhenLogCloses();
    DisplayOpening opening;
    QApplication app(argc, argv);
    opening.opened();
    // Lets a desktop match the window to the installed menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.stringsearch.stringsearch"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.stringsearch.stringsearch"),
                                                 QIcon(QStringLiteral(":/org.stringsearch.stringsearch.svg"))));
    auto *window = new StringMatcher(nullptr);
    window->show();
    loadNamedFiles(*window, commandLine.files());
    const int status = app.exec();
    delete window;
    return status;
}
