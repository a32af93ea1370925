#ifndef SEARCHTABLES_H
#define SEARCHTABLES_H

// The tables the searches build from the pattern before they scan, apart
// from the scans so that the window's badSuffix and the traces build them
// with the very code the timed searches run. Boyer-Moore's and Rabin-Karp's
// keep the names Charras and Lecroq's "Exact string matching algorithms"
// and Cormen et al. give them (bmBc, suff, bmGs; d, q, h).
//
// The builders of the tables that grow with the pattern come in two forms:
// in one pass, as the timed searches make them before their stopwatches
// start, and with beforePiece() called every pieceUnits steps, so that a
// caller can stop between pieces (by throwing).

#include <QtGlobal>

namespace SearchKernels {

// Calls beforePiece() once every size steps.
template <typename BeforePiece>
class Pieces
{
public:
    Pieces(qsizetype size, BeforePiece &beforePiece) : size(size), beforePiece(beforePiece) {}

    void step()
    {
        if (++done == size) {
            done = 0;
            beforePiece();
        }
    }

private:
    qsizetype size;
    qsizetype done = 0;
    BeforePiece &beforePiece;
};

// For the builders in one pass.
struct NoPieces
{
    void operator()() const {}
};
inline constexpr qsizetype onePiece = qsizetype(1) << 62;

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

// ---- Boyer-Moore ----

// Every UTF-16 code unit: bmBc has an entry for each.
inline constexpr qsizetype codeUnits = 65536;

// Boyer-Moore's bad-character table over whole UTF-16 code units, bmBc:
// entry c is m - 1 - k for the rightmost position k of c in pattern[0, m - 1),
// how far the pattern moves on when c lies under its last position; m for
// every unit not there. bmBc has codeUnits entries, of a type that holds m.
template <typename Entry, typename BeforePiece>
void fillBadCharacterTable(Entry *bmBc, const char16_t *pattern, qsizetype m, qsizetype pieceUnits,
                           BeforePiece beforePiece)
{
    for (qsizetype c = 0; c < codeUnits; ++c)
        bmBc[c] = Entry(m);
    Pieces<BeforePiece> pieces(pieceUnits, beforePiece);
    for (qsizetype i = 0; i < m - 1; ++i, pieces.step())
        bmBc[pattern[i]] = Entry(m - 1 - i);
}

template <typename Entry>
void fillBadCharacterTable(Entry *bmBc, const char16_t *pattern, qsizetype m)
{
    fillBadCharacterTable(bmBc, pattern, m, onePiece, NoPieces());
}

// Entry i of suff: the length of the longest suffix of pattern[0, i] that is
// also a suffix of the pattern; entry m - 1 is m. suff has m entries; needs
// m >= 1. Charras and Lecroq's suffixes(): O(m), each entry found again from
// an earlier one (f, the start of the latest suffix compared, and g, where
// that comparison stopped) wherever it lies inside a suffix already known.
template <typename BeforePiece>
void buildSuffixes(const char16_t *pattern, qsizetype m, int *suff, qsizetype pieceUnits, BeforePiece beforePiece)
{
    Pieces<BeforePiece> pieces(pieceUnits, beforePiece);
    suff[m - 1] = int(m);
    qsizetype g = m - 1;
    qsizetype f = m - 1;
    for (qsizetype i = m - 2; i >= 0; --i, pieces.step()) {
        if (i > g && suff[i + m - 1 - f] < i - g) {
            suff[i] = suff[i + m - 1 - f];
        } else {
            if (i < g)
                g = i;
            f = i;
            for (; g >= 0 && pattern[g] == pattern[g + m - 1 - f]; pieces.step())
                --g;
            suff[i] = int(f - g);
        }
    }
}

inline void buildSuffixes(const char16_t *pattern, qsizetype m, int *suff)
{
    buildSuffixes(pattern, m, suff, onePiece, NoPieces());
}

// Boyer-Moore's good-suffix table, bmGs, from the pattern's suff
// (buildSuffixes): entry i
// is how far the pattern moves on when pattern[i + 1, m) matched and
// pattern[i] did not: the least s >= 1 at which every matched unit that
// stays over the pattern meets an equal one (pattern[k - s] == pattern[k]
// for i < k < m, k >= s) and pattern[i] meets another unit (pattern[i - s] !=
// pattern[i], where i >= s). Entry 0 is also the shift after a whole match,
// the pattern's period. bmGs has m entries; needs m >= 1. Charras and
// Lecroq's preBmGs(): O(m).
template <typename BeforePiece>
void buildGoodSuffixTable(const int *suff, qsizetype m, int *bmGs, qsizetype pieceUnits, BeforePiece beforePiece)
{
    Pieces<BeforePiece> pieces(pieceUnits, beforePiece);
    for (qsizetype i = 0; i < m; ++i, pieces.step())
        bmGs[i] = int(m);
    // Where only a prefix of the pattern can stay over the matched units: the
    // longest prefix that is also a suffix and fits them.
    qsizetype j = 0;
    for (qsizetype i = m - 1; i >= 0; --i, pieces.step()) {
        if (suff[i] == i + 1) {
            for (; j < m - 1 - i; ++j, pieces.step()) {
                if (bmGs[j] == m)
                    bmGs[j] = int(m - 1 - i);
            }
        }
    }
    // Where the matched units occur again further left, after another unit.
    for (qsizetype i = 0; i <= m - 2; ++i, pieces.step())
        bmGs[m - 1 - suff[i]] = int(m - 1 - i);
}

inline void buildGoodSuffixTable(const int *suff, qsizetype m, int *bmGs)
{
    buildGoodSuffixTable(suff, m, bmGs, onePiece, NoPieces());
}

// ---- Rabin-Karp ----

// Rabin-Karp's figures of the pattern, each a residue 0 .. q - 1: a window of
// m units is read as a number of m digits in radix d, its first unit the
// highest, and its hash is that number modulo q.
struct RabinKarpHashes
{
    static constexpr qint64 d = 65536; // the radix: one digit a code unit
    qint64 q = 0;                      // the modulus
    qint64 h = 0;                      // d^(m - 1) mod q: the weight of a window's first unit
    qint64 p = 0;                      // the pattern's hash
};

// (a * b) mod q for residues a, b below 2^31: the product fits 62 bits.
inline qint64 mulMod(qint64 a, qint64 b, qint64 q)
{
    return (a * b) % q;
}

// The pattern's hash in Horner's order, p = (d * p + pattern[i]) mod q, and h
// by squaring. Needs m >= 1 and 2 <= q <= 2^31 - 1.
template <typename BeforePiece>
RabinKarpHashes rabinKarpHashes(const char16_t *pattern, qsizetype m, qint64 q, qsizetype pieceUnits,
                                BeforePiece beforePiece)
{
    Q_ASSERT(m >= 1 && q >= 2 && q <= 2147483647);
    RabinKarpHashes hashes;
    hashes.q = q;
    qint64 power = RabinKarpHashes::d % q;
    hashes.h = 1 % q;
    for (quint64 e = quint64(m - 1); e != 0; e >>= 1) {
        if (e & 1)
            hashes.h = mulMod(hashes.h, power, q);
        power = mulMod(power, power, q);
    }
    Pieces<BeforePiece> pieces(pieceUnits, beforePiece);
    for (qsizetype i = 0; i < m; ++i, pieces.step())
        hashes.p = (RabinKarpHashes::d * hashes.p + pattern[i]) % q;
    return hashes;
}

inline RabinKarpHashes rabinKarpHashes(const char16_t *pattern, qsizetype m, qint64 q)
{
    return rabinKarpHashes(pattern, m, q, onePiece, NoPieces());
}

} // namespace SearchKernels

#endif // SEARCHTABLES_H
