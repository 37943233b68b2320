#pragma once

#include <cstddef>

#if defined(KESTO_SANITIZE)
#include <sanitizer/asan_interface.h>
#endif

// What an allocator that carves its own blocks out of a larger region tells the address
// checker: bytes no block owns are marked not addressable, so that an overrun into them or a use
// after free is reported as it would be for the platform heap's own blocks. Without the checker
// both do nothing.
inline void MarkNotAddressable([[maybe_unused]] const void* begin, [[maybe_unused]] size_t bytes)
{
#if defined(KESTO_SANITIZE)
    __asan_poison_memory_region(begin, bytes);
#endif
}

inline void MarkAddressable([[maybe_unused]] const void* begin, [[maybe_unused]] size_t bytes)
{
#if defined(KESTO_SANITIZE)
    __asan_unpoison_memory_region(begin, bytes);
#endif
}
