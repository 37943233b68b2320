#include "Runtime/IMGUI/GUILayer.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/IMGUI/GUIElement.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

#include <algorithm>
#include <vector>

namespace
{
constexpr uint32_t kIgnoreRaycastLayer = 2;

struct PlacedElement
{
    GUIElement* element;
    float z;
};

// The camera's elements, in list order, with their depth.
template <class Visit>
void ForEachElement(const Camera& camera, bool forHitTest, Visit visit)
{
    const uint32_t mask = camera.GetCullingMask();
    for (GUIElement* element : GUIElement::GetActiveElements())
    {
        GameObject* gameObject = element->GetGameObject();
        Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
        if (transform == nullptr || !element->GetEnabled())
            continue;
        const uint32_t layer = gameObject->GetLayer();
        if ((mask & (1u << layer)) == 0 || (forHitTest && layer == kIgnoreRaycastLayer))
            continue;
        visit(PlacedElement{element, transform->GetPosition().z});
    }
}

void CollectElements(const Camera& camera, bool forHitTest, std::vector<PlacedElement>& placed)
{
    ForEachElement(camera, forHitTest, [&placed](const PlacedElement& element) { placed.push_back(element); });
}
} // namespace

GUIElement* GUILayer::HitTest(const Vector2f& screenPoint)
{
    GameObject* gameObject = GetGameObject();
    auto* camera = gameObject != nullptr ? static_cast<Camera*>(gameObject->FindComponentExact(Camera::kClassID)) : nullptr;
    if (camera == nullptr)
        return nullptr;
    const Vector3f viewport = camera->ScreenToViewportPoint(Vector3f(screenPoint.x, screenPoint.y, 0.0f));
    if (viewport.x < 0.0f || viewport.x >= 1.0f || viewport.y < 0.0f || viewport.y >= 1.0f)
        return nullptr;
    const Rectf cameraRect = GetCameraScreenRectForGUI(camera);
    // The mouse messages ask every camera each frame: the elements are walked in place.
    GUIElement* best = nullptr;
    float bestZ = 0.0f;
    ForEachElement(*camera, true, [&](const PlacedElement& candidate) {
        if (!candidate.element->HitTest(screenPoint, cameraRect))
            return;
        if (best == nullptr || candidate.z > bestZ)
        {
            best = candidate.element;
            bestZ = candidate.z;
        }
    });
    return best;
}

void RenderGUILayer(Camera& camera)
{
    std::vector<PlacedElement> placed;
    CollectElements(camera, false, placed);
    // Lower z first, so the larger z that wins hit tests is drawn on top.
    std::stable_sort(placed.begin(), placed.end(), [](const PlacedElement& a, const PlacedElement& b) { return a.z < b.z; });
    const Rectf cameraRect = GetCameraScreenRectForGUI(&camera);
    for (const PlacedElement& entry : placed)
        entry.element->RenderGUIElement(cameraRect);
}

void DrawCameraGUILayer(Camera& camera)
{
    GameObject* gameObject = camera.GetGameObject();
    auto* layer = gameObject != nullptr ? static_cast<GUILayer*>(gameObject->FindComponentExact(GUILayer::kClassID)) : nullptr;
    if (layer != nullptr && layer->GetEnabled())
        RenderGUILayer(camera);
}
