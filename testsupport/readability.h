#ifndef READABILITY_H
#define READABILITY_H

// Palettes to hold a window's colours to, and the check that each text
// colour a view draws keeps its contrast to what is behind it: for the tests
// of every window the program adds (addedwindow.h).

#include "addedwindow.h"

#include <QApplication>
#include <QPalette>
#include <QStringList>
#include <QStyle>

// A dark palette as a dark desktop theme gives Fusion: light text on
// near-black, a blue highlight.
inline QPalette darkPalette()
{
    QPalette dark;
    const QColor window(0x35, 0x35, 0x35);
    const QColor base(0x1e, 0x1e, 0x1e);
    const QColor text(0xee, 0xee, 0xee);
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::Base, base);
    dark.setColor(QPalette::AlternateBase, window);
    dark.setColor(QPalette::ToolTipBase, window);
    dark.setColor(QPalette::ToolTipText, text);
    dark.setColor(QPalette::PlaceholderText, QColor(0x9e, 0x9e, 0x9e));
    dark.setColor(QPalette::Text, text);
    dark.setColor(QPalette::Button, window);
    dark.setColor(QPalette::ButtonText, text);
    dark.setColor(QPalette::BrightText, Qt::red);
    dark.setColor(QPalette::Light, QColor(0x5a, 0x5a, 0x5a));
    dark.setColor(QPalette::Midlight, QColor(0x48, 0x48, 0x48));
    dark.setColor(QPalette::Mid, QColor(0x2b, 0x2b, 0x2b));
    dark.setColor(QPalette::Dark, QColor(0x23, 0x23, 0x23));
    dark.setColor(QPalette::Shadow, Qt::black);
    dark.setColor(QPalette::Link, QColor(0x2a, 0x82, 0xda));
    dark.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    return dark;
}

// The style's own palette, as a window gets it with no theme of its own.
inline QPalette defaultPalette()
{
    return QApplication::style()->standardPalette();
}

// Sets the application's palette for as long as it lives, then puts the
// one before back.
struct PaletteInUse
{
    explicit PaletteInUse(const QPalette &palette) : before(QApplication::palette())
    {
        QApplication::setPalette(palette);
    }
    ~PaletteInUse() { QApplication::setPalette(before); }
    PaletteInUse(const PaletteInUse &) = delete;
    PaletteInUse &operator=(const PaletteInUse &) = delete;

    QPalette before;
};

// The pairs of drawn that keep less than least contrast, each told with
// its colours and ratio; none where all are readable.
inline QStringList unreadable(const QList<AddedWindow::DrawnText> &drawn, double least = AddedWindow::leastContrast)
{
    QStringList faults;
    for (const AddedWindow::DrawnText &pair : drawn) {
        const double ratio = AddedWindow::contrastRatio(pair.text, pair.behind);
        if (ratio < least)
            faults << QStringLiteral("%1: %2 on %3 is %4:1").arg(pair.what, pair.text.name(), pair.behind.name())
                          .arg(ratio, 0, 'f', 2);
    }
    return faults;
}

#endif // READABILITY_H
