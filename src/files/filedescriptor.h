#ifndef FILEDESCRIPTOR_H
#define FILEDESCRIPTOR_H

#include <unistd.h>

// A file descriptor from a plain open(), closed when it goes, for the file
// work that QFile cannot do: opening without waiting, rewriting in place.
class FileDescriptor
{
public:
    explicit FileDescriptor(int value) : value(value) {}
    ~FileDescriptor()
    {
        if (value >= 0)
            ::close(value);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;

    const int value; // negative where the open failed
};

#endif // FILEDESCRIPTOR_H
