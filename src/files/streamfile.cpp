#include "streamfile.h"
#include "filedescriptor.h"
#include "textdecoding.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How long a wait for a pipe or device lasts at most before the progress
// callback hears of it.
constexpr int waitSliceMs = 50;

// What one read of a stream came to.
struct Arrival
{
    enum class Kind {
        Bytes,     // size bytes, at least one
        End,       // the stream has ended
        Failed,    // error holds the errno value
        Cancelled, // the callback asked to stop
    };
    Kind kind = Kind::End;
    qint64 size = 0;
    int error = 0;
};

// Where a pipe or a device is read from: its descriptor, never blocking, and
// the callback to tell of the wait.
class Stream
{
public:
    Stream(int handle, const TextFileProgress &progress) : handle(handle), progress(progress) {}

    // Bytes read into data, at most size.
    Arrival read(char *data, qint64 size, qint64 readSoFar)
    {
        for (;;) {
            if (progress && !progress(readSoFar))
                return {Arrival::Kind::Cancelled};
            // Only read once poll says there is something: a pipe whose
            // writer has not come yet reads as ended, but polls as neither
            // readable nor hung up.
            pollfd ready{handle, POLLIN, 0};
            const int polled = ::poll(&ready, 1, waitSliceMs);
            if (polled < 0 && errno != EINTR)
                return {Arrival::Kind::Failed, 0, errno};
            if (polled <= 0)
                continue;
            const ssize_t got = ::read(handle, data, size_t(size));
            if (got > 0)
                return {Arrival::Kind::Bytes, qint64(got)};
            if (got == 0)
                return {Arrival::Kind::End};
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                return {Arrival::Kind::Failed, 0, errno};
        }
    }

private:
    int handle;
    const TextFileProgress &progress;
};

// The whole of a pipe or device, step by step, until its end or until the
// bytes must decode to too long a text. The encoding is decided once the
// first bytes are in. Leaves the text unset. May throw std::bad_alloc.
StreamFileRead readBytes(Stream &stream, qint64 pieceBytes, QByteArray &bytes, std::optional<Encoding> &encoding)
{
    QByteArray step(pieceBytes, Qt::Uninitialized);
    LengthGuard guard;
    StreamFileRead result;
    for (;;) {
        const Arrival got = stream.read(step.data(), step.size(), bytes.size());
        if (got.kind == Arrival::Kind::Cancelled) {
            result.status = StreamFileRead::Status::Cancelled;
            return result;
        }
        if (got.kind == Arrival::Kind::Failed) {
            result.status = StreamFileRead::Status::Failed;
            result.error = got.error;
            return result;
        }
        if (got.kind == Arrival::Kind::End)
            break;
        // Resized, not appended to: append moves the bytes to a new buffer
        // each time it grows (twice the memory at the peak), resize
        // reallocates in place.
        const qint64 had = bytes.size();
        bytes.resize(had + got.size);
        memcpy(bytes.data() + had, step.constData(), size_t(got.size));
        if (!encoding && bytes.size() >= 4)
            encoding = encodingOf(bytes);
        if (encoding && guard.tooLong(bytes, *encoding)) {
            result.status = StreamFileRead::Status::TooLong;
            return result;
        }
    }
    if (!encoding)
        encoding = encodingOf(bytes);
    result.status = StreamFileRead::Status::Read;
    return result;
}

StreamFileRead failedWith(int error)
{
    StreamFileRead result;
    result.status = StreamFileRead::Status::Failed;
    result.error = error;
    return result;
}

} // namespace

bool mayWaitToOpen(const QString &path)
{
    struct stat status;
    return ::stat(QFile::encodeName(path).constData(), &status) == 0
            && (S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode));
}

StreamFileRead readPipeOrDevice(const QString &path, qint64 pieceBytes, const TextFileProgress &progress)
{
    // The open's error text is the one QFile would give.
    const FileDescriptor stream(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (stream.value < 0)
        return failedWith(errno);
    return readStream(stream.value, pieceBytes, progress);
}

StreamFileRead readStream(int handle, qint64 pieceBytes, const TextFileProgress &progress)
{
    const int flags = ::fcntl(handle, F_GETFL);
    if (flags < 0 || ::fcntl(handle, F_SETFL, flags | O_NONBLOCK) < 0)
        return failedWith(errno);
    Stream stream(handle, progress);
    QByteArray bytes;
    std::optional<Encoding> encoding;
    StreamFileRead result = readBytes(stream, pieceBytes, bytes, encoding);
    if (result.status != StreamFileRead::Status::Read)
        return result;
    std::optional<QString> text = decodeAs(bytes, *encoding, maxTextUnits);
    if (!text) {
        result.status = StreamFileRead::Status::TooLong;
        return result;
    }
    result.text = std::move(*text);
    return result;
}
