#ifndef SCANHINTS_H
#define SCANHINTS_H

// Speed devices of the Horspool scan, kept apart so that the scan reads as its
// algorithm. None of them makes or skips a comparison. A device stays only
// where it earns 3 % or more; the measurements, with the compiler, the machine
// and the benchmark filter that reruns each, are in docs/bench.md, "Speed
// devices". Two of them (baseAndIndex, opaque) steer GCC's addressing with an
// empty asm; another compiler or version may not need them, or may need others.

#include <QtGlobal>

namespace SearchKernels {

// The table's address, opaque to the compiler, so that loads from it take a
// base and an index alone: a table on the stack is otherwise addressed with a
// displacement too, which makes each step of the scan's chain of dependent
// loads a cycle longer.
// Without it: up to 24 % longer (English, m = 2); figures in docs/bench.md, "Speed devices".
template <typename Entry>
const Entry *baseAndIndex(const Entry *table)
{
#if defined(__GNUC__)
    asm("" : "+r"(table));
#endif
    return table;
}

// A copy of the value that the compiler cannot tell equal to it, so that an
// address formed with it is formed again and not taken from an earlier sum.
// What it earns is ShiftWalk's second point below.
template <typename Value>
Value opaque(Value value)
{
#if defined(__GNUC__)
    asm("" : "+r"(value));
#endif
    return value;
}

// Shift entries of one byte, where every shift fits (m <= 255): the second
// load of each step is then a byte.
// Without it (int entries): up to 30 % longer (English, m = 16); figures in docs/bench.md, "Speed devices".
struct ShortShifts
{
    uchar entries[256];
    explicit ShortShifts(const int *shift)
    {
        for (int b = 0; b < 256; ++b)
            entries[b] = uchar(shift[b]);
    }
};

// The alignments that Horspool's shifts reach, left to right, each with the
// message byte under the pattern's last position: what the textbook's
// "i += shift[text[i]]" visits; next() is that step. The scan's time is a
// chain of two dependent loads per alignment, that byte and its shift; this
// walk keeps everything else off the chain:
// - the next alignment's byte is read as soon as its shift is known, before
//   the scan tests this alignment, so that a mispredicted test does not hold
//   it up (without it, the plain step above: up to 35 % longer, English, m = 8);
// - it is read through this alignment's address plus the shift, one
//   addressing mode, not through the next position, whose sum is formed
//   beside it for the loop's test (opaque keeps the compiler from using the
//   sum; without it: up to 15 % longer, English, m = 8);
// - bytes are held widened, since GCC otherwise widens each one again on the
//   chain (without it: up to 19 % longer, Greek, m = 128).
// Positions are indices, and the next byte is read only where the next
// alignment lies in the message, so no pointer leaves the message and nothing
// past its end is read; a padded byte copy, which would need no test, would
// tie every caller's copy to the scan.
// Figures for each point, and what was tried instead: docs/bench.md, "Speed devices".
template <typename ShiftEntry>
class ShiftWalk
{
public:
    // Needs 1 <= m <= n.
    ShiftWalk(const uchar *text, qsizetype n, qsizetype m, const ShiftEntry *shift)
        : text(text), n(n), shift(baseAndIndex(shift)), nextLast(m - 1), nextByte(text[m - 1])
    {
        next();
    }

    bool inMessage() const { return last < n; }
    qsizetype lastPosition() const { return last; } // of the byte under the pattern's end
    quintptr byte() const { return lastByte; }

    void next()
    {
        last = nextLast;
        lastByte = nextByte;
        const qsizetype moveBy = shift[lastByte];
        nextLast = last + moveBy;
        if (nextLast < n)
            nextByte = opaque(text + last)[moveBy];
    }

private:
    const uchar *text;
    qsizetype n;
    const ShiftEntry *shift;
    qsizetype last = 0;     // the alignment's last position
    qsizetype nextLast;     // the next one's
    quintptr lastByte = 0;  // the byte at last
    quintptr nextByte;      // the byte at nextLast, once read
};

// Asks for the message units a few cache lines past a Horspool candidate
// (last bytes equal) where bytes are not units, so that a match is confirmed
// on units that the scan over the bytes never brought into the cache: a
// two-letter Greek pattern matches every 360 letters or so, and each
// confirmation that waits for memory costs about 110 ns. Candidates come every
// 30 letters or so, so the lines of later matches are mostly asked for in
// time; asked for at matches alone, they would come too late. Only for
// patterns shorter than 8, whose matches can be that frequent: for longer ones
// the scan is fast and matches are rare, and the extra memory traffic costs
// more than it saves.
// Without it: 13 % longer (Greek, m = 2); figures in docs/bench.md, "Speed devices".
class CandidatePrefetch
{
public:
    CandidatePrefetch(const char16_t *units, bool bytesAreUnits, qsizetype m)
        : units(units), wanted(!bytesAreUnits && m < shortPattern)
    {
    }

    void candidateAt(qsizetype s) const
    {
#if defined(__GNUC__)
        // As an integer: the address may lie past the end of the message.
        if (wanted)
            __builtin_prefetch(reinterpret_cast<const void *>(quintptr(units + s) + 512));
#else
        Q_UNUSED(s);
#endif
    }

private:
    static constexpr qsizetype shortPattern = 8;
    const char16_t *units;
    bool wanted;
};

} // namespace SearchKernels

#endif // SCANHINTS_H
