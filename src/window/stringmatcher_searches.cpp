// The three timed searches. Each writes its size line, then runs its timed
// part (timedsearches.h) on its own two stopwatches, and leaves its
// first-match time (taken once, at the first match) and, when the scan ran to
// its end, its total time in the window. The scans themselves are in
// searchkernels.h.

#include "stringmatcher.h"
#include "searchtables.h"
#include "timedsearches.h"

#include <iostream>

namespace {

void logSizes(qsizetype patternSize, qsizetype messageSize)
{
    std::cerr << "Pattern size is " << patternSize << " and message size is " << messageSize
              << std::endl;
}

// The working values take a reading only where the search took it, and are
// left as they were otherwise.
template <typename Precise>
void keepTimes(const TimedSearch &search, int &firstMs, int &totalMs, Precise &precise)
{
    precise.firstMatchNs = search.firstMatchNs;
    precise.totalNs = search.totalNs;
    if (search.firstMatchNs >= 0)
        firstMs = search.firstMatchMs();
    if (search.totalNs >= 0)
        totalMs = search.totalMs();
}

} // namespace

// Naive search: tries every alignment from left to right, comparing code units.
// O(n * m) comparisons in the worst case. Empty pattern: every position 0..n.
// Pattern longer than the message: no comparison, empty list. Not found:
// empty list.
MatchList StringMatcher::NAIVE(QString message, QString pattern)
{
    logSizes(pattern.size(), message.size());
    const TimedSearch search = TimedSearches::naive(message, pattern, searchMode(), naiveFirstTimer,
                                                    naiveTotalTimer);
    keepTimes(search, naiveFirstMs, naiveTotalMs, preciseTimes[int(SearchAlgorithm::Naive)]);
    return search.matches;
}

// Knuth-Morris-Pratt search: one left-to-right pass over the message that
// never steps back, O(n + m) comparisons. Empty pattern: every position 0..n.
// Not found, or pattern longer than the message: empty list.
MatchList StringMatcher::KNUTHMORRIS(QString message, QString pattern)
{
    logSizes(pattern.size(), message.size());
    const TimedSearch search = TimedSearches::knuthMorrisPratt(message, pattern, searchMode(),
                                                               knuthFirstTimer, knuthTotalTimer);
    keepTimes(search, knuthFirstMs, knuthTotalMs, preciseTimes[int(SearchAlgorithm::KnuthMorrisPratt)]);
    return search.matches;
}

// Boyer-Moore-Horspool search on one byte per code unit (the Latin-1 bytes of
// Latin-1 texts): at each alignment it reaches, compares the message byte
// under the pattern's end with the pattern's last byte, and the other bytes
// only where those are equal, then moves on by the shift-table entry of that
// byte. O(n * m) in the worst case, about n / m byte reads on typical text.
// Where either text has a unit above 255, a candidate is confirmed on the
// code units themselves. Empty pattern: every position 0..n. Not found: the
// list -1; a pattern longer than the message also prints "Pattern not found!".
MatchList StringMatcher::HORSPOOL(QString message, QString pattern)
{
    logSizes(pattern.size(), message.size());
    const TimedSearch search = TimedSearches::horspool(message, pattern, searchMode(), boyerFirstTimer,
                                                       boyerTotalTimer, &std::cout);
    keepTimes(search, boyerFirstMs, boyerTotalMs, preciseTimes[int(SearchAlgorithm::Horspool)]);
    return search.matches;
}

void StringMatcher::badSuffix(char *, int, char *pattern, int patternLength, int *table,
                              int defaultCount)
{
    SearchKernels::fillShiftTable(table, defaultCount, reinterpret_cast<const uchar *>(pattern),
                                  patternLength);
}
