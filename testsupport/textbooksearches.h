#ifndef TEXTBOOKSEARCHES_H
#define TEXTBOOKSEARCHES_H

// The three algorithms written as plainly as their textbook steps: indexed
// access, one comparison at a time, no tricks. The tests and the fuzz target
// check the program's scans against them comparison for comparison; the
// benchmarks time them beside the scans.
//
// They take the scans' arguments and report the same way: onMatch(position)
// at every match, stopping when it returns false; the result tells whether
// the message was read to its end. Count gets one call per pair of characters
// compared.

#include "searchkernels.h"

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

} // namespace Textbook

#endif // TEXTBOOKSEARCHES_H
