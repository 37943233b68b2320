#pragma once

#include "Runtime/Foundation/Threads/AtomicCountLock.h"
#include "Runtime/Player/ModuleInterfaces.h"

// The ray casts of lens flares and particle collision against the physics world; published as
// IRaycast while the physics manager's class is initialised. The batch cast runs on worker
// threads and takes turns at the kit's shape ray casts through its lock.
class PhysicsRaycast final : public IRaycast
{
public:
    // Shapes a batch looks at; further ones are not considered.
    static constexpr uint32_t kMaxBatchShapes = 256;

    size_t BatchRaycast(const RaycastSegment* segments, size_t count, RaycastBatchResult* results, uint32_t layerMask,
                        bool staticOnly) override;
    bool Raycast(const Ray& ray, float maxDistance, RaycastModuleHit& hit, uint32_t layerMask) override;

private:
    AtomicCountLock m_Lock;
};
