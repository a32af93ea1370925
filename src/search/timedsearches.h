#ifndef TIMEDSEARCHES_H
#define TIMEDSEARCHES_H

// The timed part of each search, without the window: the work made before
// the stopwatches start (Horspool's bytes, the failure table, Boyer-Moore's
// tables, Rabin-Karp's pattern hash), the two stopwatches and the scan. The
// window's NAIVE, KNUTHMORRIS and HORSPOOL call these with their own
// stopwatches; the command line's comparison runs them as often as it likes.
//
// Each stopwatch is read once, with nsecsElapsed(), at the moment the
// window's times mean: the first-match one at the first match, the total one
// when the scan has run to its end. QElapsedTimer::elapsed() is that same
// reading in whole milliseconds, so the millisecond figures are worked out
// from it after the scan and nothing is added inside the timed region.
// Out of memory (the list of matches, the bytes, the table), std::bad_alloc
// passes to the caller.

#include "matchlist.h"
#include "searchalgorithm.h"

#include <QString>
#include <QtGlobal>

#include <iosfwd>

class QElapsedTimer;

struct TimedSearch
{
    // As the window's algorithm returns them: Horspool alone gives the list
    // -1 where nothing was found, the others an empty list.
    MatchList matches;
    qint64 firstMatchNs = -1; // first-match stopwatch at the first match; -1 without one
    qint64 totalNs = -1;      // total stopwatch at the scan's end; -1 where it stopped at a match

    // The window's working values: whole milliseconds of the same readings,
    // 0 where a reading was not taken.
    int firstMatchMs() const;
    int totalMs() const;
};

namespace TimedSearches {

// Naive search: every alignment from left to right, comparing code units.
// Empty pattern: every position 0..n (first-match mode: 0 alone). Pattern
// longer than the message, or not found: an empty list.
TimedSearch naive(const QString &message, const QString &pattern, SearchMode mode,
                  QElapsedTimer &firstTimer, QElapsedTimer &totalTimer);

// Knuth-Morris-Pratt search: one pass over the message that never steps
// back. Empty pattern, not found, longer pattern: as naive.
TimedSearch knuthMorrisPratt(const QString &message, const QString &pattern, SearchMode mode,
                             QElapsedTimer &firstTimer, QElapsedTimer &totalTimer);

// Boyer-Moore-Horspool search on one byte per code unit, confirming on the
// units where a text has one above 255. Empty pattern: as naive. Not found:
// the list -1. A pattern longer than the message writes "Pattern not found!"
// to longerPatternNotice, where one is given, as the window does on standard
// output.
TimedSearch horspool(const QString &message, const QString &pattern, SearchMode mode,
                     QElapsedTimer &firstTimer, QElapsedTimer &totalTimer,
                     std::ostream *longerPatternNotice = nullptr);

// Boyer-Moore search, bad-character and good-suffix rules over whole code
// units; its tables are made before the stopwatches start. Empty pattern,
// not found, longer pattern: as naive.
TimedSearch boyerMoore(const QString &message, const QString &pattern, SearchMode mode,
                       QElapsedTimer &firstTimer, QElapsedTimer &totalTimer);

// Rabin-Karp search modulo options.modulus; the pattern's hash and d^(m - 1)
// mod q are made before the stopwatches start, the message's rolling hash
// is the search. Empty pattern, not found, longer pattern: as naive.
TimedSearch rabinKarp(const QString &message, const QString &pattern, SearchMode mode,
                      QElapsedTimer &firstTimer, QElapsedTimer &totalTimer, const SearchOptions &options = {});

// One of the above, with no notice; options as rabinKarp takes them.
TimedSearch run(SearchAlgorithm algorithm, const QString &message, const QString &pattern, SearchMode mode,
                QElapsedTimer &firstTimer, QElapsedTimer &totalTimer, const SearchOptions &options = {});

} // namespace TimedSearches

#endif // TIMEDSEARCHES_H
