#ifndef SCANOBSERVER_H
#define SCANOBSERVER_H

// The observer a scan tells of every character comparison it makes. The
// timed searches take NoCount, which compiles to nothing; the counts take
// ComparisonCount, which the tests check against plain references, so that
// the scans provably make exactly their algorithm's comparisons, no fewer
// and no others. The tracing observer (searchtrace.cpp) hears every one of
// those comparisons and moves from the same scans, to show a learner the
// steps the figures count.

#include <QtGlobal>

namespace SearchKernels {

// What a comparison compared: whole UTF-16 code units, or the low bytes of
// Horspool's pass over one byte per unit.
enum class ComparedOn { Unit, Byte };

// A counting observer hears how many pairs were compared, compared(count),
// and of Rabin-Karp's hash comparisons, comparedHashes(count), and spurious
// hits, spuriousHit(). An observer with traces = true hears each comparison
// instead, with its 0-based positions, and each move of the alignment by its
// algorithm's rule:
//   compared(messageIndex, patternIndex, equal, on): one comparison;
//   comparedWithFirstUnit(from, to, thenEqual): pattern unit 0 against
//     message units from .. to - 1, each unequal, and then, where thenEqual,
//     against unit to, equal (UnitFinder's runs: each one is an alignment
//     of its own, the pattern moving on by one after each unequal unit);
//   moved(alignment): the pattern's first unit now lies under message
//     position alignment, by Knuth-Morris-Pratt's failure table, by
//     Horspool's shift table or by Boyer-Moore's two rules, whether or not
//     a comparison follows there;
//   comparedHashes(alignment, windowHash, patternHash): Rabin-Karp's hash
//     of the window at alignment against the pattern's, at every alignment;
//   spuriousHit(alignment): there the hashes were equal, the texts not.
// stretch: where above 0, UnitFinder reports a run of unequal units at
// most this long at a time, so that an observer that can stop a scan hears
// from it even in a long stretch without the unit it looks for.
struct NoCount
{
    static constexpr qsizetype stretch = 0;
    static constexpr bool traces = false;
    void compared(qsizetype) {}
    void comparedHashes(qsizetype) {}
    void spuriousHit() {}
};

struct ComparisonCount
{
    static constexpr qsizetype stretch = 0;
    static constexpr bool traces = false;
    qint64 pairs = 0;           // pairs of characters compared
    qint64 hashComparisons = 0; // Rabin-Karp: window hashes compared with the pattern's
    qint64 spuriousHits = 0;    // Rabin-Karp: equal hashes of unequal texts
    void compared(qsizetype count) { pairs += count; }
    void comparedHashes(qsizetype count) { hashComparisons += count; }
    void spuriousHit() { ++spuriousHits; }
};

// Compares message character inMessage, at messageIndex, with pattern
// character inPattern, at patternIndex, and tells observer: every comparison of
// a scan goes through here or through UnitFinder, which tells its own.
template <typename Observer, typename Character>
bool equal(Observer &observer, qsizetype messageIndex, qsizetype patternIndex, Character inMessage,
           Character inPattern, ComparedOn on = ComparedOn::Unit)
{
    const bool same = inMessage == inPattern;
    if constexpr (Observer::traces)
        observer.compared(messageIndex, patternIndex, same, on);
    else
        observer.compared(1);
    return same;
}

// UnitFinder's run: pattern unit 0 against message units from .. to - 1,
// unequal, then, where thenEqual, against unit to.
template <typename Observer>
void comparedWithFirstUnit(Observer &observer, qsizetype from, qsizetype to, bool thenEqual)
{
    if constexpr (Observer::traces)
        observer.comparedWithFirstUnit(from, to, thenEqual);
    else
        observer.compared(to - from + (thenEqual ? 1 : 0));
}

// The pattern moved to alignment by its algorithm's table.
template <typename Observer>
void moved(Observer &observer, qsizetype alignment)
{
    if constexpr (Observer::traces)
        observer.moved(alignment);
    else
        Q_UNUSED(alignment);
}

// Rabin-Karp's hash of the window at alignment against the pattern's, and
// tells observer: every hash comparison of its scan goes through here.
template <typename Observer>
bool hashesEqual(Observer &observer, qsizetype alignment, qint64 windowHash, qint64 patternHash)
{
    const bool same = windowHash == patternHash;
    if constexpr (Observer::traces)
        observer.comparedHashes(alignment, windowHash, patternHash);
    else {
        Q_UNUSED(alignment);
        observer.comparedHashes(1);
    }
    return same;
}

// Rabin-Karp: the window at alignment had the pattern's hash but other units.
template <typename Observer>
void spuriousHit(Observer &observer, qsizetype alignment)
{
    if constexpr (Observer::traces)
        observer.spuriousHit(alignment);
    else {
        Q_UNUSED(alignment);
        observer.spuriousHit();
    }
}

} // namespace SearchKernels

#endif // SCANOBSERVER_H
