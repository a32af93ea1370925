#include "closedlog.h"
#include "stringmatcher.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char **argv)
{
    keepRunningWhenLogCloses();
    QApplication app(argc, argv);
    // Lets a desktop match the window to the installed menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.stringsearch.stringsearch"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.stringsearch.stringsearch"),
                                                 QIcon(QStringLiteral(":/org.stringsearch.stringsearch.svg"))));
    auto *window = new StringMatcher(nullptr);
    window->show();
    const int status = app.exec();
    delete window;
    return status;
}
