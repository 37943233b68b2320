#pragma once

#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>

// The transform of a UI element. Its local position is not set directly: two anchors pick
// points in the parent's rectangle, and an anchored position, a size delta and a pivot place
// the element's own rectangle between them. The rectangle is cached in the element's local
// space (origin at the pivot); a change pushes new rectangles down the children whose size
// depends on it and tells each changed game object, deepest first.
class RectTransform : public Transform
{
public:
    using Base = Transform;
    static constexpr int32_t kClassID = 224;
    static constexpr int32_t kBaseClassID = 4;
    static constexpr const char* kClassName = "RectTransform";
    static constexpr bool kIsAbstract = false;

    // What UpdateRect changed.
    enum UpdateResult : int32_t
    {
        kLocalPositionUpdated = 1,
        kRectUpdated = 2,
    };

    RectTransform(MemoryLabel label, ObjectCreationMode mode);
    ~RectTransform() override;

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void Reset() override;
    // With a sprite renderer beside it, the rectangle takes the sprite's size and origin.
    void SmartReset() override;
    void SetSupportedMessages(int32_t bits) override;
    // Mode 2 (this component alone is going): the subtree hears "OnRectTransformRemoved" first.
    void Deactivate(int32_t mode) override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();
    static void InitializeClass();

    // The cached rectangle; one still all zero is computed first (a legitimately empty one is
    // therefore computed on every call).
    TransformRect GetRect();
    const Vector2f& GetAnchorMin() const { return m_AnchorMin; }
    const Vector2f& GetAnchorMax() const { return m_AnchorMax; }
    const Vector2f& GetAnchoredPosition() const { return m_AnchoredPosition; }
    const Vector2f& GetSizeDelta() const { return m_SizeDelta; }
    const Vector2f& GetPivot() const { return m_Pivot; }
    // A value within the setters' tolerance of the stored one changes nothing; another is
    // stored and the rectangle updated with its notifications.
    void SetAnchorMin(const Vector2f& value);
    void SetAnchorMax(const Vector2f& value);
    void SetAnchoredPosition(const Vector2f& value);
    void SetSizeDelta(const Vector2f& value);
    void SetPivot(const Vector2f& value);

    // Recomputes the local position and the rectangle; UpdateResult bits.
    int32_t UpdateRect();
    // UpdateRect, and on a new rectangle the children's and the notifications.
    void UpdateRectAndNotify();
    // Hands this rect transform to the scripts' layout code (the managed reapply event), when
    // the script manager exists.
    void SendReapplyDrivenProperties();
    // After a reparent that kept the world placement: the rectangle keeps its world size and
    // place under the new parent.
    void KeepWorldRectOnReparent(const Vector3f& oldWorldPosition, const TransformRect& oldRect);

    // The transform-change handler: a new parent updates the rectangle; a local position moved
    // by anything but the layout moves the anchored position with it.
    void OnTransformChanged(int32_t bits);

protected:
    void CaptureRectForReparent(Vector3f& worldPosition, TransformRect& rect) override;
    void RestoreRectAfterReparent(const Vector3f& worldPosition, const TransformRect& rect) override;

private:
    // The rectangle in the parent's space and the pivot point there.
    void ComputeRectInParent(TransformRect& rect, Vector2f& pivotPoint);
    void UpdateChildrenAndNotify();
    void SendDimensionsChanged();
    void SetVector(Vector2f& stored, const Vector2f& value);

    TransformRect m_Rect;
    Vector2f m_AnchorMin{0.5f, 0.5f};
    Vector2f m_AnchorMax{0.5f, 0.5f};
    Vector2f m_AnchoredPosition{0.0f, 0.0f};
    Vector2f m_SizeDelta{100.0f, 100.0f};
    Vector2f m_Pivot{0.5f, 0.5f};
};

// The setters' tolerance: equal when both components differ by less than
// max(1e-6 x the larger magnitude, 8e-5).
bool IsWithinRectTolerance(const Vector2f& stored, const Vector2f& value);

template <class TransferFunction>
void RectTransform::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.Transfer(m_AnchorMin, "m_AnchorMin");
    transfer.Transfer(m_AnchorMax, "m_AnchorMax");
    transfer.Transfer(m_AnchoredPosition, "m_AnchoredPosition");
    transfer.Transfer(m_SizeDelta, "m_SizeDelta");
    transfer.Transfer(m_Pivot, "m_Pivot");
    // Values read are taken as they are; the rectangle follows them when first asked for.
    if constexpr (TransferFunction::kIsReading)
        m_Rect = TransformRect();
}
