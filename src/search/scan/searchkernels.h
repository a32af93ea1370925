#ifndef SEARCHKERNELS_H
#define SEARCHKERNELS_H

// The timed scans of the three searches, apart from the window so that the
// benchmarks run exactly the code that the stopwatches cover.
//
// Each scan calls onMatch(position) at every match, left to right, overlapping
// matches included, and stops as soon as onMatch returns false. It returns
// true when it ran to the end of the message, false when onMatch stopped it.
// The empty pattern stays with the callers: every scan here needs m >= 1.
// Every comparison goes through equal() or UnitFinder, which tell the count
// observer of it (scanobserver.h); so do the moves of Knuth-Morris-Pratt's and
// Horspool's tables, for an observer that traces.

#include "scanobserver.h"
#include "searchtables.h"
#include "scanhints.h"
#include "unitfinder.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QtGlobal>

namespace SearchKernels {

inline const char16_t *unitsOf(const QString &text)
{
    return reinterpret_cast<const char16_t *>(text.constData());
}

// The low byte of each of count units into out; gives all their bits
// or'ed together, above 0xff where any unit is.
inline char16_t lowBytes(const char16_t *units, qsizetype count, char *out)
{
    char16_t allBits = 0;
    for (qsizetype i = 0; i < count; ++i) {
        out[i] = char(units[i] & 0xff);
        allBits |= units[i];
    }
    return allBits;
}

// One text as Horspool reads it: one byte per code unit, the low byte of
// each unit, which is its Latin-1 byte wherever the unit is up to 255. Text
// outside Latin-1 keeps bytes that tell its letters apart then (Latin-1's '?'
// would make it nearly all one byte), and candidates are confirmed on the
// units. The same pass finds out whether any unit is above 255.
struct ByteCopy
{
    QByteArray bytes;
    bool wide = false; // some unit is above 255: equal bytes need not mean equal units
};

// The copy made pieceUnits units at a time, with beforePiece() called before
// each piece, so that a caller can stop between them (by throwing).
template <typename BeforePiece>
ByteCopy byteCopy(const QString &text, qsizetype pieceUnits, BeforePiece beforePiece)
{
    ByteCopy copy;
    copy.bytes = QByteArray(text.size(), Qt::Uninitialized);
    char16_t allBits = 0;
    for (qsizetype from = 0; from < text.size(); from += pieceUnits) {
        beforePiece();
        const qsizetype piece = qMin(pieceUnits, text.size() - from);
        allBits |= lowBytes(unitsOf(text) + from, piece, copy.bytes.data() + from);
    }
    copy.wide = allBits > 0xff;
    return copy;
}

// The copy in one pass, as the timed search makes it before its stopwatches
// start.
inline ByteCopy byteCopy(const QString &text)
{
    ByteCopy copy;
    copy.bytes = QByteArray(text.size(), Qt::Uninitialized);
    copy.wide = lowBytes(unitsOf(text), text.size(), copy.bytes.data()) > 0xff;
    return copy;
}

// What horspoolScan takes besides the units: both texts' byte copies, and
// whether their bytes are their units.
struct HorspoolInput
{
    HorspoolInput(const ByteCopy &message, const ByteCopy &pattern)
        : messageBytes(message.bytes), patternBytes(pattern.bytes), bytesAreUnits(!message.wide && !pattern.wide)
    {
    }
    HorspoolInput(const QString &message, const QString &pattern)
        : HorspoolInput(byteCopy(message), byteCopy(pattern))
    {
    }

    const uchar *message() const { return reinterpret_cast<const uchar *>(messageBytes.constData()); }
    const uchar *pattern() const { return reinterpret_cast<const uchar *>(patternBytes.constData()); }

    QByteArray messageBytes;
    QByteArray patternBytes;
    bool bytesAreUnits; // no unit above 255 in either text: equal bytes mean equal units
};

// Naive search: every alignment s = 0, 1, ..., n - m in turn, comparing pattern
// unit j with message unit s + j for j = 0, 1, ... up to the first unequal
// pair or j = m. O(n * m) comparisons in the worst case (a message of 'a's, a
// pattern a...ab). The j = 0 comparisons of consecutive alignments are made
// many at a time (UnitFinder). Needs m >= 1; makes no comparison when m > n.
template <typename OnMatch, typename Observer = NoCount>
bool naiveScan(const char16_t *text, qsizetype n, const char16_t *pattern, qsizetype m,
               OnMatch onMatch, Observer &&observer = Observer())
{
    const qsizetype alignments = n - m + 1;
    UnitFinder firstUnits(text, alignments, pattern[0]);
    // Only the alignments whose unit 0 is equal get further than j = 0.
    for (qsizetype s = firstUnits.next(0, observer); s < alignments; s = firstUnits.next(s + 1, observer)) {
        qsizetype j = 1;
        while (j < m && equal(observer, s + j, j, text[s + j], pattern[j]))
            ++j;
        if (j == m && !onMatch(s))
            return false;
    }
    return true;
}

// Knuth-Morris-Pratt scan: one pass over the message that never steps back,
// at most 2n comparisons. q counts the pattern units matched before message
// position j; at j the scan compares pattern unit q with message unit j and
// falls back through the failure table while they differ, until they are
// equal (q grows by one) or q is -1 (q becomes 0). After a match q falls back
// through entry m without a comparison, so overlapping matches are found.
// While q is 0 each position costs the one comparison with pattern unit 0;
// those are made many positions at a time (UnitFinder). Needs m >= 1; a
// pattern longer than the message is still compared along the whole message.
template <typename OnMatch, typename Observer = NoCount>
bool knuthMorrisPrattScan(const char16_t *text, qsizetype n, const char16_t *pattern, qsizetype m,
                          const int *failure, OnMatch onMatch, Observer &&observer = Observer())
{
    UnitFinder firstUnits(text, n, pattern[0]);
    qsizetype q = 0; // pattern units matched before position j
    for (qsizetype j = 0; j < n; ++j) {
        while (q > 0 && !equal(observer, j, q, text[j], pattern[q])) {
            q = failure[q];
            moved(observer, j - q);
        }
        if (q == 0) {
            // Pattern unit 0 against message units j, j + 1, ... up to the
            // first equal one: what the fall-back step does at q = 0.
            j = firstUnits.next(j, observer);
            if (j == n)
                return true;
        }
        ++q;
        if (q == m) {
            if (!onMatch(j - m + 1))
                return false;
            q = failure[m];
            moved(observer, j + 1 - q);
        }
    }
    return true;
}

// The loop of horspoolScan, given its shift table. The textbook's step
// i += shift[text[i]] is at.next() (ShiftWalk, scanhints.h), which reads the
// byte under the next alignment's end before this one is tested; i is
// at.lastPosition() and text[i] is at.byte().
template <typename ShiftEntry, typename OnMatch, typename Observer>
bool horspoolSteps(const uchar *text, qsizetype n, const uchar *pattern, qsizetype m,
                   const char16_t *textUnits, const char16_t *patternUnits, bool bytesAreUnits,
                   const ShiftEntry *shift, OnMatch onMatch, Observer &observer)
{
    const quintptr lastByte = pattern[m - 1]; // widened as ShiftWalk's bytes are
    const CandidatePrefetch prefetch(textUnits, bytesAreUnits, m);
    // Each move: by the shift-table entry of the byte under the pattern's last position.
    for (ShiftWalk<ShiftEntry> at(text, n, m, shift); at.inMessage();
         at.next(), moved(observer, at.lastPosition() - (m - 1))) {
        if (!equal(observer, at.lastPosition(), m - 1, at.byte(), lastByte, ComparedOn::Byte))
            continue;
        const qsizetype s = at.lastPosition() - (m - 1); // the alignment
        prefetch.candidateAt(s);
        qsizetype k = m - 2;
        while (k >= 0 && equal(observer, s + k, k, text[s + k], pattern[k], ComparedOn::Byte))
            --k;
        if (k >= 0)
            continue;
        if (!bytesAreUnits) {
            qsizetype u = 0;
            while (u < m && equal(observer, s + u, u, textUnits[s + u], patternUnits[u]))
                ++u;
            if (u < m)
                continue;
        }
        if (!onMatch(s))
            return false;
    }
    return true;
}

// Boyer-Moore-Horspool scan over one byte per code unit, shift table
// included. At each alignment it reaches, it compares the message byte under
// the pattern's end with the pattern's last byte and, where they are equal,
// the other bytes from the end backwards to the first unequal pair; then the
// pattern moves on by the shift-table entry of the message byte under its
// end, after a mismatch and after a match alike. Unless bytesAreUnits, equal
// bytes do not mean equal units, so a candidate is confirmed on the units,
// from the left. O(n * m) comparisons in the worst case (a message of 'a's, a
// pattern ba...a), about n / m where the message has many bytes that the
// pattern lacks. Needs m >= 1; makes no comparison when m > n.
template <typename OnMatch, typename Observer = NoCount>
bool horspoolScan(const uchar *text, qsizetype n, const uchar *pattern, qsizetype m,
                  const char16_t *textUnits, const char16_t *patternUnits, bool bytesAreUnits,
                  OnMatch onMatch, Observer &&observer = Observer())
{
    if (m > n)
        return true;
    // Entry b: how far the pattern moves on when b lies under its last position.
    int shift[256];
    fillShiftTable(shift, 256, pattern, m);
    if (m <= 255) {
        const ShortShifts shortShift(shift);
        return horspoolSteps(text, n, pattern, m, textUnits, patternUnits, bytesAreUnits,
                             shortShift.entries, onMatch, observer);
    }
    return horspoolSteps(text, n, pattern, m, textUnits, patternUnits, bytesAreUnits, shift, onMatch,
                         observer);
}

} // namespace SearchKernels

#endif // SEARCHKERNELS_H
