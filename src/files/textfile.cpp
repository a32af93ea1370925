// Reading a text file whole: which reader a file needs, and what their
// outcomes say to the user. Three jobs, each in its own file: decoding
// (textdecoding), regular files in pieces (regularfile), pipes and devices
// that never block (streamfile). Each reader takes memory for the text's own
// units, as closely as is known before decoding.

#include "textfile.h"
#include "regularfile.h"
#include "streamfile.h"
#include "textdecoding.h"

#include <QCoreApplication>
#include <QFile>

#include <limits>
#include <new>

namespace {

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

TextFileResult wholeText(QString text)
{
    TextFileResult result;
    result.status = TextFileResult::Status::Read;
    result.text = std::move(text);
    return result;
}

TextFileResult fromStream(StreamFileRead stream)
{
    switch (stream.status) {
    case StreamFileRead::Status::Read:
        break;
    case StreamFileRead::Status::TooLong:
        return refused(tooLongReason());
    case StreamFileRead::Status::Failed:
        return refused(qt_error_string(stream.error));
    case StreamFileRead::Status::Cancelled: {
        TextFileResult result;
        result.status = TextFileResult::Status::Cancelled;
        return result;
    }
    }
    return wholeText(std::move(stream.text));
}

// The file opened and read by the reader its kind needs.
TextFileResult openAndRead(const QString &path, qint64 pieceBytes, const TextFileProgress &progress)
{
    if (mayWaitToOpen(path))
        return fromStream(readPipeOrDevice(path, pieceBytes, progress));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(file.errorString());
    if (file.isSequential())
        return fromStream(readStream(file.handle(), pieceBytes, progress));
    QString text;
    switch (readRegularFile(file, pieceBytes, text)) {
    case RegularFileRead::Read:
        break;
    case RegularFileRead::TooLong:
        return refused(tooLongReason());
    case RegularFileRead::Failed:
        return refused(file.errorString());
    }
    return wholeText(std::move(text));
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
