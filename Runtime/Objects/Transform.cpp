#include "Runtime/Objects/Transform.h"

#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Math/Rotation.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/PersistentManagerHooks.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <atomic>
#include <cmath>

namespace
{
constexpr float kScaleKindTolerance = 1e-4f;
constexpr float kDeferredTolerance = 1e-5f;
// One step above and below the floats nearest to pi/180 and 180/pi.
constexpr float kDegreesToRadians = 0.017453294f;
constexpr float kRadiansToDegrees = 57.295776f;
// The bit the game object's supported-message mask uses for "OnTransformChanged" listeners.
constexpr int32_t kSupportsTransformChanged = 8;
// Loading threads make transforms too.
std::atomic<int32_t> g_LiveTransformCount{0};


Vector3f ScaleAndRotate(const Quaternionf& rotation, const Vector3f& scale, const Vector3f& point)
{
    return RotateVectorByQuat(rotation, Scale(scale, point));
}
} // namespace

Quaternionf NormalizeSafe(const Quaternionf& q)
{
    const float length = Magnitude(q);
    if (length < 1e-5f)
        return Quaternionf::identity();
    return q / length;
}

Transform::Transform(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), m_LocalRotation(Quaternionf::identity()), m_LocalPosition(Vector3f::zero),
      m_LocalScale(Vector3f::zero), m_Children(kMemDynamicArray)
{
    g_LiveTransformCount.fetch_add(1, std::memory_order_relaxed);
}

Transform::~Transform()
{
    g_LiveTransformCount.fetch_sub(1, std::memory_order_relaxed);
}

int32_t Transform::GetLiveTransformCount()
{
    return g_LiveTransformCount.load(std::memory_order_relaxed);
}

void Transform::Reset()
{
    m_LocalRotation = Quaternionf::identity();
    m_LocalPosition = Vector3f::zero;
    m_LocalScale = Vector3f::one;
    RecomputeScaleKind();
    m_CacheValid = 0;
    m_HasChanged = 1;
    if (GetGameObject() != nullptr)
        SendTransformChanged(kPositionRotationScaleChanged);
}

void Transform::Awaken(AwakeMode mode)
{
    Component::Awaken(mode);
    InvalidateCachesRecursive();
    // Read from a file: the stored values and links are taken as they are.
    if ((static_cast<int32_t>(mode) & 1) != 0)
        return;
    RecomputeScaleKind();
    SendTransformChanged(kTransformAwakened | kPositionRotationScaleChanged);
}

int32_t Transform::GetSupportedMessages()
{
    GameObject* gameObject = GetGameObject();
    return gameObject != nullptr && gameObject->WillHandleMessage(kOnTransformChanged) ? kSupportsTransformChanged : 0;
}

void Transform::SetSupportedMessages(int32_t bits)
{
    m_TransformChangedWanted = (bits & kSupportsTransformChanged) != 0 ? 1 : 0;
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(Transform)

// Hierarchy

Transform* Transform::ResolveParentLink() const
{
    const int32_t parentID = m_Father.GetInstanceID();
    // The link is stored before the walk, so that an ancestor whose own parent link comes back
    // here sees it and cuts the cycle at its end.
    Transform* parent = static_cast<Transform*>(m_Father.ResolveAs(kClassID));
    int32_t steps = GetLiveTransformCount();
    for (const Transform* walk = parent; walk != nullptr; walk = walk->GetParent())
    {
        if (walk != this && --steps >= 0)
            continue;
        const std::string message = FormatString(
            "Transform hierarchy cycle: %s has %s among its own ancestors; it is detached from its parent",
            DescribeObjectOrigin(GetInstanceID()).c_str(), DescribeObjectOrigin(parentID).c_str());
        ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeError, GetInstanceID());
        m_Father.SetObject(nullptr);
        parent->RemoveChildEntry(this);
        return nullptr;
    }
    return parent;
}

Transform* Transform::ResolveChildLink(size_t index) const
{
    // Only the parent links decide the shape: an entry whose transform has another parent (or
    // none) would let a walk down the children go where no walk up the parents leads.
    // Resolving may load and awaken the child, and its parent link may cut a cycle through this
    // list, so the entry is resolved as a copy and the outcome written back where it is now.
    const int32_t childID = m_Children[index].GetInstanceID();
    TaggedObjectRef entry = m_Children[index];
    Transform* child = static_cast<Transform*>(entry.ResolveAs(kClassID));
    if (child != nullptr && child->GetParent() != this)
        child = nullptr;
    auto names = [childID](const TaggedObjectRef& e) { return !e.IsResolved() && e.GetInstanceID() == childID; };
    if (index < m_Children.size() && names(m_Children[index]))
        m_Children[index].SetObject(child);
    else
        for (TaggedObjectRef& moved : m_Children)
            if (names(moved))
                moved.SetObject(child);
    return child;
}

size_t Transform::FindChild(const Transform* child) const
{
    if (child == nullptr)
        return m_Children.size();
    const int32_t instanceID = child->GetInstanceID();
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        const TaggedObjectRef& entry = m_Children[i];
        if (entry.IsResolved() ? entry.GetWord() == reinterpret_cast<uintptr_t>(child)
                               : entry.GetInstanceID() == instanceID)
            return i;
    }
    return m_Children.size();
}

void Transform::EraseChildAt(size_t index)
{
    EraseArrayElement(m_Children, index);
}

void Transform::RemoveChildEntry(const Transform* child)
{
    const size_t index = FindChild(child);
    if (index < m_Children.size())
        EraseChildAt(index);
}

void Transform::ReplaceChildEntry(size_t index, Transform* child)
{
    assert(index < m_Children.size());
    if (!m_Children.OwnsStorage())
        m_Children.Reserve(m_Children.size() + 1);
    m_Children[index].SetObject(child);
}

bool Transform::IsChildOf(const Transform* other) const
{
    int32_t steps = GetLiveTransformCount();
    for (const Transform* walk = this; walk != nullptr && steps-- >= 0; walk = walk->GetParent())
    {
        if (walk == other)
            return true;
    }
    return false;
}

int32_t Transform::GetDepth() const
{
    const int32_t limit = GetLiveTransformCount();
    int32_t depth = 0;
    for (const Transform* walk = GetParent(); walk != nullptr && depth < limit; walk = walk->GetParent())
        ++depth;
    return depth;
}

void Transform::BroadcastMessage(const MessageDefinition& definition, const MessagePayload& payload)
{
    SendMessageToGameObject(definition, payload);
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        if (Transform* child = ChildAt(i))
            child->BroadcastMessage(definition, payload);
    }
}

void Transform::SendBeforeParentChangedRecursive()
{
    BroadcastMessage(kOnBeforeTransformParentChanged, MessagePayload::None());
}

void Transform::CaptureRectForReparent(Vector3f& worldPosition, TransformRect& rect)
{
    worldPosition = GetPosition();
    rect = TransformRect();
}

void Transform::RestoreRectAfterReparent(const Vector3f&, const TransformRect&)
{
}

bool Transform::SetParent(Transform* parent, int32_t options)
{
    GameObject* gameObject = GetGameObject();
    GameObject* parentObject = parent != nullptr ? parent->GetGameObject() : nullptr;
    if ((gameObject != nullptr && gameObject->IsBeingDestroyed()) ||
        (parentObject != nullptr && parentObject->IsBeingDestroyed()))
        return false;

    Transform* oldParent = GetParent();
    GameObject* oldParentObject = oldParent != nullptr ? oldParent->GetGameObject() : nullptr;
    if ((oldParentObject != nullptr && oldParentObject->IsActivating()) ||
        (parentObject != nullptr && parentObject->IsActivating()))
    {
        ReportLogMessage("Cannot change GameObject hierarchy while activating or deactivating the parent.", 0, "",
                         __LINE__, kLogModeError, GetInstanceID());
        return false;
    }
    if (parent != nullptr && parent->IsChildOf(this))
        return false;

    const bool silent = (options & kDisableTransformMessages) != 0;
    if (!silent)
        SendBeforeParentChangedRecursive();

    Vector3f worldPosition;
    Quaternionf worldRotation;
    GetPositionAndRotation(worldPosition, worldRotation);
    const Matrix3x3f worldRotationAndScale = GetWorldRotationAndScale();
    const bool isRectTransform = GetClassID() == kRectTransformClassID;
    Vector3f rectWorldPosition;
    TransformRect rect;
    if (isRectTransform)
        CaptureRectForReparent(rectWorldPosition, rect);

    if (oldParent != nullptr)
        oldParent->RemoveChildEntry(this);
    if (parent != nullptr)
        parent->AppendChildEntry(this);
    m_Father.SetObject(parent);

    if (!silent)
    {
        int32_t bits = kParentChanged | kPositionRotationScaleChanged;
        if ((options & kWorldPositionStays) != 0)
        {
            SetPositionAndRotationWithoutNotification(worldPosition, worldRotation);
            SetWorldRotationAndScale(worldRotationAndScale);
            if (isRectTransform)
                RestoreRectAfterReparent(rectWorldPosition, rect);
            bits = kParentChanged;
        }
        SendTransformChanged(bits);
        if (oldParentObject != nullptr)
            oldParentObject->SendMessageToComponents(kOnTransformChildrenChanged, MessagePayload::None());
        if (parentObject != nullptr)
            parentObject->SendMessageToComponents(kOnTransformChildrenChanged, MessagePayload::None());
    }
    InvalidateCachesRecursive();
    return true;
}

void Transform::RemoveFromParent(bool notify)
{
    Transform* parent = GetParent();
    if (parent == nullptr)
        return;
    const bool tell = notify && GetGameObject() != nullptr;
    if (tell)
        SendBeforeParentChangedRecursive();
    parent->RemoveChildEntry(this);
    if (tell)
    {
        SendTransformChanged(kParentChanged);
        parent->SendMessageToGameObject(kOnTransformChildrenChanged, MessagePayload::None());
    }
}

void Transform::SetAsFirstSibling()
{
    Transform* parent = GetParent();
    if (parent == nullptr || parent->m_Children.size() <= 1)
        return;
    const size_t index = parent->FindChild(this);
    if (index == 0 || index == parent->m_Children.size())
        return;
    parent->EraseChildAt(index);
    const TaggedPPtr<Transform> entry{TaggedObjectRef(this)};
    parent->m_Children.InsertRange(parent->m_Children.begin(), &entry, &entry + 1);
    SendTransformChanged(kSiblingOrderChanged);
}

// Notification

void Transform::SendTransformChangedThroughHierarchy(int32_t bits)
{
    bits |= m_PendingChanges;
    m_PendingChanges = 0;
    m_CacheValid = 0;
    m_HasChanged = 1;
    if (m_TransformChangedWanted != 0 || (bits & kParentChanged) != 0)
    {
        if (GameObject* gameObject = GetGameObject())
        {
            if (m_TransformChangedWanted != 0)
                gameObject->SendMessageToComponents(kOnTransformChanged, MessagePayload::Int(bits));
            if ((bits & (kParentChanged | kSiblingOrderChanged)) != 0)
            {
                gameObject->RefreshActiveState();
                gameObject->SendMessageToComponents(kOnTransformParentChanged, MessagePayload::None());
            }
        }
    }
    // A child's world position moved with its parent, whatever changed above it.
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        if (Transform* child = ChildAt(i))
            child->SendTransformChanged(bits | kPositionChanged);
    }
}

void Transform::SendPendingTransformChanges()
{
    if (m_PendingChanges != 0)
    {
        SendTransformChanged(m_PendingChanges);
        return;
    }
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        if (Transform* child = ChildAt(i))
            child->SendPendingTransformChanges();
    }
}

void Transform::InvalidateCachesRecursive()
{
    m_CacheValid = 0;
    m_HasChanged = 1;
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        if (Transform* child = ChildAt(i))
            child->InvalidateCachesRecursive();
    }
}

void Transform::RecomputeScaleKind()
{
    const Vector3f& s = m_LocalScale;
    if (std::fabs(s.x - s.y) < kScaleKindTolerance && std::fabs(s.y - s.z) < kScaleKindTolerance)
    {
        if (std::fabs(s.x - 1.0f) < kScaleKindTolerance)
            m_ScaleKind = kNoScaleTransform;
        else
            m_ScaleKind = s.x < 0.0f ? kMirroringScale : kUniformScaleTransform;
    }
    else
        m_ScaleKind = s.x * s.y * s.z < 0.0f ? kMirroringScale : kNonUniformScaleTransform;
}

// Local values

void Transform::SetLocalPosition(const Vector3f& position)
{
    m_LocalPosition = position;
    SendTransformChanged(kPositionChanged);
}

void Transform::SetLocalRotation(const Quaternionf& rotation)
{
    m_LocalRotation = NormalizeSafe(rotation);
    SendTransformChanged(kRotationChanged);
}

void Transform::SetLocalEulerAngles(const Vector3f& degrees)
{
    SetLocalRotation(QuaternionFromEuler(degrees * kDegreesToRadians));
}

Vector3f Transform::GetLocalEulerAngles() const
{
    return QuaternionToEuler(NormalizeSafe(m_LocalRotation)) * kRadiansToDegrees;
}

void Transform::SetLocalScale(const Vector3f& scale)
{
    m_LocalScale = scale;
    RecomputeScaleKind();
    SendTransformChanged(kPositionRotationScaleChanged);
}

void Transform::SetLocalScaleWithoutNotification(const Vector3f& scale)
{
    m_LocalScale = scale;
    RecomputeScaleKind();
}

void Transform::SetLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    m_LocalPosition = position;
    m_LocalRotation = NormalizeSafe(rotation);
    m_LocalScale = scale;
    RecomputeScaleKind();
    SendTransformChanged(kPositionRotationScaleChanged);
}

void Transform::SetLocalPositionDeferred(const Vector3f& position)
{
    if (SqrMagnitude(position - m_LocalPosition) < kDeferredTolerance * kDeferredTolerance)
        return;
    m_LocalPosition = position;
    m_PendingChanges |= kPositionChanged;
}

void Transform::SetLocalRotationDeferred(const Quaternionf& rotation)
{
    const Quaternionf same = rotation - m_LocalRotation;
    const Quaternionf opposite = rotation + m_LocalRotation;
    const float limit = kDeferredTolerance * kDeferredTolerance;
    if (Dot(same, same) < limit || Dot(opposite, opposite) < limit)
        return;
    m_LocalRotation = rotation;
    m_PendingChanges |= kRotationChanged;
}

void Transform::SetLocalScaleDeferred(const Vector3f& scale)
{
    if (SqrMagnitude(scale - m_LocalScale) < kDeferredTolerance * kDeferredTolerance)
        return;
    m_LocalScale = scale;
    m_PendingChanges |= kScaleChanged;
    RecomputeScaleKind();
}

// World values: walks up the chain with quaternions, no matrices.

Vector3f Transform::GetPosition() const
{
    Vector3f position = m_LocalPosition;
    for (const Transform* walk = GetParent(); walk != nullptr; walk = walk->GetParent())
        position = walk->m_LocalPosition + ScaleAndRotate(walk->m_LocalRotation, walk->m_LocalScale, position);
    return position;
}

Quaternionf Transform::GetRotation() const
{
    Quaternionf rotation = m_LocalRotation;
    for (const Transform* walk = GetParent(); walk != nullptr; walk = walk->GetParent())
        rotation = walk->m_LocalRotation * rotation;
    return rotation;
}

void Transform::GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const
{
    position = m_LocalPosition;
    rotation = m_LocalRotation;
    for (const Transform* walk = GetParent(); walk != nullptr; walk = walk->GetParent())
    {
        position = walk->m_LocalPosition + ScaleAndRotate(walk->m_LocalRotation, walk->m_LocalScale, position);
        rotation = walk->m_LocalRotation * rotation;
    }
}

void Transform::SetPositionWithoutNotification(const Vector3f& position)
{
    const Transform* parent = GetParent();
    m_LocalPosition = parent != nullptr ? parent->InverseTransformPoint(position) : position;
}

void Transform::SetRotationWithoutNotification(const Quaternionf& rotation)
{
    const Transform* parent = GetParent();
    m_LocalRotation = parent != nullptr ? Conjugate(parent->GetRotation()) * rotation : rotation;
}

void Transform::SetPositionAndRotationWithoutNotification(const Vector3f& position, const Quaternionf& rotation)
{
    SetPositionWithoutNotification(position);
    SetRotationWithoutNotification(rotation);
    m_LocalRotation = NormalizeSafe(m_LocalRotation);
}

void Transform::SetPosition(const Vector3f& position)
{
    SetPositionWithoutNotification(position);
    SendTransformChanged(kPositionChanged);
}

void Transform::SetRotation(const Quaternionf& rotation)
{
    SetRotationWithoutNotification(rotation);
    m_LocalRotation = NormalizeSafe(m_LocalRotation);
    SendTransformChanged(kRotationChanged);
}

void Transform::SetRotationUnnormalized(const Quaternionf& rotation)
{
    SetRotationWithoutNotification(rotation);
    SendTransformChanged(kRotationChanged);
}

void Transform::SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation)
{
    SetPositionAndRotationWithoutNotification(position, rotation);
    SendTransformChanged(kPositionChanged | kRotationChanged);
}

Matrix3x3f Transform::GetWorldRotationAndScale() const
{
    Matrix3x3f rotation;
    QuaternionToMatrix3x3(m_LocalRotation, rotation);
    Matrix3x3f scale;
    scale.SetScale(m_LocalScale);
    const Matrix3x3f local = rotation * scale;
    const Transform* parent = GetParent();
    return parent != nullptr ? parent->GetWorldRotationAndScale() * local : local;
}

void Transform::SetWorldRotationAndScale(const Matrix3x3f& worldRotationAndScale)
{
    m_LocalScale = Vector3f::one;
    const Matrix3x3f rotationOnly = GetWorldRotationAndScale();
    Matrix3x3f inverse;
    if (Matrix3x3Invert(rotationOnly, inverse))
    {
        // Shear the new parent chain cannot express is dropped with the off-diagonal terms.
        const Matrix3x3f scale = inverse * worldRotationAndScale;
        m_LocalScale = Vector3f(scale.Get(0, 0), scale.Get(1, 1), scale.Get(2, 2));
    }
    RecomputeScaleKind();
}

Matrix3x3f Transform::GetWorldScale3x3() const
{
    Matrix3x3f inverseRotation;
    QuaternionToMatrix3x3(Conjugate(GetRotation()), inverseRotation);
    return inverseRotation * GetWorldRotationAndScale();
}

Vector3f Transform::GetLossyWorldScale() const
{
    const Matrix3x3f scale = GetWorldScale3x3();
    return Vector3f(scale.Get(0, 0), scale.Get(1, 1), scale.Get(2, 2));
}

void Transform::RotateAroundInternal(const Vector3f& worldAxis, float radians)
{
    const Vector3f axis = InverseTransformDirection(worldAxis);
    const float lengthSquared = SqrMagnitude(axis);
    if (lengthSquared <= 1e-5f)
        return;
    const float half = radians * 0.5f;
    const Vector3f unit = axis / std::sqrt(lengthSquared);
    const Vector3f imaginary = unit * std::sin(half);
    const Quaternionf turn(imaginary.x, imaginary.y, imaginary.z, std::cos(half));
    const Quaternionf rotated = m_LocalRotation * turn;
    m_LocalRotation = rotated / Magnitude(rotated);
    SendTransformChanged(kRotationChanged);
}

// Conversions

Vector3f Transform::TransformPoint(const Vector3f& point) const
{
    Vector3f result = point;
    for (const Transform* walk = this; walk != nullptr; walk = walk->GetParent())
        result = walk->m_LocalPosition + ScaleAndRotate(walk->m_LocalRotation, walk->m_LocalScale, result);
    return result;
}

Vector3f Transform::InverseTransformPoint(const Vector3f& point) const
{
    Vector3f result = point;
    if (const Transform* parent = GetParent())
        result = parent->InverseTransformPoint(result);
    result = RotateVectorByQuat(Conjugate(m_LocalRotation), result - m_LocalPosition);
    if (m_ScaleKind != kNoScaleTransform)
        result = Scale(result, Vector3f(SafeScaleReciprocal(m_LocalScale.x), SafeScaleReciprocal(m_LocalScale.y),
                                        SafeScaleReciprocal(m_LocalScale.z)));
    return result;
}

Vector3f Transform::TransformDirection(const Vector3f& direction) const
{
    return RotateVectorByQuat(GetRotation(), direction);
}

Vector3f Transform::InverseTransformDirection(const Vector3f& direction) const
{
    return RotateVectorByQuat(Conjugate(GetRotation()), direction);
}

Vector3f Transform::GetPositionPlacingLocalPointAt(const Vector3f& worldTarget, const Vector3f& localPoint) const
{
    return worldTarget - TransformPoint(localPoint) + GetPosition();
}

void Transform::MoveLocalPointTo(const Vector3f& worldTarget, const Vector3f& localPoint)
{
    SetPosition(GetPositionPlacingLocalPointAt(worldTarget, localPoint));
}

// Load repairs

void Transform::CheckConsistency()
{
    Component::CheckConsistency();

    float* values[] = {&m_LocalRotation.x, &m_LocalRotation.y, &m_LocalRotation.z, &m_LocalRotation.w,
                       &m_LocalPosition.x, &m_LocalPosition.y, &m_LocalPosition.z, &m_LocalScale.x,
                       &m_LocalScale.y,    &m_LocalScale.z};
    for (float* value : values)
    {
        if (!std::isfinite(*value))
            *value = 0.0f;
    }
    m_LocalRotation = NormalizeSafe(m_LocalRotation);
    // The kind was taken from the values as read, before they were repaired.
    RecomputeScaleKind();

    if (Transform* parent = GetParent(); parent != nullptr && parent->FindChild(this) == parent->GetChildCount())
        parent->AppendChildEntry(this);

    for (size_t i = 0; i < m_Children.size();)
    {
        // Not ChildAt, which hides a child of another parent that this check reports. Loading the
        // child may change this list: when the entry at i is another one now, it is looked at.
        Transform* child = static_cast<Transform*>(
            ResolveArrayEntryAs(m_Children, i, kClassID, [](TaggedObjectRef& entry) -> TaggedObjectRef& { return entry; }));
        if (i >= m_Children.size())
            break;
        if (!m_Children[i].IsResolved() || m_Children[i].GetWord() != reinterpret_cast<uintptr_t>(child))
            continue;
        if (child == nullptr)
        {
            ReportLogMessage("CheckConsistency: Transform child can't be loaded", 0, "", __LINE__, kLogModeError,
                             GetInstanceID());
            EraseChildAt(i);
            continue;
        }
        if (child->GetParent() != this)
        {
            EraseChildAt(i);
            ReportLogMessage("CheckConsistency: Transform child has another parent", 0, "", __LINE__, kLogModeError,
                             child->GetInstanceID());
            continue;
        }
        bool removed = false;
        for (size_t j = i + 1; j < m_Children.size();)
        {
            if (m_Children[j].GetInstanceID() == child->GetInstanceID())
            {
                EraseChildAt(j);
                removed = true;
            }
            else
                ++j;
        }
        if (removed)
            ReportLogMessage(
                "CheckConsistency: Transform child is linked multiple times to parent; removed extraneous links from parent",
                0, "", __LINE__, kLogModeError, child->GetInstanceID());
        ++i;
    }
}

void Transform::RegisterClassCallbacks()
{
    ClassRegistration<Transform>::RegisterClassCallbacks();
}
