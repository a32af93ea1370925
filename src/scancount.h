#ifndef SCANCOUNT_H
#define SCANCOUNT_H

// How a scan reports the character comparisons it makes. The program's scans
// take NoCount, which compiles to nothing; the tests take ComparisonCount and
// check the figure against plain references, so that the scans provably make
// exactly their algorithm's comparisons, no fewer and no others.

#include <QtGlobal>

namespace SearchKernels {

struct NoCount
{
    void compared(qsizetype) {}
};

struct ComparisonCount
{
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
