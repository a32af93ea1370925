#ifndef STEPWORDS_H
#define STEPWORDS_H

// How the steps window draws a step beyond its comparisons: a character in
// a cell, the pattern's characters known to match before it, and
// Rabin-Karp's hashes. The words in which it tells a trace are
// tracewords.h's.

#include "searchtrace.h"
#include "stepsview.h"

#include <QChar>
#include <QString>

#include <optional>

// The character that a cell shows: itself, or a visible stand-in for a
// space, a line end, a tab or another invisible unit.
QString cellGlyph(QChar c);

// How many of the pattern's first characters are known to match at step
// without a comparison: those that Knuth-Morris-Pratt's move before it kept
// matched (failure[q]).
qint64 carriedInto(const SearchTrace &trace, int step);

// Rabin-Karp's window hash and pattern hash at step, as its move holds
// them (its first match among them); none for the other algorithms.
std::optional<StepsView::Hashes> hashesAt(const SearchTrace &trace, int step);

#endif // STEPWORDS_H
