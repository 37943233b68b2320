#include "Runtime/UI/Canvas.h"

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Textures/Screen/ScreenManager.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
// The awake modes (object model) after which the sorting layer value is looked up again.
constexpr int32_t kRefreshSortingLayerModes = 1 | 4 | 8;

void OnCanvasTransformChangedMessage(Object* receiver, int32_t, const MessagePayload& payload)
{
    static_cast<Canvas*>(receiver)->OnTransformChanged(payload.value.intValue);
}

void OnCanvasHierarchyChangedMessage(Object* receiver, int32_t, const MessagePayload&)
{
    static_cast<Canvas*>(receiver)->OnCanvasHierarchyChanged();
}

Canvas* CanvasOn(Transform* transform)
{
    GameObject* gameObject = transform != nullptr ? transform->GetGameObject() : nullptr;
    return gameObject != nullptr ? static_cast<Canvas*>(gameObject->FindComponentExact(Canvas::kClassID)) : nullptr;
}

bool SameVector(const Vector3f& a, const Vector3f& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

bool SameRotation(const Quaternionf& a, const Quaternionf& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
} // namespace

Canvas::Canvas(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode)
{
}

Canvas::~Canvas()
{
    // Renderers keep pointers to their slots' canvas only while registered.
    ClearEntriesForRebuild();
    if (!HasCanvasManager())
        return;
    GetCanvasManager().ForgetCanvas(this);
    ReleaseMeshBatches();
    // A canvas deleted without being deactivated first (made and dropped in code) must not stay
    // listed where the frame would reach it.
    if (!IsAddedToManager())
        return;
    LeaveListPlace();
    for (Canvas* nested : m_NestedCanvases)
        nested->m_ParentCanvas = nullptr;
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(Canvas)

void Canvas::InitializeClass()
{
    CreateCanvasManager();
    InstallCanvasLoopHooks();
    if (GetMessageHandlerTable() != nullptr)
    {
        RegisterMessageHandler(kClassID, kOnTransformChanged, &OnCanvasTransformChangedMessage,
                               kOnTransformChanged.parameterKind);
        RegisterMessageHandler(kClassID, kOnCanvasHierarchyChanged, &OnCanvasHierarchyChangedMessage,
                               kOnCanvasHierarchyChanged.parameterKind);
    }
}

void Canvas::CleanupClass()
{
    DestroyCanvasManager();
}

void Canvas::RegisterClassCallbacks()
{
    ClassRegistration<Canvas>::RegisterClassCallbacks(&Canvas::InitializeClass, nullptr, &Canvas::CleanupClass);
}

const Canvas& Canvas::GetRootCanvas() const
{
    const Canvas* canvas = this;
    while (canvas->m_ParentCanvas != nullptr)
        canvas = canvas->m_ParentCanvas;
    return *canvas;
}

Canvas& Canvas::GetRootCanvas()
{
    return const_cast<Canvas&>(static_cast<const Canvas*>(this)->GetRootCanvas());
}

Canvas::RenderMode Canvas::GetRenderMode() const
{
    const Canvas& root = GetRootCanvas();
    if (root.m_RenderMode == kScreenSpaceCamera && root.GetStoredCamera() == nullptr)
        return kScreenSpaceOverlay;
    // Damaged data may hold any number; one that is no mode leaves the canvas in the world.
    if (root.m_RenderMode < kScreenSpaceOverlay || root.m_RenderMode > kWorldSpace)
        return kWorldSpace;
    return static_cast<RenderMode>(root.m_RenderMode);
}

Camera* Canvas::GetStoredCamera() const
{
    Object* object = DereferenceInstanceID(m_Camera.GetInstanceID());
    if (object == nullptr || !IsDerivedFrom(object->GetClassID(), Camera::kClassID))
        return nullptr;
    return static_cast<Camera*>(object);
}

Camera* Canvas::GetWorldCamera() const
{
    return GetRootCanvas().GetStoredCamera();
}

void Canvas::SetScaleFactor(float value)
{
    Canvas& root = GetRootCanvas();
    value = std::max(value, kMinimumScaleFactor);
    if (std::isnan(value) || value == root.m_ScaleFactor)
        return;
    root.m_ScaleFactor = value;
    root.UpdateRootRectTransform(true);
    root.BroadcastToSubtree(kOnRectTransformDimensionsChange);
}

void Canvas::SetReferencePixelsPerUnit(float value)
{
    Canvas& root = GetRootCanvas();
    value = std::max(value, kMinimumScaleFactor);
    // A NaN would be stored and spread into every sprite size; it is ignored like the scale
    // factor's.
    if (std::isnan(value) || value == root.m_ReferencePixelsPerUnit)
        return;
    root.m_ReferencePixelsPerUnit = value;
    root.BroadcastToSubtree(kOnRectTransformDimensionsChange);
}

bool Canvas::GetPixelPerfect() const
{
    const Canvas* canvas = this;
    while (canvas->m_ParentCanvas != nullptr && canvas->m_OverridePixelPerfect)
        canvas = canvas->m_ParentCanvas;
    return canvas->m_PixelPerfect;
}

int32_t Canvas::GetRenderOrder() const
{
    const std::vector<Canvas*>& listed = GetCanvasManager().GetCanvases();
    const auto found = std::find(listed.begin(), listed.end(), this);
    return static_cast<int32_t>(found - listed.begin());
}

void Canvas::SetOverrideSorting(bool value)
{
    m_OverrideSorting = value;
    if (IsAddedToManager())
        CheckConsistency();
}

RectTransform* Canvas::GetRectTransform() const
{
    GameObject* gameObject = const_cast<Canvas*>(this)->GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (transform == nullptr || !IsDerivedFrom(transform->GetClassID(), RectTransform::kClassID))
        return nullptr;
    return static_cast<RectTransform*>(transform);
}

void Canvas::BroadcastToSubtree(const MessageDefinition& message)
{
    GameObject* gameObject = GetGameObject();
    if (Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr)
        transform->BroadcastMessage(message, MessagePayload::None());
}

void Canvas::Awaken(AwakeMode mode)
{
    Behaviour::Awaken(mode);
    m_GeometryDirty = true;
    m_OrderDirty = true;
    if (IsAddedToManager() && static_cast<int32_t>(mode) == 0)
    {
        UpdateRootRectTransform(true);
        BroadcastToSubtree(kOnRectTransformDimensionsChange);
    }
    if ((static_cast<int32_t>(mode) & kRefreshSortingLayerModes) != 0)
        m_SortingLayerValue = SortingLayerIndexOfID(m_SortingLayerID);
}

void Canvas::CheckConsistency()
{
    Behaviour::CheckConsistency();
    m_ScaleFactor = std::max(m_ScaleFactor, kMinimumLoadedScaleFactor);
    if (Canvas* parent = m_ParentCanvas)
    {
        CanvasManager& manager = GetCanvasManager();
        const std::vector<Canvas*>& listed = manager.GetCanvases();
        const bool inManager = std::find(listed.begin(), listed.end(), this) != listed.end();
        const auto nested = std::find(parent->m_NestedCanvases.begin(), parent->m_NestedCanvases.end(), this);
        const bool inParent = nested != parent->m_NestedCanvases.end();
        if (m_OverrideSorting)
        {
            if (inParent)
            {
                parent->m_NestedCanvases.erase(nested);
                parent->m_OrderDirty = true;
            }
            if (!inManager)
            {
                manager.AddCanvas(this);
                parent->m_OrderDirty = true;
            }
        }
        else
        {
            if (inManager)
            {
                manager.RemoveCanvas(this);
                parent->m_OrderDirty = true;
            }
            if (!inParent)
            {
                parent->m_NestedCanvases.push_back(this);
                parent->m_OrderDirty = true;
            }
        }
    }
    if (HasCanvasManager() && GetRenderMode() == kScreenSpaceOverlay)
        GetCanvasManager().SortCanvases();
}

void Canvas::AddToManager()
{
    GetCanvasManager().AddCanvas(this);
    BroadcastToSubtree(kOnCanvasHierarchyChanged);
    UpdateCanvasMatrix();
    m_GeometryDirty = m_OrderDirty = true;
    if (m_ParentCanvas != nullptr)
        m_ParentCanvas->m_GeometryDirty = m_ParentCanvas->m_OrderDirty = true;
}

void Canvas::RemoveFromManager()
{
    LeaveListPlace();
    // Canvases below re-link to a canvas above this one, or become roots.
    BroadcastToSubtree(kOnCanvasHierarchyChanged);
    m_ParentCanvas = nullptr;
    m_NestedCanvases.clear();
    GetCanvasManager().ForgetCanvas(this);
    ReleaseMeshBatches();
}

void Canvas::OnTransformChanged(int32_t bits)
{
    if (!IsAddedToManager())
        return;
    if ((bits & kParentChanged) != 0)
        UpdateParentCanvas();
    if ((bits & kSiblingOrderChanged) != 0 && m_ParentCanvas != nullptr)
        m_ParentCanvas->m_OrderDirty = true;
    UpdateCanvasMatrix();
    if (m_ParentCanvas != nullptr)
        m_ParentCanvas->m_GeometryDirty = true;
}

void Canvas::OnCanvasHierarchyChanged()
{
    if (IsAddedToManager())
        UpdateParentCanvas();
}

Canvas* Canvas::FindParentCanvas() const
{
    GameObject* gameObject = const_cast<Canvas*>(this)->GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    for (Transform* above = transform != nullptr ? transform->GetParent() : nullptr; above != nullptr;
         above = above->GetParent())
    {
        Canvas* candidate = CanvasOn(above);
        if (candidate != nullptr && candidate->IsAddedToManager())
            return candidate;
    }
    return nullptr;
}

void Canvas::MarkBoundsDirtyUpFrom(Canvas* canvas)
{
    for (; canvas != nullptr; canvas = canvas->m_ParentCanvas)
        canvas->m_BoundsDirty = true;
}

void Canvas::LeaveListPlace()
{
    if (m_ParentCanvas == nullptr || m_OverrideSorting)
    {
        GetCanvasManager().RemoveCanvas(this);
        return;
    }
    std::erase(m_ParentCanvas->m_NestedCanvases, this);
    m_ParentCanvas->m_OrderDirty = true;
}

void Canvas::TakeListPlace(Canvas* parent)
{
    if (parent == nullptr || m_OverrideSorting)
    {
        GetCanvasManager().AddCanvas(this);
        return;
    }
    parent->m_NestedCanvases.push_back(this);
    parent->m_OrderDirty = true;
}

void Canvas::UpdateParentCanvas()
{
    Canvas* parent = FindParentCanvas();
    if (parent == m_ParentCanvas)
        return;
    if (m_ParentCanvas != nullptr)
    {
        m_BoundsDirty = true;
        MarkBoundsDirtyUpFrom(m_ParentCanvas);
    }
    MarkBoundsDirtyUpFrom(parent);
    LeaveListPlace();
    // Set first: where an overriding canvas is listed depends on the mode its new root gives.
    m_ParentCanvas = parent;
    TakeListPlace(parent);
}

void Canvas::UpdateCanvasMatrix()
{
    const Canvas& root = GetRootCanvas();
    GameObject* gameObject = const_cast<Canvas&>(root).GetGameObject();
    if (Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr)
        m_CanvasMatrix = transform->GetWorldToLocalMatrix();
}

void Canvas::SortNestedCanvases()
{
    const bool bySortingLayer = GetRenderMode() != kScreenSpaceOverlay;
    std::stable_sort(m_NestedCanvases.begin(), m_NestedCanvases.end(), [bySortingLayer](const Canvas* a, const Canvas* b) {
        if (bySortingLayer && a->m_SortingLayerValue != b->m_SortingLayerValue)
            return a->m_SortingLayerValue < b->m_SortingLayerValue;
        if (a->m_SortingOrder != b->m_SortingOrder)
            return a->m_SortingOrder < b->m_SortingOrder;
        // Canvases without a placeholder go last.
        const float left = a->m_PlaceholderIndex < 0.0f ? INFINITY : a->m_PlaceholderIndex;
        const float right = b->m_PlaceholderIndex < 0.0f ? INFINITY : b->m_PlaceholderIndex;
        return left < right;
    });
}

void Canvas::UpdateRootRectTransform(bool placeOnCamera)
{
    RectTransform* rect = GetRectTransform();
    if (m_ParentCanvas == nullptr && GetRenderMode() != kWorldSpace && rect != nullptr)
    {
        rect->SetAnchorMin(Vector2f(0.0f, 0.0f));
        rect->SetAnchorMax(Vector2f(0.0f, 0.0f));
        rect->SetPivot(Vector2f(0.5f, 0.5f));

        const float scale = m_ScaleFactor;
        const RenderMode mode = GetRenderMode();
        float width = 0.0f;
        float height = 0.0f;
        float unitsPerCanvasUnit = scale;
        if (mode == kScreenSpaceOverlay)
        {
            if (ScreenManager* screen = GetScreenManagerPtr())
            {
                width = static_cast<float>(screen->GetWidth());
                height = static_cast<float>(screen->GetHeight());
            }
        }
        else
        {
            const Camera* camera = GetStoredCamera();
            const Rectf pixels = camera->GetPixelRect();
            width = pixels.width;
            height = pixels.height;
            float worldHeight = 0.0f;
            if (camera->GetOrthographic())
                worldHeight = 2.0f * camera->GetOrthographicSize();
            else
                worldHeight = static_cast<float>(
                    2.0 * m_PlaneDistance * std::tan(camera->GetFov() * 0.5 / 360.0 * 2.0 * std::numbers::pi));
            // An empty or broken view keeps one world unit per canvas unit.
            if (height != 0.0f && !std::isnan(height))
                unitsPerCanvasUnit = worldHeight / height * scale;
        }

        const Vector2f sizeDelta(width / scale, height / scale);
        if (sizeDelta.x != rect->GetSizeDelta().x || sizeDelta.y != rect->GetSizeDelta().y)
            rect->SetSizeDelta(sizeDelta);

        int32_t bits = 0;
        const Vector3f localScale(unitsPerCanvasUnit, unitsPerCanvasUnit, unitsPerCanvasUnit);
        if (!SameVector(localScale, rect->GetLocalScale()))
        {
            rect->SetLocalScaleWithoutNotification(localScale);
            bits |= kScaleChanged;
        }
        if (mode == kScreenSpaceOverlay)
        {
            rect->SetAnchoredPosition(Vector2f(width * 0.5f, height * 0.5f));
            if (!SameRotation(rect->GetRotation(), Quaternionf::identity()))
            {
                rect->SetRotationWithoutNotification(Quaternionf::identity());
                bits |= kRotationChanged;
            }
        }
        else if (placeOnCamera)
        {
            bits |= PlaceOnCamera();
        }
        if (bits != 0)
            rect->SendTransformChanged(bits);
    }
    for (Canvas* nested : m_NestedCanvases)
        nested->UpdateRootRectTransform(true);
}

int32_t Canvas::PlaceOnCamera()
{
    if (m_ParentCanvas != nullptr || GetRenderMode() != kScreenSpaceCamera)
        return 0;
    RectTransform* rect = GetRectTransform();
    Camera* camera = GetStoredCamera();
    GameObject* cameraObject = camera != nullptr ? camera->GetGameObject() : nullptr;
    Transform* cameraTransform = cameraObject != nullptr ? cameraObject->GetTransform() : nullptr;
    if (rect == nullptr || cameraTransform == nullptr)
        return 0;
    // A canvas that carries its own camera would chase it.
    if (cameraTransform == rect || cameraTransform->IsChildOf(rect))
        return 0;
    Vector3f cameraPosition;
    Quaternionf cameraRotation;
    cameraTransform->GetPositionAndRotation(cameraPosition, cameraRotation);
    const Vector3f target = cameraPosition + RotateVectorByQuat(cameraRotation, Vector3f(0.0f, 0.0f, 1.0f)) * m_PlaneDistance;
    int32_t bits = 0;
    if (!SameVector(target, rect->GetPosition()))
    {
        rect->SetPositionWithoutNotification(target);
        bits |= kPositionChanged;
    }
    if (!SameRotation(cameraRotation, rect->GetRotation()))
    {
        rect->SetRotationWithoutNotification(cameraRotation);
        bits |= kRotationChanged;
    }
    return bits;
}
