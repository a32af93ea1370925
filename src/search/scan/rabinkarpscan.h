#ifndef RABINKARPSCAN_H
#define RABINKARPSCAN_H

// Rabin-Karp as Cormen et al. give it, over whole UTF-16 code units.
//
// A window of m units is read as a number of m digits in radix d = 65,536,
// its first unit the highest, and its hash is that number modulo q. The scan
// works out the first window's hash in Horner's order, then at each
// alignment s = 0, 1, ..., n - m compares the window's hash t with the
// pattern's p (one hash comparison an alignment) and, where they are equal,
// the window's units with the pattern's from the left up to the first
// unequal pair or j = m: a match, or a spurious hit (equal hashes, unequal
// texts). Then it rolls the hash on to the next window,
//   t = (d * (t - text[s] * h) + text[s + m]) mod q,
// taking the first unit's digit out and the next unit's in. O(n + m)
// arithmetic and, where hits are rare, O(n) work; O(n * m) comparisons in the
// worst case (every window a hit, as in a^n with pattern a^m).
//
// Its figures, made from the pattern before the scan (searchtables.h,
// RabinKarpHashes): d, the radix; q, the modulus (2 to 2^31 - 1, prime or
// not); h = d^(m - 1) mod q, the weight of a window's first unit; p, the
// pattern's hash. Every hash is a residue 0 .. q - 1, the books' mod (C++'s
// % of a negative number is negative, so the scan never takes one: it adds
// a multiple of q first). Products stay below 2^49, in 64-bit arithmetic.
//
// Needs m >= 1; makes no comparison when m > n. The empty pattern and "not
// found" stay with the callers, as for the other scans.

#include "scanobserver.h"
#include "searchtables.h"

#include <QtGlobal>

namespace SearchKernels {

// The rolling step's time is its chain from one hash to the next: a shift,
// a sum and the reduction modulo q. A division of 64-bit numbers (C++'s %,
// as the textbook version has it) is the slowest instruction it could hold,
// so the scan reduces without one, in one of two ways.
//
// x mod q for any q and any x below 2^50: x times the reciprocal 2^64 / q
// gives the quotient or one less (Barrett's reduction), and one subtraction
// mends the rest.
class BarrettResidues
{
public:
    explicit BarrettResidues(qint64 q) : q(quint64(q)), reciprocal(~quint64(0) / quint64(q)) {}

    quint64 reduce(quint64 x) const
    {
        const quint64 quotient = quint64((unsigned __int128)x * reciprocal >> 64);
        const quint64 rest = x - quotient * q;
        return rest >= q ? rest - q : rest;
    }

private:
    quint64 q;
    quint64 reciprocal;
};

// x mod q for the default q = 2^31 - 1, a Mersenne prime: 2^31 is 1 modulo
// q, so the bits above 31 fold back onto the rest; for x below 2^50, one
// fold and one subtraction. With Barrett's reduction in its place: up to
// 56 % longer (DNA, m = 2); figures in docs/bench.md, "Speed devices".
struct MersenneResidues
{
    static constexpr quint64 q = 2147483647;

    quint64 reduce(quint64 x) const
    {
        const quint64 folded = (x & q) + (x >> 31);
        return folded >= q ? folded - q : folded;
    }
};

// The loop of rabinKarpScan with one way of reducing.
template <typename Residues, typename OnMatch, typename Observer>
bool rabinKarpSteps(const char16_t *text, qsizetype n, const char16_t *pattern, qsizetype m,
                    const RabinKarpHashes &hashes, const Residues &residues, OnMatch onMatch, Observer &observer)
{
    const quint64 q = quint64(hashes.q);
    const quint64 p = quint64(hashes.p);
    // d * t - text[s] * d * h, the rolling step's first two terms: text[s]
    // takes out its digit through d * h mod q, which leaves the product below
    // 2^16 * q; d * q added keeps the sum above 0.
    const quint64 dh = quint64(mulMod(hashes.h, RabinKarpHashes::d % hashes.q, hashes.q));
    const quint64 dq = quint64(RabinKarpHashes::d) * q;
    quint64 t = 0;
    for (qsizetype i = 0; i < m; ++i)
        t = residues.reduce(quint64(RabinKarpHashes::d) * t + text[i]);
    for (qsizetype s = 0;; ++s) {
        if (hashesEqual(observer, s, qint64(t), qint64(p))) {
            qsizetype j = 0;
            while (j < m && equal(observer, s + j, j, text[s + j], pattern[j]))
                ++j;
            if (j < m)
                spuriousHit(observer, s);
            else if (!onMatch(s))
                return false;
        }
        if (s == n - m)
            return true;
        t = residues.reduce(quint64(RabinKarpHashes::d) * t + text[s + m] + dq - text[s] * dh);
    }
}

// Rabin-Karp's scan of text with the pattern's figures; see above.
template <typename OnMatch, typename Observer = NoCount>
bool rabinKarpScan(const char16_t *text, qsizetype n, const char16_t *pattern, qsizetype m,
                   const RabinKarpHashes &hashes, OnMatch onMatch, Observer &&observer = Observer())
{
    if (m > n)
        return true;
    if (hashes.q == MersenneResidues::q)
        return rabinKarpSteps(text, n, pattern, m, hashes, MersenneResidues(), onMatch, observer);
    return rabinKarpSteps(text, n, pattern, m, hashes, BarrettResidues(hashes.q), onMatch, observer);
}

} // namespace SearchKernels

#endif // RABINKARPSCAN_H
