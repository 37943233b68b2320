#pragma once
// Finding an avatar's skeleton in an animator's hierarchy. Skeleton node IDs are path hashes
// (zlib's CRC-32 of the '/'-joined names below a root), extended one name at a time from the
// parent's running value (AppendPathHash), so a hierarchy is hashed in one pass over its names.
// The search scores every transform of the hierarchy as the skeleton's root and keeps the best.

#include "Modules/Animator/Kinetra/AvatarConstant.h"
#include "Runtime/Foundation/Memory/LabelledStlAllocator.h"

#include <cstdint>
#include <vector>

class Transform;

using TransformList = std::vector<Transform*, LabelledStlAllocator<Transform*, kMemTempAlloc>>;

struct ChildPathMatch
{
    Transform* child = nullptr;
    // The running value of the child's path.
    uint32_t running = 0;
};

// The child whose path hash is target, searched from the child at start and wrapping around,
// so children stored in the skeleton's order are found in one step each; none: a null child.
ChildPathMatch FindChildByPathHash(const Transform& transform, uint32_t running, uint32_t target, uint32_t start);
// The skeleton nodes below node k found under the transform that stands for node k.
uint32_t CountSkeletonPathMatches(const Transform& transform, const kinetra::Skeleton& skeleton, uint32_t k,
                                  uint32_t running);
// (child, node) pairs whose child name hash equals the node's name ID; only the first
// nameIDCount nodes have a name ID.
uint32_t CountChildNameMatches(const Transform& transform, const kinetra::Skeleton& skeleton, const uint32_t* nameIDs,
                               uint32_t nameIDCount);
// The transform and all its descendants, pre-order.
void CollectHierarchy(Transform& transform, TransformList& list);
// The transform of the hierarchy below top (top included) that matches the skeleton best: by
// paths with a transform hierarchy, by the names of its children without one. Of equal scores
// the first in pre-order wins; null when nothing matches.
Transform* FindAvatarRoot(const kinetra::Skeleton& skeleton, const uint32_t* nameIDs, uint32_t nameIDCount,
                          Transform& top, bool hasTransformHierarchy);
// The animator's choice: the best match for its avatar, or its own transform when it has no
// avatar skeleton or nothing matches.
Transform& FindAvatarRootOrSelf(const kinetra::AvatarConstant* avatar, Transform& own, bool hasTransformHierarchy);
