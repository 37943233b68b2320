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

// Instance IDs are handed out two apart in creation order, so half the ID is a bucket index
// that keeps neighbours in neighbouring buckets without collisions: a walk in creation order
// stays in cache and a look-up takes one probe. The bits from 17 up are folded into the low
// ones so that IDs two to the power of 17 or more apart still spread over the table.
constexpr uint32_t InstanceIDBucketHash(uint32_t id)
{
    return (id >> 1) ^ (id >> 17);
}

struct InstanceIDHash
{
    size_t operator()(int32_t instanceID) const { return InstanceIDBucketHash(static_cast<uint32_t>(instanceID)); }
};

// Asks the system to back a bucket table of many megabytes with large pages: look-ups at random
// over a million objects otherwise miss the address-translation cache on nearly every probe.
void AdviseLargeBucketTable(void* buckets, size_t bytes);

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

    T* allocate(size_t count)
    {
        T* buckets = LabelledStlAllocator<T, Label>::allocate(count);
        AdviseLargeBucketTable(buckets, count * sizeof(T));
        return buckets;
    }
};

using InstanceIDMap = google::dense_hash_map<int32_t, Object*, InstanceIDHash, std::equal_to<int32_t>,
                                             InstanceIDMapAllocator<std::pair<const int32_t, Object*>, kMemSTL>>;

constexpr int32_t kInstanceIDMapEmptyKey = -1;
constexpr int32_t kInstanceIDMapDeletedKey = -2;
constexpr size_t kInstanceIDMapInitialBuckets = 131072;
// The table keeps twice as many buckets as its expected elements; this many elements give
// exactly the initial bucket count.
constexpr size_t kInstanceIDMapExpectedElements = kInstanceIDMapInitialBuckets / 2 - 1;
