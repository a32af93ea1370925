#ifndef SCANCOUNT_H
#define SCANCOUNT_H

// How a scan reports the character comparisons it makes. The program's scans
// take NoCount, which compiles to nothing; the tests take ComparisonCount and
// check the figure against plain references, so that the scans provably make
// exactly their algorithm's comparisons, no fewer and no others.

#include <QtGlobal>

namespace SearchKernels {

// stretch: where above 0, UnitFinder reports a run of unequal units at
// most this long at a time, so that a policy that can stop a scan hears
// from it even in a long stretch without the unit it looks for.
struct NoCount
{
    static constexpr qsizetype stretch = 0;
    void compared(qsizetype) {}
};

struct ComparisonCount
{
    static constexpr qsizetype stretch = 0;
    qint64 pairs = 0; // pairs of characters compared
    void compared(qsizetype count) { pairs += count; }
};

// Compares one pair of characters, and counts it: every comparison of a scan
// goes through here or through UnitFinder, which counts its own.
template <typename Count, typename Character>
bool equal(Count &count, Character a, Character b)
{
    count.compared(1);
    return a == b;
}

} // namespace SearchKernels

#endif // SCANCOUNT_H
