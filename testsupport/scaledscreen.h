#ifndef SCALEDSCREEN_H
#define SCALEDSCREEN_H

// A test function run again on a screen of a given size at a given scale
// (QT_SCALE_FACTOR), as a user with a high-resolution screen has it: in a
// child process of the same test binary, whose offscreen platform is given
// that screen by a configuration file. The scale must be set before the
// application starts, which is why it takes a child.

#include "childprocess.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QSize>
#include <QTemporaryDir>

inline constexpr char scaledScreenVariable[] = "STRINGSEARCH_SCALED_SCREEN";

// In the child: the current test function runs on the scaled screen.
inline bool onScaledScreen()
{
    return inChildProcess(scaledScreenVariable);
}

// The environment of a child on an offscreen screen of pixels (device
// pixels) at scale; the configuration is written into folder.
inline QProcessEnvironment scaledScreenEnvironment(const QTemporaryDir &folder, QSize pixels, double scale)
{
    const QString config = folder.filePath(QStringLiteral("screen.json"));
    QJsonObject screen{{QStringLiteral("name"), QStringLiteral("scaled")},
                       {QStringLiteral("x"), 0},
                       {QStringLiteral("y"), 0},
                       {QStringLiteral("width"), pixels.width()},
                       {QStringLiteral("height"), pixels.height()},
                       {QStringLiteral("logicalDpi"), 96},
                       {QStringLiteral("logicalBaseDpi"), 96},
                       {QStringLiteral("dpr"), 1}};
    QFile file(config);
    if (file.open(QIODevice::WriteOnly))
        file.write(QJsonDocument(QJsonObject{{QStringLiteral("screens"), QJsonArray{screen}}}).toJson());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
    environment.remove(QStringLiteral("QT_AUTO_SCREEN_SCALE_FACTOR"));
    environment.remove(QStringLiteral("QT_SCREEN_SCALE_FACTORS"));
    return environment;
}

// In the child: the screen is the one asked for, pixels at scale, so that
// a test on it cannot pass on another. Where it is not, the child fails.
#define VERIFY_SCALED_SCREEN(pixels, scale)                                                                  \
    do {                                                                                                     \
        const QScreen *screenInUse = QGuiApplication::primaryScreen();                                       \
        QVERIFY(screenInUse);                                                                                \
        const QSize expected = (QSizeF(pixels) / (scale)).toSize();                                          \
        QVERIFY2(qAbs(screenInUse->geometry().width() - expected.width()) <= 1                               \
                     && qAbs(screenInUse->geometry().height() - expected.height()) <= 1,                     \
                 qPrintable(QStringLiteral("the screen is %1x%2, not %3x%4")                                 \
                                .arg(screenInUse->geometry().width())                                        \
                                .arg(screenInUse->geometry().height())                                       \
                                .arg(expected.width())                                                       \
                                .arg(expected.height())));                                                   \
    } while (false)

// In the parent: runs the current test function and row again in a child on
// that screen, and passes the child's verdict on.
#define VERIFY_ON_SCALED_SCREEN(pixels, scale)                                                               \
    do {                                                                                                     \
        QTemporaryDir screenFolder;                                                                          \
        QVERIFY(screenFolder.isValid());                                                                     \
        VERIFY_IN_CHILD(scaledScreenVariable, scaledScreenEnvironment(screenFolder, (pixels), (scale)));     \
    } while (false)

#endif // SCALEDSCREEN_H
