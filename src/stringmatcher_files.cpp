// Loading the message or the pattern from a file.

#include "stringmatcher.h"
#include "mytextedit.h"
#include "utf8decoder.h"

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringDecoder>

#include <cstring>
#include <limits>
#include <new>
#include <optional>

#include <sys/mman.h>

namespace {

// Positions are 32-bit, so no stored text may be longer than this.
constexpr qint64 maxTextUnits = std::numeric_limits<qint32>::max();

// A file read in pieces goes through a buffer of this size, small enough to
// stay in a core's cache between reading and decoding.
constexpr qint64 pieceBytes = 256 << 10;

const QByteArray utf8Mark = QByteArrayLiteral("\xEF\xBB\xBF");

// Bytes in one code unit of the encoding.
qint64 unitBytes(QStringConverter::Encoding encoding)
{
    switch (encoding) {
    case QStringConverter::Utf16:
    case QStringConverter::Utf16LE:
    case QStringConverter::Utf16BE:
        return 2;
    case QStringConverter::Utf32:
    case QStringConverter::Utf32LE:
    case QStringConverter::Utf32BE:
        return 4;
    default:
        return 1;
    }
}

// Large buffers here are filled once, front to back, right after they are
// made. Asking for transparent huge pages spares most of the page faults,
// which on a large file cost more than reading and decoding it.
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

// The fewest code units that a file of this size, beginning with these bytes,
// can decode to: one per two or four bytes after a UTF-16 or UTF-32
// byte-order mark, else one per three (UTF-8 at its densest; the Latin-1
// fallback gives one per byte). Beyond this, a file is refused unread.
qint64 fewestUnits(qint64 size, const QByteArray &head)
{
    switch (QStringConverter::encodingForData(head).value_or(QStringConverter::Latin1)) {
    case QStringConverter::Utf16LE:
    case QStringConverter::Utf16BE:
        return (size - 2) / 2;
    case QStringConverter::Utf32LE:
    case QStringConverter::Utf32BE:
        return (size - 4) / 4;
    case QStringConverter::Utf8:
        return (size - 3) / 3;
    default:
        return size / 3;
    }
}

// Tells, while a file is read, whether its bytes so far already decode to
// more units than a text may hold. Without a UTF-16 or UTF-32 mark each byte
// that starts a UTF-8 sequence gives at least one unit (and Latin-1 one per
// byte), so that is counted, though only once there are more bytes than a
// text may hold units: below that no decoding is too long.
class LengthGuard
{
public:
    bool tooLong(const QByteArray &bytes)
    {
        if (bytes.size() <= maxTextUnits)
            return false;
        const auto encoding = QStringConverter::encodingForData(bytes.first(4));
        if (encoding && *encoding != QStringConverter::Utf8)
            return fewestUnits(bytes.size(), bytes.first(4)) > maxTextUnits;
        starts += sequenceStarts(bytes.constData() + counted, bytes.size() - counted);
        counted = bytes.size();
        const qint64 markStarts = encoding ? 1 : 0; // the UTF-8 mark decodes to nothing
        return starts - markStarts > maxTextUnits;
    }

private:
    qint64 counted = 0; // bytes looked at so far
    qint64 starts = 0;  // sequence starts among them
};

enum class ReadResult { Whole, TooLong, Failed };

// The whole file: read straight into one buffer of its size, then whatever
// lies beyond that size (a file that grew, or a pipe or device without a
// size), step by step, stopping once the bytes must decode to too long a
// text, so that an endless device such as /dev/zero ends too. Failed: the
// caller finds the reason in file.errorString(). May throw std::bad_alloc.
ReadResult readWhole(QFile &file, QByteArray &bytes)
{
    const qint64 size = file.size();
    bytes = QByteArray(size, Qt::Uninitialized);
    preferHugePages(bytes.data(), size);
    qint64 got = 0;
    while (got < size) {
        const qint64 step = file.read(bytes.data() + got, size - got);
        if (step <= 0)
            break; // an error, or the file shrank
        got += step;
    }
    bytes.truncate(got);
    LengthGuard guard;
    if (guard.tooLong(bytes))
        return ReadResult::TooLong;
    // Through a buffer of its own, so that a file read whole already is not
    // grown for nothing.
    QByteArray step(qint64(1) << 20, Qt::Uninitialized);
    while (file.error() == QFileDevice::NoError) {
        const qint64 stepGot = file.read(step.data(), step.size());
        if (stepGot <= 0)
            break;
        // Resized, not appended to: append moves the bytes to a new buffer
        // each time it grows (twice the memory at the peak), resize
        // reallocates in place.
        const qint64 had = bytes.size();
        bytes.resize(had + stepGot);
        memcpy(bytes.data() + had, step.constData(), size_t(stepGot));
        if (guard.tooLong(bytes))
            return ReadResult::TooLong;
    }
    return file.error() == QFileDevice::NoError ? ReadResult::Whole : ReadResult::Failed;
}

// Each byte as the character of that number.
void widenLatin1(const uchar *bytes, qsizetype size, char16_t *out)
{
    for (qsizetype i = 0; i < size; ++i)
        out[i] = bytes[i];
}

// Whether UTF-16 or UTF-32 bytes, their mark included, are well formed. The
// decoders report none of these: a partial unit at the end (they replace or
// drop it), a lone surrogate (kept), and a UTF-32 value above 0x10FFFF
// (turned into other characters).
bool wellFormedUnits(const QByteArray &bytes, QStringConverter::Encoding encoding)
{
    const qsizetype width = unitBytes(encoding);
    if (bytes.size() % width != 0)
        return false;
    const bool bigEndian = encoding == QStringConverter::Utf16BE || encoding == QStringConverter::Utf32BE;
    const auto *in = reinterpret_cast<const uchar *>(bytes.constData());
    bool lowDue = false; // the unit before was a high surrogate
    for (qsizetype i = 0; i < bytes.size(); i += width) {
        char32_t unit = 0;
        for (qsizetype k = 0; k < width; ++k)
            unit = unit << 8 | in[i + (bigEndian ? k : width - 1 - k)];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        if (width == 4 ? high || low || unit > 0x10FFFF : low != lowDue)
            return false;
        lowDue = width == 2 && high;
    }
    return !lowDue;
}

enum class PiecesRead { End, Stopped, Grew, Failed };

// Reads the file from byte `from` on, piece by piece, handing each piece to
// take, which returns false to stop. Grew: the file holds more than size
// bytes by now. Failed: the reason is in file.errorString().
template <typename Take>
PiecesRead readPieces(QFile &file, qint64 from, qint64 size, QByteArray &piece, Take take)
{
    if (!file.seek(from))
        return PiecesRead::Failed;
    for (qint64 got = from;;) {
        // One byte more than the file should still hold, so that a file
        // that grew is noticed.
        const qint64 step = file.read(piece.data(), qMin(qint64(piece.size()), size + 1 - got));
        if (step < 0)
            return PiecesRead::Failed;
        if (step == 0)
            return PiecesRead::End;
        got += step;
        if (got > size)
            return PiecesRead::Grew;
        if (!take(reinterpret_cast<const uchar *>(piece.constData()), step))
            return PiecesRead::Stopped;
    }
}

// A regular file that UTF-8 and Latin-1 alike decode to no more units than a
// text may hold: decoded as it is read, piece by piece, straight into the
// text, so that its bytes are never held whole. Where they are not UTF-8,
// the file is read again, as Latin-1. Nothing, for a file that grew while
// it was read: that is left to readWhole. May throw std::bad_alloc.
std::optional<ReadResult> readInPieces(QFile &file, QString &text)
{
    const qint64 size = file.size();
    QString read(size, Qt::Uninitialized); // a unit per byte at the most
    preferHugePages(read.data(), size * qint64(sizeof(QChar)));
    auto *units = reinterpret_cast<char16_t *>(read.data());
    QByteArray piece(qMin(size + 1, pieceBytes), Qt::Uninitialized);

    const qint64 mark = file.peek(3) == utf8Mark ? 3 : 0; // decodes to nothing
    Utf8Decoder decoder(units);
    PiecesRead pieces = readPieces(file, mark, size, piece, [&decoder](const uchar *bytes, qint64 count) {
        return decoder.decode(bytes, count);
    });
    char16_t *end = decoder.end();
    if (pieces == PiecesRead::Stopped || (pieces == PiecesRead::End && !decoder.finished())) {
        end = units; // the mark too is read as characters
        pieces = readPieces(file, 0, size, piece, [&end](const uchar *bytes, qint64 count) {
            widenLatin1(bytes, count, end);
            end += count;
            return true;
        });
    }
    if (pieces == PiecesRead::Grew)
        return std::nullopt;
    if (pieces == PiecesRead::Failed)
        return ReadResult::Failed;
    read.truncate(end - units);
    text = std::move(read);
    return ReadResult::Whole;
}

} // namespace

// Where the bytes are not valid in the encoding chosen, Latin-1, so that no
// byte is lost or replaced.
QString StringMatcher::decodeText(const QByteArray &bytes)
{
    const auto encoding = QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8);
    // No encoding gives more code units than bytes; Latin-1 gives as many.
    QString text(bytes.size(), Qt::Uninitialized);
    preferHugePages(text.data(), text.size() * qint64(sizeof(QChar)));
    const auto *in = reinterpret_cast<const uchar *>(bytes.constData());
    auto *out = reinterpret_cast<char16_t *>(text.data());
    qsizetype units = -1; // not well formed
    if (encoding == QStringConverter::Utf8) {
        const qsizetype mark = bytes.startsWith(utf8Mark) ? 3 : 0; // decodes to nothing
        Utf8Decoder decoder(out);
        if (decoder.decode(in + mark, bytes.size() - mark) && decoder.finished())
            units = decoder.end() - out;
    } else {
        // Stateless: a unit cut off at the end is an error, not dropped.
        QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
        const qsizetype decoded = decoder.appendToBuffer(text.data(), bytes) - text.data();
        if (!decoder.hasError() && wellFormedUnits(bytes, encoding))
            units = decoded;
    }
    if (units < 0) {
        widenLatin1(in, bytes.size(), out);
        units = bytes.size();
    }
    text.truncate(units);
    if (text.capacity() > 2 * text.size()) // a UTF-16 or UTF-32 file
        text.squeeze();
    return text;
}

void StringMatcher::setOpenMessageFile()
{
    openFileName = QFileDialog::getOpenFileName(this, QStringLiteral("Open File"), QStringLiteral("./"),
                                                QString(), nullptr, QFileDialog::Options());
    readFile(openFileName, QStringLiteral("message"));
}

void StringMatcher::setOpenPatternFile()
{
    openFileName = QFileDialog::getOpenFileName(this, QStringLiteral("Open File"), QStringLiteral("./"),
                                                QString(), nullptr, QFileDialog::Options());
    readFile(openFileName, QStringLiteral("pattern"));
}

// Replaces the stored message or pattern with the whole text of the file,
// line ends included. On any failure, running out of memory included,
// nothing changes and a warning says why.
void StringMatcher::readFile(const QString &path, QString target)
{
    const auto refuse = [this, &path](const QString &reason) {
        QMessageBox::warning(this, tr("Unable to read"), tr("Cannot read file %1: %2").arg(path).arg(reason),
                             QMessageBox::Ok, QMessageBox::NoButton);
    };
    if (path.isEmpty()) {
        refuse(tr("No file name specified")); // QFile's own text, without its console warning
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        refuse(file.errorString());
        return;
    }
    const QString tooLong = tr("it holds more than %1 characters").arg(maxTextUnits);
    const QByteArray head = file.peek(4);
    if (fewestUnits(file.size(), head) > maxTextUnits) {
        refuse(tooLong);
        return;
    }
    QString text;
    QString reason;
    try {
        std::optional<ReadResult> read;
        const bool wideMark = QStringConverter::encodingForData(head).value_or(QStringConverter::Utf8)
                != QStringConverter::Utf8;
        if (!file.isSequential() && file.size() <= maxTextUnits && !wideMark) {
            read = readInPieces(file, text);
            if (!read && !file.seek(0))
                read = ReadResult::Failed;
        }
        if (!read) {
            QByteArray bytes;
            read = readWhole(file, bytes);
            if (*read == ReadResult::Whole)
                text = decodeText(bytes);
        }
        if (*read == ReadResult::Failed)
            reason = file.errorString();
        else if (*read == ReadResult::TooLong)
            reason = tooLong;
    } catch (const std::bad_alloc &) {
        // The buffers are gone by now, so the warning has room.
        text = QString();
        reason = tr("not enough memory to hold the text");
    }
    if (reason.isEmpty() && text.size() > maxTextUnits)
        reason = tooLong;
    if (!reason.isEmpty()) {
        text = QString();
        refuse(reason);
        return;
    }

    if (target == "message") {
        takeText(messageText, std::move(text));
        messageBox->setTextChanged();
        messageEdited = true;
    } else if (target == "pattern") {
        takeText(patternText, std::move(text));
        patternBox->setTextChanged();
        patternEdited = true;
    }
}
