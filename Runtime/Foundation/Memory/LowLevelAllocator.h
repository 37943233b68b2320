#pragma once

#include <cstddef>

// The thin layer between the engine's allocators and the C allocator. Every block carries
// its size in a 16-byte prefix so that the engine can resize it without asking the platform.
// It is a type so that allocators can take their platform layer as a template argument.
struct LowLevelAllocator
{
    static constexpr size_t kPrefixSize = 16;

    static void* Malloc(size_t size);
    static void* Calloc(size_t count, size_t size);
    static void* Realloc(void* pointer, size_t size);
    static void Free(void* pointer);
    // The size stored in the prefix of a block from this layer.
    static size_t GetSize(const void* pointer);
};
