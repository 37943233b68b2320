#pragma once

#include "Runtime/Foundation/Memory/LabelledStlAllocator.h"

#include <sparsehash/dense_hash_map>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>

// The process-wide map from instance ID to object: a dense hash table sized at start so
// that start-up loading never rehashes.

class Object;

// Robert Jenkins' 32-bit integer hash.
constexpr uint32_t JenkinsHash32(uint32_t a)
{
    a = (a + 0x7ed55d16u) + (a << 12);
    a = (a ^ 0xc761c23cu) ^ (a >> 19);
    a = (a + 0x165667b1u) + (a << 5);
    a = (a + 0xd3a2646cu) ^ (a << 9);
    a = (a + 0xfd7046c5u) + (a << 3);
    a = (a ^ 0xb55a4f09u) ^ (a >> 16);
    return a;
}

struct InstanceIDHash
{
    size_t operator()(int32_t instanceID) const { return JenkinsHash32(static_cast<uint32_t>(instanceID)); }
};

// The labelled allocator with the member types and size limit the hash table asks for.
template <class T, MemoryLabel Label>
class InstanceIDMapAllocator : public LabelledStlAllocator<T, Label>
{
public:
    using pointer = T*;
    using const_pointer = const T*;
    using reference = T&;
    using const_reference = const T&;
    using size_type = size_t;
    using difference_type = ptrdiff_t;

    template <class U>
    struct rebind
    {
        using other = InstanceIDMapAllocator<U, Label>;
    };

    InstanceIDMapAllocator() noexcept = default;
    template <class U>
    InstanceIDMapAllocator(const InstanceIDMapAllocator<U, Label>&) noexcept
    {
    }

    size_type max_size() const { return std::numeric_limits<size_type>::max() / sizeof(T); }
};

using InstanceIDMap = google::dense_hash_map<int32_t, Object*, InstanceIDHash, std::equal_to<int32_t>,
                                             InstanceIDMapAllocator<std::pair<const int32_t, Object*>, kMemSTL>>;

constexpr int32_t kInstanceIDMapEmptyKey = -1;
constexpr int32_t kInstanceIDMapDeletedKey = -2;
constexpr size_t kInstanceIDMapInitialBuckets = 131072;
// The table keeps twice as many buckets as its expected elements; this many elements give
// exactly the initial bucket count.
constexpr size_t kInstanceIDMapExpectedElements = kInstanceIDMapInitialBuckets / 2 - 1;
