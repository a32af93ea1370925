// The rules every added window draws and places itself by: colours that
// keep 4.5:1 to what is behind them whatever the palette, the default and a
// dark one mended where they fall short, and a place inside the screen
// however small its available geometry. The windows themselves are held to
// them in their own tests (testsupport/addedwindowchecks.h).

#include "addedwindow.h"
#include "addedwindowchecks.h"

#include <QtTest>

#include <QGuiApplication>
#include <QScreen>
#include <QStyleFactory>
#include <QWidget>

#include <memory>

using AddedWindow::contrastRatio;
using AddedWindow::leastContrast;

class tst_AddedWindow : public QObject
{
    Q_OBJECT

private slots:
    void contrast_data();
    void contrast();
    void readableOnEveryBackground();
    void keptWhereReadable();
    void readablePalettes_data();
    void readablePalettes();
    void placedInsideTheScreen_data();
    void placedInsideTheScreen();
};

// WCAG's own figures: black on white 21:1, a colour against itself 1:1, and
// the grey that just passes on white.
void tst_AddedWindow::contrast_data()
{
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");
    QTest::addRow("black-white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::addRow("white-black") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    QTest::addRow("same") << QColor(0x33, 0x66, 0x99) << QColor(0x33, 0x66, 0x99) << 1.0;
    QTest::addRow("grey-767676") << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
    QTest::addRow("red-on-white") << QColor(Qt::red) << QColor(Qt::white) << 4.00;
    // The next grey up, which does not pass; Fusion's highlighted text.
    QTest::addRow("grey-777777") << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.48;
    QTest::addRow("fusion-highlight") << QColor(Qt::white) << QColor(0x30, 0x8c, 0xc6) << 3.69;
    // Half-transparent black on white is drawn as mid grey, #7f7f7f.
    QTest::addRow("half-black") << QColor(0, 0, 0, 128) << QColor(Qt::white) << 4.00;
}

void tst_AddedWindow::contrast()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);
    QVERIFY2(qAbs(contrastRatio(a, b) - ratio) < 0.01, qPrintable(QString::number(contrastRatio(a, b))));
    // Kept where it reads; else moved, and no further than it needs.
    const QColor made = AddedWindow::readableAgainst(a, b);
    QVERIFY(contrastRatio(made, b) >= leastContrast);
    if (ratio >= leastContrast)
        QCOMPARE(made, a);
    else
        QVERIFY2(contrastRatio(made, b) < leastContrast + 0.5, qPrintable(QString::number(contrastRatio(made, b))));
}

// Any colour can be made readable on any background: over a grid of both.
void tst_AddedWindow::readableOnEveryBackground()
{
    for (int background = 0; background < 4096; background += 37) {
        const QColor behind((background >> 8) * 17, ((background >> 4) & 15) * 17, (background & 15) * 17);
        for (const QColor wanted : {QColor(Qt::red), QColor(Qt::darkGreen), QColor(0xff, 0xc0, 0xcb), behind}) {
            const QColor made = AddedWindow::readableAgainst(wanted, behind);
            QVERIFY2(contrastRatio(made, behind) >= AddedWindow::leastContrast,
                     qPrintable(QStringLiteral("%1 on %2: %3").arg(made.name(), behind.name()).arg(contrastRatio(made, behind))));
        }
    }
}

void tst_AddedWindow::keptWhereReadable()
{
    QCOMPARE(AddedWindow::readableAgainst(Qt::black, Qt::white), QColor(Qt::black));
}

void tst_AddedWindow::readablePalettes_data()
{
    QTest::addColumn<QPalette>("palette");
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QTest::newRow("fusion-default") << fusion->standardPalette();
    QTest::newRow("dark") << darkPalette();
}

// Both palettes as given draw selected text below 4.5:1 (white on a mid
// blue); readablePalette mends every pair, and leaves what read alone.
void tst_AddedWindow::readablePalettes()
{
    QFETCH(QPalette, palette);
    const QPalette mended = AddedWindow::readablePalette(palette);
    const QList<std::pair<QPalette::ColorRole, QPalette::ColorRole>> pairs = {
        {QPalette::Text, QPalette::Base},
        {QPalette::Text, QPalette::AlternateBase},
        {QPalette::WindowText, QPalette::Window},
        {QPalette::ButtonText, QPalette::Button},
        {QPalette::ToolTipText, QPalette::ToolTipBase},
        {QPalette::PlaceholderText, QPalette::Base},
        {QPalette::Link, QPalette::Base},
        {QPalette::HighlightedText, QPalette::Highlight},
    };
    QVERIFY(contrastRatio(palette.color(QPalette::HighlightedText), palette.color(QPalette::Highlight)) < leastContrast);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        for (const auto &[text, background] : pairs) {
            const double ratio = contrastRatio(mended.color(group, text), mended.color(group, background));
            QVERIFY2(ratio >= leastContrast,
                     qPrintable(QStringLiteral("roles %1 on %2: %3:1").arg(text).arg(background).arg(ratio)));
            if (contrastRatio(palette.color(group, text), palette.color(group, background)) >= leastContrast
                && text != QPalette::HighlightedText)
                QCOMPARE(mended.color(group, text), palette.color(group, text));
        }
        QCOMPARE(mended.color(group, QPalette::HighlightedText), palette.color(group, QPalette::HighlightedText));
    }
}

void tst_AddedWindow::placedInsideTheScreen_data()
{
    QTest::addColumn<QSize>("wanted");
    QTest::addRow("small") << QSize(300, 200);
    QTest::addRow("wider-than-any-screen") << QSize(100000, 200);
    QTest::addRow("larger-than-any-screen") << QSize(100000, 100000);
}

void tst_AddedWindow::placedInsideTheScreen()
{
    QFETCH(QSize, wanted);
    QWidget window;
    AddedWindow::placeOnScreen(&window, wanted);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(available.contains(window.geometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(window.x())
                            .arg(window.y())
                            .arg(window.width())
                            .arg(window.height())));
    QCOMPARE(window.size(), wanted.boundedTo(window.size()));
}

QTEST_MAIN(tst_AddedWindow)
#include "tst_addedwindow.moc"
