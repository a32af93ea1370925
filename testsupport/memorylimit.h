#ifndef MEMORYLIMIT_H
#define MEMORYLIMIT_H

// A limit on the process's address space, under which an allocation fails
// as it would on a machine out of memory.

#include <QFile>
#include <QThreadPool>
#include <QtGlobal>

#include <sys/resource.h>

// The sanitizers reserve terabytes of address space for their shadow memory,
// so no such limit can be set under them.
#if defined(__SANITIZE_ADDRESS__)
#define UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UNDER_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define UNDER_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define UNDER_THREAD_SANITIZER 1
#endif
#endif

// The process's address space now, in bytes; -1 where it cannot be read.
inline qint64 addressSpace()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmSize:"))
            return line.mid(7).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

// While it lives, the process may take only `headroom` more bytes of address
// space. The soft limit alone is lowered, so it can be raised back. Under
// AddressSanitizer nothing is limited, but ok is set: callers that run there
// rely on its own cap on each allocation instead (ASAN_OPTIONS'
// max_allocation_size_mb in a child's environment).
class MemoryLimit
{
public:
    explicit MemoryLimit(qint64 headroom)
    {
#if defined(UNDER_ADDRESS_SANITIZER) || defined(UNDER_THREAD_SANITIZER)
        Q_UNUSED(headroom);
#if defined(UNDER_ADDRESS_SANITIZER)
        ok = true;
#endif
#else
        const qint64 now = addressSpace();
        if (now < 0 || getrlimit(RLIMIT_AS, &old) != 0)
            return;
        // Qt paints large areas on its global thread pool and waits for
        // every piece; a pool thread it cannot start under the limit (8 MiB
        // of stack each) leaves the painting waiting for ever. Small stacks
        // keep the limit on what the program itself allocates.
        QThreadPool::globalInstance()->setStackSize(256 * 1024);
        rlimit limited = old;
        limited.rlim_cur = rlim_t(now + headroom);
        ok = setrlimit(RLIMIT_AS, &limited) == 0;
        limiting = ok;
#endif
    }
    ~MemoryLimit()
    {
        if (limiting)
            setrlimit(RLIMIT_AS, &old);
    }
    MemoryLimit(const MemoryLimit &) = delete;
    MemoryLimit &operator=(const MemoryLimit &) = delete;

    bool ok = false;

private:
    bool limiting = false;
    rlimit old{};
};

#endif // MEMORYLIMIT_H
