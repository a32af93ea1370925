#include "stepcolours.h"

#include <QPalette>

using AddedWindow::blended;
using AddedWindow::readableAgainst;

namespace {

// The hues of equal and unequal, and how much of each tints the background
// behind a compared character: on a white background these give the light
// green and pink that read on a projector, on a dark one deep tints that
// keep light text readable.
const QColor equalHue(0x48, 0xac, 0x4b);
const QColor unequalHue(0xff, 0x58, 0x69);
constexpr double comparedTint = 0.3;
constexpr double carriedTint = 0.12;

// The inks of the marks and borders, darkened or lightened as the
// background needs.
const QColor equalMark(0x1b, 0x5e, 0x20);
const QColor unequalMark(0xb7, 0x1c, 0x1c);

} // namespace

StepColours stepColours(const QPalette &palette)
{
    StepColours colours;
    colours.background = palette.color(QPalette::Base);
    colours.text = readableAgainst(palette.color(QPalette::Text), colours.background);
    // A dark palette's Mid may lie next to its base: the cells' borders and
    // the ruler's ticks would vanish.
    colours.grid = readableAgainst(palette.color(QPalette::Mid), colours.background, AddedWindow::leastGraphicContrast);
    colours.alignment = readableAgainst(palette.color(QPalette::Highlight), colours.background);
    colours.focus = readableAgainst(palette.color(QPalette::Highlight), colours.background,
                                     AddedWindow::leastGraphicContrast);

    colours.equalFill = blended(equalHue, colours.background, comparedTint);
    colours.equalText = readableAgainst(colours.text, colours.equalFill);
    colours.equalInk = readableAgainst(equalMark, colours.background);
    colours.unequalFill = blended(unequalHue, colours.background, comparedTint);
    colours.unequalText = readableAgainst(colours.text, colours.unequalFill);
    colours.unequalInk = readableAgainst(unequalMark, colours.background);

    colours.carriedFill = blended(equalHue, colours.background, carriedTint);
    colours.carriedText = readableAgainst(colours.text, colours.carriedFill);
    return colours;
}

QList<AddedWindow::DrawnColours> StepColours::drawnColours() const
{
    return {
        {QStringLiteral("character"), text, background},
        {QStringLiteral("ruler number"), text, background},
        {QStringLiteral("alignment's number"), alignment, background},
        {QStringLiteral("equal character"), equalText, equalFill},
        {QStringLiteral("equal mark and order"), equalInk, background},
        {QStringLiteral("unequal character"), unequalText, unequalFill},
        {QStringLiteral("unequal mark and order"), unequalInk, background},
        {QStringLiteral("carried character"), carriedText, carriedFill},
    };
}
