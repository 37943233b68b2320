#include "Runtime/Renderers/GameObjectBounds.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/MeshFilter.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Renderers/SpriteRenderer.h"

namespace
{
// A renderer that counts: switched on in an active object.
Renderer* DrawnRenderer(GameObject& gameObject)
{
    auto* renderer = static_cast<Renderer*>(gameObject.FindComponentDerivedFrom(Renderer::kClassID));
    if (renderer == nullptr || !gameObject.IsActiveInHierarchy() || !renderer->GetVisibilitySwitch())
        return nullptr;
    return renderer;
}

Mesh* FilterMesh(GameObject& gameObject)
{
    auto* filter = static_cast<MeshFilter*>(gameObject.FindComponentExact(MeshFilter::kClassID));
    return filter != nullptr ? filter->GetSharedMesh() : nullptr;
}

// The box in the object's own space without a drawn renderer: its filter's mesh, else its sprite
// renderer's sprite (switched off or not).
bool UndrawnLocalBox(GameObject& gameObject, AABB& outBox)
{
    if (Mesh* mesh = FilterMesh(gameObject))
    {
        outBox = mesh->GetLocalAABB();
        return true;
    }
    auto* spriteRenderer = static_cast<SpriteRenderer*>(gameObject.FindComponentDerivedFrom(SpriteRenderer::kClassID));
    if (const Sprite* sprite = spriteRenderer != nullptr ? spriteRenderer->GetResolvedSprite() : nullptr)
    {
        outBox = sprite->GetBounds();
        return true;
    }
    return false;
}
} // namespace

bool GetGameObjectWorldAABB(GameObject& gameObject, AABB& outBox)
{
    if (Renderer* renderer = DrawnRenderer(gameObject))
    {
        outBox = renderer->GetWorldAABB();
        return true;
    }
    Transform* transform = gameObject.GetTransform();
    AABB local;
    if (transform != nullptr && UndrawnLocalBox(gameObject, local))
    {
        outBox = TransformAABB(local, transform->GetLocalToWorldMatrix());
        return true;
    }
    outBox = AABB::zero;
    return false;
}

bool GetGameObjectLocalAABB(GameObject& gameObject, AABB& outBox)
{
    Transform* transform = gameObject.GetTransform();
    if (Renderer* renderer = DrawnRenderer(gameObject); renderer != nullptr && transform != nullptr)
    {
        if (renderer->IsTransformDirty() || renderer->IsBoundsDirty())
        {
            renderer->UpdateTransformInfo();
            renderer->ClearDirtyFlags();
        }
        outBox = TransformAABB(renderer->GetLocalAABB(), transform->GetWorldToLocalMatrix() * renderer->GetWorldMatrix());
        return true;
    }
    if (Mesh* mesh = FilterMesh(gameObject))
    {
        outBox = mesh->GetLocalAABB();
        return true;
    }
    outBox = AABB::zero;
    return false;
}

AABB GetGameObjectWorldAABBValue(GameObject& gameObject)
{
    AABB box;
    GetGameObjectWorldAABB(gameObject, box);
    return box;
}
