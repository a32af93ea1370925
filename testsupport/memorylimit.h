#ifndef MEMORYLIMIT_H
#define MEMORYLIMIT_H

// A limit on the process's address space, under which an allocation fails
// as it would on a machine out of memory.

#include <QFile>
#include <QSemaphore>
#include <QThreadPool>
#include <QtGlobal>

#include <memory>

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

// Qt paints large areas on the threads of its global pool, which starts a
// thread where a task finds none idle and lets one go after 30 s without
// work. Under a limit a new thread may find no room (its stack alone is
// 8 MiB); the task it was for is then lost and the paint waits for ever, as
// tst_memory's copy test did on a loaded machine, painting its warning. So,
// while this lives, the pool has every thread it may use, started before the
// limit, and lets none go.
class PoolThreadsKept
{
public:
    PoolThreadsKept() : pool(QThreadPool::globalInstance()), expiry(pool->expiryTimeout())
    {
        pool->setExpiryTimeout(-1);
        // Each task holds its thread until all have started, so the pool must
        // run them all at once: with the threads busy on other work, as many
        // threads as it may have.
        struct Gate
        {
            QSemaphore started;
            QSemaphore go;
        };
        const auto gate = std::make_shared<Gate>();
        const int count = pool->maxThreadCount() - pool->activeThreadCount();
        for (int i = 0; i < count; ++i)
            pool->start([gate] {
                gate->started.release();
                gate->go.acquire();
            });
        gate->started.tryAcquire(count, 10000); // not longer, should other work take a thread first
        gate->go.release(count);
    }
    ~PoolThreadsKept() { pool->setExpiryTimeout(expiry); }
    PoolThreadsKept(const PoolThreadsKept &) = delete;
    PoolThreadsKept &operator=(const PoolThreadsKept &) = delete;

private:
    QThreadPool *pool;
    int expiry;
};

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
        poolThreads = std::make_unique<PoolThreadsKept>();
        const qint64 now = addressSpace();
        if (now < 0 || getrlimit(RLIMIT_AS, &old) != 0)
            return;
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
    std::unique_ptr<PoolThreadsKept> poolThreads; // let go once the limit is lifted
    bool limiting = false;
    rlimit old{};
};

#endif // MEMORYLIMIT_H
