#include "timedsearches.h"
#include "searchkernels.h"

#include <QElapsedTimer>

#include <ostream>
#include <vector>

using SearchKernels::unitsOf;

namespace {

constexpr qint64 nsPerMs = 1000000;

// An empty pattern occurs at every position 0..n; first-match mode keeps
// only the first.
void matchEverywhere(MatchList &matches, qsizetype n, bool all)
{
    if (!all) {
        matches.append(0);
        return;
    }
    matches.resize(n + 1);
    for (qsizetype s = 0; s <= n; ++s)
        matches[s] = qint32(s);
}

// What a search does at each match: reads the first-match stopwatch once, at
// the first match, keeps the position, and tells the scan whether to go on.
auto recordMatch(TimedSearch &search, const QElapsedTimer &firstTimer, bool all)
{
    return [&search, &firstTimer, all](qsizetype s) {
        if (search.matches.isEmpty())
            search.firstMatchNs = firstTimer.nsecsElapsed();
        search.matches.append(qint32(s));
        return all;
    };
}

} // namespace

int TimedSearch::firstMatchMs() const
{
    return firstMatchNs < 0 ? 0 : int(firstMatchNs / nsPerMs);
}

int TimedSearch::totalMs() const
{
    return totalNs < 0 ? 0 : int(totalNs / nsPerMs);
}

namespace TimedSearches {

TimedSearch naive(const QString &message, const QString &pattern, SearchMode mode,
                  QElapsedTimer &firstTimer, QElapsedTimer &totalTimer)
{
    const qsizetype n = message.size();
    const qsizetype m = pattern.size();
    const bool all = mode == SearchMode::AllMatches;

    TimedSearch search;
    firstTimer.start();
    totalTimer.start();
    if (m == 0) {
        search.firstMatchNs = firstTimer.nsecsElapsed();
        matchEverywhere(search.matches, n, all);
        if (!all)
            return search;
    } else if (m <= n) {
        const bool finished = SearchKernels::naiveScan(unitsOf(message), n, unitsOf(pattern), m,
                                                       recordMatch(search, firstTimer, all));
        if (!finished)
            return search;
    }
    search.totalNs = totalTimer.nsecsElapsed();
    return search;
}

TimedSearch knuthMorrisPratt(const QString &message, const QString &pattern, SearchMode mode,
                             QElapsedTimer &firstTimer, QElapsedTimer &totalTimer)
{
    const qsizetype n = message.size();
    const qsizetype m = pattern.size();
    const bool all = mode == SearchMode::AllMatches;

    const char16_t *pat = unitsOf(pattern);
    std::vector<int> failure(size_t(m) + 1);
    SearchKernels::buildFailureTable(pat, m, failure.data());

    TimedSearch search;
    firstTimer.start();
    totalTimer.start();
    if (m == 0) {
        search.firstMatchNs = firstTimer.nsecsElapsed();
        matchEverywhere(search.matches, n, all);
        if (!all)
            return search;
    } else {
        const bool finished = SearchKernels::knuthMorrisScan(unitsOf(message), n, pat, m, failure.data(),
                                                             recordMatch(search, firstTimer, all));
        if (!finished)
            return search;
    }
    search.totalNs = totalTimer.nsecsElapsed();
    return search;
}

TimedSearch horspool(const QString &message, const QString &pattern, SearchMode mode,
                     QElapsedTimer &firstTimer, QElapsedTimer &totalTimer, std::ostream *longerPatternNotice)
{
    const qsizetype n = message.size();
    const qsizetype m = pattern.size();
    const bool all = mode == SearchMode::AllMatches;

    const SearchKernels::HorspoolInput input(message, pattern);

    TimedSearch search;
    firstTimer.start();
    totalTimer.start();
    if (n < m) {
        if (longerPatternNotice)
            *longerPatternNotice << "Pattern not found!";
    } else if (m == 0) {
        search.firstMatchNs = firstTimer.nsecsElapsed();
        matchEverywhere(search.matches, n, all);
        if (!all)
            return search;
    } else {
        const bool finished = SearchKernels::horspoolScan(input.message(), n, input.pattern(), m, unitsOf(message),
                                                          unitsOf(pattern), input.bytesAreUnits,
                                                          recordMatch(search, firstTimer, all));
        if (!finished)
            return search;
    }
    if (search.matches.isEmpty())
        search.matches.append(-1); // Horspool's "not found"; foundAny() reads it
    search.totalNs = totalTimer.nsecsElapsed();
    return search;
}

TimedSearch run(SearchAlgorithm algorithm, const QString &message, const QString &pattern, SearchMode mode,
                QElapsedTimer &firstTimer, QElapsedTimer &totalTimer)
{
    switch (algorithm) {
    case SearchAlgorithm::Naive:
        return naive(message, pattern, mode, firstTimer, totalTimer);
    case SearchAlgorithm::KnuthMorrisPratt:
        return knuthMorrisPratt(message, pattern, mode, firstTimer, totalTimer);
    case SearchAlgorithm::Horspool:
        break;
    }
    return horspool(message, pattern, mode, firstTimer, totalTimer);
}

} // namespace TimedSearches
