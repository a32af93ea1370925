#ifndef SEARCHTABLES_H
#define SEARCHTABLES_H

// The tables the searches build from the pattern before they scan, apart
// from the scans so that the window's badSuffix and the traces build them
// with the very code the timed searches run.

#include <QtGlobal>

namespace SearchKernels {

// Entries from + 1 .. to of buildFailureTable's table, given entries
// 0 .. from, so that a long pattern's table can be made in pieces.
inline void extendFailureTable(const char16_t *pattern, int *failure, qsizetype from, qsizetype to)
{
    for (qsizetype i = from; i < to; ++i) {
        int k = failure[i];
        while (k != -1 && pattern[i] != pattern[k])
            k = failure[k];
        failure[i + 1] = k + 1;
    }
}

// Entry i of failure: length of the longest proper prefix of pattern[0, i)
// that is also its suffix; entry 0 is -1. failure needs m + 1 entries.
inline void buildFailureTable(const char16_t *pattern, qsizetype m, int *failure)
{
    failure[0] = -1;
    extendFailureTable(pattern, failure, 0, m);
}

// Entries 0..count-1 become m; then each of the first m - 1 pattern bytes gets
// its distance to the pattern's last position, a later occurrence winning.
inline void fillShiftTable(int *table, int count, const uchar *pattern, qsizetype m)
{
    for (int b = 0; b < count; ++b)
        table[b] = int(m);
    for (qsizetype k = 0; k + 1 < m; ++k)
        table[pattern[k]] = int(m - 1 - k);
}

} // namespace SearchKernels

#endif // SEARCHTABLES_H
