#ifndef COMPARISONCOUNTS_H
#define COMPARISONCOUNTS_H

// The character comparisons that a search makes, counted without the window
// and outside any stopwatch: the program's own scans, run with the counting
// observer that the tests check against the textbook references, over the
// same texts and in the same mode as the timed search. A count takes about
// as long as the search itself, so a caller on another thread may ask it to
// stop.

#include "joboutcome.h"
#include "searchalgorithm.h"

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <optional>

// Rabin-Karp's figures beside its comparisons.
struct HashCounts
{
    qint64 comparisons = 0;  // of a window's hash with the pattern's: one an alignment
    qint64 spuriousHits = 0; // alignments whose hashes were equal and texts not
};

struct ComparisonTally
{
    JobOutcome outcome = JobOutcome::Finished;
    qint64 comparisons = 0; // pairs of characters compared, where counted
    qint64 matches = 0;     // matches found, as many as the timed search finds
    // Rabin-Karp's, where counted; none for the other algorithms.
    std::optional<HashCounts> hashes;
};

// The comparisons of algorithm over message and pattern in mode, the
// matches it finds (counted, not kept), and Rabin-Karp's hash comparisons
// and spurious hits (modulo options.modulus). An empty pattern makes no
// comparison; Knuth-Morris-Pratt reads the whole message even where the
// pattern is longer, the others compare nothing then. stop, where given, is
// read at every step the scan counts (Rabin-Karp's hash comparisons among
// them), at least every 4 Mi units of a run without the pattern's first
// character, and between pieces of that size of the work before the scan
// (Horspool's bytes, the tables); a raised flag ends the count there. Takes
// the texts by implicit sharing: no copy of their characters, only
// Horspool's one byte per unit, made again as the timed search makes it.
ComparisonTally countComparisons(SearchAlgorithm algorithm, const QString &message, const QString &pattern,
                                 SearchMode mode, const std::atomic<bool> *stop = nullptr,
                                 const SearchOptions &options = {});

#endif // COMPARISONCOUNTS_H
