#ifndef SEARCHKERNELS_H
#define SEARCHKERNELS_H

// The timed scans of the three searches, apart from the window so that the
// benchmarks run exactly the code that the stopwatches cover.
//
// Each scan calls onMatch(position) at every match, left to right, overlapping
// matches included, and stops as soon as onMatch returns false. It returns
// true when it ran to the end of the message, false when onMatch stopped it.
// The guards (empty pattern, pattern longer than the message) stay with the
// callers: every scan here needs 1 <= m <= n.

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace SearchKernels {

inline const char16_t *unitsOf(const QString &text)
{
    return reinterpret_cast<const char16_t *>(text.constData());
}

// One byte per code unit for Horspool, made before its stopwatches start: the
// low byte of each unit, which is its Latin-1 byte wherever the unit is up to
// 255. Text outside Latin-1 keeps bytes that tell its letters apart then
// (Latin-1's '?' would make it nearly all one byte), and candidates are
// confirmed on the units. wide tells whether any unit is above 255; the same
// pass finds it out.
inline QByteArray unitBytes(const QString &text, bool &wide)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    const char16_t *units = unitsOf(text);
    char *out = bytes.data();
    char16_t allBits = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        out[i] = char(units[i] & 0xff);
        allBits |= units[i];
    }
    wide = allBits > 0xff;
    return bytes;
}

// Index of the first unit equal to unit in text[from, end), or end. Inline
// and vectorized, eight units per compare: most jumps on natural text are a
// few dozen units long, too short to pay for a call into a library find.
inline qsizetype findUnit(const char16_t *text, qsizetype from, qsizetype end, char16_t unit)
{
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi16(short(unit));
    for (; from + 8 <= end; from += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + from));
        const int equal = _mm_movemask_epi8(_mm_cmpeq_epi16(units, wanted));
        if (equal != 0)
            return from + (__builtin_ctz(unsigned(equal)) >> 1);
    }
#endif
    while (from < end && text[from] != unit)
        ++from;
    return from;
}

// Index of the first s in [from, end) with text[s] == first and
// text[s + gap] == last, or end; text[s + gap] must exist for every such s.
// The same eight-at-a-time compare, on two units at once.
inline qsizetype findPair(const char16_t *text, qsizetype from, qsizetype end, char16_t first,
                          char16_t last, qsizetype gap)
{
#if defined(__SSE2__)
    const __m128i wantedFirst = _mm_set1_epi16(short(first));
    const __m128i wantedLast = _mm_set1_epi16(short(last));
    for (; from + 8 <= end; from += 8) {
        const __m128i firsts = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + from));
        const __m128i lasts = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + from + gap));
        const int equal = _mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi16(firsts, wantedFirst), _mm_cmpeq_epi16(lasts, wantedLast)));
        if (equal != 0)
            return from + (__builtin_ctz(unsigned(equal)) >> 1);
    }
#endif
    while (from < end && (text[from] != first || text[from + gap] != last))
        ++from;
    return from;
}

// Naive search: every alignment s = 0, 1, ..., n - m in turn. An alignment
// whose first or last unit differs fails whatever lies between, so those are
// passed over eight at a time; the rest compare their middle units from the
// left. O(n * m) comparisons in the worst case.
template <typename OnMatch>
bool naiveScan(const char16_t *text, qsizetype n, const char16_t *pattern, qsizetype m,
               OnMatch onMatch)
{
    const qsizetype alignments = n - m + 1;
    for (qsizetype s = 0;; ++s) {
        s = findPair(text, s, alignments, pattern[0], pattern[m - 1], m - 1);
        if (s == alignments)
            return true;
        qsizetype j = 1;
        while (j < m - 1 && text[s + j] == pattern[j])
            ++j;
        if (j >= m - 1 && !onMatch(s))
            return false;
    }
}

// Entry i of failure: length of the longest proper prefix of pattern[0, i)
// that is also its suffix; entry 0 is -1. failure needs m + 1 entries.
inline void buildFailureTable(const char16_t *pattern, qsizetype m, int *failure)
{
    failure[0] = -1;
    for (qsizetype i = 0; i < m; ++i) {
        int k = failure[i];
        while (k != -1 && pattern[i] != pattern[k])
            k = failure[k];
        failure[i + 1] = k + 1;
    }
}

// Knuth-Morris-Pratt scan: one pass over the message that never steps back,
// O(n + m) comparisons.
//
// While nothing is partially matched (q == 0 at position j), a long pattern
// jumps with one find to the next s >= j where text[s, s + 2) equals the
// pattern's first two units, and goes on with q = 2 after s + 1. That is the
// state the machine itself would reach: no such pair starts in [j, s), so its
// state stays at most 1 there and is 1 after s whatever came before; with no
// pair left, q never reaches 2 again and nothing more matches. A pattern of
// one unit jumps to that unit instead.
template <typename OnMatch>
bool knuthMorrisScan(const char16_t *text, qsizetype n, const char16_t *pattern, qsizetype m,
                     const int *failure, OnMatch onMatch)
{
    const char16_t first = pattern[0];
    const char16_t second = m > 1 ? pattern[1] : first;
    qsizetype q = 0; // pattern units matched so far
    for (qsizetype j = 0; j < n; ++j) {
        if (q == 0) {
            if (m == 1) {
                j = findUnit(text, j, n, first);
                if (j == n)
                    break;
            } else {
                const qsizetype s = findPair(text, j, n - 1, first, second, 1);
                if (s == n - 1)
                    break;
                j = s + 1;
                q = 2;
                if (m == 2) {
                    if (!onMatch(s))
                        return false;
                    q = failure[2];
                }
                continue;
            }
        }
        while (q > 0 && pattern[q] != text[j])
            q = failure[q];
        if (pattern[q] == text[j])
            ++q;
        if (q == m) {
            if (!onMatch(j - m + 1))
                return false;
            q = failure[m];
        }
    }
    return true;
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

// The pattern's last four bytes (all of its bytes, one repeated, when it is
// shorter), and where they next lie in a message, sixteen positions per step.
// Made once per scan: the compares are set up outside the scan's loop.
class ByteTail
{
public:
    ByteTail(const uchar *pattern, qsizetype m)
    {
        for (int k = 0; k < 4; ++k) {
            back[k] = qMin<qsizetype>(k, m - 1);
            bytes[k] = pattern[m - 1 - back[k]];
#if defined(__SSE2__)
            wanted[k] = _mm_set1_epi8(char(bytes[k]));
#endif
        }
    }

    // Index of the first i in [from, end) where the bytes lie with the
    // pattern's end at i, or end; from must be at least m - 1.
    qsizetype find(const uchar *text, qsizetype from, qsizetype end) const
    {
#if defined(__SSE2__)
        auto equal = [text](qsizetype at, const __m128i &wantedBytes) {
            return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(text + at)),
                                  wantedBytes);
        };
        for (; from + 16 <= end; from += 16) {
            const __m128i equal01 = _mm_and_si128(equal(from, wanted[0]), equal(from - back[1], wanted[1]));
            const __m128i equal23 = _mm_and_si128(equal(from - back[2], wanted[2]),
                                                  equal(from - back[3], wanted[3]));
            const int found = _mm_movemask_epi8(_mm_and_si128(equal01, equal23));
            if (found != 0)
                return from + __builtin_ctz(unsigned(found));
        }
#endif
        while (from < end
               && (text[from] != bytes[0] || text[from - back[1]] != bytes[1]
                   || text[from - back[2]] != bytes[2] || text[from - back[3]] != bytes[3]))
            ++from;
        return from;
    }

private:
    qsizetype back[4]; // distance of each byte from the pattern's end
    uchar bytes[4];
#if defined(__SSE2__)
    __m128i wanted[4]; // each byte sixteen times
#endif
};

// Boyer-Moore-Horspool scan over one byte per code unit, shift table
// included. An alignment is compared only where the message byte under the
// pattern's end equals the pattern's last byte, from the end backwards; then
// the pattern moves on by the shift-table entry of that byte. Unless
// bytesAreUnits, equal bytes do not mean equal units, so a candidate is
// confirmed on the units themselves. O(n * m) in the worst case, about n / m
// byte reads where the message has many bytes that the pattern lacks.
template <typename OnMatch>
bool horspoolScan(const uchar *text, qsizetype n, const uchar *pattern, qsizetype m,
                  const char16_t *textUnits, const char16_t *patternUnits, bool bytesAreUnits,
                  OnMatch onMatch)
{
    // Entry b: how far the pattern moves on when b lies under its last position.
    int shift[256];
    fillShiftTable(shift, 256, pattern, m);
    // As shift, but 0 for the pattern's last byte: stepping by it stops, and
    // stays, exactly where an alignment is worth comparing.
    const uchar lastByte = pattern[m - 1];
    qsizetype skip[256];
    for (int b = 0; b < 256; ++b)
        skip[b] = shift[b];
    skip[lastByte] = 0;
    const qsizetype shiftAfterCandidate = shift[lastByte];

    // Sixteen alignments tested at once on their last four bytes (the first
    // comparisons of the backward compare) go further per step than the
    // table's chain of dependent loads wherever the shifts are short. The
    // mean shift over the pattern's own bytes stands for the shift on text
    // that looks like the pattern: on natural text and small alphabets such
    // as DNA it is a few bytes; where it is long (rare letters, random text
    // over many bytes) the table loop goes further. The two meet near a mean
    // of 20 bytes, measured on text in cache and in memory.
    qsizetype shiftSum = 0;
    for (qsizetype k = 0; k < m; ++k)
        shiftSum += shift[pattern[k]];
    const bool shortShifts = shiftSum < 20 * m;
    // Bytes known equal at a candidate, counted from the pattern's end.
    const qsizetype equalAtCandidate = shortShifts ? qMin<qsizetype>(m, 4) : 1;
    const ByteTail tail(pattern, m);

    qsizetype i = m - 1; // message position under the pattern's last byte
    for (;;) {
        if (shortShifts) {
            i = tail.find(text, i, n);
        } else {
            for (qsizetype k; i < n && (k = skip[text[i]]) != 0;)
                i += k;
        }
        if (i >= n)
            return true;
        // The last bytes are equal: compare the others backwards from there,
        // inline, since most candidates fail within a byte or two.
        const qsizetype s = i - m + 1;
        qsizetype k = m - 1 - equalAtCandidate;
        while (k >= 0 && text[s + k] == pattern[k])
            --k;
        if (k < 0
            && (bytesAreUnits
                || std::memcmp(textUnits + s, patternUnits, size_t(m) * sizeof(char16_t)) == 0)
            && !onMatch(s))
            return false;
        i += shiftAfterCandidate;
    }
}

} // namespace SearchKernels

#endif // SEARCHKERNELS_H
