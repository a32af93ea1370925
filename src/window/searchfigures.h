#ifndef SEARCHFIGURES_H
#define SEARCHFIGURES_H

// The figures behind a result label, as its tool tip and the results label's
// comparison table show them: the exact times of the latest search, its
// typical times over repeated runs, its matches, the comparisons its
// algorithm made and the texts it searched.

#include "comparisoncounts.h"
#include "durations.h"
#include "searchalgorithm.h"
#include "typicaltimes.h"

#include <QLocale>
#include <QString>
#include <QtGlobal>

#include <optional>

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
    quint64 textsVersion = 0;  // which texts the search ran on (equal numbers, equal texts)

    Count count = Count::Counting;
    qint64 comparisons = 0;    // where counted
    QString notCounted;        // why not, where not counted

    // The same search repeated after the count (typicaltimes.h)
    enum class Repeats { Repeating, Timed, NotTimed };
    Repeats repeats = Repeats::Repeating;
    int typicalRuns = 0;
    std::optional<Spread> typicalFirstMatchNs; // none where no run took the reading
    std::optional<Spread> typicalTotalNs;
    QString notTimed;          // why not, where not timed

    // Where the texts came from: a file's name, or empty where typed
    QString messageFile;
    QString patternFile;
    qsizetype patternLength = 0;
    bool patternEndsInLineBreak = false;
};

// One algorithm's latest search as lines of plain text, headed by its name.
QString figuresToolTip(const QString &algorithmName, const SearchFigures &figures, const QLocale &locale);

// The three latest searches side by side (rich text): one column each, in the
// order given, their typical times, the fewest comparisons marked where the
// searches can be compared, and a line where they cannot. A time is marked
// shortest only where its median lies below every other one's minimum;
// otherwise a line says the times are within noise of each other. Where the
// fewest comparisons are clearly not the fastest, a line says why.
QString sideBySideTable(const QString (&names)[3], const SearchFigures (&figures)[3], const QLocale &locale);

#endif // SEARCHFIGURES_H
