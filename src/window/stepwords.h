#ifndef STEPWORDS_H
#define STEPWORDS_H

// The words in which the steps dialog tells a trace, to the eye and to a
// screen reader alike: a character, one step as one line, the table.

#include "searchtrace.h"

#include <QChar>
#include <QString>

// A character as a learner reads it: 'a' in quotes, and by name where a
// quote would show nothing ("space", "line feed", "tab", "U+00A0").
QString characterWords(QChar c);

// The character that a cell shows: itself, or a visible stand-in for a
// space, a line end, a tab or another invisible unit.
QString cellGlyph(QChar c);

// One step in one line: "alignment 5: message 8 'a' = pattern 4 'a',
// message 7 'c' ≠ pattern 3 'b'; moves on by 2". Positions are 1-based. A
// step with very many comparisons lists the first of them and says how many
// more it made, so that a line stays one a screen reader can read out.
QString stepLine(const TraceStep &step, const QString &message, const QString &pattern);

// Whether Horspool compared the low bytes of units that differ from them
// (a unit above 255 on either side).
bool onLowBytes(const TracedComparison &comparison, const QString &message, const QString &pattern);

// One comparison: "message 8 'a' = pattern 4 'a'", with "(low bytes)" where
// Horspool compared the low bytes of units that differ from them.
QString comparisonWords(const TracedComparison &comparison, const QString &message, const QString &pattern);

// The table of the trace in one line, as its caption reads it: "failure[q]
// for q = 0 to 4: 0, 0, 0, 0, 1" (the first entries of a long one) or "shift-table entries: 'a' 3, 'b' 2,
// 'r' 1; any other byte 4"; empty for the naive search.
QString tableWords(const SearchTrace &trace);

// The number of comparisons a step line lists at most, and of failure-table
// entries that tableWords lists.
inline constexpr int comparisonsPerLine = 16;
inline constexpr int tableEntriesInWords = 64;

#endif // STEPWORDS_H
