#pragma once
// Transform hierarchies made in code: named game objects with a transform each, children in the
// order they are made.
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Tools/Fixtures/MadeObjects.h"

namespace hierarchyfixture
{
inline Transform* MakeNamedTransform(MadeObjects& made, const char* name, Transform* parent)
{
    GameObject* gameObject = made.Make<GameObject>();
    gameObject->SetName(name);
    Transform* transform = made.Make<Transform>();
    gameObject->AddComponentEntry(transform);
    if (parent != nullptr)
        transform->SetParent(parent, kDisableTransformMessages);
    return transform;
}
} // namespace hierarchyfixture
