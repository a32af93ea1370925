// Reading a regular file's text: decoded as it is read, in pieces, straight
// into the text, so that its bytes are never held whole; a file with a
// UTF-16 or UTF-32 mark, or one that changed while it was read, is read
// whole and then decoded. A regular file never makes a load wait for long,
// so this reader asks no one whether to go on.

#ifndef REGULARFILE_H
#define REGULARFILE_H

#include <QString>
#include <QtGlobal>

class QFile;

enum class RegularFileRead {
    Read,    // the text holds the file's whole text
    TooLong, // it decodes to more units than a text may hold
    Failed,  // the reason is in file.errorString()
};

// The text of a regular file, opened for reading, pieceBytes (at least 1)
// read at a time. May throw std::bad_alloc.
RegularFileRead readRegularFile(QFile &file, qint64 pieceBytes, QString &text);

#endif // REGULARFILE_H
