// Saving a file whole or not at all, keeping the file that was there.

#ifndef SAFESAVE_H
#define SAFESAVE_H

#include <QByteArray>
#include <QString>

#include <functional>

struct SaveResult
{
    bool opened = false; // the file was open for writing at some point
    QString error;       // why the bytes are not in place, in the system's words; empty once they are

    bool saved() const { return error.isEmpty(); }
};

// Writes `bytes` to the file at `path`, as a plain write would reach it
// (symbolic links followed, the file created where missing), but so that a
// failure leaves the earlier content, and saving keeps the file the user had:
// an existing regular file keeps its inode, owner, group, mode and hard links;
// a pipe, a device or a socket is written into and stays what it is.
// `whenOpen` runs once, as soon as the file is open for writing and before
// anything is written to it.
SaveResult saveSafely(const QString &path, const QByteArray &bytes, const std::function<void()> &whenOpen);

#endif // SAFESAVE_H
