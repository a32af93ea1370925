#ifndef BOYERMOORESCAN_H
#define BOYERMOORESCAN_H

// Boyer-Moore as Charras and Lecroq give it, over whole UTF-16 code units.
//
// At each alignment j it compares pattern unit i with message unit i + j for
// i = m - 1, m - 2, ... down to the first unequal pair or past i = 0. On a
// mismatch at i the pattern moves on by the larger of its two rules: the
// good-suffix rule, bmGs[i], which puts the units just matched over equal
// ones of the pattern again, and the bad-character rule, bmBc[c] - m + 1 + i
// for the message unit c at i + j, which puts the rightmost c of the pattern
// under it (less the units already matched). After a whole match it moves
// on by bmGs[0], the pattern's period. O(n * m) comparisons in the worst
// case (every instance of a^m in a^n), O(n) up to the first match or where
// there is none, about n / m where the message has many units that the
// pattern lacks.
//
// The tables, made from the pattern before the scan (searchtables.h):
//   bmBc, entry c for every code unit: m - 1 - k for the rightmost
//     position k of c in pattern[0, m - 1), m for a unit not there;
//   suff, entry i: the length of the longest suffix of pattern[0, i] that is
//     also a suffix of the pattern (only for building bmGs);
//   bmGs, entry i: the least move that keeps pattern[i + 1, m) over equal
//     units of the pattern and puts another unit than pattern[i] under the
//     message unit that differed; entry 0 is also the move after a match.
//
// Needs m >= 1; makes no comparison when m > n. The empty pattern and "not
// found" stay with the callers, as for the other scans.

#include "scanobserver.h"
#include "searchtables.h"

#include <QtGlobal>

#include <memory>
#include <vector>

namespace SearchKernels {

// The tables of one pattern, with two speed devices, neither of which makes
// or skips a comparison (their measurements, with the machine and the
// benchmark filter that reruns each, are in docs/bench.md, "Speed devices"):
// - bmBc holds whole code units, 65,536 entries, so that the scan reads an
//   entry with one load and no test, whatever the message holds; of one
//   byte each where every entry fits (m <= 255), so that a message of many
//   letters keeps its entries in a few cache lines. Against 256 entries and
//   a test for the units above 255: up to 10 % faster (English, m = 8).
// - delta2 is bmGs counted from the mismatched message position rather than
//   from the alignment, as Boyer and Moore's own paper counts it: delta2[i]
//   = bmGs[i] + m - 1 - i, so that after a mismatch at message position k
//   the pattern's end moves to k + max(delta2[i], bmBc[c]), which is the
//   alignment's j + max(bmGs[i], bmBc[c] - m + 1 + i) with two sums fewer on
//   the scan's chain. Without it: up to 21 % longer (English, m = 2).
struct BoyerMooreTables
{
    // In one pass, as the timed search makes them before its stopwatches.
    BoyerMooreTables(const char16_t *pattern, qsizetype m) : BoyerMooreTables(pattern, m, onePiece, NoPieces()) {}

    // beforePiece() every pieceUnits steps of the work, as searchtables.h's builders.
    template <typename BeforePiece>
    BoyerMooreTables(const char16_t *pattern, qsizetype m, qsizetype pieceUnits, BeforePiece beforePiece)
    {
        if (m <= 255) {
            shortBmBc.reset(new uchar[codeUnits]);
            fillBadCharacterTable(shortBmBc.get(), pattern, m, pieceUnits, beforePiece);
        } else {
            bmBc.reset(new int[codeUnits]);
            fillBadCharacterTable(bmBc.get(), pattern, m, pieceUnits, beforePiece);
        }
        std::vector<int> suff(static_cast<size_t>(m));
        buildSuffixes(pattern, m, suff.data(), pieceUnits, beforePiece);
        bmGs.reset(new int[size_t(m)]);
        buildGoodSuffixTable(suff.data(), m, bmGs.get(), pieceUnits, beforePiece);
        delta2.reset(new qsizetype[size_t(m)]);
        Pieces<BeforePiece> pieces(pieceUnits, beforePiece);
        for (qsizetype i = 0; i < m; ++i, pieces.step())
            delta2[i] = bmGs[i] + m - 1 - i;
    }

    // Entry c of bmBc, whichever form it has.
    qsizetype badCharacter(char16_t c) const { return shortBmBc ? shortBmBc[c] : bmBc[c]; }

    std::unique_ptr<uchar[]> shortBmBc; // bmBc where m <= 255
    std::unique_ptr<int[]> bmBc;        // bmBc where m > 255
    std::unique_ptr<int[]> bmGs;        // m entries
    std::unique_ptr<qsizetype[]> delta2; // m entries: bmGs[i] + m - 1 - i, up to 2m - 1
};

// The loop of boyerMooreScan with bmBc's entries of one type, over e, the
// message position under the pattern's last unit (the alignment is e - m + 1).
template <typename Entry, typename OnMatch, typename Observer>
bool boyerMooreSteps(const char16_t *text, qsizetype n, const char16_t *pattern, qsizetype m, const Entry *bmBc,
                     const int *bmGs, const qsizetype *delta2, OnMatch onMatch, Observer &observer)
{
    const char16_t last = pattern[m - 1];
    for (qsizetype e = m - 1; e < n; moved(observer, e - (m - 1))) {
        const char16_t c = text[e];
        if (!equal(observer, e, m - 1, c, last)) {
            // A mismatch at i = m - 1 moves on by max(bmGs[m - 1], bmBc[c]),
            // which is bmBc[c]: bmGs[m - 1] is the least s with pattern[m - 1 - s]
            // unlike pattern[m - 1] (or m), and c, unlike pattern[m - 1],
            // cannot be nearer the end than that.
            e += bmBc[c];
            continue;
        }
        qsizetype k = e - 1; // the message position compared with pattern[i]
        qsizetype i = m - 2;
        while (i >= 0 && equal(observer, k, i, text[k], pattern[i])) {
            --i;
            --k;
        }
        if (i < 0) {
            if (!onMatch(k + 1))
                return false;
            e += bmGs[0];
        } else {
            e = k + qMax(delta2[i], qsizetype(bmBc[text[k]]));
        }
    }
    return true;
}

// Boyer-Moore's scan of text with the pattern's tables; see above.
template <typename OnMatch, typename Observer = NoCount>
bool boyerMooreScan(const char16_t *text, qsizetype n, const char16_t *pattern, qsizetype m,
                    const BoyerMooreTables &tables, OnMatch onMatch, Observer &&observer = Observer())
{
    if (m > n)
        return true;
    if (tables.shortBmBc)
        return boyerMooreSteps(text, n, pattern, m, tables.shortBmBc.get(), tables.bmGs.get(), tables.delta2.get(),
                               onMatch, observer);
    return boyerMooreSteps(text, n, pattern, m, tables.bmBc.get(), tables.bmGs.get(), tables.delta2.get(), onMatch,
                           observer);
}

} // namespace SearchKernels

#endif // BOYERMOORESCAN_H
