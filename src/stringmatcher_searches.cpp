// The three timed searches. Each writes its size line, starts its two
// stopwatches, scans, and leaves its first-match time (taken once, at the first
// match) and, when the scan ran to its end, its total time in the window. The
// scans themselves are in searchkernels.h.

#include "stringmatcher.h"
#include "searchkernels.h"

#include <QByteArray>

#include <iostream>
#include <vector>

namespace {

void logSizes(qsizetype patternSize, qsizetype messageSize)
{
    std::cerr << "Pattern size is " << patternSize << " and message size is " << messageSize
              << std::endl;
}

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

// What a search does at each match: takes the first-match time once, at the
// first match, keeps the position, and tells the scan whether to go on.
auto recordMatch(MatchList &matches, int &firstMs, const QElapsedTimer &firstTimer, bool all)
{
    return [&matches, &firstMs, &firstTimer, all](qsizetype s) {
        if (matches.isEmpty())
            firstMs = int(firstTimer.elapsed());
        matches.append(qint32(s));
        return all;
    };
}

} // namespace

using SearchKernels::unitsOf;

// Naive search: tries every alignment from left to right, comparing code units.
// O(n * m) comparisons in the worst case. Empty pattern: every position 0..n.
// Pattern longer than the message: no comparison, empty list. Not found:
// empty list.
MatchList StringMatcher::NAIVE(QString message, QString pattern)
{
    const qsizetype n = message.size();
    const qsizetype m = pattern.size();
    logSizes(m, n);

    naiveFirstTimer.start();
    naiveTotalTimer.start();
    MatchList matches;
    if (m == 0) {
        naiveFirstMs = int(naiveFirstTimer.elapsed());
        matchEverywhere(matches, n, searchAll);
        if (!searchAll)
            return matches;
    } else if (m <= n) {
        const bool finished = SearchKernels::naiveScan(
            unitsOf(message), n, unitsOf(pattern), m,
            recordMatch(matches, naiveFirstMs, naiveFirstTimer, searchAll));
        if (!finished)
            return matches;
    }
    naiveTotalMs = int(naiveTotalTimer.elapsed());
    return matches;
}

// Knuth-Morris-Pratt search: one left-to-right pass over the message that
// never steps back, O(n + m) comparisons. Empty pattern: every position 0..n.
// Not found, or pattern longer than the message: empty list.
MatchList StringMatcher::KNUTHMORRIS(QString message, QString pattern)
{
    const qsizetype n = message.size();
    const qsizetype m = pattern.size();
    logSizes(m, n);

    const char16_t *pat = unitsOf(pattern);
    std::vector<int> failure(size_t(m) + 1);
    SearchKernels::buildFailureTable(pat, m, failure.data());

    knuthFirstTimer.start();
    knuthTotalTimer.start();
    MatchList matches;
    if (m == 0) {
        knuthFirstMs = int(knuthFirstTimer.elapsed());
        matchEverywhere(matches, n, searchAll);
        if (!searchAll)
            return matches;
    } else {
        const bool finished = SearchKernels::knuthMorrisScan(
            unitsOf(message), n, pat, m, failure.data(),
            recordMatch(matches, knuthFirstMs, knuthFirstTimer, searchAll));
        if (!finished)
            return matches;
    }
    knuthTotalMs = int(knuthTotalTimer.elapsed());
    return matches;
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
    const qsizetype n = message.size();
    const qsizetype m = pattern.size();
    logSizes(m, n);

    bool wideMessage = false;
    bool widePattern = false;
    const QByteArray messageBytes = SearchKernels::unitBytes(message, wideMessage);
    const QByteArray patternBytes = SearchKernels::unitBytes(pattern, widePattern);
    const bool bytesAreUnits = !wideMessage && !widePattern;

    boyerFirstTimer.start();
    boyerTotalTimer.start();
    MatchList matches;
    if (n < m) {
        std::cout << "Pattern not found!";
    } else if (m == 0) {
        boyerFirstMs = int(boyerFirstTimer.elapsed());
        matchEverywhere(matches, n, searchAll);
        if (!searchAll)
            return matches;
    } else {
        const bool finished = SearchKernels::horspoolScan(
            reinterpret_cast<const uchar *>(messageBytes.constData()), n,
            reinterpret_cast<const uchar *>(patternBytes.constData()), m, unitsOf(message),
            unitsOf(pattern), bytesAreUnits,
            recordMatch(matches, boyerFirstMs, boyerFirstTimer, searchAll));
        if (!finished)
            return matches;
    }
    if (matches.isEmpty())
        matches.append(-1);
    boyerTotalMs = int(boyerTotalTimer.elapsed());
    return matches;
}

void StringMatcher::badSuffix(char *, int, char *pattern, int patternLength, int *table,
                              int defaultCount)
{
    SearchKernels::fillShiftTable(table, defaultCount, reinterpret_cast<const uchar *>(pattern),
                                  patternLength);
}
