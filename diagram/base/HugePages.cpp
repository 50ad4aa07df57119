/*
 * Rounds the start up and the end down to 2 MB boundaries and advises only the whole huge pages
 * between them, so a shorter range gets no advice.
 */
#include "HugePages.h"

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace HugePages {

void Advise(const void *begin, size_t bytes)
{
#ifdef __linux__
    const uintptr_t first = Above(uintptr_t(begin));
    const uintptr_t end = (uintptr_t(begin) + bytes) & ~(Size - 1);
    if (end > first)
        madvise(reinterpret_cast<void *>(first), end - first, MADV_HUGEPAGE);
#else
    (void)begin;
    (void)bytes;
#endif
}

} // namespace HugePages
