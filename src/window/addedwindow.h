#ifndef ADDEDWINDOW_H
#define ADDEDWINDOW_H

// What every window the program adds beside the main one owes the people at
// the screen: a place inside the screen whatever its scale, scrolling where
// its content is larger; colours chosen against the palette in use so that
// text stays readable in light and dark themes alike; labels whose changing
// text a screen reader reads; and Tab and Shift+Tab through every control in
// the order they stand on screen. The main window keeps its fixed geometry
// and colours; these are for the others (the steps, the figures, the
// growth). A window uses them as it is made:
//
//     auto *page = new QWidget;             // all but the buttons below it
//     ...
//     layout->addWidget(AddedWindow::scrollingArea(page, this));
//     AddedWindow::setTabCycle({table, notes, list, copyButton, closeButton});
//     AddedWindow::readsAsItsText(statusLabel, tr("State of the figures"));
//     AddedWindow::keepPaletteReadable(this);
//     ...
//     AddedWindow::placeOnScreen(this, wantedSize, mainWindow); // before it shows
//
// and draws any colour of its own with readableAgainst() and blended() from
// its palette.

#include <QColor>
#include <QList>
#include <QPalette>
#include <QSize>
#include <QString>

class QLabel;
class QScrollArea;
class QWidget;

namespace AddedWindow {

// On a scaled screen ------------------------------------------------------------

// Gives window the size wanted, or less where the available geometry of the
// screen near stands on (the window's own where near is none) is smaller (a
// scaled screen's is), and moves it so that its frame lies inside that
// geometry, centred on near where that fits, else on the screen. The frame
// is not known before a window is first shown: a title bar's allowance
// stands in for it until then.
void placeOnScreen(QWidget *window, const QSize &wanted, const QWidget *near = nullptr);

// A scroll area around content, made for parent, for all of a window that
// may not fit: it scrolls where the window is smaller than content, brings
// each control that takes the focus into sight, and takes no focus itself.
QScrollArea *scrollingArea(QWidget *content, QWidget *parent);

// Colours for light and dark palettes --------------------------------------------

// The least contrast that text keeps to what is behind it: WCAG's 4.5:1.
inline constexpr double leastContrast = 4.5;
// What a mark that is not text (a border, a focus frame) keeps: WCAG's 3:1.
inline constexpr double leastGraphicContrast = 3.0;

// WCAG's contrast ratio of two colours, from 1 (equal) to 21 (black on
// white), from their relative luminance in sRGB. Where a is not opaque it
// counts as laid over b, as it is drawn.
double contrastRatio(const QColor &a, const QColor &b);

// color, made lighter or darker until it has at least least contrast to
// background, by the least move in steps too small to see; color itself
// where it has.
QColor readableAgainst(const QColor &color, const QColor &background, double least = leastContrast);

// One pair of colours drawn: text, and what is behind it, named. A view
// that paints colours of its own lists its pairs so, so that its tests hold
// each to leastContrast under any palette as they hold the widgets' own.
struct DrawnColours
{
    QString what; // "equal character"
    QColor text;
    QColor background;
};

// share of a mixed into b: 0 gives b, 1 gives a. A tint of the palette's own
// colours, as blended(highlight, base, 0.25).
QColor blended(const QColor &a, const QColor &b, double share);

// palette with every pair of text and background a widget draws kept at
// leastContrast, in the active and inactive groups: text on base and
// alternate base, window text on window, button text on button, tool tips,
// placeholders and links; and the highlight under highlighted text, which
// moves so that selected text keeps its colour. Fusion's own highlight has
// white text at 3.69:1. Disabled controls are exempt, as WCAG exempts them.
QPalette readablePalette(QPalette palette);

// Gives window readablePalette() of the application's palette, now and
// whenever the application's palette or style changes.
void keepPaletteReadable(QWidget *window);

// Screen readers -------------------------------------------------------------------

// A label whose text changes reads as that text: it keeps no accessible
// name of its own, which a screen reader would read instead (and which
// would keep Qt from telling it of each new text), and says what it is in
// its accessible description.
void readsAsItsText(QLabel *label, const QString &whatItIs);

// The keyboard ---------------------------------------------------------------------

// Tab and Shift+Tab move through controls in the order given, which is the
// order they stand on screen, and come round. Tab leaves item views and
// text boxes rather than moving among their cells or typing a tab: each is
// one stop, inside which the arrow keys move.
void setTabCycle(const QList<QWidget *> &controls);

} // namespace AddedWindow

#endif // ADDEDWINDOW_H
