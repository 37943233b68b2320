#pragma once

#include "Modules/Physics2D/Collider2D.h"

// A disc of the given radius about its centre, in collider space; one circle fixture whose
// radius grows with the larger of the transform's x and y scale (rotation and z scale leave it).
class CircleCollider2D : public Collider2D
{
public:
    using Base = Collider2D;
    static constexpr int32_t kClassID = 58;
    static constexpr int32_t kBaseClassID = 53;
    static constexpr const char* kClassName = "CircleCollider2D";
    static constexpr bool kIsAbstract = false;
    static constexpr uint32_t kVectorMetaFlags = 0x200000;

    CircleCollider2D(MemoryLabel label, ObjectCreationMode mode) : Collider2D(label, mode) {}

    int32_t GetClassID() const override { return kClassID; }
    void CheckConsistency() override;
    void Reset() override;
    void SmartReset() override;
    void Create(const Rigidbody2D* ignore) override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Base::Transfer(transfer);
        transfer.Transfer(m_Radius, "m_Radius");
        transfer.Transfer(m_Center, "m_Center", kVectorMetaFlags);
    }

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius) { m_Radius = radius; }
    const Vector2f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector2f& center) { m_Center = center; }

private:
    float m_Radius = 0.0f;
    Vector2f m_Center;
};

// Into [0.0001, 1000000]; NaN counts as the smallest.
float ClampExtent2D(float value);
