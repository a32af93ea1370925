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

qint64 countScan(SearchAlgorithm algorithm, const QString &message, const QString &pattern, SearchMode mode,
                 StoppableCount &observer)
{
    if (pattern.isEmpty())
        return 0;
    const ScanInputs inputs = prepareScan(algorithm, message, pattern, observer.stop);
    // Positions are not kept: the mode alone decides where the scan stops.
    const bool goOn = mode == SearchMode::AllMatches;
    runScan(algorithm, message, pattern, inputs, [goOn](qsizetype) { return goOn; }, observer);
    return observer.pairs;
}

} // namespace

ComparisonTally countComparisons(SearchAlgorithm algorithm, const QString &message, const QString &pattern,
                                 SearchMode mode, const std::atomic<bool> *stop)
{
    StoppableCount observer(stop);
    if (observer.stop.raised())
        return {JobOutcome::Stopped, 0};
    try {
        return {JobOutcome::Finished, countScan(algorithm, message, pattern, mode, observer)};
    } catch (const ScanStopped &) {
        return {JobOutcome::Stopped, 0};
    } catch (const std::bad_alloc &) {
        return {JobOutcome::OutOfMemory, 0};
    }
}
