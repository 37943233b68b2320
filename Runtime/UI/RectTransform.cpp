#include "Runtime/UI/RectTransform.h"

#include "Runtime/Foundation/Geometry/AABB.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/ScriptComponentFunctions.h"
#include "Runtime/Renderers/SpriteRenderer.h"
#include "Runtime/Serialize/FormerFieldNameRegistry.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kRelativeTolerance = 1e-6f;
constexpr float kAbsoluteTolerance = 8e-5f;
// Deactivation mode of a component removed on its own (the object model's destroy).
constexpr int32_t kDeactivateComponentRemoved = 2;

void OnRectTransformChangedMessage(Object* receiver, int32_t, const MessagePayload& payload)
{
    static_cast<RectTransform*>(receiver)->OnTransformChanged(payload.value.intValue);
}

bool ComponentApproximately(float stored, float value)
{
    const float largest = std::max(std::fabs(stored), std::fabs(value));
    return std::fabs(value - stored) < std::max(kRelativeTolerance * largest, kAbsoluteTolerance);
}

bool IsZero(const TransformRect& rect)
{
    return rect.x == 0.0f && rect.y == 0.0f && rect.width == 0.0f && rect.height == 0.0f;
}

bool SameRect(const TransformRect& a, const TransformRect& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

RectTransform* AsRectTransform(Transform* transform)
{
    if (transform == nullptr || !IsDerivedFrom(transform->GetClassID(), RectTransform::kClassID))
        return nullptr;
    return static_cast<RectTransform*>(transform);
}
} // namespace

bool IsWithinRectTolerance(const Vector2f& stored, const Vector2f& value)
{
    return ComponentApproximately(stored.x, value.x) && ComponentApproximately(stored.y, value.y);
}

RectTransform::RectTransform(MemoryLabel label, ObjectCreationMode mode) : Transform(label, mode)
{
    SetTransformChangedWanted(true);
}

RectTransform::~RectTransform() = default;

KESTO_IMPLEMENT_OBJECT_TRANSFERS(RectTransform)

void RectTransform::SetSupportedMessages(int32_t)
{
    // The rectangle follows every change of the transform, whoever else listens.
    SetTransformChangedWanted(true);
}

void RectTransform::Reset()
{
    Transform::Reset();
    m_AnchorMin = Vector2f(0.5f, 0.5f);
    m_AnchorMax = Vector2f(0.5f, 0.5f);
    m_AnchoredPosition = Vector2f(0.0f, 0.0f);
    m_SizeDelta = Vector2f(100.0f, 100.0f);
    m_Pivot = Vector2f(0.5f, 0.5f);
    // No update runs here; the cache would describe the values before the reset.
    m_Rect = TransformRect();
}

void RectTransform::SmartReset()
{
    GameObject* gameObject = GetGameObject();
    Component* companion = gameObject != nullptr ? gameObject->FindComponentExact(SpriteRenderer::kClassID) : nullptr;
    if (companion == nullptr)
        return;
    const Sprite* sprite = static_cast<SpriteRenderer*>(companion)->GetResolvedSprite();
    if (sprite == nullptr)
    {
        SetSizeDelta(Vector2f(1.0f, 1.0f));
        return;
    }
    const float width = sprite->GetRect().width / sprite->GetPixelsToUnits();
    const float height = sprite->GetRect().height / sprite->GetPixelsToUnits();
    SetSizeDelta(Vector2f(width, height));
    if (width == 0.0f || height == 0.0f)
        return;
    // The pivot goes where the sprite's origin lies within its bounds.
    const AABB bounds = sprite->GetBounds();
    const Vector3f lower = bounds.GetMin();
    SetPivot(Vector2f(-lower.x / width, -lower.y / height));
}

void RectTransform::Awaken(AwakeMode mode)
{
    Transform::Awaken(mode);
    UpdateRectAndNotify();
    SendReapplyDrivenProperties();
}

void RectTransform::Deactivate(int32_t mode)
{
    if (mode == kDeactivateComponentRemoved)
        BroadcastMessage(kOnRectTransformRemoved, MessagePayload::None());
    SendReapplyDrivenProperties();
}

TransformRect RectTransform::GetRect()
{
    if (IsZero(m_Rect))
        UpdateRect();
    return m_Rect;
}

void RectTransform::SetVector(Vector2f& stored, const Vector2f& value)
{
    if (IsWithinRectTolerance(stored, value))
        return;
    stored = value;
    UpdateRectAndNotify();
}

void RectTransform::SetAnchorMin(const Vector2f& value)
{
    SetVector(m_AnchorMin, value);
}

void RectTransform::SetAnchorMax(const Vector2f& value)
{
    SetVector(m_AnchorMax, value);
}

void RectTransform::SetAnchoredPosition(const Vector2f& value)
{
    SetVector(m_AnchoredPosition, value);
}

void RectTransform::SetSizeDelta(const Vector2f& value)
{
    SetVector(m_SizeDelta, value);
}

void RectTransform::SetPivot(const Vector2f& value)
{
    SetVector(m_Pivot, value);
}

void RectTransform::ComputeRectInParent(TransformRect& rect, Vector2f& pivotPoint)
{
    TransformRect parent;
    if (RectTransform* parentRect = AsRectTransform(GetParent()))
        parent = parentRect->GetRect();
    const Vector2f anchorMinPoint(parent.x + parent.width * m_AnchorMin.x, parent.y + parent.height * m_AnchorMin.y);
    const Vector2f anchorMaxPoint(parent.x + parent.width * m_AnchorMax.x, parent.y + parent.height * m_AnchorMax.y);
    rect.x = anchorMinPoint.x + m_AnchoredPosition.x - m_SizeDelta.x * m_Pivot.x;
    rect.y = anchorMinPoint.y + m_AnchoredPosition.y - m_SizeDelta.y * m_Pivot.y;
    rect.width = anchorMaxPoint.x - anchorMinPoint.x + m_SizeDelta.x;
    rect.height = anchorMaxPoint.y - anchorMinPoint.y + m_SizeDelta.y;
    pivotPoint = Vector2f(rect.x + rect.width * m_Pivot.x, rect.y + rect.height * m_Pivot.y);
}

int32_t RectTransform::UpdateRect()
{
    TransformRect inParent;
    Vector2f pivotPoint;
    ComputeRectInParent(inParent, pivotPoint);

    int32_t result = 0;
    const Vector3f& local = GetLocalPosition();
    const Vector3f position(pivotPoint.x, pivotPoint.y, local.z);
    if (position.x != local.x || position.y != local.y || position.z != local.z)
    {
        SetLocalPositionWithoutNotification(position);
        SendTransformChanged(kPositionChanged | kPositionSetByRectLayout);
        result |= kLocalPositionUpdated;
    }
    const TransformRect rect{inParent.x - pivotPoint.x, inParent.y - pivotPoint.y, inParent.width, inParent.height};
    if (!SameRect(rect, m_Rect))
    {
        m_Rect = rect;
        result |= kRectUpdated;
    }
    return result;
}

void RectTransform::SendDimensionsChanged()
{
    SendMessageToGameObject(kOnRectTransformDimensionsChange, MessagePayload::None());
}

void RectTransform::UpdateChildrenAndNotify()
{
    // A child whose rectangle did not change keeps its subtree as it is: nothing below it
    // depends on this rectangle through it.
    for (size_t i = 0; i < GetChildCount(); ++i)
    {
        RectTransform* child = AsRectTransform(ChildAt(i));
        if (child == nullptr || (child->UpdateRect() & kRectUpdated) == 0)
            continue;
        child->UpdateChildrenAndNotify();
        child->SendDimensionsChanged();
    }
}

void RectTransform::UpdateRectAndNotify()
{
    if ((UpdateRect() & kRectUpdated) == 0)
        return;
    UpdateChildrenAndNotify();
    SendDimensionsChanged();
}

void RectTransform::OnTransformChanged(int32_t bits)
{
    if ((bits & kParentChanged) != 0)
    {
        UpdateRectAndNotify();
        return;
    }
    if ((bits & kPositionChanged) == 0 || (bits & (kPositionSetByRectLayout | kSiblingOrderChanged)) != 0)
        return;
    TransformRect inParent;
    Vector2f pivotPoint;
    ComputeRectInParent(inParent, pivotPoint);
    const Vector3f& local = GetLocalPosition();
    SetAnchoredPosition(Vector2f(m_AnchoredPosition.x + (local.x - pivotPoint.x),
                                 m_AnchoredPosition.y + (local.y - pivotPoint.y)));
}

void RectTransform::SendReapplyDrivenProperties()
{
    if (!HasGlobalManager(kMonoManagerSlot))
        return;
    const ScriptingMethod method = GetCommonScriptingClasses().sendReapplyDrivenProperties;
    if (method == kNullScriptingMethod)
        return;
    ScriptingInvocation invocation(method);
    invocation.AddObject(GetOrCreateScriptingWrapper(this));
    invocation.InvokeWithoutExceptionOut();
}

void RectTransform::CaptureRectForReparent(Vector3f& worldPosition, TransformRect& rect)
{
    rect = GetRect();
    worldPosition = GetPosition();
}

void RectTransform::RestoreRectAfterReparent(const Vector3f& worldPosition, const TransformRect& rect)
{
    KeepWorldRectOnReparent(worldPosition, rect);
}

void RectTransform::KeepWorldRectOnReparent(const Vector3f& oldWorldPosition, const TransformRect& oldRect)
{
    UpdateRect();
    m_SizeDelta.x += oldRect.width - m_Rect.width;
    m_SizeDelta.y += oldRect.height - m_Rect.height;
    UpdateRect();

    const Vector3f moved = oldWorldPosition - GetPosition();
    Transform* parent = GetParent();
    const Matrix4x4f worldToLocal = parent != nullptr ? parent->GetWorldToLocalMatrix() : GetWorldToLocalMatrix();
    // Only the direction part: the offset is a difference of two points.
    m_AnchoredPosition.x +=
        worldToLocal.Get(0, 0) * moved.x + worldToLocal.Get(0, 1) * moved.y + worldToLocal.Get(0, 2) * moved.z;
    m_AnchoredPosition.y +=
        worldToLocal.Get(1, 0) * moved.x + worldToLocal.Get(1, 1) * moved.y + worldToLocal.Get(1, 2) * moved.z;
    UpdateRectAndNotify();
}

void RectTransform::InitializeClass()
{
    RegisterRenamedFieldsOfClass(kClassName);
    if (GetMessageHandlerTable() != nullptr)
        RegisterMessageHandler(kClassID, kOnTransformChanged, &OnRectTransformChangedMessage,
                               kOnTransformChanged.parameterKind);
}

void RectTransform::RegisterClassCallbacks()
{
    ClassRegistration<RectTransform>::RegisterClassCallbacks(&RectTransform::InitializeClass);
}
