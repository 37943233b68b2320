#pragma once

#include "Modules/Physics2D/Collider2D.h"

// An open strip of points joined by straight segments, with no inside. The library's chains
// collide from one side only, so each segment becomes a two-sided edge fixture of its own; the
// queries and contacts treat them all as this one collider.
class EdgeCollider2D : public Collider2D
{
public:
    using Base = Collider2D;
    static constexpr int32_t kClassID = 68;
    static constexpr int32_t kBaseClassID = 53;
    static constexpr const char* kClassName = "EdgeCollider2D";
    static constexpr bool kIsAbstract = false;

    EdgeCollider2D(MemoryLabel label, ObjectCreationMode mode) : Collider2D(label, mode) {}

    int32_t GetClassID() const override { return kClassID; }
    void Reset() override;
    void SmartReset() override;
    void Create(const Rigidbody2D* ignore) override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Base::Transfer(transfer);
        transfer.Transfer(m_Points, "m_Points");
    }

    // False and nothing changed for fewer than 2 points; otherwise the points are replaced and
    // the fixtures rebuilt.
    bool SetPoints(const Vector2f* points, size_t count);
    const DynamicArray<Vector2f>& GetPoints() const { return m_Points; }

    // The points in body space without those within about 0.007 of the one kept before them;
    // nothing when any of them is not finite.
    static void TransformPoints(const DynamicArray<Vector2f>& points, const Matrix4x4f& colliderToBody,
                                DynamicArray<Vector2f>& out);

private:
    DynamicArray<Vector2f> m_Points{kMemDynamicArray};
};
