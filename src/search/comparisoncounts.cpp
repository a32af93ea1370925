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

    // Rabin-Karp may compare no character for the whole message.
    void comparedHashes(qsizetype count)
    {
        ComparisonCount::comparedHashes(count);
        stop.stopIfAsked();
    }

    StopFlag stop;
};

// The empty pattern makes no comparison, and its matches are the timed
// search's: every position 0..n, or the first alone.
ComparisonTally countScan(SearchAlgorithm algorithm, const QString &message, const QString &pattern,
                          SearchMode mode, StoppableCount &observer, const SearchOptions &options)
{
    ComparisonTally tally;
    if (algorithm == SearchAlgorithm::RabinKarp)
        tally.hashes = HashCounts();
    if (pattern.isEmpty()) {
        tally.matches = mode == SearchMode::AllMatches ? message.size() + 1 : 1;
        return tally;
    }
    const ScanInputs inputs = prepareScan(algorithm, message, pattern, observer.stop, StopFlag::stretch, options);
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
    if (tally.hashes)
        *tally.hashes = {observer.hashComparisons, observer.spuriousHits};
    return tally;
}

ComparisonTally ended(JobOutcome outcome)
{
    ComparisonTally tally;
    tally.outcome = outcome;
    return tally;
}

} // namespace

ComparisonTally countComparisons(SearchAlgorithm algorithm, const QString &message, const QString &pattern,
                                 SearchMode mode, const std::atomic<bool> *stop, const SearchOptions &options)
{
    StoppableCount observer(stop);
    if (observer.stop.raised())
        return ended(JobOutcome::Stopped);
    try {
        return countScan(algorithm, message, pattern, mode, observer, options);
    } catch (const ScanStopped &) {
        return ended(JobOutcome::Stopped);
    } catch (const std::bad_alloc &) {
        return ended(JobOutcome::OutOfMemory);
    }
}
