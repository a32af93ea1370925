#ifndef TEXTBOOKSEARCHES_H
#define TEXTBOOKSEARCHES_H

// The algorithms written as plainly as their textbook steps: indexed
// access, one comparison at a time, no tricks. The tests and the fuzz target
// check the program's scans against them comparison for comparison; the
// benchmarks time them beside the scans.
//
// They take the scans' arguments and report the same way: onMatch(position)
// at every match, stopping when it returns false; the result tells whether
// the message was read to its end. The observer gets one call per pair of
// characters compared, and Rabin-Karp's one per hash comparison and per
// spurious hit (scanobserver.h's counting interface). Of the scans' code
// they use that interface alone, so that a fault in a scan cannot hide in
// its reference too; the tables they are given (the failure table, bmGs)
// are held to their definitions apart.

#include "scanobserver.h"

#include <QtGlobal>

#include <algorithm>
#include <vector>

namespace Textbook {

using SearchKernels::NoCount;

// Every alignment s, comparing pattern[j] with text[s + j] from j = 0 up to
// the first unequal pair.
template <typename OnMatch, typename Observer = NoCount>
bool naive(const char16_t *text, qsizetype n, const char16_t *pattern, qsizetype m, OnMatch onMatch,
           Observer &&observer = Observer())
{
    for (qsizetype s = 0; s + m <= n; ++s) {
        qsizetype j = 0;
        while (j < m) {
            observer.compared(1);
            if (pattern[j] != text[s + j])
                break;
            ++j;
        }
        if (j == m && !onMatch(s))
            return false;
    }
    return true;
}

// At each message position j: fall back through the failure table while q is
// not -1 and either q is m or pattern[q] differs from text[j]; then q + 1.
// failure is the table of SearchKernels::buildFailureTable; needs m >= 1.
template <typename OnMatch, typename Observer = NoCount>
bool knuthMorrisPratt(const char16_t *text, qsizetype n, const char16_t *pattern, qsizetype m,
                      const int *failure, OnMatch onMatch, Observer &&observer = Observer())
{
    const auto differs = [&](qsizetype q, qsizetype j) {
        observer.compared(1);
        return pattern[q] != text[j];
    };
    qsizetype q = 0;
    for (qsizetype j = 0; j < n; ++j) {
        while (q != -1 && (q == m || differs(q, j)))
            q = failure[q];
        ++q;
        if (q == m && !onMatch(j - m + 1))
            return false;
    }
    return true;
}

// With i under the pattern's last byte: compare text[i] with the last byte
// and, where equal, the others from the end backwards; then move i on by the
// shift-table entry of text[i]. Unless bytesAreUnits, a candidate is
// confirmed on the units from the left. Needs m >= 1.
template <typename OnMatch, typename Observer = NoCount>
bool horspool(const uchar *text, qsizetype n, const uchar *pattern, qsizetype m,
              const char16_t *textUnits, const char16_t *patternUnits, bool bytesAreUnits,
              OnMatch onMatch, Observer &&observer = Observer())
{
    int shift[256];
    for (int b = 0; b < 256; ++b)
        shift[b] = int(m);
    for (qsizetype k = 0; k < m - 1; ++k)
        shift[pattern[k]] = int(m - 1 - k);

    const auto bytesEqual = [&](qsizetype at, qsizetype k) {
        observer.compared(1);
        return text[at] == pattern[k];
    };
    const auto unitsEqual = [&](qsizetype at, qsizetype k) {
        observer.compared(1);
        return textUnits[at] == patternUnits[k];
    };
    for (qsizetype i = m - 1; i < n; i += shift[text[i]]) {
        if (!bytesEqual(i, m - 1))
            continue;
        const qsizetype s = i - m + 1;
        qsizetype k = m - 2;
        while (k >= 0 && bytesEqual(s + k, k))
            --k;
        if (k >= 0)
            continue;
        if (!bytesAreUnits) {
            qsizetype u = 0;
            while (u < m && unitsEqual(s + u, u))
                ++u;
            if (u < m)
                continue;
        }
        if (!onMatch(s))
            return false;
    }
    return true;
}

// Charras and Lecroq's BM(): at each alignment j, compare pattern[i] with
// text[i + j] from i = m - 1 down; after a whole match move on by bmGs[0],
// after a mismatch at i by the larger of bmGs[i] and bmBc[text[i + j]] -
// m + 1 + i. bmBc is made here, as the book's preBmBc() makes it, over every
// UTF-16 code unit; bmGs is the table of SearchKernels::buildGoodSuffixTable
// (the book's preBmGs()), m entries. Needs m >= 1.
template <typename OnMatch, typename Observer = NoCount>
bool boyerMoore(const char16_t *text, qsizetype n, const char16_t *pattern, qsizetype m, const int *bmGs,
                OnMatch onMatch, Observer &&observer = Observer())
{
    std::vector<qsizetype> bmBc(65536, m);
    for (qsizetype i = 0; i < m - 1; ++i)
        bmBc[pattern[i]] = m - i - 1;

    const auto same = [&](qsizetype i, qsizetype j) {
        observer.compared(1);
        return pattern[i] == text[i + j];
    };
    qsizetype j = 0;
    while (j <= n - m) {
        qsizetype i = m - 1;
        while (i >= 0 && same(i, j))
            --i;
        if (i < 0) {
            if (!onMatch(j))
                return false;
            j += bmGs[0];
        } else {
            j += std::max<qsizetype>(bmGs[i], bmBc[text[i + j]] - m + 1 + i);
        }
    }
    return true;
}

// Cormen et al.'s RABIN-KARP-MATCHER with radix d = 65,536 and modulus q:
// h = d^(m-1) mod q; the pattern's hash p and the first window's t in
// Horner's order; at each shift s = 0 .. n - m, compare p with t and, where
// equal, pattern[0, m) with text[s, s + m) from the left; then t = (d (t -
// text[s] h) + text[s + m]) mod q, the residue 0 .. q - 1 (C++'s % of a
// negative number is not). Needs m >= 1 and 2 <= q <= 2^31 - 1, which keeps
// every product inside 64 bits.
template <typename OnMatch, typename Observer = NoCount>
bool rabinKarp(const char16_t *text, qsizetype n, const char16_t *pattern, qsizetype m, qint64 q,
               OnMatch onMatch, Observer &&observer = Observer())
{
    const qint64 d = 65536;
    const auto mod = [q](qint64 x) { return (x % q + q) % q; };
    if (m > n)
        return true;
    qint64 h = 1 % q;
    for (qsizetype i = 1; i < m; ++i)
        h = mod(h * d);
    qint64 p = 0;
    qint64 t = 0;
    for (qsizetype i = 0; i < m; ++i) {
        p = mod(d * p + pattern[i]);
        t = mod(d * t + text[i]);
    }
    const auto same = [&](qsizetype j, qsizetype s) {
        observer.compared(1);
        return pattern[j] == text[s + j];
    };
    for (qsizetype s = 0; s <= n - m; ++s) {
        observer.comparedHashes(1);
        if (p == t) {
            qsizetype j = 0;
            while (j < m && same(j, s))
                ++j;
            if (j < m)
                observer.spuriousHit();
            else if (!onMatch(s))
                return false;
        }
        if (s < n - m)
            t = mod(d * (t - text[s] * h) + text[s + m]);
    }
    return true;
}

} // namespace Textbook

#endif // TEXTBOOKSEARCHES_H
