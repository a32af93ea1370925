#ifndef ADDEDWINDOW_H
#define ADDEDWINDOW_H

// What every window the program adds beside the main one owes the people at
// the screen: a place inside the screen whatever its scale, and colours
// chosen against the palette in use so that text stays readable in light
// and dark themes alike. The main window keeps its fixed geometry and
// colours; these are for the others (the steps, the figures, the growth).
//
// Two rules need no helper, only a habit, and each added window keeps them:
// a label whose text changes has no accessible name of its own (a screen
// reader then reads its text; its role goes in its accessible description),
// and Tab and Shift+Tab reach every control in the order they stand on
// screen (a widget that takes arrow keys for itself, as a table does, takes
// Tab only as one stop).

#include <QColor>
#include <QSize>
#include <QString>

class QWidget;

namespace AddedWindow {

// The least contrast that text keeps to what is behind it: WCAG's 4.5:1.
inline constexpr double leastContrast = 4.5;
// What a mark that is not text (a border, a focus frame) keeps: WCAG's 3:1.
inline constexpr double leastGraphicContrast = 3.0;

// WCAG's contrast ratio of two colours, from 1 (equal) to 21 (black on
// white), from their relative luminance in sRGB.
double contrastRatio(const QColor &a, const QColor &b);

// color, made lighter or darker (hue and saturation kept) until it has at
// least least contrast to background; color itself where it has.
QColor readableAgainst(const QColor &color, const QColor &background, double least = leastContrast);

// A colour that text is drawn in and the colour behind it, named: what a
// view that chooses its colours gives its tests, one for each such pair it
// draws, so that each can be held to leastContrast under any palette.
struct DrawnText
{
    QString what; // "equal character"
    QColor text;
    QColor behind;
};

// share of a mixed into b: 0 gives b, 1 gives a.
QColor blended(const QColor &a, const QColor &b, double share);

// Gives window the size wanted, or less where the available geometry of its
// screen is smaller (a scaled screen's is), and places it inside that
// geometry, centred. Content larger than the window scrolls: each added
// window holds what may not fit in a scroll area.
void placeOnScreen(QWidget *window, const QSize &wanted);

} // namespace AddedWindow

#endif // ADDEDWINDOW_H
