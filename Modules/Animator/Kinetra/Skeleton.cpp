#include "Modules/Animator/Kinetra/Skeleton.h"

#include "Modules/Animator/Kinetra/PoseMath.h"

#include <algorithm>
#include <new>

namespace kinetra
{
int32_t Skeleton::FindNodeIndex(const Skeleton& skeleton, uint32_t id)
{
    const uint32_t* ids = skeleton.m_ID.Get();
    for (uint32_t i = 0; i < skeleton.m_Count; ++i)
    {
        if (ids[i] == id)
            return static_cast<int32_t>(i);
    }
    return -1;
}

SkeletonPose* CreateSkeletonPose(const Skeleton& skeleton, memory::Allocator& allocator)
{
    SkeletonPose* pose = ConstructInBlob<SkeletonPose>(allocator);
    if (pose == nullptr || skeleton.m_Count == 0)
        return pose;
    void* storage = allocator.Allocate(sizeof(xform) * skeleton.m_Count, BlobAlignmentOf<xform>());
    if (storage == nullptr)
    {
        allocator.Deallocate(pose);
        return nullptr;
    }
    auto* transforms = static_cast<xform*>(storage);
    for (uint32_t i = 0; i < skeleton.m_Count; ++i)
        new (transforms + i) xform();
    pose->m_X.Set(transforms);
    pose->m_Count = skeleton.m_Count;
    return pose;
}

void DestroySkeletonPose(SkeletonPose* pose, memory::Allocator& allocator)
{
    if (pose == nullptr)
        return;
    allocator.Deallocate(pose->m_X.Get());
    allocator.Deallocate(pose);
}

void CopySkeletonPose(const SkeletonPose& source, SkeletonPose& destination)
{
    const uint32_t count = source.m_Count < destination.m_Count ? source.m_Count : destination.m_Count;
    const xform* from = source.m_X.Get();
    xform* to = destination.m_X.Get();
    for (uint32_t i = 0; i < count; ++i)
        to[i] = from[i];
}

void CopySkeletonPoseByIndex(const SkeletonPose& source, SkeletonPose& destination, uint32_t count,
                             const int32_t* indices)
{
    const xform* from = source.m_X.Get();
    xform* to = destination.m_X.Get();
    const uint32_t sourceCount = std::min(count, source.m_Count);
    for (uint32_t i = 0; i < sourceCount; ++i)
    {
        // An index past the destination addresses no node of it.
        if (indices[i] >= 0 && static_cast<uint32_t>(indices[i]) < destination.m_Count)
            to[indices[i]] = from[i];
    }
}

namespace
{
int32_t* AllocateIndexMap(uint32_t count, memory::Allocator& allocator)
{
    if (count == 0)
        return nullptr;
    return static_cast<int32_t*>(allocator.Allocate(sizeof(int32_t) * count, alignof(int32_t)));
}
} // namespace

int32_t* BuildSkeletonIndexMap(const Skeleton& from, const Skeleton& to, memory::Allocator& allocator)
{
    int32_t* map = AllocateIndexMap(from.m_Count, allocator);
    for (uint32_t i = 0; map != nullptr && i < from.m_Count; ++i)
        map[i] = Skeleton::FindNodeIndex(to, from.m_ID.Get()[i]);
    return map;
}

int32_t* BuildSkeletonReverseIndexMap(const int32_t* indexMap, const Skeleton& from, const Skeleton& to,
                                      memory::Allocator& allocator)
{
    int32_t* reverse = AllocateIndexMap(to.m_Count, allocator);
    if (reverse == nullptr)
        return nullptr;
    for (uint32_t i = 0; i < to.m_Count; ++i)
        reverse[i] = -1;
    for (uint32_t i = 0; indexMap != nullptr && i < from.m_Count; ++i)
    {
        if (indexMap[i] >= 0 && static_cast<uint32_t>(indexMap[i]) < to.m_Count)
            reverse[indexMap[i]] = static_cast<int32_t>(i);
    }
    return reverse;
}

void DestroySkeletonIndexMap(int32_t* indexMap, memory::Allocator& allocator)
{
    allocator.Deallocate(indexMap);
}

void SkeletonPoseLocalToGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global)
{
    const SkeletonNode* nodes = skeleton.m_Node.Get();
    const xform* in = local.m_X.Get();
    xform* out = global.m_X.Get();
    if (skeleton.m_Count == 0)
        return;
    out[0] = in[0];
    for (uint32_t i = 1; i < skeleton.m_Count; ++i)
    {
        const int32_t parent = nodes[i].m_ParentId;
        out[i] = parent >= 0 ? XformMul(out[parent], in[i]) : in[i];
    }
}

void SkeletonPoseGlobalToLocal(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local)
{
    const SkeletonNode* nodes = skeleton.m_Node.Get();
    const xform* in = global.m_X.Get();
    xform* out = local.m_X.Get();
    for (uint32_t i = 0; i < skeleton.m_Count; ++i)
    {
        const int32_t parent = nodes[i].m_ParentId;
        out[i] = parent >= 0 ? XformInvMul(in[parent], in[i]) : in[i];
    }
}

namespace
{
// Walks the chain from its top (start, or the root above end) down to end, calling update on
// each node with its parent (-1 for a root) in parent-first order. Chains are short, so the
// child on the way down is found by walking up again instead of keeping a list.
template <class Update>
void WalkChainDown(const Skeleton& skeleton, int32_t end, int32_t start, Update update)
{
    int32_t top = end;
    while (top != start && SkeletonParent(skeleton, top) >= 0)
        top = SkeletonParent(skeleton, top);
    // A top other than start is a root: its parent is -1.
    update(top, SkeletonParent(skeleton, top));
    int32_t done = top;
    while (done != end)
    {
        int32_t next = end;
        while (SkeletonParent(skeleton, next) != done)
            next = SkeletonParent(skeleton, next);
        update(next, done);
        done = next;
    }
}

// From end up to start (or the root).
template <class Update>
void WalkChainUp(const Skeleton& skeleton, int32_t end, int32_t start, Update update)
{
    for (int32_t node = end;;)
    {
        const int32_t parent = SkeletonParent(skeleton, node);
        update(node, parent);
        if (node == start || parent < 0)
            return;
        node = parent;
    }
}
} // namespace

void SkeletonPoseLocalToGlobalChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global,
                                    int32_t end, int32_t start)
{
    const xform* in = local.m_X.Get();
    xform* out = global.m_X.Get();
    WalkChainDown(skeleton, end, start, [&](int32_t node, int32_t parent) {
        out[node] = parent >= 0 ? XformMul(out[parent], in[node]) : in[node];
    });
}

void SkeletonPoseLocalToGlobalRotationChain(const Skeleton& skeleton, const SkeletonPose& local,
                                            SkeletonPose& global, int32_t end, int32_t start)
{
    const xform* in = local.m_X.Get();
    xform* out = global.m_X.Get();
    WalkChainDown(skeleton, end, start, [&](int32_t node, int32_t parent) {
        out[node].q = parent >= 0 ? QuaternionMultiplyNormalized(out[parent].q, in[node].q) : in[node].q;
    });
}

void SkeletonPoseGlobalToLocalChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local,
                                    int32_t end, int32_t start)
{
    const xform* in = global.m_X.Get();
    xform* out = local.m_X.Get();
    WalkChainUp(skeleton, end, start, [&](int32_t node, int32_t parent) {
        out[node] = parent >= 0 ? XformInvMul(in[parent], in[node]) : in[node];
    });
}

void SkeletonPoseGlobalToLocalRotationChain(const Skeleton& skeleton, const SkeletonPose& global,
                                            SkeletonPose& local, int32_t end, int32_t start)
{
    const xform* in = global.m_X.Get();
    xform* out = local.m_X.Get();
    WalkChainUp(skeleton, end, start, [&](int32_t node, int32_t parent) {
        out[node].q = parent >= 0 ? QuaternionMultiplyNormalized(QuaternionConjugate(in[parent].q), in[node].q)
                                  : in[node].q;
    });
}

xform SkeletonPoseComputeGlobal(const Skeleton& skeleton, const SkeletonPose& local, int32_t node)
{
    const xform* in = local.m_X.Get();
    xform result = in[node];
    for (int32_t parent = SkeletonParent(skeleton, node); parent >= 0; parent = SkeletonParent(skeleton, parent))
        result = XformMul(in[parent], result);
    return result;
}
} // namespace kinetra
