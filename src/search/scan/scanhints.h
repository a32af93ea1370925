#ifndef SCANHINTS_H
#define SCANHINTS_H

// Speed devices of the Horspool scan, kept apart so that the scan reads as its
// algorithm. None of them makes or skips a comparison. Each figure is how much
// longer the scan takes without the device: builds that differ in it alone,
// timed side by side on one core of a 2.4 GHz AMD EPYC shared with other work
// (`horspool` of bench/stringsearch_bench.cpp, the median of three runs of
// each of the 42 cases of the English, DNA and Greek corpora, given as the
// geometric mean over a corpus and the worst case). Runs on that machine
// differ by up to 10-20 %, so a device stays only where it earned 3 % or more
// in two sets of runs, one against the scan's earlier loop and one against
// this one: over a whole corpus, or for the prefetch on the case it is for.
//
// Compiler: g++ 12.2.0 (Debian 12.2.0-14+deb12u1), Debian 12, release build (-O3).
// Two devices (baseAndIndex, opaque) steer that compiler's addressing with an
// empty asm; another compiler or version may not need them, or may need
// others. A figure reruns with the benchmark on a build with the device and
// one without, on one core (taskset -c 1), three repetitions each; for a
// corpus's mean with
//   --benchmark_filter='^(english|dna|greek)/(absent|present)/horspool/'
// and for a single case with the filter given beside it.

#include <QtGlobal>

namespace SearchKernels {

// The table's address, opaque to the compiler, so that loads from it take a
// base and an index alone: a table on the stack is otherwise addressed with a
// displacement too, which makes each step of the scan's chain of dependent
// loads a cycle longer. Without it: English 13 %, Greek 7 %, DNA 1 % longer,
// 24 % at worst (English, present, m = 2; filter
// '^english/present/horspool/2$').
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
// Its figure is ShiftWalk's second one.
template <typename Value>
Value opaque(Value value)
{
#if defined(__GNUC__)
    asm("" : "+r"(value));
#endif
    return value;
}

// Shift entries of one byte, where every shift fits (m <= 255): the second
// load of each step is then a byte. Without it (int entries): English 19 %,
// Greek 11 %, DNA 5 % longer, 30 % at worst (English, present, m = 16;
// filter '^english/present/horspool/16$').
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
//   it up; without it (the plain step above): English 23 %, Greek 19 %, DNA
//   12 % longer, 35 % at worst (English, absent, m = 8; filter
//   '^english/absent/horspool/8$');
// - it is read through this alignment's address plus the shift, one
//   addressing mode, not through the next position, whose sum is formed
//   beside it for the loop's test (opaque keeps the compiler from using the
//   sum); without it: English 8 %, DNA 2 % longer, 15 % at worst (English,
//   present, m = 8; filter '^english/present/horspool/8$'), and 11-14 % over
//   English and DNA in the earlier runs;
// - bytes are held widened, since GCC otherwise widens each one again on the
//   chain; without it: Greek 14 %, English 7 %, DNA 4 % longer, 19 % at worst
//   (Greek, present, m = 128; filter '^greek/present/horspool/128$').
// Positions are indices, and the next byte is read only where the next
// alignment lies in the message, so no pointer leaves the message and nothing
// past its end is read. Holding them as integer addresses, as the earlier
// loop did, earned 3 % on DNA in one set of runs and nothing in another, and
// under 3 % elsewhere; padding the byte copy so that the read needs no test
// came within 4 % (faster on DNA and Greek, slower on English), and would
// tie every caller's copy to the scan.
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
// time. Without it: 13 % longer on Greek, present, m = 2, in both sets of
// runs (filter '^greek/present/horspool/2$'). Only for patterns shorter than
// 8, whose matches can be that frequent: for longer ones the scan is fast and
// matches are rare, and the extra memory traffic made the Greek searches up
// to 40 % slower at m = 16 to 128 (filter
// '^greek/(absent|present)/horspool/(16|32|64|128)$'). Asked for at matches
// alone instead, the units come too late: no gain.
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
