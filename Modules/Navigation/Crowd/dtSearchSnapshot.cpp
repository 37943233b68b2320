#include "Modules/Navigation/Crowd/dtSearchSnapshot.h"

#include "Modules/Navigation/Core/NavGeometry.h"
#include "Modules/Navigation/Core/NavMemory.h"
#include "Modules/Navigation/Core/dtNavMeshQuery.h"

#include <cstring>
#include <new>

namespace
{
constexpr uint16_t kEndOfChain = 0xFFFF;

// The record and its two arrays in one block.
dtSearchSnapshot* AllocateSnapshot(int32_t nodeCount)
{
    const size_t header = (sizeof(dtSearchSnapshot) + 15) & ~static_cast<size_t>(15);
    const size_t parents = sizeof(int32_t) * static_cast<size_t>(nodeCount);
    const size_t positions = sizeof(float) * 3 * static_cast<size_t>(nodeCount);
    uint8_t* block = static_cast<uint8_t*>(NavAlloc(header + parents + positions));
    if (block == nullptr)
        return nullptr;
    dtSearchSnapshot* snapshot = new (block) dtSearchSnapshot{};
    snapshot->member = -1;
    snapshot->nodeCount = nodeCount;
    snapshot->parents = nodeCount > 0 ? reinterpret_cast<int32_t*>(block + header) : nullptr;
    snapshot->nodePositions = nodeCount > 0 ? reinterpret_cast<float*>(block + header + parents) : nullptr;
    return snapshot;
}
} // namespace

bool dtSearchSnapshot::capture(dtSearchSnapshot*& holder, PolyRef startRef, PolyRef endRef, const float* startPos,
                               const float* endPos, const dtNavMeshQuery& query)
{
    const int32_t member = holder != nullptr ? holder->member : -1;
    release(holder);
    const dtSearchNodePool& pool = query.nodePool();
    int32_t count = 0;
    for (int bucket = 0; bucket < pool.hashSize(); ++bucket)
    {
        for (uint16_t i = pool.firstInBucket(bucket); i != kEndOfChain; i = pool.nextInChain(i))
            ++count;
    }
    dtSearchSnapshot* snapshot = AllocateSnapshot(count);
    if (snapshot == nullptr)
        return false;
    snapshot->member = member;
    snapshot->startRef = startRef;
    snapshot->endRef = endRef;
    NavCopy(snapshot->startPos, startPos);
    NavCopy(snapshot->endPos, endPos);
    if (count > 0)
    {
        // Pool index -> snapshot index, so that parents can be named in the snapshot's order.
        int32_t* order = static_cast<int32_t*>(NavAlloc(sizeof(int32_t) * static_cast<size_t>(pool.capacity())));
        if (order == nullptr)
        {
            release(snapshot);
            return false;
        }
        for (int i = 0; i < pool.capacity(); ++i)
            order[i] = -1;
        int32_t index = 0;
        for (int bucket = 0; bucket < pool.hashSize(); ++bucket)
        {
            for (uint16_t i = pool.firstInBucket(bucket); i != kEndOfChain; i = pool.nextInChain(i))
                order[i] = index++;
        }
        index = 0;
        for (int bucket = 0; bucket < pool.hashSize(); ++bucket)
        {
            for (uint16_t i = pool.firstInBucket(bucket); i != kEndOfChain; i = pool.nextInChain(i))
            {
                const dtSearchNode& node = pool.nodeByIndex(i);
                NavCopy(&snapshot->nodePositions[index * 3], node.pos);
                const uint32_t parent = node.parentId();
                snapshot->parents[index] = parent != 0 ? order[parent - 1] : -1;
                ++index;
            }
        }
        NavFree(order);
    }
    holder = snapshot;
    return true;
}

bool dtSearchSnapshot::copy(dtSearchSnapshot*& holder, const dtSearchSnapshot* source)
{
    release(holder);
    if (source == nullptr)
        return true;
    dtSearchSnapshot* snapshot = AllocateSnapshot(source->nodeCount);
    if (snapshot == nullptr)
        return false;
    int32_t* parents = snapshot->parents;
    float* positions = snapshot->nodePositions;
    *snapshot = *source;
    snapshot->parents = parents;
    snapshot->nodePositions = positions;
    if (source->nodeCount > 0)
    {
        std::memcpy(parents, source->parents, sizeof(int32_t) * static_cast<size_t>(source->nodeCount));
        std::memcpy(positions, source->nodePositions, sizeof(float) * 3 * static_cast<size_t>(source->nodeCount));
    }
    holder = snapshot;
    return true;
}

void dtSearchSnapshot::setMember(dtSearchSnapshot*& holder, int32_t member)
{
    if (holder != nullptr)
        holder->member = member;
}

void dtSearchSnapshot::release(dtSearchSnapshot*& holder)
{
    NavFree(holder);
    holder = nullptr;
}
