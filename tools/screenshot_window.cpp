// Renders the window as it looks at start into a PNG file, for the README:
//     build/tools/stringsearch-screenshot docs/window.png
// Needs no display: without one named, it renders offscreen.

#include "stringmatcher.h"

#include <QApplication>
#include <QPixmap>
#include <QSaveFile>

#include <iostream>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 2) {
        std::cerr << "Usage: stringsearch-screenshot OUTPUT.png" << std::endl;
        return 2;
    }
    const QString path = arguments.at(1);

    StringMatcher window;
    window.show();
    QApplication::processEvents();
    const QPixmap picture = window.grab();

    // Written beside the old file and renamed over it, so a failure leaves the old picture whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, "PNG") || !file.commit()) {
        std::cerr << "Cannot write " << qPrintable(path) << ": " << qPrintable(file.errorString()) << std::endl;
        return 1;
    }
    return 0;
}
