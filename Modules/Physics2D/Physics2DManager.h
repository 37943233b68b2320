#pragma once

#include "Modules/Physics2D/Physics2DList.h"

#include "Runtime/Foundation/Utilities/DynamicArray.h"
#include "Runtime/Player/ModuleInterfaces.h"

#include <cstdint>

class Rigidbody2D;

// Steps the one 2D world in every due fixed step, writes the rigid bodies' poses back into
// their transforms parents first, and between steps interpolates or extrapolates the bodies
// that ask for it. Main thread only.
class Physics2DManager final : public IPhysics2D
{
public:
    static constexpr int32_t kDepthBucketCount = 64;

    Physics2DManager();
    ~Physics2DManager() override;

    void Step() override;
    void Interpolate() override;

    // Into bucket min(depth, 63) of the body's transform, behind the bodies already there.
    int32_t AddRigidbody(Rigidbody2D& body);
    void RemoveRigidbody(Rigidbody2D& body);
    // Mutes or restores "OnTransformChanged" for every collider class while transforms are
    // written, so writing a body's pose does not rebuild its colliders' fixtures.
    void SetColliderTransformMessagesEnabled(bool enabled);
    bool GetColliderTransformMessagesEnabled() const { return m_ColliderTransformMessagesEnabled; }

    // The interpolation list is rebuilt from the buckets in the next step.
    void MarkRigidbodyListsDirty() { m_RigidbodyListsDirty = true; }
    bool HasInterpolatedBodies() const { return !m_InterpolatedBodies.IsEmpty(); }
    const DynamicArray<int32_t>& GetColliderClassIDs() const { return m_ColliderClassIDs; }

private:
    void WritePoseBack(Rigidbody2D& body);

    Physics2DList m_DepthBuckets[kDepthBucketCount];
    Physics2DList m_InterpolatedBodies;
    DynamicArray<int32_t> m_ColliderClassIDs{kMemPhysics};
    bool m_ColliderTransformMessagesEnabled = true;
    bool m_RigidbodyListsDirty = true;
};
