#pragma once

#include "Modules/Physics/Collider.h"

#include "Runtime/Foundation/Math/Vector3.h"

#include <cstdint>

// A kit box of the stored size and centre in the game object's space, scaled by the Transform's
// world (lossy) scale: the game's tiles and buttons, which scripts size and hit.
class BoxCollider : public Collider
{
public:
    using Base = Collider;
    static constexpr int32_t kClassID = 65;
    static constexpr int32_t kBaseClassID = 56;
    static constexpr const char* kClassName = "BoxCollider";
    static constexpr bool kIsAbstract = false;
    static constexpr int32_t kVersion = 2;

    BoxCollider(MemoryLabel label, ObjectCreationMode mode);

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void Reset() override;
    void SmartReset() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Base::Transfer(transfer);
        transfer.SetVersion(kVersion);
        transfer.Transfer(m_Size, "m_Size", 0x800);
        transfer.Transfer(m_Center, "m_Center");
    }

    void Create(const Object* ignoreBody) override;
    void ScaleChanged() override;
    bool ComputeRelativePose(Transform& own, Transform& body, NxPose& pose) override;
    void TransformChanged(int32_t mask) override;
    void UpdateStaticPose() override;
    NxCCDSkeleton* CreateCCDSkeleton(float scale) override;

    Vector3f GetSize() const { return m_Size; }
    void SetSize(const Vector3f& size);
    Vector3f GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    // size * |lossy scale| / 2 per axis.
    NxVec3 GetKitHalfExtents();

private:
    Vector3f m_Center = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_Size = Vector3f(0.0f, 0.0f, 0.0f);
};
