#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

#include <cstring>

// Lookup of transforms by slash-separated game-object names, below a transform or from the
// roots of the active game objects.

namespace
{
// Shared by all lookups so that a path through a cyclic or absurdly deep hierarchy ends.
int32_t g_PathLookupDepth = 0;
constexpr int32_t kMaxPathLookupDepth = 2000;

struct PathLookupDepthGuard
{
    PathLookupDepthGuard() { ++g_PathLookupDepth; }
    ~PathLookupDepthGuard() { --g_PathLookupDepth; }
    PathLookupDepthGuard(const PathLookupDepthGuard&) = delete;
    PathLookupDepthGuard& operator=(const PathLookupDepthGuard&) = delete;
};

bool IsActiveResult(Transform* transform)
{
    GameObject* gameObject = transform != nullptr ? transform->GetGameObject() : nullptr;
    return gameObject != nullptr && gameObject->IsActiveInHierarchy();
}

Transform* FindTransformFromRootCandidate(const char* path, GameObject& gameObject, bool rootsOnly)
{
    const char* name = gameObject.GetNameText();
    const size_t length = std::strlen(name);
    if (std::strncmp(path, name, length) != 0)
        return nullptr;
    // A name that is only the start of the path's first name ("Cam" in "Camera/Arm") is no match.
    if (path[length] != '/' && path[length] != '\0')
        return nullptr;
    Transform* transform = gameObject.GetTransform();
    if (transform == nullptr || (rootsOnly && transform->GetParent() != nullptr))
        return nullptr;
    const char* rest = path + length;
    if (*rest == '/')
        ++rest;
    if (*rest == '\0')
        return gameObject.IsActiveInHierarchy() ? transform : nullptr;
    Transform* found = Transform::FindRelativeTransformWithPath(transform, rest);
    return IsActiveResult(found) ? found : nullptr;
}
} // namespace

Transform* Transform::FindRelativeTransformWithPath(Transform* transform, const char* path)
{
    PathLookupDepthGuard guard;
    if (g_PathLookupDepth > kMaxPathLookupDepth || transform == nullptr || path == nullptr)
        return nullptr;
    if (*path == '\0')
        return transform;
    if (path[0] == '.' && path[1] == '.' && (path[2] == '\0' || path[2] == '/'))
    {
        Transform* parent = transform->GetParent();
        if (path[2] == '\0' || parent == nullptr)
            return parent;
        return FindRelativeTransformWithPath(parent, path + 3);
    }
    if (path[0] == '/')
        return FindGameObjectByPath(path);

    const char* slash = std::strchr(path, '/');
    const size_t length = slash != nullptr ? static_cast<size_t>(slash - path) : std::strlen(path);
    for (size_t i = 0; i < transform->GetChildCount(); ++i)
    {
        Transform* child = transform->ChildAt(i);
        GameObject* gameObject = child != nullptr ? child->GetGameObject() : nullptr;
        if (gameObject == nullptr)
            continue;
        const char* name = gameObject->GetNameText();
        if (std::strlen(name) != length || std::memcmp(name, path, length) != 0)
            continue;
        if (slash == nullptr)
            return child;
        // Among siblings of one name, the first under which the rest exists wins.
        if (Transform* found = FindRelativeTransformWithPath(child, slash + 1))
            return found;
    }
    return nullptr;
}

Transform* FindGameObjectByPath(const char* path)
{
    ActiveGameObjectLists* lists = GetActiveGameObjectLists();
    if (path == nullptr || lists == nullptr)
        return nullptr;
    const bool rootsOnly = path[0] == '/';
    if (rootsOnly && *++path == '\0')
        return nullptr;
    for (GameObjectListNode& head : lists->heads)
    {
        // From the earliest activated to the latest.
        for (GameObjectListNode* node = head.previous; node != &head; node = node->previous)
        {
            if (Transform* found = FindTransformFromRootCandidate(path, *node->owner, rootsOnly))
                return found;
        }
    }
    return nullptr;
}
