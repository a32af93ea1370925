// Reading a pipe's or a device's text: opened and read without ever
// blocking, so that its wait can be stopped, read whole and then decoded,
// and ended where its bytes must decode to too long a text, so that an
// endless device such as /dev/zero ends too.

#ifndef STREAMFILE_H
#define STREAMFILE_H

#include "textfile.h"

#include <QString>
#include <QtGlobal>

// What reading a pipe or a device came to.
struct StreamFileRead
{
    enum class Status {
        Read,      // text holds the whole text
        TooLong,   // it decodes to more units than a text may hold
        Failed,    // error says why
        Cancelled, // the progress callback asked to stop
    };
    Status status = Status::Failed;
    QString text;
    int error = 0; // the errno value, where Failed
};

// Whether the path names a pipe or a character device: open() would wait on
// a pipe until a writer comes, and on a terminal or modem line until its
// carrier does.
bool mayWaitToOpen(const QString &path);

// The text of the pipe or device at path, opened without waiting: the reads
// wait instead, where they can be stopped. pieceBytes (at least 1) is read
// at a time; progress may be empty. May throw std::bad_alloc.
StreamFileRead readPipeOrDevice(const QString &path, qint64 pieceBytes, const TextFileProgress &progress);

// The same for one open already, by its descriptor (which is left open).
StreamFileRead readStream(int handle, qint64 pieceBytes, const TextFileProgress &progress);

#endif // STREAMFILE_H
