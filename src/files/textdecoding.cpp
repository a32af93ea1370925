#include "textdecoding.h"
#include "utf8decoder.h"

#include <QStringDecoder>
#include <QtAlgorithms>

#include <cstring>

#include <sys/mman.h>

namespace {

// Bytes that begin a UTF-8 sequence: all but the continuation bytes
// 10xxxxxx. Eight at a time: shifted left by one, each byte's bit 6 lies
// under its own bit 7, so a continuation byte is one whose top bit is set
// and whose shifted top bit is not.
qint64 sequenceStarts(const char *data, qint64 size)
{
    constexpr quint64 topBits = 0x8080808080808080u;
    qint64 continuations = 0;
    qint64 i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        memcpy(&word, data + i, 8);
        continuations += qPopulationCount(word & ~(word << 1) & topBits);
    }
    for (; i < size; ++i)
        continuations += (uchar(data[i]) & 0xC0) == 0x80;
    return size - continuations;
}

// The code units that UTF-16 or UTF-32 bytes, their mark included, decode
// to, the mark dropped; nothing where they are not well formed. This decides
// the text's allocation, before anything is decoded. The decoders report
// none of these faults: a partial unit at the end (they replace or drop it),
// a lone surrogate (kept), and a UTF-32 value above 0x10FFFF (turned into
// other characters).
std::optional<qint64> wideUnits(const QByteArray &bytes, const Encoding &encoding)
{
    const qsizetype width = encoding.unitBytes();
    if (bytes.size() % width != 0)
        return std::nullopt;
    const bool bigEndian = encoding.bigEndian();
    const auto *in = reinterpret_cast<const uchar *>(bytes.constData());
    bool lowDue = false; // the unit before was a high surrogate
    qint64 units = 0;
    for (qsizetype i = 0; i < bytes.size(); i += width) {
        char32_t unit = 0;
        for (qsizetype k = 0; k < width; ++k)
            unit = unit << 8 | in[i + (bigEndian ? k : width - 1 - k)];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        if (width == 4 ? high || low || unit > 0x10FFFF : low != lowDue)
            return std::nullopt;
        lowDue = width == 2 && high;
        units += unit > 0xFFFF ? 2 : 1; // above U+FFFF, UTF-32 takes a surrogate pair
    }
    if (lowDue)
        return std::nullopt;
    return units - 1; // the mark
}

// Where a decoder may write a little past the text's end.
constexpr qint64 decoderSlack = Utf8Decoder::writeAhead;

// A text of this many units, to be filled front to back; nothing where that
// would be more than mostUnits, so that no text too long to keep is made.
std::optional<QString> makeText(qint64 units, qint64 mostUnits)
{
    if (units > mostUnits)
        return std::nullopt;
    QString text(units + decoderSlack, Qt::Uninitialized);
    preferHugePages(text.data(), text.size() * qint64(sizeof(QChar)));
    return text;
}

} // namespace

qsizetype Encoding::unitBytes() const
{
    switch (name) {
    case QStringConverter::Utf16LE:
    case QStringConverter::Utf16BE:
        return 2;
    case QStringConverter::Utf32LE:
    case QStringConverter::Utf32BE:
        return 4;
    default:
        return 1;
    }
}

Encoding encodingOf(QByteArrayView head)
{
    const auto named = QStringConverter::encodingForData(head.first(qMin(head.size(), qsizetype(4))));
    if (!named)
        return {};
    Encoding encoding;
    encoding.name = *named;
    encoding.markBytes = *named == QStringConverter::Utf8 ? 3 : encoding.unitBytes();
    return encoding;
}

// Eight at a time, as sequenceStarts: a byte F0 or higher has its top four
// bits set.
qint64 utf8UnitsAtMost(const char *data, qint64 size)
{
    constexpr quint64 topBits = 0x8080808080808080u;
    qint64 fourByteLeads = 0;
    qint64 i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        memcpy(&word, data + i, 8);
        fourByteLeads += qPopulationCount(word & word << 1 & word << 2 & word << 3 & topBits);
    }
    for (; i < size; ++i)
        fourByteLeads += uchar(data[i]) >= 0xF0;
    return sequenceStarts(data, size) + fourByteLeads;
}

qint64 fewestUnits(qint64 size, const Encoding &encoding)
{
    if (encoding.markBytes == 0)
        return size / 3;
    const qint64 densest = encoding.wide() ? encoding.unitBytes() : 3;
    return (size - encoding.markBytes) / densest;
}

bool LengthGuard::tooLong(const QByteArray &bytes, const Encoding &encoding)
{
    if (bytes.size() <= maxTextUnits)
        return false;
    if (encoding.wide())
        return fewestUnits(bytes.size(), encoding) > maxTextUnits;
    starts += sequenceStarts(bytes.constData() + counted, bytes.size() - counted);
    counted = bytes.size();
    const qint64 markStarts = encoding.markBytes > 0 ? 1 : 0; // the UTF-8 mark decodes to nothing
    return starts - markStarts > maxTextUnits;
}

void widenLatin1(const uchar *bytes, qsizetype size, char16_t *out)
{
    for (qsizetype i = 0; i < size; ++i)
        out[i] = bytes[i];
}

void preferHugePages(void *data, qint64 bytes)
{
#if defined(MADV_HUGEPAGE)
    constexpr quintptr hugePage = 2 << 20;
    const quintptr begin = (quintptr(data) + hugePage - 1) & ~(hugePage - 1);
    const quintptr end = (quintptr(data) + quintptr(bytes)) & ~(hugePage - 1);
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(bytes);
#endif
}

std::optional<QString> decodeAs(const QByteArray &bytes, const Encoding &encoding, qint64 mostUnits)
{
    const auto *in = reinterpret_cast<const uchar *>(bytes.constData());
    const auto latin1 = [&bytes, in, mostUnits]() -> std::optional<QString> {
        std::optional<QString> text = makeText(bytes.size(), mostUnits);
        if (text) {
            widenLatin1(in, bytes.size(), reinterpret_cast<char16_t *>(text->data()));
            text->truncate(bytes.size());
        }
        return text;
    };
    if (encoding.wide()) {
        const std::optional<qint64> units = wideUnits(bytes, encoding);
        if (!units)
            return latin1();
        std::optional<QString> text = makeText(*units, mostUnits);
        if (!text)
            return std::nullopt;
        // Stateless: a unit cut off at the end is an error, not dropped.
        QStringDecoder decoder(encoding.name, QStringConverter::Flag::Stateless);
        const qsizetype decoded = decoder.appendToBuffer(text->data(), bytes) - text->data();
        if (decoder.hasError() || decoded != *units)
            return latin1();
        text->truncate(decoded);
        return text;
    }
    const qsizetype body = bytes.size() - encoding.markBytes;
    // A well-formed text is as long as the bound; anything else is Latin-1,
    // one unit per byte, and too long as well.
    const qint64 units = bytes.size() > mostUnits ? utf8UnitsAtMost(bytes.constData() + encoding.markBytes, body)
                                                  : body;
    std::optional<QString> text = makeText(units, mostUnits);
    if (!text)
        return std::nullopt;
    auto *out = reinterpret_cast<char16_t *>(text->data());
    Utf8Decoder decoder(out);
    if (!decoder.decode(in + encoding.markBytes, body) || !decoder.finished()) {
        text.reset(); // room for the Latin-1 reading
        return latin1();
    }
    text->truncate(decoder.end() - out);
    if (text->capacity() > 2 * text->size()) // mostly characters of two or three bytes
        text->squeeze();
    return text;
}
