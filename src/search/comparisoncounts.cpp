#include "comparisoncounts.h"
#include "stoppablescan.h"

#include <new>

namespace {

// The tests' counting observer, with a way out: a raised flag unwinds the scan
// from its next counted step.
struct StoppableCount : SearchKernels::ComparisonCount
{
    static constexpr qsizetype stretch = StopFlag::stretch;

    explicit StoppableCount(const std::atomic<bool> *stop) : stop(stop) {}

    void compared(qsizetype count)
    {
        ComparisonCount::compared(count);
        stop.stopIfAsked();
    }

    StopFlag stop;
};

// The empty pattern makes no comparison, and its matches are the timed
// search's: every position 0..n, or the first alone.
ComparisonTally countScan(SearchAlgorithm algorithm, const QString &message, const QString &pattern,
                          SearchMode mode, StoppableCount &observer)
{
    ComparisonTally tally;
    if (pattern.isEmpty()) {
        tally.matches = mode == SearchMode::AllMatches ? message.size() + 1 : 1;
        return tally;
    }
    const ScanInputs inputs = prepareScan(algorithm, message, pattern, observer.stop);
    // Positions are not kept, only counted: the mode alone decides where the
    // scan stops.
    const bool goOn = mode == SearchMode::AllMatches;
    qint64 matches = 0;
    runScan(algorithm, message, pattern, inputs, [goOn, &matches](qsizetype) {
        ++matches;
        return goOn;
    }, observer);
    tally.comparisons = observer.pairs;
    tally.matches = matches;
    return tally;
}

} // namespace

ComparisonTally countComparisons(SearchAlgorithm algorithm, const QString &message, const QString &pattern,
                                 SearchMode mode, const std::atomic<bool> *stop)
{
    StoppableCount observer(stop);
    if (observer.stop.raised())
        return {JobOutcome::Stopped, 0};
    try {
        return countScan(algorithm, message, pattern, mode, observer);
    } catch (const ScanStopped &) {
        return {JobOutcome::Stopped, 0};
    } catch (const std::bad_alloc &) {
        return {JobOutcome::OutOfMemory, 0};
    }
}
