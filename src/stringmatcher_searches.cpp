// The three timed searches. Each writes its size line, starts its two
// stopwatches, scans, and leaves its first-match time (taken once, at the first
// match) and, when the scan ran to its end, its total time in the window.

#include "stringmatcher.h"

#include <QByteArray>
#include <QStringView>

#include <cstring>
#include <iostream>
#include <vector>

namespace {

void logSizes(qsizetype patternSize, qsizetype messageSize)
{
    std::cerr << "Pattern size is " << patternSize << " and message size is " << messageSize
              << std::endl;
}

// An empty pattern occurs at every position 0..n; first-match mode keeps
// only the first.
void matchEverywhere(MatchList &matches, qsizetype n, bool all)
{
    if (!all) {
        matches.append(0);
        return;
    }
    matches.resize(n + 1);
    for (qsizetype s = 0; s <= n; ++s)
        matches[s] = qint32(s);
}

// Entries 0..count-1 become m; then each of the first m - 1 pattern bytes gets
// its distance to the pattern's last position, a later occurrence winning.
void fillShiftTable(int *table, int count, const uchar *pattern, qsizetype m)
{
    for (int b = 0; b < count; ++b)
        table[b] = int(m);
    for (qsizetype k = 0; k + 1 < m; ++k)
        table[pattern[k]] = int(m - 1 - k);
}

} // namespace

// Naive search: tries every alignment from left to right, comparing code units
// from the pattern's start. O(n * m) comparisons in the worst case.
// Empty pattern: every position 0..n. Pattern longer than the message: no
// comparison, empty list. Not found: empty list.
MatchList StringMatcher::NAIVE(QString message, QString pattern)
{
    const qsizetype n = message.size();
    const qsizetype m = pattern.size();
    logSizes(m, n);

    naiveFirstTimer.start();
    naiveTotalTimer.start();
    MatchList matches;
    if (m == 0) {
        naiveFirstMs = int(naiveFirstTimer.elapsed());
        matchEverywhere(matches, n, searchAll);
        if (!searchAll)
            return matches;
    } else if (m <= n) {
        const QChar *text = message.constData();
        const QChar *pat = pattern.constData();
        const QChar first = pat[0];
        const qsizetype lastAlignment = n - m;
        for (qsizetype s = 0; s <= lastAlignment; ++s) {
            // Alignments whose first unit differs fail at once: skip them in one
            // vectorized find.
            const qsizetype skipped = QStringView(text + s, lastAlignment - s + 1).indexOf(first);
            if (skipped < 0)
                break;
            s += skipped;
            qsizetype j = 1;
            while (j < m && text[s + j] == pat[j])
                ++j;
            if (j < m)
                continue;
            if (matches.isEmpty())
                naiveFirstMs = int(naiveFirstTimer.elapsed());
            matches.append(qint32(s));
            if (!searchAll)
                return matches;
        }
    }
    naiveTotalMs = int(naiveTotalTimer.elapsed());
    return matches;
}

// Knuth-Morris-Pratt search: one left-to-right pass over the message that
// never steps back, O(n + m) comparisons. Empty pattern: every position 0..n.
// Not found, or pattern longer than the message: empty list.
MatchList StringMatcher::KNUTHMORRIS(QString message, QString pattern)
{
    const qsizetype n = message.size();
    const qsizetype m = pattern.size();
    logSizes(m, n);

    const QChar *text = message.constData();
    const QChar *pat = pattern.constData();
    // Entry i: length of the longest proper prefix of pattern[0, i) that is
    // also its suffix; entry 0 is -1.
    std::vector<int> failure(size_t(m) + 1, -1);
    for (qsizetype i = 0; i < m; ++i) {
        int k = failure[i];
        while (k != -1 && pat[i] != pat[k])
            k = failure[k];
        failure[i + 1] = k + 1;
    }

    knuthFirstTimer.start();
    knuthTotalTimer.start();
    MatchList matches;
    if (m == 0) {
        knuthFirstMs = int(knuthFirstTimer.elapsed());
        matchEverywhere(matches, n, searchAll);
        if (!searchAll)
            return matches;
    } else {
        const QChar first = pat[0];
        qsizetype q = 0; // pattern units matched so far
        for (qsizetype j = 0; j < n; ++j) {
            if (q == 0) {
                // Nothing is partially matched: move forward to the next
                // occurrence of the pattern's first unit.
                const qsizetype skipped = QStringView(text + j, n - j).indexOf(first);
                if (skipped < 0)
                    break;
                j += skipped;
            }
            while (q > 0 && pat[q] != text[j])
                q = failure[q];
            if (pat[q] == text[j])
                ++q;
            if (q == m) {
                if (matches.isEmpty())
                    knuthFirstMs = int(knuthFirstTimer.elapsed());
                matches.append(qint32(j - m + 1));
                if (!searchAll)
                    return matches;
                q = failure[m];
            }
        }
    }
    knuthTotalMs = int(knuthTotalTimer.elapsed());
    return matches;
}

// Boyer-Moore-Horspool search on the Latin-1 bytes of both texts: compares an
// alignment only where the message byte under the pattern's end equals the
// pattern's last byte, then moves on by the shift-table entry of that message
// byte. O(n * m) in the worst case, about n / m byte reads on typical text.
// Code units above 255 all read as '?', so where either text has one, a
// candidate is confirmed on the code units themselves. Empty pattern: every
// position 0..n. Not found: the list -1; a pattern longer than the message
// also prints "Pattern not found!".
MatchList StringMatcher::HORSPOOL(QString message, QString pattern)
{
    const qsizetype n = message.size();
    const qsizetype m = pattern.size();
    logSizes(m, n);

    const QByteArray patternBytes = pattern.toLatin1();
    const QByteArray messageBytes = message.toLatin1();
    const bool bytesAreUnits = QtPrivate::isLatin1(message) && QtPrivate::isLatin1(pattern);
    const uchar *text = reinterpret_cast<const uchar *>(messageBytes.constData());
    const uchar *pat = reinterpret_cast<const uchar *>(patternBytes.constData());

    boyerFirstTimer.start();
    boyerTotalTimer.start();
    // Entry b: how far the pattern moves on when b lies under its last position.
    int shift[256];
    fillShiftTable(shift, 256, pat, m);

    MatchList matches;
    if (n < m) {
        std::cout << "Pattern not found!";
    } else if (m == 0) {
        boyerFirstMs = int(boyerFirstTimer.elapsed());
        matchEverywhere(matches, n, searchAll);
        if (!searchAll)
            return matches;
    } else {
        // As the shift table, but 0 for the pattern's last byte, so that the
        // inner loop stops exactly where an alignment is worth comparing.
        const uchar lastByte = pat[m - 1];
        int skip[256];
        std::memcpy(skip, shift, sizeof skip);
        skip[lastByte] = 0;
        const QChar *textUnits = message.constData();
        const QChar *patternUnits = pattern.constData();

        qsizetype i = m - 1; // message position under the pattern's last byte
        while (i < n) {
            const int k = skip[text[i]];
            if (k != 0) {
                i += k;
                continue;
            }
            const qsizetype s = i - m + 1;
            if (std::memcmp(text + s, pat, size_t(m - 1)) == 0
                && (bytesAreUnits
                    || std::memcmp(textUnits + s, patternUnits, size_t(m) * sizeof(QChar)) == 0)) {
                if (matches.isEmpty())
                    boyerFirstMs = int(boyerFirstTimer.elapsed());
                matches.append(qint32(s));
                if (!searchAll)
                    return matches;
            }
            i += shift[lastByte];
        }
    }
    if (matches.isEmpty())
        matches.append(-1);
    boyerTotalMs = int(boyerTotalTimer.elapsed());
    return matches;
}

void StringMatcher::badSuffix(char *, int, char *pattern, int patternLength, int *table,
                              int defaultCount)
{
    fillShiftTable(table, defaultCount, reinterpret_cast<const uchar *>(pattern), patternLength);
}
