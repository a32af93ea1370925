#ifndef ALLOCATIONCOUNT_H
#define ALLOCATIONCOUNT_H

// The bytes this process holds from the heap now, and the most it has held
// since the last reset: every malloc, calloc, realloc, aligned allocation and
// free of the program, Qt and the standard library included, counted as the
// allocator sizes the block (malloc_usable_size). Linking allocationcount.cpp
// into a program puts its malloc and free in place of the C library's.

#include <QtGlobal>

namespace AllocationCount {

qint64 heldNow();
qint64 mostHeld(); // since the last resetMost(), or since the start
void resetMost();  // the most held becomes what is held now

} // namespace AllocationCount

#endif // ALLOCATIONCOUNT_H
