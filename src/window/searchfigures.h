#ifndef SEARCHFIGURES_H
#define SEARCHFIGURES_H

// The figures behind a result label, as its tool tip and the results label's
// comparison table show them: the exact times of the latest search, its
// matches and the comparisons its algorithm made.

#include "comparisoncounts.h"
#include "searchalgorithm.h"

#include <QLocale>
#include <QString>
#include <QtGlobal>

struct SearchFigures
{
    enum class Count { Counting, Counted, NotCounted };

    bool ran = false;          // false until the algorithm's first search
    bool outOfMemory = false;  // the search itself did not fit
    SearchMode mode = SearchMode::FirstMatch;
    bool found = false;
    qint64 firstMatchNs = -1;  // -1: no match
    qint64 totalNs = -1;       // -1: the scan stopped at its first match
    int position = 0;          // 1-based, where found
    qsizetype matches = 0;
    qsizetype messageLength = 0;
    quint64 texts = 0;         // which texts the search ran on (equal numbers, equal texts)

    Count count = Count::Counting;
    qint64 comparisons = 0;    // where counted
    QString notCounted;        // why not, where not counted
};

// ns below a microsecond, then µs, then ms, with three significant digits
// (whole milliseconds from a second on). Cut, not rounded, so that a time
// never reads a millisecond more than the label's whole milliseconds.
QString formatDuration(qint64 ns, const QLocale &locale);

// One algorithm's latest search as lines of plain text, headed by its name.
QString figuresToolTip(const QString &algorithmName, const SearchFigures &figures, const QLocale &locale);

// The three latest searches side by side (rich text): one column each, in the
// order given, the fewest comparisons and the shortest times marked where
// the searches can be compared, and a line where they cannot.
QString sideBySideTable(const QString (&names)[3], const SearchFigures (&figures)[3], const QLocale &locale);

#endif // SEARCHFIGURES_H
