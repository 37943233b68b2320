#pragma once

#include "Modules/Physics2D/PolygonColliderBase2D.h"

// A polygon collider whose paths are its own serialized polygon; reset to a pentagon, or to the
// outline of the game object's sprite.
class PolygonCollider2D : public PolygonColliderBase2D
{
public:
    using Base = PolygonColliderBase2D;
    static constexpr int32_t kClassID = 60;
    static constexpr int32_t kBaseClassID = 69;
    static constexpr const char* kClassName = "PolygonCollider2D";
    static constexpr bool kIsAbstract = false;

    PolygonCollider2D(MemoryLabel label, ObjectCreationMode mode) : PolygonColliderBase2D(label, mode) {}

    int32_t GetClassID() const override { return kClassID; }
    void Reset() override;
    void SmartReset() override;
    const Polygon2D& GetPolygon() const override { return m_Poly; }
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Base::Transfer(transfer);
        transfer.Transfer(m_Poly, "m_Poly");
    }

    Polygon2D& GetPolygonForWriting() { return m_Poly; }

private:
    Polygon2D m_Poly;
};
