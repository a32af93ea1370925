/*
 * Runs each search between two stopwatches and returns its matches with the nanosecond readings.
 * Each function first makes its tables, bytes or hash, so that this work stays out of the times,
 * and then scans. All but Horspool pass their scan as a lambda to timedScan, which starts the
 * stopwatches, deals with the empty pattern and reads the total; Horspool has the same steps
 * written out, because it also has a notice and a "not found" entry. The scans report matches
 * through the callback from recordMatch, whose result decides whether they go on. A scan that was
 * stopped leaves totalNs at -1.
 */
#include "timedsearches.h"
#include "boyermoorescan.h"
#include "rabinkarpscan.h"
#include "searchkernels.h"

#include <QElapsedTimer>

#include <optional>
#include <ostream>
#include <vector>

using SearchKernels::unitsOf;

namespace {

constexpr qint64 nsPerMs = 1000000;

// An empty pattern occurs at every position 0..n; first-match mode keeps
// only the first.
void matchEverywhere(MatchList &matches, qsizetype n, SearchMode mode)
{
    if (mode == SearchMode::FirstMatch) {
        matches.append(0);
        return;
    }
    // One entry for each gap around the units: n = 3 gives 0, 1, 2, 3, so even an empty message
    // has the match 0.
    matches.resize(n + 1);
    for (qsizetype s = 0; s <= n; ++s)
        matches[s] = qint32(s);
}

// What a search does at each match: reads the first-match stopwatch once, at
// the first match, keeps the position, and tells the scan whether to go on.
auto recordMatch(TimedSearch &search, const QElapsedTimer &firstTimer, SearchMode mode)
{
    const bool goOn = mode == SearchMode::AllMatches;
    // search and firstTimer are held by reference, so the callback must not outlive the call that
    // made it; goOn is a copy.
    return [&search, &firstTimer, goOn](qsizetype s) {
        // The empty list is the sign that no match has come yet, so nothing may be put in it
        // before the scan. The stopwatch is read before the append, which keeps the list's first
        // allocation out of the time.
        if (search.matches.isEmpty())
            search.firstMatchNs = firstTimer.nsecsElapsed();
        search.matches.append(qint32(s));
        return goOn;
    };
}

// The timed part of every search but Horspool's: both
// stopwatches started, the empty pattern's matches, or scan(onMatch), which
// gives false where onMatch stopped it; then the total stopwatch read where
// the search ran to its end. scan runs only where m >= 1.
template <typename Scan>
TimedSearch timedScan(qsizetype n, qsizetype m, SearchMode mode, QElapsedTimer &firstTimer,
                      QElapsedTimer &totalTimer, Scan scan)
{
    TimedSearch search;
    firstTimer.start();
    totalTimer.start();
    if (m == 0) {
        // Read before the list is filled: the first match is known at once, while filling n + 1
        // entries counts towards the total only.
        search.firstMatchNs = firstTimer.nsecsElapsed();
        matchEverywhere(search.matches, n, mode);
        if (mode == SearchMode::FirstMatch)
            return search;
    } else if (!scan(recordMatch(search, firstTimer, mode))) {
        return search;
    }
    search.totalNs = totalTimer.nsecsElapsed();
    return search;
}

} // namespace

int TimedSearch::firstMatchMs() const
{
    // The division drops the fraction: 1,999,999 ns gives 1. A result of 0 can thus mean no
    // reading or one under a millisecond; firstMatchNs itself tells them apart.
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
    return timedScan(n, m, mode, firstTimer, totalTimer, [&](auto onMatch) {
        // For a longer pattern, true without a scan counts as a search run to its end: the total
        // is still read and the list stays empty.
        return m > n || SearchKernels::naiveScan(unitsOf(message), n, unitsOf(pattern), m, onMatch);
    });
}

// The failure table is made before the stopwatches start: the times are
// the scan's alone, as the window's figures mean them.
TimedSearch knuthMorrisPratt(const QString &message, const QString &pattern, SearchMode mode,
                             QElapsedTimer &firstTimer, QElapsedTimer &totalTimer)
{
    const qsizetype n = message.size();
    const qsizetype m = pattern.size();
    const char16_t *pat = unitsOf(pattern);
    std::vector<int> failure(size_t(m) + 1);
    SearchKernels::buildFailureTable(pat, m, failure.data());

    return timedScan(n, m, mode, firstTimer, totalTimer, [&](auto onMatch) {
        return SearchKernels::knuthMorrisPrattScan(unitsOf(message), n, pat, m, failure.data(), onMatch);
    });
}

TimedSearch horspool(const QString &message, const QString &pattern, SearchMode mode,
                     QElapsedTimer &firstTimer, QElapsedTimer &totalTimer, std::ostream *longerPatternNotice)
{
    const qsizetype n = message.size();
    const qsizetype m = pattern.size();
    const SearchKernels::HorspoolInput input(message, pattern);

    TimedSearch search;
    firstTimer.start();
    totalTimer.start();
    // An empty pattern never enters this branch, as n is at least 0. A longer pattern goes on to
    // the "not found" entry and the total reading below.
    if (n < m) {
        if (longerPatternNotice)
            *longerPatternNotice << "Pattern not found!";
    } else if (m == 0) {
        search.firstMatchNs = firstTimer.nsecsElapsed();
        matchEverywhere(search.matches, n, mode);
        if (mode == SearchMode::FirstMatch)
            return search;
    } else {
        const bool finished = SearchKernels::horspoolScan(input.message(), n, input.pattern(), m, unitsOf(message),
                                                          unitsOf(pattern), input.bytesAreUnits,
                                                          recordMatch(search, firstTimer, mode));
        if (!finished)
            return search;
    }
    // Must follow the scan, because recordMatch would take a list holding -1 for one with a match
    // and leave the first-match time unread.
    if (search.matches.isEmpty())
        search.matches.append(-1); // Horspool's "not found"; foundAny() reads it
    search.totalNs = totalTimer.nsecsElapsed();
    return search;
}

TimedSearch boyerMoore(const QString &message, const QString &pattern, SearchMode mode,
                       QElapsedTimer &firstTimer, QElapsedTimer &totalTimer)
{
    const qsizetype n = message.size();
    const qsizetype m = pattern.size();
    const char16_t *pat = unitsOf(pattern);
    std::optional<SearchKernels::BoyerMooreTables> tables;
    // Left empty for m = 0, which timedScan handles itself, and for m > n. Inside the lambda,
    // missing tables can therefore only mean a longer pattern, and the search counts as finished.
    if (m >= 1 && m <= n)
        tables.emplace(pat, m);

    return timedScan(n, m, mode, firstTimer, totalTimer, [&](auto onMatch) {
        return !tables || SearchKernels::boyerMooreScan(unitsOf(message), n, pat, m, *tables, onMatch);
    });
}

TimedSearch rabinKarp(const QString &message, const QString &pattern, SearchMode mode,
                      QElapsedTimer &firstTimer, QElapsedTimer &totalTimer, const SearchOptions &options)
{
    const qsizetype n = message.size();
    const qsizetype m = pattern.size();
    const char16_t *pat = unitsOf(pattern);
    std::optional<SearchKernels::RabinKarpHashes> hashes;
    // The same guard as for Boyer-Moore's tables: without hashes the lambda reports a finished
    // search with no match.
    if (m >= 1 && m <= n)
        hashes = SearchKernels::rabinKarpHashes(pat, m, options.modulus);

    return timedScan(n, m, mode, firstTimer, totalTimer, [&](auto onMatch) {
        return !hashes || SearchKernels::rabinKarpScan(unitsOf(message), n, pat, m, *hashes, onMatch);
    });
}

TimedSearch run(SearchAlgorithm algorithm, const QString &message, const QString &pattern, SearchMode mode,
                QElapsedTimer &firstTimer, QElapsedTimer &totalTimer, const SearchOptions &options)
{
    switch (algorithm) {
    case SearchAlgorithm::Naive:
        return naive(message, pattern, mode, firstTimer, totalTimer);
    case SearchAlgorithm::KnuthMorrisPratt:
        return knuthMorrisPratt(message, pattern, mode, firstTimer, totalTimer);
    case SearchAlgorithm::Horspool:
        // Leaves the switch for the call below it, so that the function returns a search on every
        // path.
        break;
    case SearchAlgorithm::BoyerMoore:
        return boyerMoore(message, pattern, mode, firstTimer, totalTimer);
    case SearchAlgorithm::RabinKarp:
        return rabinKarp(message, pattern, mode, firstTimer, totalTimer, options);
    }
    return horspool(message, pattern, mode, firstTimer, totalTimer);
}

} // namespace TimedSearches
