// Saving a file whole or not at all, keeping the file that was there.
//
// Which way a save goes:
// - A path with nothing at it: a new file, made by QSaveFile beside it and
//   renamed into place once it is completely on disk.
// - An existing regular file is replaced the same way only where the new
//   file is the old one in all but its inode number: the old one has no
//   other hard link, and the new one, once QSaveFile has made it, has the
//   same owner, group and mode (looked at, not foretold: a folder may hand
//   its group to new files, and root's new file is root's). Anywhere else (a
//   second link, another user's file, a group or mode bits a new file cannot
//   have, a folder that allows no new file or no replacing), the file itself
//   is rewritten in place, its earlier content kept in memory and put back
//   where a write fails. A file that may be written but not read has no
//   content to keep: it is truncated and written, and left empty rather than
//   holding part of the text where a write fails.
// - A pipe, a device or a socket is written into as it is, never replaced.
// - A symbolic link is followed and stays a link; a loop of links, a chain
//   longer than the system follows, or a folder is refused with the
//   system's reason, and nothing is written.
//
// QSaveFile's direct-write fallback (the file written in place where its
// folder refuses a new file) truncates and writes with no way back, so it is
// used only where there is nothing to keep: a new file, or one that cannot be
// read. Kept by hand, since Qt does none of it: the in-place rewrite that
// puts the old content back, the choice that keeps inode, owner and links,
// writing into pipes and devices, and refusing link loops and folders with
// the system's own text (QSaveFile has texts of its own for a folder and a
// read-only file, and turns a link loop into a regular file).

#include "safesave.h"
#include "filedescriptor.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <new>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

SaveResult refusal(const QString &reason)
{
    SaveResult result;
    result.error = reason;
    return result;
}

// Writes all the bytes, a short write followed by another, so that a write
// that stops early fails with the system's reason in file.errorString().
bool writeAll(QFileDevice &file, const QByteArray &bytes)
{
    for (qint64 written = 0; written < bytes.size();) {
        const qint64 step = file.write(bytes.constData() + written, bytes.size() - written);
        if (step <= 0)
            return false;
        written += step;
    }
    return true;
}

// The same for a file descriptor, from the file's start: 0, or the system's
// error code.
int writeFromStart(int descriptor, const QByteArray &bytes)
{
    for (qint64 written = 0; written < bytes.size();) {
        const ssize_t step = ::pwrite(descriptor, bytes.constData() + written, size_t(bytes.size() - written),
                                      off_t(written));
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0)
            return step < 0 ? errno : ENOSPC;
        written += step;
    }
    return ::ftruncate(descriptor, off_t(bytes.size())) == 0 ? 0 : errno;
}

// The whole content of an open regular file: 0, or the system's error code.
// Throws std::bad_alloc where it does not fit in memory.
int readAll(int descriptor, QByteArray &content)
{
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::pread(descriptor, chunk, sizeof chunk, off_t(content.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            return 0;
        content.append(chunk, got);
    }
}

// Whether a fresh file is the old one in all that a user can see of it,
// its inode number aside.
bool sameButInode(const struct stat &old, const struct stat &fresh)
{
    return old.st_nlink == 1 && fresh.st_uid == old.st_uid && fresh.st_gid == old.st_gid
        && (fresh.st_mode & 07777) == (old.st_mode & 07777);
}

// One save: its bytes, and the call that marks the moment a file is first
// open for writing.
class Save
{
public:
    Save(const QByteArray &bytes, const std::function<void()> &whenOpen) : bytes(bytes), whenOpen(whenOpen) {}

    SaveResult newFile(const QString &path);
    SaveResult intoNode(const QString &path);
    SaveResult overRegularFile(const QString &path, const struct stat &old);

private:
    std::optional<SaveResult> replaceWhole(const QString &path, const struct stat &old, bool readable);
    SaveResult inPlace(const QString &path, bool readable);

    void opened()
    {
        if (result.opened)
            return;
        result.opened = true;
        if (whenOpen)
            whenOpen();
    }
    SaveResult done()
    {
        return result;
    }
    SaveResult failed(const QString &reason)
    {
        result.error = reason;
        return result;
    }

    const QByteArray &bytes;
    const std::function<void()> &whenOpen;
    SaveResult result;
};

// QSaveFile follows a link to a file that does not exist yet, and makes the
// file the link points to.
SaveResult Save::newFile(const QString &path)
{
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    // Unbuffered, so that every failure shows at a write checked here; a
    // failure in the final flush of a buffered QSaveFile goes unseen by its
    // commit, which would then put a truncated file in place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failed(file.errorString());
    opened();
    // Without a commit the new file is dropped.
    if (writeAll(file, bytes) && file.commit())
        return done();
    return failed(file.errorString());
}

// Opened without waiting: a plain open of a pipe that nobody reads, or of a
// line without carrier, waits until someone does, and the window with it.
// Such a pipe is refused with the system's reason instead; once open, the
// node is written as usual.
SaveResult Save::intoNode(const QString &path)
{
    const FileDescriptor node(::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    if (node.value < 0)
        return failed(systemError(errno));
    const int flags = ::fcntl(node.value, F_GETFL);
    if (flags < 0 || ::fcntl(node.value, F_SETFL, flags & ~O_NONBLOCK) < 0)
        return failed(systemError(errno));
    QFile file;
    if (!file.open(node.value, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
        return failed(file.errorString());
    opened();
    return writeAll(file, bytes) ? done() : failed(file.errorString());
}

SaveResult Save::overRegularFile(const QString &path, const struct stat &old)
{
    const bool readable = ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), R_OK, AT_EACCESS) == 0;
    if (std::optional<SaveResult> replaced = replaceWhole(path, old, readable))
        return *replaced;
    return inPlace(path, readable);
}

// The atomic replace, where it keeps what a user sees of the file; nothing
// where the file must be rewritten in place instead.
std::optional<SaveResult> Save::replaceWhole(const QString &path, const struct stat &old, bool readable)
{
    QSaveFile file(path);
    file.setDirectWriteFallback(!readable);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return std::nullopt;
    struct stat fresh;
    if (::fstat(file.handle(), &fresh) != 0)
        return std::nullopt;
    if (fresh.st_dev == old.st_dev && fresh.st_ino == old.st_ino) {
        // The folder refused a new file, and Qt opened the file itself,
        // truncated: its content could not be kept anyway.
        opened();
        if (!writeAll(file, bytes)) {
            const QString reason = file.errorString();
            ::ftruncate(file.handle(), 0);
            return failed(reason);
        }
        return file.commit() ? done() : failed(file.errorString());
    }
    if (!sameButInode(old, fresh))
        return std::nullopt; // the new file is dropped with `file`
    opened();
    if (writeAll(file, bytes) && file.commit())
        return done();
    // A folder may let the new file be made but not take the old one's
    // place; the old one is still whole.
    if (file.error() == QFileDevice::RenameError)
        return std::nullopt;
    return failed(file.errorString());
}

// Only an existing file is rewritten, never created; the open follows links.
SaveResult Save::inPlace(const QString &path, bool readable)
{
    const QByteArray name = QFile::encodeName(path);
    if (!readable) {
        const FileDescriptor file(::open(name.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC));
        if (file.value < 0)
            return failed(systemError(errno));
        opened();
        const int error = writeFromStart(file.value, bytes);
        if (error == 0)
            return done();
        ::ftruncate(file.value, 0);
        return failed(systemError(error));
    }

    const FileDescriptor file(::open(name.constData(), O_RDWR | O_CLOEXEC));
    if (file.value < 0)
        return failed(systemError(errno));
    opened();
    QByteArray old;
    try {
        if (const int error = readAll(file.value, old))
            return failed(systemError(error));
    } catch (const std::bad_alloc &) {
        return failed(QCoreApplication::translate("StringMatcher", "not enough memory to keep the earlier content"));
    }
    const int error = writeFromStart(file.value, bytes);
    if (error == 0)
        return done();
    // Where even this fails, nothing better is left to try.
    writeFromStart(file.value, old);
    return failed(systemError(error));
}

} // namespace

SaveResult saveSafely(const QString &path, const QByteArray &bytes, const std::function<void()> &whenOpen)
{
    if (path.isEmpty())
        return refusal(QCoreApplication::translate("StringMatcher", "No file name specified")); // QFile's own text
    // The file a plain open would reach, links followed. Where there is none,
    // the system's reason tells a new file (ENOENT) from a path that cannot
    // lead to one: a link loop, a folder that is a file or may not be searched.
    struct stat old;
    if (::stat(QFile::encodeName(path).constData(), &old) != 0)
        return errno == ENOENT ? Save(bytes, whenOpen).newFile(path) : refusal(systemError(errno));
    if (S_ISDIR(old.st_mode))
        return refusal(systemError(EISDIR)); // what a plain open for writing says
    if (!S_ISREG(old.st_mode))
        return Save(bytes, whenOpen).intoNode(path);
    return Save(bytes, whenOpen).overRegularFile(path, old);
}
