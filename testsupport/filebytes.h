#ifndef FILEBYTES_H
#define FILEBYTES_H

#include <QByteArray>
#include <QFile>
#include <QString>

#include <csignal>

#include <sys/resource.h>

// Makes path hold exactly these bytes, replacing what it held; false where
// the file cannot be opened or not all of them are written.
inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// What path holds, or "<unreadable>" where it cannot be read.
inline QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Files may grow to `bytes` bytes at most while it lives; a write past that
// fails with "File too large" instead of killing the process. Root is held
// to this limit too, unlike to file permissions.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit limited = old;
        limited.rlim_cur = bytes;
        ok = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool ok = false;

private:
    rlimit old{};
    void (*oldHandler)(int) = nullptr;
};

#endif // FILEBYTES_H
