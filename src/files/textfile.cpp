// Reading a text file whole and decoding it. The encoding is decided once
// per load, from the first bytes: a byte-order mark names UTF-16 or UTF-32,
// else UTF-8; where the bytes are not valid in it, Latin-1.
//
// Three readers: a regular file is decoded as it is read, in pieces, straight
// into the text (counted in pieces first where it has more bytes than a text
// may hold units); a file with a UTF-16 or UTF-32 mark, or one that grew
// while it was read, is read whole and then decoded; a pipe or a device is
// read whole as well, opened and read without ever blocking, so that its
// wait can be stopped. Each takes memory for the text's own units, as
// closely as is known before decoding.

#include "textfile.h"
#include "filedescriptor.h"
#include "utf8decoder.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>
#include <limits>
#include <new>
#include <optional>

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Positions are 32-bit, so no stored text may be longer than this.
constexpr qint64 maxTextUnits = std::numeric_limits<qint32>::max();

// How long a wait for a pipe or device lasts at most before the progress
// callback hears of it.
constexpr int waitSliceMs = 50;

QString tooLongReason()
{
    return QCoreApplication::translate("StringMatcher", "it holds more than %1 characters").arg(maxTextUnits);
}

TextFileResult refused(const QString &reason)
{
    TextFileResult result;
    result.status = TextFileResult::Status::Refused;
    result.reason = reason;
    return result;
}

// The encoding of a file as its first four bytes name it.
struct Encoding
{
    QStringConverter::Encoding name = QStringConverter::Utf8;
    qsizetype markBytes = 0; // 0: no mark, so UTF-8 with a Latin-1 fallback

    bool wide() const { return name != QStringConverter::Utf8; }
    bool bigEndian() const { return name == QStringConverter::Utf16BE || name == QStringConverter::Utf32BE; }
    // Bytes in one code unit.
    qsizetype unitBytes() const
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
};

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

// The most code units that UTF-8 bytes can decode to: one per sequence
// start, and a second for each four-byte lead (F0 and up), whose character
// takes a surrogate pair. Exact where the bytes are well formed. Eight at a
// time as above: a byte F0 or higher has its top four bits set.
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

// The fewest code units that a file of this size can decode to: one per two
// or four bytes after a UTF-16 or UTF-32 byte-order mark, else one per three
// (UTF-8 at its densest; the Latin-1 fallback gives one per byte). Beyond
// this, a file is refused unread.
qint64 fewestUnits(qint64 size, const Encoding &encoding)
{
    if (encoding.markBytes == 0)
        return size / 3;
    const qint64 densest = encoding.wide() ? encoding.unitBytes() : 3;
    return (size - encoding.markBytes) / densest;
}

// Tells, while a file is read, whether its bytes so far already decode to
// more units than a text may hold. Without a UTF-16 or UTF-32 mark each byte
// that starts a UTF-8 sequence gives at least one unit (and Latin-1 one per
// byte), so that is counted, though only once there are more bytes than a
// text may hold units: below that no decoding is too long.
class LengthGuard
{
public:
    bool tooLong(const QByteArray &bytes, const Encoding &encoding)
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

private:
    qint64 counted = 0; // bytes looked at so far
    qint64 starts = 0;  // sequence starts among them
};

enum class ReadResult { Whole, TooLong, Failed, Cancelled };

// Each byte as the character of that number.
void widenLatin1(const uchar *bytes, qsizetype size, char16_t *out)
{
    for (qsizetype i = 0; i < size; ++i)
        out[i] = bytes[i];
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

// The bytes' text in the encoding their first bytes named; nothing where it
// would be longer than mostUnits. Memory is taken for the text's own units,
// as closely as is known before decoding: exactly for UTF-16 and UTF-32, one
// unit per byte for UTF-8 (the most, but for a mark), and where the bytes are
// more than mostUnits, the units UTF-8 can decode them to.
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

// Where a pipe or a device is read from: its descriptor, never blocking, and
// the callback to tell of the wait.
class Stream
{
public:
    Stream(int handle, const TextFileProgress &progress) : handle(handle), progress(progress) {}

    // Bytes read into data, at most size: 0 at the end; -1 on an error, with
    // errno set; -2 where the callback asked to stop.
    qint64 read(char *data, qint64 size, qint64 readSoFar)
    {
        for (;;) {
            if (progress && !progress(readSoFar))
                return -2;
            // Only read once poll says there is something: a pipe whose
            // writer has not come yet reads as ended, but polls as neither
            // readable nor hung up.
            pollfd ready{handle, POLLIN, 0};
            const int polled = ::poll(&ready, 1, waitSliceMs);
            if (polled < 0 && errno != EINTR)
                return -1;
            if (polled <= 0)
                continue;
            const ssize_t got = ::read(handle, data, size_t(size));
            if (got >= 0)
                return got;
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                return -1;
        }
    }

private:
    int handle;
    const TextFileProgress &progress;
};

// The whole of a pipe or device, step by step, until its end or until the
// bytes must decode to too long a text, so that an endless device such as
// /dev/zero ends too. The encoding is decided once the first bytes are in.
// May throw std::bad_alloc.
ReadResult readStream(Stream &stream, qint64 pieceBytes, QByteArray &bytes, std::optional<Encoding> &encoding,
                      QString &error)
{
    QByteArray step(pieceBytes, Qt::Uninitialized);
    LengthGuard guard;
    for (;;) {
        const qint64 got = stream.read(step.data(), step.size(), bytes.size());
        if (got == -2)
            return ReadResult::Cancelled;
        if (got < 0) {
            error = qt_error_string(errno);
            return ReadResult::Failed;
        }
        if (got == 0)
            break;
        // Resized, not appended to: append moves the bytes to a new buffer
        // each time it grows (twice the memory at the peak), resize
        // reallocates in place.
        const qint64 had = bytes.size();
        bytes.resize(had + got);
        memcpy(bytes.data() + had, step.constData(), size_t(got));
        if (!encoding && bytes.size() >= 4)
            encoding = encodingOf(bytes);
        if (encoding && guard.tooLong(bytes, *encoding))
            return ReadResult::TooLong;
    }
    if (!encoding)
        encoding = encodingOf(bytes);
    return ReadResult::Whole;
}

// The whole of a regular file: read straight into one buffer of its size,
// then whatever lies beyond that size (a file that grew) step by step.
// Failed: the caller finds the reason in file.errorString(). May throw
// std::bad_alloc.
ReadResult readWhole(QFile &file, qint64 pieceBytes, const Encoding &encoding, QByteArray &bytes)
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
    if (guard.tooLong(bytes, encoding))
        return ReadResult::TooLong;
    // Through a buffer of its own, so that a file read whole already is not
    // grown for nothing.
    QByteArray step(pieceBytes, Qt::Uninitialized);
    while (file.error() == QFileDevice::NoError) {
        const qint64 stepGot = file.read(step.data(), step.size());
        if (stepGot <= 0)
            break;
        const qint64 had = bytes.size();
        bytes.resize(had + stepGot);
        memcpy(bytes.data() + had, step.constData(), size_t(stepGot));
        if (guard.tooLong(bytes, encoding))
            return ReadResult::TooLong;
    }
    return file.error() == QFileDevice::NoError ? ReadResult::Whole : ReadResult::Failed;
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

// A regular file without a UTF-16 or UTF-32 mark: decoded as it is read,
// piece by piece, straight into the text, so that its bytes are never held
// whole. Room is made for a unit per byte, the most there can be; a file of
// more bytes than a text may hold units is read once before, to count the
// units its UTF-8 can decode to, so that the room stays near the text's own
// size. Where the bytes are not UTF-8, the file is read again, as Latin-1
// (too long, past that size). Nothing, for a file that grew or changed while
// it was read: that is left to readWhole. May throw std::bad_alloc.
std::optional<ReadResult> readInPieces(QFile &file, qint64 pieceBytes, const Encoding &encoding, QString &text)
{
    const qint64 size = file.size();
    QByteArray piece(qMin(size + 1, pieceBytes), Qt::Uninitialized);
    const auto boundOf = [](const uchar *bytes, qint64 count) {
        return utf8UnitsAtMost(reinterpret_cast<const char *>(bytes), count);
    };
    const bool counted = size > maxTextUnits;
    qint64 room = size;
    if (counted) {
        qint64 bound = 0;
        const PiecesRead pieces = readPieces(file, encoding.markBytes, size, piece,
                                             [&bound, &boundOf](const uchar *bytes, qint64 count) {
                                                 bound += boundOf(bytes, count);
                                                 return bound <= maxTextUnits;
                                             });
        if (pieces == PiecesRead::Grew)
            return std::nullopt;
        if (pieces == PiecesRead::Failed)
            return ReadResult::Failed;
        if (pieces == PiecesRead::Stopped) // well formed or as Latin-1, too long
            return ReadResult::TooLong;
        room = bound + Utf8Decoder::writeAhead;
    }
    QString read(room, Qt::Uninitialized);
    preferHugePages(read.data(), room * qint64(sizeof(QChar)));
    auto *units = reinterpret_cast<char16_t *>(read.data());

    Utf8Decoder decoder(units);
    qint64 fedBound = 0;
    bool changed = false;
    PiecesRead pieces = readPieces(file, encoding.markBytes, size, piece, [&](const uchar *bytes, qint64 count) {
        if (counted) {
            // Never past the room counted, should the file have changed since.
            fedBound += boundOf(bytes, count);
            if (fedBound + Utf8Decoder::writeAhead > room) {
                changed = true;
                return false;
            }
        }
        return decoder.decode(bytes, count);
    });
    if (changed)
        return std::nullopt;
    char16_t *end = decoder.end();
    if (pieces == PiecesRead::Stopped || (pieces == PiecesRead::End && !decoder.finished())) {
        if (counted)
            return ReadResult::TooLong; // a unit per byte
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

// A regular file, opened.
TextFileResult readRegular(QFile &file, qint64 pieceBytes)
{
    const Encoding encoding = encodingOf(file.peek(4));
    if (fewestUnits(file.size(), encoding) > maxTextUnits)
        return refused(tooLongReason());
    TextFileResult result;
    std::optional<ReadResult> read;
    if (!encoding.wide()) {
        read = readInPieces(file, pieceBytes, encoding, result.text);
        if (!read && !file.seek(0))
            read = ReadResult::Failed;
    }
    if (!read) {
        QByteArray bytes;
        read = readWhole(file, pieceBytes, encoding, bytes);
        if (*read == ReadResult::Whole) {
            std::optional<QString> text = decodeAs(bytes, encoding, maxTextUnits);
            if (text)
                result.text = std::move(*text);
            else
                read = ReadResult::TooLong;
        }
    }
    if (*read == ReadResult::Failed)
        return refused(file.errorString());
    if (*read == ReadResult::TooLong)
        return refused(tooLongReason());
    result.status = TextFileResult::Status::Read;
    return result;
}

// A pipe or a device, by its descriptor.
TextFileResult readSequential(int handle, qint64 pieceBytes, const TextFileProgress &progress)
{
    const int flags = ::fcntl(handle, F_GETFL);
    if (flags < 0 || ::fcntl(handle, F_SETFL, flags | O_NONBLOCK) < 0)
        return refused(qt_error_string(errno));
    Stream stream(handle, progress);
    QByteArray bytes;
    std::optional<Encoding> encoding;
    QString error;
    TextFileResult result;
    switch (readStream(stream, pieceBytes, bytes, encoding, error)) {
    case ReadResult::Cancelled:
        result.status = TextFileResult::Status::Cancelled;
        return result;
    case ReadResult::Failed:
        return refused(error);
    case ReadResult::TooLong:
        return refused(tooLongReason());
    case ReadResult::Whole:
        break;
    }
    std::optional<QString> text = decodeAs(bytes, *encoding, maxTextUnits);
    if (!text)
        return refused(tooLongReason());
    result.text = std::move(*text);
    result.status = TextFileResult::Status::Read;
    return result;
}

// Whether the path names a pipe or a character device: open() would wait on
// a pipe until a writer comes, and on a terminal or modem line until its
// carrier does.
bool mayWaitToOpen(const QString &path)
{
    struct stat status;
    return ::stat(QFile::encodeName(path).constData(), &status) == 0
            && (S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode));
}

// The file opened and read by the reader its kind needs.
TextFileResult openAndRead(const QString &path, qint64 pieceBytes, const TextFileProgress &progress)
{
    if (mayWaitToOpen(path)) {
        // Opened without waiting; the reads wait instead, where they can be
        // stopped. The open's error text is the one QFile would give.
        const FileDescriptor stream(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        if (stream.value < 0)
            return refused(qt_error_string(errno));
        return readSequential(stream.value, pieceBytes, progress);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(file.errorString());
    if (file.isSequential())
        return readSequential(file.handle(), pieceBytes, progress);
    return readRegular(file, pieceBytes);
}

} // namespace

TextFileResult readTextFile(const QString &path, qint64 pieceBytes, const TextFileProgress &progress)
{
    if (path.isEmpty()) // QFile's own text, without its console warning
        return refused(QCoreApplication::translate("StringMatcher", "No file name specified"));
    try {
        TextFileResult result = openAndRead(path, qMax(pieceBytes, qint64(1)), progress);
        if (result.status == TextFileResult::Status::Read && result.text.size() > maxTextUnits)
            return refused(tooLongReason());
        return result;
    } catch (const std::bad_alloc &) {
        // The buffers are gone by now, so the warning has room.
        return refused(QCoreApplication::translate("StringMatcher", "not enough memory to hold the text"));
    }
}

QString decodeText(const QByteArray &bytes)
{
    return *decodeAs(bytes, encodingOf(bytes), std::numeric_limits<qint64>::max());
}
