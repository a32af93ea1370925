#ifndef ADDEDWINDOW_H
#define ADDEDWINDOW_H

// What every window the program adds beside the main one does, so that
// each meets the same rules for people at a keyboard, with a screen reader,
// a dark palette or a scaled screen. A window uses them as it is made:
//
//     auto *page = new QWidget;                 // everything but the buttons
//     ...
//     layout->addWidget(scrollingArea(page, this));
//     setTabCycle({table, notes, list, copyButton, closeButton});
//     readsAsItsText(statusLabel, tr("State of the figures"));
//     keepPaletteReadable(this);
//     ...
//     placeInsideScreen(this, wantedSize, mainWindow);   // before each show
//
// and draws its own colours with readableOn() against its palette.

#include <QColor>
#include <QList>
#include <QPalette>
#include <QSize>

class QLabel;
class QScrollArea;
class QWidget;

// On a scaled screen --------------------------------------------------------

// Sizes window to wanted, or less where the available geometry of the
// screen near stands on (the window's own where near is none) is smaller,
// and moves it so that its frame lies inside that geometry, centred on near
// where that fits. The frame is not known before a window is first shown:
// a title bar's allowance stands in for it until then.
void placeInsideScreen(QWidget *window, QSize wanted, const QWidget *near = nullptr);

// A scroll area around content, made for parent: it scrolls where the
// window is smaller than its content, brings each control that takes the
// focus into sight, and takes no focus itself.
QScrollArea *scrollingArea(QWidget *content, QWidget *parent);

// Colours for light and dark palettes ----------------------------------------

// The contrast text needs to what is behind it (WCAG 2's level AA for
// normal text).
inline constexpr double minimumContrast = 4.5;

// WCAG 2's contrast ratio, from 1 (the same) to 21 (black on white). A
// colour that is not opaque counts as laid over the other one.
double contrastRatio(const QColor &foreground, const QColor &background);

// preferred where it keeps ratio to background, else preferred moved
// towards black or white, whichever lies farther from background, just far
// enough: every background has one of the two at 4.58:1 or more.
QColor readableOn(const QColor &background, const QColor &preferred, double ratio = minimumContrast);

// from mixed with share (0 to 1) of to: a tint of the palette's own colours.
QColor blended(const QColor &from, const QColor &to, double share);

// The palette with every pair of text and background a widget draws kept
// at minimumContrast, in the active and inactive groups: text on base and
// alternate base, window text on window, button text on button, tool tips,
// placeholders and links, and the highlight under highlighted text (the
// highlight moves, so selected text keeps its colour). Disabled controls
// are exempt, as WCAG exempts them.
QPalette readablePalette(QPalette palette);

// Gives window readablePalette() of the application's palette, and again
// whenever the application's palette or style changes.
void keepPaletteReadable(QWidget *window);

// Screen readers --------------------------------------------------------------

// A label whose text changes reads as that text: it keeps no accessible
// name of its own (which a screen reader would read instead), and says what
// it is in its accessible description.
void readsAsItsText(QLabel *label, const QString &whatItIs);

// The keyboard --------------------------------------------------------------

// Tab and Shift+Tab move through controls in the order given, which should
// be the order they stand on screen, and come round. Tab leaves item views
// and text boxes instead of moving among their cells or typing a tab; the
// arrow keys move inside them.
void setTabCycle(const QList<QWidget *> &controls);

#endif // ADDEDWINDOW_H
