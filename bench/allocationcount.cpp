// The C library's allocation functions, each passed on to glibc's own under
// its __libc_ name and counted on the way. A program defines malloc and free
// of its own, and the dynamic linker binds every library's calls to them.

#include "allocationcount.h"

#include <atomic>
#include <cerrno>
#include <cstddef>

#include <malloc.h>

extern "C" {
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *block, size_t size);
void *__libc_memalign(size_t alignment, size_t size);
void *__libc_valloc(size_t size);
void *__libc_pvalloc(size_t size);
void __libc_free(void *block);
}

namespace {

// Both counters are constant-initialised, so they're ready for allocations made before any
// constructor runs.
std::atomic<qint64> held{0};
std::atomic<qint64> most{0};

// Adds the block's usable size, not the size asked for, because free is given no size and must
// subtract the same figure.
void *taken(void *block)
{
    if (!block)
        return block;
    // fetch_add returns the old total, so the size is added again: 100 held plus a 24-byte block
    // gives 124.
    const qint64 now = held.fetch_add(qint64(malloc_usable_size(block)), std::memory_order_relaxed)
        + qint64(malloc_usable_size(block));
    qint64 before = most.load(std::memory_order_relaxed);
    // A failed exchange reloads before, so the loop ends once this thread's total is stored or
    // another has stored one at least as high.
    while (now > before && !most.compare_exchange_weak(before, now, std::memory_order_relaxed)) {
    }
    return block;
}

void given(void *block)
{
    if (block)
        held.fetch_sub(qint64(malloc_usable_size(block)), std::memory_order_relaxed);
}

} // namespace

extern "C" {

void *malloc(size_t size)
{
    return taken(__libc_malloc(size));
}

void *calloc(size_t count, size_t size)
{
    return taken(__libc_calloc(count, size));
}

void *realloc(void *block, size_t size)
{
    // Read first, since the old block may be gone after the call.
    const size_t before = block ? malloc_usable_size(block) : 0;
    void *moved = __libc_realloc(block, size);
    if (moved) {
        // Subtracting before adding keeps both blocks from counting towards the peak: growing from
        // 40 to 104 raises it by at most 64. A failed call leaves the old block counted.
        held.fetch_sub(qint64(before), std::memory_order_relaxed);
        taken(moved);
    } else if (block && size == 0) {
        held.fetch_sub(qint64(before), std::memory_order_relaxed); // freed
    }
    return moved;
}

void free(void *block)
{
    // The size must be read while the block is still allocated.
    given(block);
    __libc_free(block);
}

void *memalign(size_t alignment, size_t size)
{
    return taken(__libc_memalign(alignment, size));
}

void *aligned_alloc(size_t alignment, size_t size)
{
    return taken(__libc_memalign(alignment, size));
}

int posix_memalign(void **block, size_t alignment, size_t size)
{
    // An alignment of 24 passes the first test but fails the second, as 24 & 23 is 16.
    if (alignment % sizeof(void *) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void *made = __libc_memalign(alignment, size);
    if (!made)
        return ENOMEM;
    *block = taken(made);
    return 0;
}

void *valloc(size_t size)
{
    return taken(__libc_valloc(size));
}

void *pvalloc(size_t size)
{
    return taken(__libc_pvalloc(size));
}

} // extern "C"

namespace AllocationCount {

qint64 heldNow()
{
    return held.load(std::memory_order_relaxed);
}

qint64 mostHeld()
{
    return most.load(std::memory_order_relaxed);
}

void resetMost()
{
    most.store(held.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

} // namespace AllocationCount
