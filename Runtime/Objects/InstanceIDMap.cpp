#include "Runtime/Objects/InstanceIDMap.h"

#include <sys/mman.h>

#include <cstdint>

void AdviseLargeBucketTable(void* buckets, size_t bytes)
{
    constexpr uintptr_t kLargePage = uintptr_t(2) << 20;
    // Below a few large pages the table fits the translation cache anyway.
    if (buckets == nullptr || bytes < 4 * kLargePage)
        return;
    const uintptr_t start = (reinterpret_cast<uintptr_t>(buckets) + kLargePage - 1) & ~(kLargePage - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(buckets) + bytes) & ~(kLargePage - 1);
    if (end > start)
        madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}
