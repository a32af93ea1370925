#include "regularfile.h"
#include "textdecoding.h"
#include "utf8decoder.h"

#include <QByteArray>
#include <QFile>

#include <cstring>
#include <optional>

namespace {

// What reading a regular file came to, one way or the other.
enum class Outcome {
    Whole,   // read (and, in pieces, decoded) to its end
    TooLong, // too long a text
    Failed,  // the reason is in file.errorString()
    Changed, // the file grew or changed while it was read in pieces: read it whole
};

// The whole of a regular file: read straight into one buffer of its size,
// then whatever lies beyond that size (a file that grew) step by step.
// Never Changed. May throw std::bad_alloc.
Outcome readWhole(QFile &file, qint64 pieceBytes, const Encoding &encoding, QByteArray &bytes)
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
        return Outcome::TooLong;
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
            return Outcome::TooLong;
    }
    return file.error() == QFileDevice::NoError ? Outcome::Whole : Outcome::Failed;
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
// (too long, past that size). Changed, for a file that grew or changed while
// it was read; text is set only where Whole. May throw std::bad_alloc.
Outcome readInPieces(QFile &file, qint64 pieceBytes, const Encoding &encoding, QString &text)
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
            return Outcome::Changed;
        if (pieces == PiecesRead::Failed)
            return Outcome::Failed;
        if (pieces == PiecesRead::Stopped) // well formed or as Latin-1, too long
            return Outcome::TooLong;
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
        return Outcome::Changed;
    char16_t *end = decoder.end();
    if (pieces == PiecesRead::Stopped || (pieces == PiecesRead::End && !decoder.finished())) {
        if (counted)
            return Outcome::TooLong; // a unit per byte
        end = units; // the mark too is read as characters
        pieces = readPieces(file, 0, size, piece, [&end](const uchar *bytes, qint64 count) {
            widenLatin1(bytes, count, end);
            end += count;
            return true;
        });
    }
    if (pieces == PiecesRead::Grew)
        return Outcome::Changed;
    if (pieces == PiecesRead::Failed)
        return Outcome::Failed;
    read.truncate(end - units);
    text = std::move(read);
    return Outcome::Whole;
}

// Read whole, then decoded: a file with a UTF-16 or UTF-32 mark, or one that
// changed while it was read in pieces.
Outcome readThenDecode(QFile &file, qint64 pieceBytes, const Encoding &encoding, QString &text)
{
    QByteArray bytes;
    const Outcome read = readWhole(file, pieceBytes, encoding, bytes);
    if (read != Outcome::Whole)
        return read;
    std::optional<QString> decoded = decodeAs(bytes, encoding, maxTextUnits);
    if (!decoded)
        return Outcome::TooLong;
    text = std::move(*decoded);
    return Outcome::Whole;
}

} // namespace

RegularFileRead readRegularFile(QFile &file, qint64 pieceBytes, QString &text)
{
    const Encoding encoding = encodingOf(file.peek(4));
    if (fewestUnits(file.size(), encoding) > maxTextUnits)
        return RegularFileRead::TooLong;
    Outcome read = encoding.wide() ? readThenDecode(file, pieceBytes, encoding, text)
                                   : readInPieces(file, pieceBytes, encoding, text);
    if (read == Outcome::Changed)
        read = file.seek(0) ? readThenDecode(file, pieceBytes, encoding, text) : Outcome::Failed;
    switch (read) {
    case Outcome::Whole:
        return RegularFileRead::Read;
    case Outcome::TooLong:
        return RegularFileRead::TooLong;
    case Outcome::Failed:
    case Outcome::Changed: // never left by readThenDecode
        break;
    }
    return RegularFileRead::Failed;
}
