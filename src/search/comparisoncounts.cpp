#include "comparisoncounts.h"
#include "searchkernels.h"

#include <memory>
#include <new>

using SearchKernels::unitsOf;

namespace {

struct CountStopped
{
};

// The tests' counting policy, with a way out: the scans offer none but their
// matches, so a raised flag unwinds the scan from its next counted step.
// A stretch of 4 Mi units takes well under a millisecond, so that a stop is
// heard at once also where the message lacks the pattern's first unit; the
// work before a scan goes in pieces of that size too.
struct StoppableCount : SearchKernels::ComparisonCount
{
    static constexpr qsizetype stretch = qsizetype(1) << 22;

    explicit StoppableCount(const std::atomic<bool> *stop) : stop(stop) {}

    void compared(qsizetype count)
    {
        ComparisonCount::compared(count);
        stopIfAsked();
    }

    void stopIfAsked() const
    {
        if (stop && stop->load(std::memory_order_relaxed))
            throw CountStopped();
    }

    const std::atomic<bool> *stop;
};

// The timed search's byte copy (SearchKernels::byteCopy), made a stretch at
// a time.
SearchKernels::ByteCopy byteCopy(const QString &text, const StoppableCount &count)
{
    return SearchKernels::byteCopy(text, StoppableCount::stretch, [&count] { count.stopIfAsked(); });
}

// The timed search's failure table (SearchKernels::buildFailureTable), made a
// stretch at a time; left uninitialised first, as every entry is written.
std::unique_ptr<int[]> failureTable(const char16_t *pattern, qsizetype m, const StoppableCount &count)
{
    std::unique_ptr<int[]> failure(new int[size_t(m) + 1]);
    failure[0] = -1;
    for (qsizetype from = 0; from < m; from += StoppableCount::stretch) {
        count.stopIfAsked();
        SearchKernels::extendFailureTable(pattern, failure.get(), from, qMin(m, from + StoppableCount::stretch));
    }
    return failure;
}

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
        const std::unique_ptr<int[]> failure = failureTable(units, m, count);
        SearchKernels::knuthMorrisScan(text, n, units, m, failure.get(), onMatch, count);
        break;
    }
    case SearchAlgorithm::Horspool: {
        if (m > n)
            return 0; // as the timed search, which does not scan then
        const SearchKernels::ByteCopy messageCopy = byteCopy(message, count);
        const SearchKernels::HorspoolInput input(messageCopy, byteCopy(pattern, count));
        SearchKernels::horspoolScan(input.message(), n, input.pattern(), m, text, units, input.bytesAreUnits,
                                    onMatch, count);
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
    if (stop && stop->load(std::memory_order_relaxed))
        return {CountOutcome::Stopped, 0};
    try {
        return {CountOutcome::Counted, countScan(algorithm, message, pattern, mode == SearchMode::AllMatches, count)};
    } catch (const CountStopped &) {
        return {CountOutcome::Stopped, 0};
    } catch (const std::bad_alloc &) {
        return {CountOutcome::OutOfMemory, 0};
    }
}
