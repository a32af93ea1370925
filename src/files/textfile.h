// Reading a text file whole, as the window loads its message and pattern.
// Needs QtCore alone, so that a program without a window can load texts
// exactly as the window does.

#ifndef TEXTFILE_H
#define TEXTFILE_H

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>

// What reading a text file came to.
struct TextFileResult
{
    enum class Status {
        Read,      // text holds the file's whole text
        Refused,   // reason says why there is no text
        Cancelled, // the progress callback asked to stop
    };
    Status status = Status::Refused;
    QString text;
    // For "Cannot read file %1: %2": the system's error text, or one of ours
    // (too long a text, not enough memory), translated in the context
    // "StringMatcher" as the window's own texts are.
    QString reason;
};

// Called while a file that has no size of its own (a pipe or a device) is
// waited for or read: after each piece read, and at least every 50
// milliseconds while nothing arrives. Given the bytes read so far; returns
// false to stop the load, which then ends as Cancelled. Never called for a
// regular file, which never makes a load wait for long.
using TextFileProgress = std::function<bool(qint64 bytesRead)>;

// Bytes read at a time: small enough to stay in a core's cache between
// reading and decoding.
constexpr qint64 defaultPieceBytes = 256 << 10;

// The whole text of the file at path, line ends included, decoded as
// decodeText decodes it. A text longer than 2^31 - 1 code units (positions
// are 32-bit), a file that cannot be opened or read, and running out of
// memory are refused with their reason. pieceBytes (at least 1) is how much
// is read at a time; progress may be empty.
TextFileResult readTextFile(const QString &path, qint64 pieceBytes = defaultPieceBytes,
                            const TextFileProgress &progress = {});

// A file's bytes as readTextFile gives their text: UTF-8, or the encoding a
// byte-order mark names (UTF-16 or UTF-32), the mark dropped; Latin-1, one
// character per byte, where the bytes are not valid in it, so that no byte is
// lost or replaced. No length limit.
QString decodeText(const QByteArray &bytes);

#endif // TEXTFILE_H
