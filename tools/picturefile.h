#ifndef PICTUREFILE_H
#define PICTUREFILE_H

// What the two picture tools share: an offscreen display where none is
// named, the one argument, and a PNG saved whole or not at all.

#include <QApplication>
#include <QPixmap>
#include <QSaveFile>

#include <iostream>

// Renders offscreen unless a platform is named; call before the application
// object is made.
inline void renderOffscreenByDefault()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The output path, the tool's one argument; empty (after the usage line)
// where there is not exactly one.
inline QString outputPath(const char *tool)
{
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 2) {
        std::cerr << "Usage: " << tool << " OUTPUT.png" << std::endl;
        return QString();
    }
    return arguments.at(1);
}

// Written beside the old file and renamed over it, so a failure leaves the
// old picture whole. The exit status: 0, or 1 after saying why.
inline int savePicture(const QPixmap &picture, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, "PNG") || !file.commit()) {
        std::cerr << "Cannot write " << qPrintable(path) << ": " << qPrintable(file.errorString()) << std::endl;
        return 1;
    }
    return 0;
}

#endif // PICTUREFILE_H
