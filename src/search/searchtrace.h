#ifndef SEARCHTRACE_H
#define SEARCHTRACE_H

// A search's steps for a learner: at each alignment of the pattern that the
// search compares at, which characters it compared in which order, whether
// they were equal, and how and why the pattern then moved on. Made by the
// program's own scans (the same templates the timed searches run) with a
// tracing observer, so that the steps are provably the search's own and
// their comparisons the count of the figures. Every position here is 0-based,
// as in MatchList; whatever prints one adds 1. The sentences a learner reads
// are written from these figures in one place, tracewords.h.

#include "joboutcome.h"
#include "searchalgorithm.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <optional>

// One comparison a search made.
struct TracedComparison
{
    qint64 messageIndex = 0;
    qint64 patternIndex = 0;
    bool equal = false;
    bool onByte = false; // Horspool's pass over low bytes; false: whole UTF-16 code units
};

// How the pattern moved on after a step: the rule that moved it, and the
// figures the rule read.
struct TraceMove
{
    enum class Kind {
        ByOne,      // the naive search after every alignment; Knuth-Morris-Pratt with no character matched
        ByFailure,  // Knuth-Morris-Pratt: failure[matched] of the matched characters stay matched
        ByShift,    // Horspool: by the shift-table entry of the byte under the pattern's last position
        // Boyer-Moore after a mismatch, by the larger of its two rules' shifts:
        BadCharacter, // the bad-character rule's is the larger
        GoodSuffix,   // the good-suffix rule's is the larger
        BothRules,    // both rules say the same
        AfterMatch,   // Boyer-Moore after a whole match: by bmGs[0], the pattern's period
        // Rabin-Karp, by one after every alignment:
        HashesDiffer,  // the window's hash is not the pattern's: no character compared
        WindowMatches, // the hashes are equal, and so are the window and the pattern
        SpuriousHit,   // the hashes are equal, but the window is not the pattern
        FirstMatch, // first-match mode: the search stops at its first match
        End,        // no rule moves the pattern: the naive search's last alignment, or the message ends
    };
    Kind kind = Kind::ByOne;
    qint64 by = 0; // how far the pattern moved on; 0 for FirstMatch and End

    // Knuth-Morris-Pratt: the characters matched before the move (q), and
    // of them the ones that stay matched (failure[q]). Boyer-Moore and
    // Rabin-Karp: the characters matched before the unequal pair (all m
    // after a match).
    qint64 matched = 0;
    qint64 kept = 0;

    // Horspool: the message position under the pattern's last position, the
    // unit there, its low byte (what the table is read with) and its entry.
    // Boyer-Moore: unit is the message's unit of the unequal pair and entry
    // its bmBc entry.
    qint64 lastPosition = -1;
    char16_t unit = 0;
    uchar byte = 0;
    qint64 entry = 0;

    // Boyer-Moore after a mismatch, and Rabin-Karp's spurious hit: the
    // unequal pair, message unit unit at messagePosition against pattern
    // unit patternUnit at patternPosition; -1 where there is none.
    qint64 messagePosition = -1;
    qint64 patternPosition = -1;
    char16_t patternUnit = 0;
    // Boyer-Moore: what each rule says. The bad character's, bmBc[unit] - m
    // + 1 + patternPosition, may be 0 or less; the good suffix's is
    // bmGs[patternPosition], or bmGs[0] after a match.
    qint64 badCharacterShift = 0;
    qint64 goodSuffixShift = 0;

    // Rabin-Karp, at every step (its first match among them): the window's
    // hash at this alignment and the pattern's.
    qint64 windowHash = 0;
    qint64 patternHash = 0;
};

// One alignment of the pattern that the search compared at.
struct TraceStep
{
    qint64 alignment = 0;             // message position of the pattern's first character
    QList<TracedComparison> compared; // in the order made
    bool match = false;
    // The next step's alignment; none after the last. Where the limit cut the
    // trace, the last step held may name one that is not held.
    std::optional<qint64> next;
    TraceMove move; // how the pattern got to next, or why the search ends
};

// Horspool's table as a learner reads it: the entries that differ from m.
struct ShiftTable
{
    QList<QPair<int, qint64>> entries; // (byte 0..255, entry) for the entries that differ from the default, by byte
    qint64 defaultShift = 0;           // m
};

// Boyer-Moore's tables as a learner reads them: bmBc's entries that differ
// from m (those of the units of pattern[0, m - 1)), and bmGs whole.
struct BoyerMooreTable
{
    QList<QPair<char16_t, qint64>> badCharacter; // (unit, entry), by unit
    qint64 defaultShift = 0;                     // m, every other unit's entry
    QList<qint64> goodSuffix;                    // bmGs, m entries
};

// Rabin-Karp's figures, in the books' names d, q, p and h.
struct RabinKarpFigures
{
    qint64 radix = 0;       // d, 65,536
    qint64 modulus = 0;     // q
    qint64 patternHash = 0; // p; 0 for the empty pattern
    qint64 highOrder = 0;   // h = d^(m - 1) mod q, the weight of a window's first unit; 0 for the empty pattern
};

struct SearchTrace
{
    JobOutcome outcome = JobOutcome::Finished;
    SearchAlgorithm algorithm = SearchAlgorithm::Naive;
    SearchMode mode = SearchMode::FirstMatch;
    qint64 messageLength = 0;
    qint64 patternLength = 0;
    qint64 comparisons = 0;               // all the search made, traced or not (= the count of the figures)
    qint64 hashComparisons = 0;           // Rabin-Karp's, one an alignment; 0 for the others
    qint64 spuriousHits = 0;              // Rabin-Karp's; 0 for the others
    bool complete = true;                 // false where the limit cut the steps short
    QList<qint64> matches;                // every one the search found, held in the steps or not
    std::optional<QList<qint64>> failure; // Knuth-Morris-Pratt: m + 1 entries, the first -1
    std::optional<ShiftTable> shift;      // Horspool
    std::optional<BoyerMooreTable> boyerMoore;
    std::optional<RabinKarpFigures> rabinKarp;
    QList<TraceStep> steps;               // where the trace was made into a list
};

// Hears a trace as it is made, so that a long one need not be held whole.
class TraceSink
{
public:
    virtual ~TraceSink() = default;
    // Before the first step: trace holds the algorithm, the mode, the lengths
    // and the table; its comparisons, matches and steps are still to come.
    virtual void begin(const SearchTrace &trace) = 0;
    // Each step once it has ended; false stops the trace there (its outcome
    // is then Stopped), as where the reader of the trace has gone.
    virtual bool take(const TraceStep &step) = 0;
};

inline constexpr qint64 traceLimit = 100000; // comparisons held at most, Rabin-Karp's hash comparisons among them

// Runs the program's own scan of algorithm (the same templates the timed
// searches use, with a tracing observer), on implicitly shared copies, and
// hands each step to sink as it ends; the trace returned holds everything
// but the steps. stop is polled as countComparisons polls it, so a raised
// flag is heard within milliseconds on the longest texts. Steps hold the
// first limit comparisons (Rabin-Karp's hash comparisons among them, so that
// its steps without a character compared are held no further); the rest are
// counted. Rabin-Karp has a step at every alignment, the others where they
// compare. An empty pattern makes no comparison and no step, and matches at
// every position (the first alone in first-match mode), as the timed
// searches have it. Rabin-Karp's hashes are modulo options.modulus.
SearchTrace traceSearch(SearchAlgorithm algorithm, const QString &message, const QString &pattern,
                        SearchMode mode, TraceSink &sink, const std::atomic<bool> *stop = nullptr,
                        qint64 limit = traceLimit, const SearchOptions &options = {});

// The same, with the steps gathered in the trace's steps.
SearchTrace traceSearch(SearchAlgorithm algorithm, const QString &message, const QString &pattern,
                        SearchMode mode, const std::atomic<bool> *stop = nullptr, qint64 limit = traceLimit,
                        const SearchOptions &options = {});

#endif // SEARCHTRACE_H
