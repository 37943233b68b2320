#pragma once

#include "Runtime/Foundation/Math/Matrix3x3.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Foundation/Math/TransformType.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Foundation/Utilities/DynamicArray.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Serialize/TaggedPPtr.h"

#include <cassert>
#include <cstdint>

class Transform;

// Bits carried by "OnTransformChanged" and passed to Transform::SendTransformChanged.
enum TransformChangeBits : int32_t
{
    kPositionChanged = 0x01,
    kRotationChanged = 0x02,
    kScaleChanged = 0x08,
    // Set by the animation of physics objects; passed through untouched.
    kAnimatePhysics = 0x10,
    kParentChanged = 0x20,
    kTransformAwakened = 0x40,
    // The same bit from the UI transform: it moved its own local position to follow its
    // rectangle. In both meanings the UI transform does not feed the position back.
    kPositionSetByRectLayout = 0x40,
    kSiblingOrderChanged = 0x80,
    // What the scale setters, Reset and SetParent without kept world values send.
    kPositionRotationScaleChanged = kPositionChanged | kRotationChanged | kScaleChanged,
};

// Options of Transform::SetParent.
enum TransformParentOptions : int32_t
{
    kWorldPositionStays = 1,
    kLocalPositionStays = 2,
    // No messages and no notification; world values are then not kept either.
    kDisableTransformMessages = 8,
};

// A rectangle of the UI transform (x, y, width, height).
struct TransformRect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// 1 / value, or 0 for scales too small to invert (|value| <= 1e-5) instead of infinity.
inline float SafeScaleReciprocal(float value)
{
    return (value < 0.0f ? -value : value) <= 1e-5f ? 0.0f : 1.0f / value;
}

// Unit length, or the identity when the quaternion is too short to scale.
Quaternionf NormalizeSafe(const Quaternionf& q);

// The transform-type bits of a chain: the mirrored bit becomes the parity of mirroring scales
// from the transform to the root, and uniform gives way to non-uniform.
int32_t CombineTransformType(int32_t bits, const Transform* transform);

// The component that places a game object: local rotation, position and scale under a parent,
// and the children. World values are composed up the chain on demand; every change is pushed
// down the subtree, which clears cached world matrices and tells listening components.
class Transform : public Component
{
public:
    using Base = Component;
    static constexpr int32_t kClassID = 4;
    static constexpr int32_t kBaseClassID = 2;
    static constexpr const char* kClassName = "Transform";
    static constexpr bool kIsAbstract = false;
    static constexpr int32_t kRectTransformClassID = 224;
    // Transforms the world-matrix walk keeps on its stack before it falls back to the chain.
    static constexpr int32_t kMatrixWalkDepth = 31;

    using TransformList = DynamicArray<TaggedPPtr<Transform>>;

    Transform(MemoryLabel label, ObjectCreationMode mode);
    ~Transform() override;

    void Awaken(AwakeMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    int32_t GetClassID() const override { return kClassID; }
    void VirtualTransferWrite(BinaryWriteTransfer& transfer) override;
    void VirtualTransferRead(BinaryReadTransfer& transfer) override;
    void VirtualTransferRemap(PPtrRemapper& transfer) override;
    void VirtualTransferTypeTree(TypeTreeBuilder& builder) override;
    int32_t GetSupportedMessages() override;
    void SetSupportedMessages(int32_t bits) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Hierarchy. Links read from a file are checked when first followed: a parent that would
    // make this transform its own ancestor is cut (this transform is detached), and a child
    // entry counts only when it names a transform whose parent is this one. Every walk over
    // the hierarchy therefore follows a forest, and upward walks also stop after as many
    // steps as there are transforms.
    bool SetParent(Transform* parent, int32_t options = kWorldPositionStays);
    Transform* GetParent() const
    {
        if (m_Father.IsResolved()) [[likely]]
            return static_cast<Transform*>(reinterpret_cast<Object*>(m_Father.GetWord()));
        return ResolveParentLink();
    }
    void RemoveFromParent(bool notify);
    void SetAsFirstSibling();
    size_t GetChildCount() const { return m_Children.size(); }
    Transform* ChildAt(size_t index) const
    {
        assert(index < m_Children.size());
        if (m_Children[index].IsResolved()) [[likely]]
            return static_cast<Transform*>(reinterpret_cast<Object*>(m_Children[index].GetWord()));
        return ResolveChildLink(index);
    }
    // The transforms alive now, loaded and created; no hierarchy is deeper than this.
    static int32_t GetLiveTransformCount();
    // The index of the child, or the child count when it is not one.
    size_t FindChild(const Transform* child) const;
    void RemoveChildEntry(const Transform* child);
    // Appends without messages; for the game object's merging of transforms and for loaders.
    void AppendChildEntry(Transform* child) { m_Children.push_back(TaggedPPtr<Transform>(TaggedObjectRef(child))); }
    // Points an entry at another transform without messages.
    void ReplaceChildEntry(size_t index, Transform* child);
    // Sets the parent link only; the caller keeps the parent's child list in step.
    void SetParentLinkInternal(Transform* parent) { m_Father.SetObject(parent); }
    void ClearChildEntries() { m_Children.Clear(); }
    bool IsChildOf(const Transform* other) const;
    int32_t GetDepth() const;
    void BroadcastMessage(const MessageDefinition& definition, const MessagePayload& payload);
    // Unresolved views for the consistency checks and tests.
    const TransformList& GetChildEntries() const { return m_Children; }
    int32_t GetParentInstanceID() const { return m_Father.GetInstanceID(); }

    // Notification.
    void SendTransformChanged(int32_t bits)
    {
        // A leaf that nobody listens to and that keeps its parent only drops its cached matrix;
        // animation passes tell thousands of those a frame.
        if (m_TransformChangedWanted == 0 && ((bits | m_PendingChanges) & kParentChanged) == 0 &&
            m_Children.size() == 0) [[likely]]
        {
            m_PendingChanges = 0;
            m_CacheValid = 0;
            m_HasChanged = 1;
            return;
        }
        SendTransformChangedThroughHierarchy(bits);
    }
    void SendPendingTransformChanges();
    void InvalidateCachesRecursive();
    void RecomputeScaleKind();
    int32_t GetScaleKind() const { return m_ScaleKind; }
    int32_t GetPendingChanges() const { return m_PendingChanges; }
    bool GetHasChanged() const { return m_HasChanged != 0; }
    void SetHasChanged(bool value) { m_HasChanged = value ? 1 : 0; }
    bool IsWorldMatrixCached() const { return m_CacheValid != 0; }
    bool WantsTransformChanged() const { return m_TransformChangedWanted != 0; }

    // Local values.
    const Vector3f& GetLocalPosition() const { return m_LocalPosition; }
    const Quaternionf& GetLocalRotation() const { return m_LocalRotation; }
    const Vector3f& GetLocalScale() const { return m_LocalScale; }
    void SetLocalPosition(const Vector3f& position);
    void SetLocalRotation(const Quaternionf& rotation);
    void SetLocalEulerAngles(const Vector3f& degrees);
    Vector3f GetLocalEulerAngles() const;
    void SetLocalScale(const Vector3f& scale);
    // Stores the scale and its kind; the caller sends the change with the bits it gathered.
    void SetLocalScaleWithoutNotification(const Vector3f& scale);
    void SetLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale);
    void SetLocalPositionDeferred(const Vector3f& position);
    void SetLocalRotationDeferred(const Quaternionf& rotation);
    void SetLocalScaleDeferred(const Vector3f& scale);

    // World values.
    Vector3f GetPosition() const;
    Quaternionf GetRotation() const;
    void GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const;
    void SetPosition(const Vector3f& position);
    void SetRotation(const Quaternionf& rotation);
    void SetRotationUnnormalized(const Quaternionf& rotation);
    void SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation);
    void SetPositionWithoutNotification(const Vector3f& position);
    void SetRotationWithoutNotification(const Quaternionf& rotation);
    void SetPositionAndRotationWithoutNotification(const Vector3f& position, const Quaternionf& rotation);
    Matrix3x3f GetWorldRotationAndScale() const;
    void SetWorldRotationAndScale(const Matrix3x3f& worldRotationAndScale);
    Matrix3x3f GetWorldScale3x3() const;
    Vector3f GetLossyWorldScale() const;
    void RotateAroundInternal(const Vector3f& worldAxis, float radians);

    // Conversions.
    Vector3f TransformPoint(const Vector3f& point) const;
    Vector3f InverseTransformPoint(const Vector3f& point) const;
    Vector3f TransformDirection(const Vector3f& direction) const;
    Vector3f InverseTransformDirection(const Vector3f& direction) const;
    void MoveLocalPointTo(const Vector3f& worldTarget, const Vector3f& localPoint);
    Vector3f GetPositionPlacingLocalPointAt(const Vector3f& worldTarget, const Vector3f& localPoint) const;

    // Matrices (TransformMatrices.cpp).
    int32_t CalculateWorldMatrix(Matrix4x4f& out);
    Matrix4x4f GetLocalToWorldMatrix();
    int32_t GetLocalMatrix(Matrix4x4f& out) const;
    int32_t GetPositionRotationAndType(Vector3f& position, Quaternionf& rotation) const;
    Matrix4x4f GetWorldToLocalMatrix() const;
    Matrix4x4f GetWorldRTMatrix() const;
    Matrix4x4f GetWorldToLocalRTMatrix() const;
    int32_t GetWorldScale4x4(Matrix4x4f& out);
    int32_t GetWorldMatrixSplitNonUniformScale(Matrix4x4f& matrix, Matrix4x4f& scale, float& uniformScale) const;

    // Lookup by slash-separated game-object names below this transform; null when absent.
    static Transform* FindRelativeTransformWithPath(Transform* transform, const char* path);

    static void RegisterClassCallbacks();

protected:
    // The UI transform's seam around reparenting; plain transforms have no rectangle.
    virtual void CaptureRectForReparent(Vector3f& worldPosition, TransformRect& rect);
    virtual void RestoreRectAfterReparent(const Vector3f& worldPosition, const TransformRect& rect);
    void SetTransformChangedWanted(bool wanted) { m_TransformChangedWanted = wanted ? 1 : 0; }
    // The caller sends the change itself, with the bits that describe it.
    void SetLocalPositionWithoutNotification(const Vector3f& position) { m_LocalPosition = position; }

private:
    void SendTransformChangedThroughHierarchy(int32_t bits);
    Transform* ResolveParentLink() const;
    Transform* ResolveChildLink(size_t index) const;
    static int32_t CalculateWorldMatrixFromChain(Transform* transform, Matrix4x4f& out);
    void SendBeforeParentChangedRecursive();
    void EraseChildAt(size_t index);

    // A change notification reads and writes the flags and the child list right after a pass
    // wrote the local values: they lie next to them, and the cached matrix after them, so that
    // telling a transform touches no more memory than moving it did.
    Quaternionf m_LocalRotation;
    Vector3f m_LocalPosition;
    Vector3f m_LocalScale;
    uint8_t m_CachedTransformType = 0;
    uint8_t m_CacheValid = 0;
    uint8_t m_HasChanged = 0;
    uint8_t m_PendingChanges = kPositionRotationScaleChanged;
    uint8_t m_ScaleKind = 0;
    uint8_t m_TransformChangedWanted = 0;
    // Entries resolve in place on first use, also from const queries.
    mutable TransformList m_Children;
    mutable TaggedPPtr<Transform> m_Father;
    Matrix4x4f m_CachedWorldMatrix;
};

template <class TransferFunction>
void Transform::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.Transfer(m_LocalRotation, "m_LocalRotation", 0x800);
    transfer.Transfer(m_LocalPosition, "m_LocalPosition", 0x800);
    transfer.Transfer(m_LocalScale, "m_LocalScale", 0x800);
    if constexpr (TransferFunction::kIsReading)
        RecomputeScaleKind();
    // A clone gets its local values only; instantiation links the copies itself.
    if (transfer.IsCloning())
        return;
    transfer.Transfer(m_Children, "m_Children", 0x10041);
    transfer.Transfer(m_Father, "m_Father", 0x10001);
}

// The transform under a slash-separated path of game-object names from the active roots;
// a leading "/" accepts root transforms only. Null when nothing active matches.
Transform* FindGameObjectByPath(const char* path);
