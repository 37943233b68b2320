#pragma once
// Poses of a skeleton: creation and copies, node lookup by path hash, index maps between two
// skeletons, and the conversion of whole poses and of chains between local and global space.
// Nodes are ordered parents first (node 0 is the root), which whole-pose conversion relies on.

#include "Modules/Animator/Kinetra/AvatarConstant.h"

#include <cstdint>

namespace kinetra
{
// One identity xform per node of the skeleton, or null when the allocator gives nothing.
SkeletonPose* CreateSkeletonPose(const Skeleton& skeleton, memory::Allocator& allocator);
// Null is ignored.
void DestroySkeletonPose(SkeletonPose* pose, memory::Allocator& allocator);

// The first min(source count, destination count) xforms.
void CopySkeletonPose(const SkeletonPose& source, SkeletonPose& destination);
// destination[indices[i]] = source[i] for i < count (and the source's node count); an index of -1
// or past the destination's nodes is skipped.
void CopySkeletonPoseByIndex(const SkeletonPose& source, SkeletonPose& destination, uint32_t count,
                             const int32_t* indices);

// For every node of from, the first node of to with the same ID, or -1; one entry per node of
// from in the allocator (null for an empty skeleton or when the allocator gives nothing).
int32_t* BuildSkeletonIndexMap(const Skeleton& from, const Skeleton& to, memory::Allocator& allocator);
// One entry per node of to: the last node of from that the index map sends there, else -1.
int32_t* BuildSkeletonReverseIndexMap(const int32_t* indexMap, const Skeleton& from, const Skeleton& to,
                                      memory::Allocator& allocator);
// Frees a map of the two builders; null is ignored.
void DestroySkeletonIndexMap(int32_t* indexMap, memory::Allocator& allocator);

void SkeletonPoseLocalToGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global);
void SkeletonPoseGlobalToLocal(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local);

// The globals of the nodes from start down to end, from the current global of start's parent
// (start's local when it is a root). An end that start is no ancestor of updates up to its root.
void SkeletonPoseLocalToGlobalChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global,
                                    int32_t end, int32_t start);
// The same for rotations alone; positions and scales keep what they hold.
void SkeletonPoseLocalToGlobalRotationChain(const Skeleton& skeleton, const SkeletonPose& local,
                                            SkeletonPose& global, int32_t end, int32_t start);
// The locals of the nodes from end up to start.
void SkeletonPoseGlobalToLocalChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local,
                                    int32_t end, int32_t start);
void SkeletonPoseGlobalToLocalRotationChain(const Skeleton& skeleton, const SkeletonPose& global,
                                            SkeletonPose& local, int32_t end, int32_t start);

// The global xform of one node computed from the local pose alone, walking up to the root.
xform SkeletonPoseComputeGlobal(const Skeleton& skeleton, const SkeletonPose& local, int32_t node);

inline int32_t SkeletonParent(const Skeleton& skeleton, int32_t node)
{
    return skeleton.m_Node.Get()[node].m_ParentId;
}

// The node's axes, null for a node without.
inline const Axes* SkeletonNodeAxes(const Skeleton& skeleton, int32_t node)
{
    const int32_t axesId = skeleton.m_Node.Get()[node].m_AxesId;
    return axesId >= 0 && static_cast<uint32_t>(axesId) < skeleton.m_AxesCount ? skeleton.m_AxesArray.Get() + axesId
                                                                                : nullptr;
}
} // namespace kinetra
