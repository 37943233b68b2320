#include "Modules/Animator/AvatarRootSearch.h"

#include "Modules/Animation/AnimationPathHash.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

#include <algorithm>

namespace
{
const char* RootSearchName(const Transform& transform)
{
    const GameObject* gameObject = transform.GetGameObject();
    return gameObject != nullptr ? gameObject->GetNameText() : "";
}
} // namespace

ChildPathMatch FindChildByPathHash(const Transform& transform, uint32_t running, uint32_t target, uint32_t start)
{
    const size_t count = transform.GetChildCount();
    for (size_t i = 0; i < count; ++i)
    {
        Transform* child = transform.ChildAt((start + i) % count);
        if (child == nullptr)
            continue;
        const uint32_t childRunning = AppendPathHash(running, RootSearchName(*child));
        if (FinishPathHash(childRunning) == target)
            return {child, childRunning};
    }
    return {};
}

uint32_t CountSkeletonPathMatches(const Transform& transform, const kinetra::Skeleton& skeleton, uint32_t k,
                                  uint32_t running)
{
    const kinetra::SkeletonNode* nodes = skeleton.m_Node.Get();
    const uint32_t* ids = skeleton.m_ID.Get();
    if (k >= skeleton.m_Count || nodes == nullptr || ids == nullptr)
        return 0;
    uint32_t count = 0;
    uint32_t found = 0;
    // Nodes come after their parents, so node k's children all lie at k or beyond.
    for (uint32_t j = k; j < skeleton.m_Count; ++j)
    {
        if (nodes[j].m_ParentId != static_cast<int32_t>(k))
            continue;
        const ChildPathMatch match = FindChildByPathHash(transform, running, ids[j], found);
        if (match.child == nullptr)
            continue;
        count += 1 + CountSkeletonPathMatches(*match.child, skeleton, j, match.running);
        ++found;
    }
    return count;
}

uint32_t CountChildNameMatches(const Transform& transform, const kinetra::Skeleton& skeleton, const uint32_t* nameIDs,
                               uint32_t nameIDCount)
{
    // An avatar with fewer name IDs than nodes: the nodes without one never match.
    const uint32_t nodeCount = nameIDs != nullptr ? std::min(skeleton.m_Count, nameIDCount) : 0;
    uint32_t count = 0;
    for (size_t c = 0; c < transform.GetChildCount(); ++c)
    {
        const Transform* child = transform.ChildAt(c);
        if (child == nullptr)
            continue;
        const uint32_t nameID = ComputeCrc32(RootSearchName(*child));
        for (uint32_t i = 0; i < nodeCount; ++i)
            count += nameIDs[i] == nameID ? 1 : 0;
    }
    return count;
}

void CollectHierarchy(Transform& transform, TransformList& list)
{
    list.push_back(&transform);
    for (size_t i = 0; i < transform.GetChildCount(); ++i)
        if (Transform* child = transform.ChildAt(i))
            CollectHierarchy(*child, list);
}

Transform* FindAvatarRoot(const kinetra::Skeleton& skeleton, const uint32_t* nameIDs, uint32_t nameIDCount,
                          Transform& top, bool hasTransformHierarchy)
{
    TransformList candidates;
    candidates.reserve(2 * static_cast<size_t>(skeleton.m_Count));
    CollectHierarchy(top, candidates);
    Transform* best = nullptr;
    uint32_t bestScore = 0;
    for (size_t i = 0; i < candidates.size(); ++i)
    {
        // Both scores count matches among the children: a leaf scores 0 and cannot win.
        const uint32_t score = candidates[i]->GetChildCount() == 0 ? 0
                               : hasTransformHierarchy
                                   ? CountSkeletonPathMatches(*candidates[i], skeleton, 0, kPathHashRootState)
                                   : CountChildNameMatches(*candidates[i], skeleton, nameIDs, nameIDCount);
        if (score > bestScore)
        {
            best = candidates[i];
            bestScore = score;
        }
        // What a candidate matches lies among its descendants, which all follow it: no later
        // candidate can score more than the transforms left.
        if (bestScore >= candidates.size() - 1 - i)
            break;
    }
    return best;
}

Transform& FindAvatarRootOrSelf(const kinetra::AvatarConstant* avatar, Transform& own, bool hasTransformHierarchy)
{
    const kinetra::Skeleton* skeleton = avatar != nullptr ? avatar->m_AvatarSkeleton.Get() : nullptr;
    if (skeleton == nullptr)
        return own;
    Transform* root = FindAvatarRoot(*skeleton, avatar->m_SkeletonNameIDArray.Get(), avatar->m_SkeletonNameIDCount, own,
                                     hasTransformHierarchy);
    return root != nullptr ? *root : own;
}
