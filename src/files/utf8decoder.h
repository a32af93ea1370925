// UTF-8 to UTF-16 for loading files.

#ifndef UTF8DECODER_H
#define UTF8DECODER_H

#include <QtGlobal>

// Decodes UTF-8 that may arrive in pieces. Strict: the bytes are well formed
// only in the shortest form, without surrogates, with nothing above U+10FFFF
// and with no sequence cut off at the end. Where they are not, it says so
// and decodes no further, since the caller then reads every byte as Latin-1.
// A sequence that the end of a piece cuts off is kept for the next piece,
// though refused at once where its bytes so far can begin no well-formed
// sequence (E0 80, F0 8F, F4 90, a lead byte followed by ASCII).
class Utf8Decoder
{
public:
    // The decoder writes at most this many code units past the last one it
    // has decoded (a vector's store of ASCII).
    static constexpr qsizetype writeAhead = 16;

    // The output needs room for one code unit per byte fed in; or, where the
    // caller knows a closer bound, for every unit the bytes fed in can decode
    // to (their sequence starts plus their four-byte leads) and writeAhead.
    explicit Utf8Decoder(char16_t *out) : out(out) {}

    // Decodes the next piece; false once the bytes so far cannot begin
    // well-formed UTF-8, at the first byte that shows it.
    bool decode(const uchar *bytes, qsizetype size);
    // Whether all the bytes fed in were well formed, the last sequence whole.
    bool finished() const { return wellFormed && pendingSize == 0; }
    // One past the last code unit decoded.
    char16_t *end() const { return out; }

private:
    char16_t *out;
    uchar pending[4]; // a sequence that the last piece cut off
    qsizetype pendingSize = 0;
    bool wellFormed = true;
};

#endif // UTF8DECODER_H
