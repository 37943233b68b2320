#include "Modules/Particles/CollisionModule.h"

#include "Modules/Particles/ParticleSystem.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/ModuleInterfaces.h"

#include <algorithm>
#include <cmath>

namespace
{
// World hits put the particle this far off the surface, so the next step starts outside it.
constexpr float kWorldContactOffset = 1e-5f;
// A cached ray reaches this many cells along the particle's motion.
constexpr float kCachedRayCells = 4.0f;
// Shorter rays find nothing.
constexpr float kMinRayLength = 1e-6f;

// Scratch of one update: freed when the update ends.
template <class T>
class TempArray
{
public:
    explicit TempArray(size_t count)
        : m_Data(count > 0 ? static_cast<T*>(MemoryAllocate(sizeof(T) * count, 16, kMemTempAlloc, 0, __FILE__, __LINE__))
                           : nullptr)
    {
    }
    ~TempArray()
    {
        if (m_Data != nullptr)
            MemoryFree(m_Data, kMemTempAlloc);
    }
    TempArray(const TempArray&) = delete;
    TempArray& operator=(const TempArray&) = delete;
    T& operator[](size_t i) { return m_Data[i]; }
    T* get() { return m_Data; }

private:
    T* m_Data;
};

void ClearHit(ParticleHit& hit, uint8_t direct, int32_t id)
{
    hit.normal = Vector3f(0.0f, 0.0f, 0.0f);
    hit.distance = ParticleHit::kNoHit;
    hit.direct = direct;
    hit.colliderInstanceID = id;
    hit.otherInstanceID = id;
}

Vector3f TotalVelocity(const ParticleBuffer& particles, size_t i)
{
    return particles.velocity[i] + particles.animatedVelocity[i];
}
} // namespace

void CollisionModule::BeginUpdate(const ParticleSystemMainState& mainState,
                                  ParticleSystemRuntimeState& runtimeState) const
{
    EndUpdate(runtimeState);
    Transform* transforms[kMaxPlanes];
    int count = 0;
    for (const PPtr<Transform>& plane : planes)
    {
        if (Transform* transform = plane)
            transforms[count++] = transform;
    }
    if (count == 0)
        return;
    auto* array = static_cast<ParticleCollisionPlane*>(MemoryAllocate(
        sizeof(ParticleCollisionPlane) * static_cast<size_t>(count), 16, kMemTempAlloc, 0, __FILE__, __LINE__));
    for (int i = 0; i < count; ++i)
    {
        Vector3f point;
        Quaternionf rotation;
        transforms[i]->GetPositionAndRotation(point, rotation);
        Vector3f normal = RotateVectorByQuat(rotation, Vector3f(0.0f, 1.0f, 0.0f));
        if (mainState.moveWithTransform)
        {
            normal = runtimeState.worldToLocal.MultiplyVector3(normal);
            point = runtimeState.worldToLocal.MultiplyPoint3(point);
        }
        normal = NormalizeRobust(normal);
        array[i] = ParticleCollisionPlane{normal, -Dot(normal, point)};
    }
    runtimeState.collisionPlanes = array;
    runtimeState.collisionPlaneCount = count;
}

void CollisionModule::EndUpdate(ParticleSystemRuntimeState& runtimeState)
{
    if (runtimeState.collisionPlanes == nullptr && runtimeState.collisionPlaneCount == 0)
        return;
    if (runtimeState.collisionPlanes != nullptr)
        MemoryFree(runtimeState.collisionPlanes, kMemTempAlloc);
    runtimeState.collisionPlanes = nullptr;
    runtimeState.collisionPlaneCount = 0;
}

bool CollisionModule::FindPlaneHits(const ParticleSystemRuntimeState& runtimeState, const ParticleBuffer& particles,
                                    size_t first, ParticleHit* hits) const
{
    bool any = false;
    const size_t count = particles.GetParticleCount();
    for (size_t i = first; i < count; ++i)
    {
        ParticleHit& hit = hits[i - first];
        ClearHit(hit, 0, 0);
        for (int64_t p = 0; p < runtimeState.collisionPlaneCount; ++p)
        {
            const ParticleCollisionPlane& plane = runtimeState.collisionPlanes[p];
            if (Dot(plane.normal, particles.position[i]) + plane.distance <= particleRadius)
            {
                hit.normal = plane.normal;
                hit.distance = plane.distance;
                any = true;
                break;
            }
        }
    }
    return any;
}

bool CollisionModule::FindWorldHits(const ParticleSystemMainState& mainState, ParticleSystemRuntimeState& runtimeState,
                                    const ParticleBuffer& particles, size_t first, float dt, ParticleHit* hits)
{
    IRaycast* raycast = GetIRaycast();
    if (raycast == nullptr)
        return false;
    const size_t count = particles.GetParticleCount();
    const bool useCache = quality >= 1;
    const int64_t budget = std::max<int64_t>(runtimeState.raycastsLeft, 0);
    size_t windowStart = first;
    if (runtimeState.raycastStart >= 0 && static_cast<size_t>(runtimeState.raycastStart) < count)
        windowStart = std::max(first, static_cast<size_t>(runtimeState.raycastStart));
    const size_t castFrom = useCache ? windowStart : first;
    const size_t castTo = useCache ? static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(count),
                                                                           static_cast<int64_t>(windowStart) + budget))
                                   : count;
    const bool local = mainState.moveWithTransform;
    const Matrix4x4f& toWorld = runtimeState.localToWorld;
    const Matrix4x4f& toLocal = runtimeState.worldToLocal;
    const auto previousPosition = [&](size_t i) { return particles.position[i] - TotalVelocity(particles, i) * dt; };

    const size_t cast = castTo > castFrom ? castTo - castFrom : 0;
    TempArray<RaycastSegment> segments(cast);
    TempArray<int32_t> particleOfSegment(cast);
    TempArray<RaycastBatchResult> results(cast);
    size_t submitted = 0;
    for (size_t i = castFrom; i < castTo; ++i)
    {
        ClearHit(hits[i - first], useCache ? 0 : 1, -1);
        const Vector3f q = previousPosition(i);
        Vector3f end = particles.position[i];
        if (useCache)
        {
            const Vector3f motion = end - q;
            const float length = Magnitude(motion);
            end = length > 0.0f ? q + motion * (kCachedRayCells * voxelSize / length) : q;
        }
        RaycastSegment segment;
        segment.tag = static_cast<int32_t>(i);
        segment.start = local ? toWorld.MultiplyPoint3(q) : q;
        segment.end = local ? toWorld.MultiplyPoint3(end) : end;
        if (!(Magnitude(segment.end - segment.start) > kMinRayLength))
            continue;
        particleOfSegment[submitted] = static_cast<int32_t>(i);
        segments[submitted++] = segment;
    }
    runtimeState.raycastStart = budget + static_cast<int64_t>(windowStart);
    runtimeState.raycastsLeft = std::max<int64_t>(budget - static_cast<int64_t>(cast), 0);

    const size_t found = submitted > 0 ? raycast->BatchRaycast(segments.get(), submitted, results.get(),
                                                               collidesWith.m_Bits, useCache)
                                       : 0;
    for (size_t r = 0; r < std::min(found, submitted); ++r)
    {
        const RaycastBatchResult& result = results[r];
        if (result.segmentIndex < 0 || static_cast<size_t>(result.segmentIndex) >= submitted)
            continue;
        const size_t i = static_cast<size_t>(particleOfSegment[static_cast<size_t>(result.segmentIndex)]);
        Vector3f point = result.hit.point;
        Vector3f normal = result.hit.normal;
        if (local)
        {
            point = toLocal.MultiplyPoint3(point);
            normal = toLocal.MultiplyVector3(normal);
        }
        ParticleHit& hit = hits[i - first];
        hit.normal = normal;
        hit.distance = -Dot(normal, point);
        hit.colliderInstanceID = result.hit.colliderInstanceID;
        hit.otherInstanceID = result.hit.bodyInstanceID;
        if (useCache)
        {
            const RaycastSegment& segment = segments[static_cast<size_t>(result.segmentIndex)];
            m_PlaneCache.Add(segment.start, segment.end - segment.start,
                             CollisionPlaneEntry{hit.normal, hit.distance, hit.colliderInstanceID, hit.otherInstanceID},
                             voxelSize);
        }
    }
    if (!useCache)
        return cast > 0;

    // The others ask the cache, a run at a time, so that their waits for its table overlap.
    constexpr size_t kLookupRun = 128;
    Vector3f starts[kLookupRun];
    Vector3f directions[kLookupRun];
    size_t particleOfLookup[kLookupRun];
    CollisionPlaneEntry entries[kLookupRun];
    bool stored[kLookupRun];
    size_t run = 0;
    const auto lookUp = [&] {
        m_PlaneCache.FindMany(starts, directions, run, voxelSize, entries, stored);
        for (size_t k = 0; k < run; ++k)
        {
            if (!stored[k])
                continue;
            ParticleHit& hit = hits[particleOfLookup[k] - first];
            hit.normal = entries[k].normal;
            hit.distance = entries[k].distance;
            hit.colliderInstanceID = entries[k].colliderInstanceID;
            hit.otherInstanceID = entries[k].otherInstanceID;
        }
        run = 0;
    };
    bool looked = false;
    for (size_t i = first; i < count; ++i)
    {
        if (i >= castFrom && i < castTo)
            continue;
        looked = true;
        ClearHit(hits[i - first], 0, -1);
        Vector3f q = previousPosition(i);
        Vector3f p = particles.position[i];
        if (local)
        {
            q = toWorld.MultiplyPoint3(q);
            p = toWorld.MultiplyPoint3(p);
        }
        starts[run] = q;
        directions[run] = p - q;
        particleOfLookup[run] = i;
        if (++run == kLookupRun)
            lookUp();
    }
    if (run > 0)
        lookUp();
    return cast > 0 || looked;
}

void CollisionModule::Update(ParticleSystem& system, ParticleBuffer& particles, size_t first, float dt)
{
    size_t count = particles.GetParticleCount();
    if (first >= count)
        return;
    particles.SetUsesCollisionEvents(collisionMessages);
    const ParticleSystemMainState& main = system.GetMainState();
    ParticleSystemRuntimeState& state = system.GetRuntimeState();
    TempArray<ParticleHit> hits(count - first);
    const bool world = type == kTypeWorld;
    const bool anything = world ? FindWorldHits(main, state, particles, first, dt, hits.get())
                                : FindPlaneHits(state, particles, first, hits.get());
    if (!anything)
        return;

    const float damping = 1.0f - dampen;
    const float bounceLoss = 1.0f - bounce;
    const float minKillSpeedSquared = minKillSpeed * minKillSpeed;
    const float epsilon = world ? kWorldContactOffset : particleRadius;
    const bool events = particles.GetUsesCollisionEvents();
    const bool local = main.moveWithTransform;
    size_t i = first;
    while (i < count)
    {
        ParticleHit& hit = hits[i - first];
        if (!hit.HasPlane())
        {
            ++i;
            continue;
        }
        const Vector3f n = hit.normal;
        const Vector3f v = TotalVelocity(particles, i);
        Vector3f contact;
        if (world)
        {
            const Vector3f s = v * dt;
            const Vector3f q = particles.position[i] - s;
            const float h = Dot(n, s);
            // Moving away, or along the plane: nothing was crossed (a direct ray's grazing hit
            // would divide by zero).
            if ((h >= 0.0f && !hit.direct) || h == 0.0f)
            {
                ++i;
                continue;
            }
            const float f = -(hit.distance + Dot(n, q)) / h;
            if (!hit.direct && !(f >= 0.0f && f <= 1.0f))
            {
                ++i;
                continue;
            }
            contact = q + s * f + n * epsilon;
        }
        else
        {
            const float e = Dot(n, particles.position[i]) + hit.distance;
            const float h = Dot(n, v);
            // A particle moving along the plane is left alone: it would jitter otherwise.
            if (e > epsilon || h == 0.0f)
            {
                ++i;
                continue;
            }
            contact = particles.position[i] + v * (-(e - epsilon) / h);
        }

        const Vector3f offset = particles.position[i] - contact;
        const Vector3f reflectedOffset = (offset - n * (2.0f * Dot(offset, n))) * damping;
        particles.position[i] = contact + reflectedOffset - n * (bounceLoss * Dot(reflectedOffset, n));
        const Vector3f reflected = (v - n * (2.0f * Dot(v, n))) * damping;
        particles.velocity[i] = reflected - n * (bounceLoss * Dot(reflected, n)) - particles.animatedVelocity[i];
        for (int64_t k = 0; k < state.collisionSubEmitterCount; ++k)
        {
            ParticleEmissionState emission;
            system.TriggerSubEmitter(emission, state.collisionSubEmitters[k], particles, SubModule::kCollision,
                                     static_cast<int>(k), i, 0.0f, kInstantSubEmitStep, 1.0f);
        }
        particles.lifetime[i] -= energyLossOnCollision * particles.startLifetime[i];
        // Planes carry no collider, so they never make events.
        if (events && hit.colliderInstanceID != 0)
        {
            ParticleCollisionEvent event;
            event.intersection = local ? state.localToWorld.MultiplyPoint3(contact) : contact;
            event.normal = local ? state.localToWorld.MultiplyVector3(n) : n;
            event.velocity = local ? state.localToWorld.MultiplyVector3(v) : v;
            event.colliderInstanceID = hit.colliderInstanceID;
            event.otherInstanceID = hit.otherInstanceID;
            particles.AddCollisionEvent(event);
        }
        const Vector3f after = TotalVelocity(particles, i);
        if (particles.lifetime[i] < 0.0f || Dot(after, after) < minKillSpeedSquared)
        {
            hit = hits[count - 1 - first];
            system.KillParticle(particles, i);
            --count;
            continue;
        }
        ++i;
    }
    if (events)
        particles.SortCollisionEvents();
}
