#ifndef SCANCOUNT_H
#define SCANCOUNT_H

// How a scan reports the character comparisons it makes. The program's scans
// take NoCount, which compiles to nothing; the tests take ComparisonCount and
// check the figure against plain references, so that the scans provably make
// exactly their algorithm's comparisons, no fewer and no others. A tracing
// policy (searchtrace.cpp) hears every one of those comparisons and moves
// from the same scans, to show a learner the steps the figures count.

#include <QtGlobal>

namespace SearchKernels {

// What a comparison compared: whole UTF-16 code units, or the low bytes of
// Horspool's pass over one byte per unit.
enum class ComparedOn { Unit, Byte };

// A counting policy hears how many pairs were compared, compared(count).
// A policy with traces = true hears each comparison instead, with its
// 0-based positions, and each move of the alignment by its algorithm's rule:
//   compared(messageIndex, patternIndex, equal, on): one comparison;
//   comparedWithFirstUnit(from, to, thenEqual): pattern unit 0 against
//     message units from .. to - 1, each unequal, and then, where thenEqual,
//     against unit to, equal (UnitFinder's runs: each one is an alignment
//     of its own, the pattern moving on by one after each unequal unit);
//   moved(alignment): the pattern's first unit now lies under message
//     position alignment, by Knuth-Morris-Pratt's failure table or by
//     Horspool's shift table, whether or not a comparison follows there.
// stretch: where above 0, UnitFinder reports a run of unequal units at
// most this long at a time, so that a policy that can stop a scan hears
// from it even in a long stretch without the unit it looks for.
struct NoCount
{
    static constexpr qsizetype stretch = 0;
    static constexpr bool traces = false;
    void compared(qsizetype) {}
};

struct ComparisonCount
{
    static constexpr qsizetype stretch = 0;
    static constexpr bool traces = false;
    qint64 pairs = 0; // pairs of characters compared
    void compared(qsizetype count) { pairs += count; }
};

// Compares message character inMessage, at messageIndex, with pattern
// character inPattern, at patternIndex, and tells count: every comparison of
// a scan goes through here or through UnitFinder, which tells its own.
template <typename Count, typename Character>
bool equal(Count &count, qsizetype messageIndex, qsizetype patternIndex, Character inMessage,
           Character inPattern, ComparedOn on = ComparedOn::Unit)
{
    const bool same = inMessage == inPattern;
    if constexpr (Count::traces)
        count.compared(messageIndex, patternIndex, same, on);
    else
        count.compared(1);
    return same;
}

// UnitFinder's run: pattern unit 0 against message units from .. to - 1,
// unequal, then, where thenEqual, against unit to.
template <typename Count>
void comparedWithFirstUnit(Count &count, qsizetype from, qsizetype to, bool thenEqual)
{
    if constexpr (Count::traces)
        count.comparedWithFirstUnit(from, to, thenEqual);
    else
        count.compared(to - from + (thenEqual ? 1 : 0));
}

// The pattern moved to alignment by its algorithm's table.
template <typename Count>
void moved(Count &count, qsizetype alignment)
{
    if constexpr (Count::traces)
        count.moved(alignment);
    else
        Q_UNUSED(alignment);
}

} // namespace SearchKernels

#endif // SCANCOUNT_H
