/*
 * Counts the comparisons one search makes, by running the scan from SearchKernels with a counting
 * policy. countComparisons is the way in; countScan prepares what the chosen scan needs, a failure
 * table or byte copies, and returns the policy's count. A raised stop flag and a lack of memory
 * both leave the scan as exceptions, which countComparisons turns into outcomes with a count of 0.
 */
#include "comparisoncounts.h"
#include "searchkernels.h"

#include <QByteArray>

#include <new>
#include <vector>

using SearchKernels::unitsOf;

namespace {

struct CountStopped
{
};

// The tests' counting policy, with a way out: the scans offer none but their
// matches, so a raised flag unwinds the scan from its next counted step.
struct StoppableCount : SearchKernels::ComparisonCount
{
    // stop may be null, and the count then runs to its end.
    explicit StoppableCount(const std::atomic<bool> *stop) : stop(stop) {}

    void compared(qsizetype count)
    {
        ComparisonCount::compared(count);
        // Relaxed order is enough, as the flag hands over no other data.
        if (stop && stop->load(std::memory_order_relaxed))
            throw CountStopped();
    }

    const std::atomic<bool> *stop;
};

qint64 countScan(SearchAlgorithm algorithm, const QString &message, const QString &pattern, bool all,
                 StoppableCount &count)
{
    const qsizetype n = message.size();
    const qsizetype m = pattern.size();
    if (m == 0)
        return 0;
    // Positions are not kept: the mode alone decides where the scan stops.
    const auto onMatch = [all](qsizetype) { return all; };
    const char16_t *text = unitsOf(message);
    const char16_t *units = unitsOf(pattern);
    switch (algorithm) {
    case SearchAlgorithm::Naive:
        SearchKernels::naiveScan(text, n, units, m, onMatch, count);
        break;
    case SearchAlgorithm::KnuthMorrisPratt: {
        // One entry for each number of matched characters from 0 to m, hence m + 1.
        std::vector<int> failure(size_t(m) + 1);
        SearchKernels::buildFailureTable(units, m, failure.data());
        SearchKernels::knuthMorrisScan(text, n, units, m, failure.data(), onMatch, count);
        break;
    }
    case SearchAlgorithm::Horspool: {
        if (m > n)
            return 0; // as the timed search, which does not scan then
        bool wideMessage = false;
        bool widePattern = false;
        // The copies are named so that they live until the scan ends, which reads them through
        // bare pointers.
        const QByteArray messageBytes = SearchKernels::unitBytes(message, wideMessage);
        const QByteArray patternBytes = SearchKernels::unitBytes(pattern, widePattern);
        SearchKernels::horspoolScan(reinterpret_cast<const uchar *>(messageBytes.constData()), n,
                                    reinterpret_cast<const uchar *>(patternBytes.constData()), m, text,
                                    units, !wideMessage && !widePattern, onMatch, count);
        break;
    }
    }
    return count.pairs;
}

} // namespace

ComparisonTally countComparisons(SearchAlgorithm algorithm, const QString &message, const QString &pattern,
                                 SearchMode mode, const std::atomic<bool> *stop)
{
    StoppableCount count(stop);
    // Checked before the scan as well, since building the table or the byte copies does not look
    // at the flag.
    if (stop && stop->load(std::memory_order_relaxed))
        return {CountOutcome::Stopped, 0};
    // The preparations in countScan lie inside the try, so running out of memory there is reported
    // as OutOfMemory.
    try {
        return {CountOutcome::Counted, countScan(algorithm, message, pattern, mode == SearchMode::AllMatches, count)};
    } catch (const CountStopped &) {
        return {CountOutcome::Stopped, 0};
    } catch (const std::bad_alloc &) {
        return {CountOutcome::OutOfMemory, 0};
    }
}
