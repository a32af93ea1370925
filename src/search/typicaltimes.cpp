/*
 * Runs one search again and again under a rule and reduces its readings to a median and two
 * extremes. repeatSearch wraps timeOnce in a closure, repeatRuns calls that closure for as long as
 * TypicalTimes wants more, and spreadOf works out the figures once the loop has ended.
 */
#include "typicaltimes.h"
#include "timedsearches.h"

#include <QElapsedTimer>

#include <algorithm>
#include <new>

std::optional<Spread> spreadOf(QList<qint64> samples)
{
    if (samples.isEmpty())
        return std::nullopt;
    // The list came by value, so sorting detaches it and the stored readings keep their order.
    std::sort(samples.begin(), samples.end());
    // With four samples middle is 2, so indexes 1 and 2 are averaged: 10 and 13 give 10 + 3 / 2 =
    // 11.
    const qsizetype middle = samples.size() / 2;
    Spread spread;
    spread.min = samples.first();
    spread.max = samples.last();
    // Halved apart, so that two huge values cannot overflow.
    spread.median = samples.size() % 2 == 1
        ? samples.at(middle)
        : samples.at(middle - 1) + (samples.at(middle) - samples.at(middle - 1)) / 2;
    return spread;
}

TypicalTimes::TypicalTimes(const RepeatRule &rule) : rule(rule)
{
    // Room for every run a rule of up to 4,096 runs allows, so that taking a
    // run allocates nothing between the runs; a longer rule grows as it goes.
    const int room = qBound(0, rule.mostRuns, 4096);
    firstMatchReadings.reserve(room);
    totalReadings.reserve(room);
}

void TypicalTimes::take(const RunReadings &run)
{
    ++runCount;
    // A negative duration counts as zero, so the time spent never shrinks.
    spentNs += qMax<qint64>(run.runNs, 0);
    if (run.firstMatchNs >= 0)
        firstMatchReadings.append(run.firstMatchNs);
    if (run.totalNs >= 0)
        totalReadings.append(run.totalNs);
}

bool TypicalTimes::wantsMore() const
{
    // Tested first, so mostRuns wins even over a larger leastRuns. With exactly(5), enoughNs is 0
    // and the count alone decides.
    if (runCount >= rule.mostRuns)
        return false;
    return runCount < rule.leastRuns || spentNs < rule.enoughNs;
}

RepeatedTimes repeatRuns(const SearchRun &run, const RepeatRule &rule, const std::atomic<bool> *stop)
{
    const auto stopped = [stop] { return stop && stop->load(std::memory_order_relaxed); };
    RepeatedTimes repeated;
    try {
        TypicalTimes times(rule);
        if (stopped()) {
            repeated.outcome = JobOutcome::Stopped;
            return repeated;
        }
        run(); // the warm-up: its readings are of cold pages and caches
        while (times.wantsMore()) {
            if (stopped()) {
                repeated.outcome = JobOutcome::Stopped;
                // A stopped result tells how many runs were timed but leaves both spreads empty.
                repeated.runs = times.runs();
                return repeated;
            }
            times.take(run());
        }
        repeated.runs = times.runs();
        repeated.firstMatchNs = times.firstMatchNs();
        repeated.totalNs = times.totalNs();
    } catch (const std::bad_alloc &) {
        // Running out of memory while the spreads are worked out could leave some fields filled,
        // so start from a blank result.
        repeated = RepeatedTimes();
        repeated.outcome = JobOutcome::OutOfMemory;
    }
    return repeated;
}

RunReadings timeOnce(SearchAlgorithm algorithm, const QString &message, const QString &pattern, SearchMode mode,
                     TimedSearch *result, const SearchOptions &options)
{
    QElapsedTimer firstTimer;
    QElapsedTimer totalTimer;
    QElapsedTimer runTimer;
    runTimer.start();
    TimedSearch search = TimedSearches::run(algorithm, message, pattern, mode, firstTimer, totalTimer, options);
    RunReadings readings;
    readings.runNs = runTimer.nsecsElapsed();
    // Read before the move below empties search.
    readings.firstMatchNs = search.firstMatchNs;
    readings.totalNs = search.totalNs;
    if (result)
        *result = std::move(search);
    return readings;
}

RepeatedTimes repeatSearch(SearchAlgorithm algorithm, const QString &message, const QString &pattern,
                           SearchMode mode, const RepeatRule &rule, const std::atomic<bool> *stop,
                           const SearchOptions &options)
{
    // Capturing by reference is enough, since the closure is called only before repeatRuns
    // returns.
    return repeatRuns([&] { return timeOnce(algorithm, message, pattern, mode, nullptr, options); }, rule, stop);
}
