#pragma once

#include "Modules/Physics2D/Collider2D.h"

// A rectangle of the given size about its centre, in collider space; one polygon fixture whose
// corners carry the collider's transform, or none when they collapse.
class BoxCollider2D : public Collider2D
{
public:
    using Base = Collider2D;
    static constexpr int32_t kClassID = 61;
    static constexpr int32_t kBaseClassID = 53;
    static constexpr const char* kClassName = "BoxCollider2D";
    static constexpr bool kIsAbstract = false;
    static constexpr uint32_t kVectorMetaFlags = 0x200000;

    BoxCollider2D(MemoryLabel label, ObjectCreationMode mode) : Collider2D(label, mode) {}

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
        transfer.Transfer(m_Size, "m_Size", kVectorMetaFlags);
        transfer.Transfer(m_Center, "m_Center", kVectorMetaFlags);
    }

    const Vector2f& GetSize() const { return m_Size; }
    void SetSize(const Vector2f& size) { m_Size = size; }
    const Vector2f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector2f& center) { m_Center = center; }

private:
    Vector2f m_Size;
    Vector2f m_Center;
};
