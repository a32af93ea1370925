// Fuzz target for loading: whatever bytes a file holds, the text that
// decodeText (the decoding readTextFile uses) gives for them keeps every byte,
// with nothing lost, replaced or added. It aborts unless this holds:
//
// - The encoding is the one a byte-order mark at the start names, the longer
//   mark first: 00 00 FE FF UTF-32BE, FF FE 00 00 UTF-32LE, EF BB BF UTF-8,
//   FE FF UTF-16BE, FF FE UTF-16LE. Without a mark it is UTF-8.
// - If the bytes after the mark are well formed in that encoding, the mark is
//   dropped and the text is well-formed UTF-16 that encodes in that encoding
//   to exactly those bytes. A U+FEFF after the mark is a character like any
//   other and stays.
// - Otherwise the text holds one character per byte, the mark's included,
//   each equal to its byte (the Latin-1 reading).
//
// Well formed is judged here, byte by byte, and not by Qt's decoder, so that
// a decoder that accepts too much or too little is caught as well:
// UTF-8 in its shortest form, without surrogates, nothing above U+10FFFF and
// no sequence cut off; UTF-16 in whole units with every surrogate in a
// high-low pair; UTF-32 in whole units, each at most 0x10FFFF and none a
// surrogate.
//
// A file is decoded as it is read, in pieces: the UTF-8 decoder, fed the same
// bytes in pieces of sizes drawn from the input itself, must come to the
// same text, or find them not well formed likewise. And the real reader,
// readTextFile, must give exactly decodeText's text for the bytes held in a
// file (a memfd, read as a regular file is, decoded piece by piece with a
// Latin-1 re-read where it is not UTF-8) and sent through a pipe (read as a
// pipe or device is), both with pieces of 1 to 16 bytes.

#include "textfile.h"
#include "utf8decoder.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

enum class Form { Utf8, Utf16LE, Utf16BE, Utf32LE, Utf32BE };

const char *formName(Form form)
{
    switch (form) {
    case Form::Utf8:
        return "UTF-8";
    case Form::Utf16LE:
        return "UTF-16LE";
    case Form::Utf16BE:
        return "UTF-16BE";
    case Form::Utf32LE:
        return "UTF-32LE";
    case Form::Utf32BE:
        return "UTF-32BE";
    }
    return "?";
}

struct Encoding
{
    Form form;
    size_t markBytes;
};

Encoding encodingOf(const uint8_t *data, size_t size)
{
    const auto startsWith = [data, size](const char *mark, size_t length) {
        return size >= length && std::memcmp(data, mark, length) == 0;
    };
    if (startsWith("\x00\x00\xFE\xFF", 4))
        return {Form::Utf32BE, 4};
    if (startsWith("\xFF\xFE\x00\x00", 4))
        return {Form::Utf32LE, 4};
    if (startsWith("\xEF\xBB\xBF", 3))
        return {Form::Utf8, 3};
    if (startsWith("\xFE\xFF", 2))
        return {Form::Utf16BE, 2};
    if (startsWith("\xFF\xFE", 2))
        return {Form::Utf16LE, 2};
    return {Form::Utf8, 0};
}

bool isSurrogate(char32_t value)
{
    return value >= 0xD800 && value <= 0xDFFF;
}

bool wellFormedUtf8(const uint8_t *bytes, size_t size)
{
    size_t i = 0;
    while (i < size) {
        const uint8_t lead = bytes[i];
        size_t length;
        char32_t value;
        if (lead < 0x80) {
            length = 1;
            value = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            value = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            value = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            value = lead & 0x07;
        } else {
            return false; // a continuation byte without a lead, or F8 to FF
        }
        if (length > size - i)
            return false; // cut off at the end
        for (size_t k = 1; k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80)
                return false;
            value = value << 6 | (bytes[i + k] & 0x3F);
        }
        static constexpr char32_t shortest[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (value < shortest[length] || isSurrogate(value) || value > 0x10FFFF)
            return false;
        i += length;
    }
    return true;
}

size_t unitBytes(Form form)
{
    switch (form) {
    case Form::Utf16LE:
    case Form::Utf16BE:
        return 2;
    case Form::Utf32LE:
    case Form::Utf32BE:
        return 4;
    case Form::Utf8:
        break;
    }
    return 1;
}

bool bigEndian(Form form)
{
    return form == Form::Utf16BE || form == Form::Utf32BE;
}

char32_t unitAt(const uint8_t *bytes, Form form)
{
    const size_t width = unitBytes(form);
    char32_t unit = 0;
    for (size_t k = 0; k < width; ++k)
        unit = unit << 8 | bytes[bigEndian(form) ? k : width - 1 - k];
    return unit;
}

bool wellFormedUnits(const uint8_t *bytes, size_t size, Form form)
{
    const size_t width = unitBytes(form);
    if (size % width != 0)
        return false;
    for (size_t i = 0; i < size; i += width) {
        const char32_t unit = unitAt(bytes + i, form);
        if (width == 4) {
            if (isSurrogate(unit) || unit > 0x10FFFF)
                return false;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            return false; // a low surrogate without a high one before it
        } else if (unit >= 0xD800 && unit <= 0xDBFF) {
            i += width;
            if (i == size)
                return false;
            const char32_t next = unitAt(bytes + i, form);
            if (next < 0xDC00 || next > 0xDFFF)
                return false;
        }
    }
    return true;
}

bool wellFormed(const uint8_t *bytes, size_t size, Form form)
{
    return form == Form::Utf8 ? wellFormedUtf8(bytes, size) : wellFormedUnits(bytes, size, form);
}

void appendValue(std::vector<uint8_t> &out, char32_t value, Form form)
{
    switch (form) {
    case Form::Utf8:
        if (value < 0x80) {
            out.push_back(uint8_t(value));
        } else if (value < 0x800) {
            out.push_back(uint8_t(0xC0 | value >> 6));
            out.push_back(uint8_t(0x80 | (value & 0x3F)));
        } else if (value < 0x10000) {
            out.push_back(uint8_t(0xE0 | value >> 12));
            out.push_back(uint8_t(0x80 | (value >> 6 & 0x3F)));
            out.push_back(uint8_t(0x80 | (value & 0x3F)));
        } else {
            out.push_back(uint8_t(0xF0 | value >> 18));
            out.push_back(uint8_t(0x80 | (value >> 12 & 0x3F)));
            out.push_back(uint8_t(0x80 | (value >> 6 & 0x3F)));
            out.push_back(uint8_t(0x80 | (value & 0x3F)));
        }
        return;
    case Form::Utf16LE:
    case Form::Utf16BE:
        if (value >= 0x10000) {
            appendValue(out, 0xD800 + ((value - 0x10000) >> 10), form);
            appendValue(out, 0xDC00 + ((value - 0x10000) & 0x3FF), form);
            return;
        }
        break;
    case Form::Utf32LE:
    case Form::Utf32BE:
        break;
    }
    const size_t width = unitBytes(form);
    for (size_t k = 0; k < width; ++k) {
        const size_t shift = 8 * (bigEndian(form) ? width - 1 - k : k);
        out.push_back(uint8_t(value >> shift));
    }
}

// The text in the given encoding, without a mark; false where the text is not
// well-formed UTF-16 and so has no such encoding.
bool encode(const QString &text, Form form, std::vector<uint8_t> &out)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t value = text.at(i).unicode();
        if (value >= 0xDC00 && value <= 0xDFFF)
            return false;
        if (value >= 0xD800 && value <= 0xDBFF) {
            if (i + 1 == text.size())
                return false;
            const char32_t low = text.at(i + 1).unicode();
            if (low < 0xDC00 || low > 0xDFFF)
                return false;
            value = 0x10000 + ((value - 0xD800) << 10) + (low - 0xDC00);
            ++i;
        }
        appendValue(out, value, form);
    }
    return true;
}

// The UTF-8 after the mark, fed to the decoder in pieces of 1 to 16 bytes,
// each size taken from a byte of the input, so that cuts fall everywhere:
// inside sequences, between them, right after a mark.
bool decodedInPieces(const uint8_t *body, size_t size, const uint8_t *data, std::vector<char16_t> &out)
{
    out.assign(size, 0);
    Utf8Decoder decoder(out.data());
    size_t done = 0;
    for (size_t k = 0; done < size; ++k) {
        const size_t piece = std::min<size_t>(size - done, 1 + data[k % size] % 16);
        if (!decoder.decode(body + done, qsizetype(piece)))
            return false;
        done += piece;
    }
    out.resize(size_t(decoder.end() - out.data()));
    return decoder.finished();
}

// Writes all the bytes to the descriptor; false where it cannot.
bool writeAll(int handle, const uint8_t *data, size_t size)
{
    for (size_t written = 0; written < size;) {
        const ssize_t step = ::write(handle, data + written, size - written);
        if (step <= 0)
            return false;
        written += size_t(step);
    }
    return true;
}

// The bytes as readTextFile reads them from a regular file; false where no
// file could be made (the machine, not the reader, is at fault).
bool readThroughFile(const uint8_t *data, size_t size, qint64 pieceBytes, TextFileResult &result)
{
    const int handle = ::memfd_create("fuzz_loading", MFD_CLOEXEC);
    if (handle < 0)
        return false;
    const bool written = writeAll(handle, data, size);
    if (written)
        result = readTextFile(QStringLiteral("/proc/self/fd/%1").arg(handle), pieceBytes);
    ::close(handle);
    return written;
}

// The same through a pipe whose writer has sent them all and gone; false
// where the pipe cannot hold them at once.
bool readThroughPipe(const uint8_t *data, size_t size, qint64 pieceBytes, TextFileResult &result)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return false;
    const bool fits = size < 4096 || ::fcntl(ends[1], F_SETPIPE_SZ, int(size)) >= int(size);
    const bool written = fits && writeAll(ends[1], data, size);
    ::close(ends[1]);
    if (written)
        result = readTextFile(QStringLiteral("/proc/self/fd/%1").arg(ends[0]), pieceBytes);
    ::close(ends[0]);
    return written;
}

[[noreturn]] void fail(const char *what, Form form, bool valid, size_t size, const QString &text)
{
    std::fprintf(stderr, "%s: %zu bytes, %s as %s, decoded to %lld code units\n", what, size,
                 valid ? "well formed" : "not well formed", formName(form),
                 static_cast<long long>(text.size()));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = decodeText(bytes);

    const Encoding encoding = encodingOf(data, size);
    const uint8_t *body = data + encoding.markBytes;
    const size_t bodySize = size - encoding.markBytes;
    const bool valid = wellFormed(body, bodySize, encoding.form);

    if (valid) {
        std::vector<uint8_t> encoded;
        if (!encode(text, encoding.form, encoded))
            fail("the text holds a lone surrogate", encoding.form, valid, size, text);
        if (encoded.size() != bodySize || !std::equal(encoded.begin(), encoded.end(), body))
            fail("the text does not encode to the bytes after the mark", encoding.form, valid, size, text);
    } else {
        if (size_t(text.size()) != size)
            fail("the Latin-1 reading has not one character per byte", encoding.form, valid, size, text);
        for (size_t i = 0; i < size; ++i) {
            if (text.at(qsizetype(i)).unicode() != data[i])
                fail("a character of the Latin-1 reading differs from its byte", encoding.form, valid, size,
                     text);
        }
    }

    const qint64 pieceBytes = 1 + (size > 0 ? data[size - 1] % 16 : 0);
    TextFileResult read;
    if (readThroughFile(data, size, pieceBytes, read)
        && (read.status != TextFileResult::Status::Read || read.text != text))
        fail("read from a file, the bytes give another text", encoding.form, valid, size, read.text);
    if (readThroughPipe(data, size, pieceBytes, read)
        && (read.status != TextFileResult::Status::Read || read.text != text))
        fail("read from a pipe, the bytes give another text", encoding.form, valid, size, read.text);

    if (encoding.form == Form::Utf8) {
        std::vector<char16_t> pieces;
        if (decodedInPieces(body, bodySize, data, pieces) != valid)
            fail("decoded in pieces, the bytes are judged otherwise", encoding.form, valid, size, text);
        if (valid && QStringView(pieces.data(), qsizetype(pieces.size())) != text)
            fail("decoded in pieces, the bytes give another text", encoding.form, valid, size, text);
    }
    return 0;
}
