#ifndef TYPICALTIMES_H
#define TYPICALTIMES_H

// A search's typical times: the same timed search (timedsearches.h, its own
// scans and stopwatches, untouched) run again and again, and the middle and
// the two ends of its readings. One run of a few microseconds swings several
// times over, and the first run on a text is the slowest (its pages and the
// caches are cold), so one untimed warm-up run goes first and is left out.
// The window repeats each search on its worker after the comparison count;
// the command line's --compare runs its rounds through the same figures.
//
// The readings come from the runs themselves, so the rule and the figures
// can be driven with readings made up for the purpose.

#include "joboutcome.h"
#include "searchalgorithm.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <functional>
#include <optional>

// The middle of a set of measurements and its two ends. For an even count the
// median is the mean of the two middle values, rounded down to a whole
// nanosecond.
struct Spread
{
    qint64 median = 0;
    qint64 min = 0;
    qint64 max = 0;
};

// Nothing, for no samples.
std::optional<Spread> spreadOf(QList<qint64> samples);

// What one run of a timed search read.
struct RunReadings
{
    qint64 firstMatchNs = -1; // first-match stopwatch at the first match; -1 without one
    qint64 totalNs = -1;      // total stopwatch at the scan's end; -1 where it stopped at a match
    // The whole run, with the work before the stopwatches start (Horspool's
    // bytes, the tables): what the repeats spend.
    qint64 runNs = 0;
};

// How often a search is repeated: at least leastRuns, at most mostRuns, and
// no more once the runs have taken enoughNs in all. Each caller has a rule
// of its own: the window's, the command line's, the growth runs'.
struct RepeatRule
{
    int leastRuns = 0;
    int mostRuns = 0;
    qint64 enoughNs = 0;

    // As the command line asks: that many runs, however long they take.
    static constexpr RepeatRule exactly(int runs) { return {runs, runs, 0}; }
};

// The readings of one search's runs so far, and whether its rule wants more.
class TypicalTimes
{
public:
    explicit TypicalTimes(const RepeatRule &rule);

    void take(const RunReadings &run);
    bool wantsMore() const;
    int runs() const { return runCount; }
    // Over the runs that took the reading; none where none did.
    std::optional<Spread> firstMatchNs() const { return spreadOf(firstMatchReadings); }
    std::optional<Spread> totalNs() const { return spreadOf(totalReadings); }

private:
    RepeatRule rule;
    QList<qint64> firstMatchReadings;
    QList<qint64> totalReadings;
    qint64 spentNs = 0;
    int runCount = 0;
};

// A search's typical times, as the repeats leave them.
struct RepeatedTimes
{
    JobOutcome outcome = JobOutcome::Finished;
    int runs = 0; // timed runs, the warm-up not among them
    std::optional<Spread> firstMatchNs;
    std::optional<Spread> totalNs;
};

// One run of a search, as often as asked.
using SearchRun = std::function<RunReadings()>;

// One warm-up run, its readings dropped, then runs as rule asks. stop, where
// given, is read before each run: a run is a timed search, so a stop is heard
// when the run under way has ended. Out of memory in a run ends the repeats.
RepeatedTimes repeatRuns(const SearchRun &run, const RepeatRule &rule, const std::atomic<bool> *stop = nullptr);

// One run of the program's own timed search on fresh stopwatches, timed as a
// whole from outside. Where result is given, the run's matches go there.
struct TimedSearch;
RunReadings timeOnce(SearchAlgorithm algorithm, const QString &message, const QString &pattern, SearchMode mode,
                     TimedSearch *result = nullptr, const SearchOptions &options = {});

// repeatRuns over timeOnce: the typical times of one search.
RepeatedTimes repeatSearch(SearchAlgorithm algorithm, const QString &message, const QString &pattern,
                           SearchMode mode, const RepeatRule &rule, const std::atomic<bool> *stop = nullptr,
                           const SearchOptions &options = {});

#endif // TYPICALTIMES_H
