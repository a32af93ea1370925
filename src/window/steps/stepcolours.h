#ifndef STEPCOLOURS_H
#define STEPCOLOURS_H

// The colours the steps view draws in, chosen against the palette in use so
// that every character, mark and number keeps 4.5:1 to what is behind it in
// light and dark palettes alike, and the borders, ticks and focus frame 3:1. Equal comparisons are green and unequal ones
// red, as a tint of the palette's base colour behind the characters and as
// ink for the marks (= and ≠, which tell them apart without colour).

#include "addedwindow.h"

#include <QColor>
#include <QList>

class QPalette;

struct StepColours
{
    // The view itself: its background (every unmarked cell's too), the
    // characters and ruler numbers on it, cell borders and ruler ticks, and
    // the ruler's number of the alignment; the frame that shows the focus
    QColor background;
    QColor text;
    QColor grid;
    QColor alignment;
    QColor focus;

    // A cell whose comparisons were all equal, and one with an unequal
    // comparison: its fill and its character, and the ink of its border,
    // its mark and its order numbers, drawn on the background; the same
    // inks write Rabin-Karp's hashes, equal or not
    QColor equalFill;
    QColor equalText;
    QColor equalInk;
    QColor unequalFill;
    QColor unequalText;
    QColor unequalInk;

    // A pattern cell known to match from the step before, not compared
    QColor carriedFill;
    QColor carriedText;

    // Every colour that text is drawn in, with the colour behind it.
    QList<AddedWindow::DrawnColours> drawnColours() const;
};

StepColours stepColours(const QPalette &palette);

#endif // STEPCOLOURS_H
