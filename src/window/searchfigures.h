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

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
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

    // 1-based, the first positionsKept of the matches: enough to read
    // through, few enough to keep whatever the message
    static constexpr qsizetype positionsKept = 1000;
    QList<qsizetype> positions;
};

// One algorithm's latest search as lines of plain text, headed by its name.
QString figuresToolTip(const QString &algorithmName, const SearchFigures &figures, const QLocale &locale);

// One row of the three latest searches side by side, in plain text: its
// heading and a cell for each search, in the order given. An empty cell has
// nothing to show; a marked cell ends in its mark, "(fewest)" or
// "(shortest)", and the table shows it in bold.
struct FiguresRow
{
    QString heading;
    bool detail = false; // the range of the row above: "min–max"
    QString cells[3];
    bool marked[3] = {false, false, false};
};

// The rows, and the lines that go below them: what the times are, the texts
// searched where all three searched the same, and remarks (times within
// noise, the fewest comparisons not the fastest, figures that do not
// compare).
struct SideBySideFigures
{
    QList<FiguresRow> rows;
    QString timesNote;
    QString searched; // empty where the searches ran on different texts
    QStringList remarks;
};

// The rows of the results label's table, or those and, after "Result", each
// search's texts and the times of this one run that its label's tool tip
// holds, with the reason where its typical times were not taken.
enum class FiguresRows { Table, EachSearchInFull };
SideBySideFigures sideBySideFigures(const SearchFigures (&figures)[3], const QLocale &locale, FiguresRows which);

// The three latest searches side by side (rich text): one column each, in the
// order given, their typical times, the fewest comparisons marked where the
// searches can be compared, and a line where they cannot. A time is marked
// shortest only where its median lies below every other one's minimum;
// otherwise a line says the times are within noise of each other. Where the
// fewest comparisons are clearly not the fastest, a line says why.
QString sideBySideTable(const QString (&names)[3], const SearchFigures (&figures)[3], const QLocale &locale);

#endif // SEARCHFIGURES_H
