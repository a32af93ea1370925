// UTF-8 to UTF-16: runs of ASCII many bytes at a time, the rest one
// sequence at a time.

#include "utf8decoder.h"

#include <QtAlgorithms>

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool isContinuation(uchar byte)
{
    return (byte & 0xC0) == 0x80;
}

// Bytes in the sequence that this byte begins; 0 where no sequence begins
// with it: a continuation byte, C0 and C1 (whose sequences are too long a
// form of ASCII) and F5 to FF (above U+10FFFF, or no UTF-8 at all).
qsizetype sequenceLength(uchar lead)
{
    if (lead < 0x80)
        return 1;
    if (lead < 0xC2)
        return 0;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    return lead < 0xF5 ? 4 : 0;
}

// Whether this byte may follow this lead byte. Its range rules out the
// forms longer than needed (after E0 and F0), the surrogates (after ED) and
// what lies above U+10FFFF (after F4).
bool secondByteFits(uchar lead, uchar second)
{
    uchar lowest = 0x80;
    uchar highest = 0xBF;
    if (lead == 0xE0)
        lowest = 0xA0;
    else if (lead == 0xED)
        highest = 0x9F;
    else if (lead == 0xF0)
        lowest = 0x90;
    else if (lead == 0xF4)
        highest = 0x8F;
    return second >= lowest && second <= highest;
}

// Whether the first bytes of a sequence, fewer than its length, can still
// go on to a well-formed one.
bool canContinue(const uchar *in, qsizetype have)
{
    return (have < 2 || secondByteFits(in[0], in[1])) && (have < 3 || isContinuation(in[2]));
}

// One sequence of two to four bytes, all at hand, to its one or two code
// units; nullptr where it is not well formed.
char16_t *decodeSequence(const uchar *in, qsizetype length, char16_t *out)
{
    const uchar lead = in[0];
    if (length == 2) {
        if (!isContinuation(in[1]))
            return nullptr;
        *out++ = char16_t((lead & 0x1F) << 6 | (in[1] & 0x3F));
        return out;
    }
    if (!secondByteFits(lead, in[1]) || !isContinuation(in[2]))
        return nullptr;
    if (length == 3) {
        *out++ = char16_t((lead & 0x0F) << 12 | (in[1] & 0x3F) << 6 | (in[2] & 0x3F));
        return out;
    }
    if (!isContinuation(in[3]))
        return nullptr;
    const char32_t value = char32_t(lead & 0x07) << 18 | char32_t(in[1] & 0x3F) << 12
            | char32_t(in[2] & 0x3F) << 6 | char32_t(in[3] & 0x3F);
    *out++ = char16_t(0xD800 + ((value - 0x10000) >> 10));
    *out++ = char16_t(0xDC00 + (value & 0x3FF));
    return out;
}

// Bytes from the start of a piece up to where its last sequence begins, if
// that sequence runs past the piece's end; else the whole piece.
qsizetype wholeSequences(const uchar *bytes, qsizetype size)
{
    for (qsizetype back = 1; back <= 3 && back <= size; ++back) {
        const uchar byte = bytes[size - back];
        if (!isContinuation(byte))
            return sequenceLength(byte) > back ? size - back : size;
    }
    return size;
}

// Bytes that end with a whole sequence (or are not well formed); nullptr
// where they are not well formed.
char16_t *decodeRun(const uchar *in, const uchar *end, char16_t *out)
{
    while (in < end) {
#if defined(__SSE2__)
        // Sixteen bytes at a time, widened and stored whole and then kept up
        // to the first that is not ASCII: in text, most are.
        static_assert(Utf8Decoder::writeAhead >= 16, "a store writes 16 units");
        while (end - in >= 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in));
            const __m128i zero = _mm_setzero_si128();
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_unpacklo_epi8(bytes, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 8), _mm_unpackhi_epi8(bytes, zero));
            const uint notAscii = uint(_mm_movemask_epi8(bytes));
            if (notAscii != 0) {
                const uint ascii = qCountTrailingZeroBits(notAscii);
                in += ascii;
                out += ascii;
                break;
            }
            in += 16;
            out += 16;
        }
        if (in == end)
            break;
#endif
        const uchar lead = *in;
        if (lead < 0x80) {
            *out++ = lead;
            ++in;
            continue;
        }
        const qsizetype length = sequenceLength(lead);
        if (length == 0 || end - in < length)
            return nullptr;
        out = decodeSequence(in, length, out);
        if (!out)
            return nullptr;
        in += length;
    }
    return out;
}

} // namespace

bool Utf8Decoder::decode(const uchar *bytes, qsizetype size)
{
    if (!wellFormed)
        return false;
    if (pendingSize > 0) {
        // The rest of the sequence that the last piece cut off.
        const qsizetype length = sequenceLength(pending[0]);
        const qsizetype taken = qMin(length - pendingSize, size);
        if (taken > 0)
            memcpy(pending + pendingSize, bytes, size_t(taken));
        pendingSize += taken;
        bytes += taken;
        size -= taken;
        if (pendingSize < length)
            return wellFormed = canContinue(pending, pendingSize);
        pendingSize = 0;
        char16_t *decoded = decodeSequence(pending, length, out);
        if (!decoded)
            return wellFormed = false;
        out = decoded;
    }
    const qsizetype whole = wholeSequences(bytes, size);
    char16_t *decoded = decodeRun(bytes, bytes + whole, out);
    if (!decoded)
        return wellFormed = false;
    out = decoded;
    pendingSize = size - whole;
    if (pendingSize > 0)
        memcpy(pending, bytes + whole, size_t(pendingSize));
    return wellFormed = canContinue(pending, pendingSize);
}
