#ifndef UNITFINDER_H
#define UNITFINDER_H

#include "scanobserver.h"

#include <QtGlobal>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace SearchKernels {

// The positions p in [from, end) where text[p] equals one unit, in order: the
// first comparison of consecutive positions (naive's j = 0 at each alignment,
// Knuth-Morris-Pratt's q = 0 at each position), made 64 positions at a time.
// The equal lanes of the latest block are kept, and a scan that comes back
// inside it goes on from there without making those comparisons again; with
// blocks this long, the question whether a block holds one more equal lane
// is mostly yes, which the processor predicts well.
// Without it: naive and Knuth-Morris-Pratt up to 2.9 times as long (Greek); see docs/bench.md, "Speed devices".
class UnitFinder
{
public:
    UnitFinder(const char16_t *text, qsizetype end, char16_t unit) : text(text), end(end), unit(unit) {}

    // The first p >= from with text[p] == unit, or end; observer is told the
    // comparisons a scan one position at a time would make to find it.
    template <typename Observer>
    qsizetype next(qsizetype from, Observer &observer)
    {
        if constexpr (Observer::stretch > 0) {
            for (qsizetype limit = from + Observer::stretch; limit < end; limit = from + Observer::stretch) {
                const qsizetype found = find(from, limit);
                if (found < limit) {
                    comparedWithFirstUnit(observer, from, found, true);
                    return found;
                }
                comparedWithFirstUnit(observer, from, limit, false);
                from = limit;
            }
        }
        const qsizetype found = find(from, end);
        comparedWithFirstUnit(observer, from, found, found < end); // unequal pairs, then the equal one
        return found;
    }

private:
    static constexpr qsizetype blockSize = 64;

    // The first p >= from with text[p] == unit, where it is below limit or
    // in the latest block; else limit.
    qsizetype find(qsizetype from, qsizetype limit)
    {
        const quint64 intoBlock = quint64(from - blockStart); // huge where from is before it
        if (intoBlock < quint64(blockSize)) {
            const quint64 rest = blockEqual >> intoBlock; // bit 0 for from itself
            if (rest != 0)
                return from + __builtin_ctzll(rest);
            from = blockStart + blockSize;
        }
        for (; from + blockSize <= limit; from += blockSize) {
            const quint64 lanes = equalLanes(text + from);
            if (lanes != 0) {
                blockStart = from;
                blockEqual = lanes;
                return from + __builtin_ctzll(lanes);
            }
        }
        while (from < limit && text[from] != unit)
            ++from;
        return from;
    }

    // Bit k set where units[k] == unit, for k < blockSize.
    quint64 equalLanes(const char16_t *units) const
    {
#if defined(__SSE2__)
        const __m128i wanted = _mm_set1_epi16(short(unit));
        const auto *blocks = reinterpret_cast<const __m128i *>(units);
        quint64 equal = 0;
        for (int quarter = 0; quarter < 4; ++quarter) {
            const __m128i low = _mm_cmpeq_epi16(_mm_loadu_si128(blocks + 2 * quarter), wanted);
            const __m128i high = _mm_cmpeq_epi16(_mm_loadu_si128(blocks + 2 * quarter + 1), wanted);
            equal |= quint64(quint32(_mm_movemask_epi8(_mm_packs_epi16(low, high)))) << (16 * quarter);
        }
        return equal;
#else
        quint64 equal = 0;
        for (int k = 0; k < blockSize; ++k)
            equal |= quint64(units[k] == unit) << k;
        return equal;
#endif
    }

    const char16_t *text;
    qsizetype end;
    char16_t unit;
    qsizetype blockStart = -blockSize; // first position of the latest block
    quint64 blockEqual = 0;            // its equal lanes: bit k for blockStart + k
};

} // namespace SearchKernels

#endif // UNITFINDER_H
