#include "Runtime/Foundation/Memory/LowLevelAllocator.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace
{
constexpr size_t kPrefixSize = LowLevelAllocator::kPrefixSize;

char* Prefix(void* pointer)
{
    return static_cast<char*>(pointer) - kPrefixSize;
}

void StoreSize(void* block, size_t size)
{
    std::memcpy(block, &size, sizeof(size));
}
}

void* LowLevelAllocator::Malloc(size_t size)
{
    if (size > std::numeric_limits<size_t>::max() - kPrefixSize)
        return nullptr;
    void* block = std::malloc(size + kPrefixSize);
    if (block == nullptr)
        return nullptr;
    StoreSize(block, size);
    return static_cast<char*>(block) + kPrefixSize;
}

void* LowLevelAllocator::Calloc(size_t count, size_t size)
{
    if (size != 0 && count > (std::numeric_limits<size_t>::max() - kPrefixSize) / size)
        return nullptr;
    const size_t total = count * size;
    void* block = std::calloc(1, total + kPrefixSize);
    if (block == nullptr)
        return nullptr;
    StoreSize(block, total);
    return static_cast<char*>(block) + kPrefixSize;
}

void* LowLevelAllocator::Realloc(void* pointer, size_t size)
{
    if (pointer == nullptr)
        return Malloc(size);
    if (size > std::numeric_limits<size_t>::max() - kPrefixSize)
        return nullptr;
    void* block = std::realloc(Prefix(pointer), size + kPrefixSize);
    if (block == nullptr)
        return nullptr;
    StoreSize(block, size);
    return static_cast<char*>(block) + kPrefixSize;
}

void LowLevelAllocator::Free(void* pointer)
{
    if (pointer != nullptr)
        std::free(Prefix(pointer));
}

size_t LowLevelAllocator::GetSize(const void* pointer)
{
    size_t size;
    std::memcpy(&size, static_cast<const char*>(pointer) - kPrefixSize, sizeof(size));
    return size;
}
