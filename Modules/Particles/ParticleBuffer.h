#pragma once

#include "Runtime/Foundation/Math/ColorRGBA.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Foundation/Utilities/DynamicArray.h"

#include <cstddef>
#include <cstdint>

struct ParticleCollisionEvent
{
    Vector3f intersection;
    Vector3f normal;
    Vector3f velocity;
    int32_t colliderInstanceID;
    int32_t otherInstanceID;
};
static_assert(sizeof(ParticleCollisionEvent) == 44);

// A system's particles, one array per attribute, so that each module walks only the attributes it
// needs. Every present array has the particle count as its length; the optional ones cost nothing
// until a module switches them on, and then stay on.
class ParticleBuffer
{
public:
    static constexpr int kMaxEmitAccumulators = 2;
    // Every array present and both accumulators: what a block for AttachExternalStorage needs.
    static constexpr size_t kMaxBytesPerParticle = 3 * 12 + 7 * 4 + 12 + kMaxEmitAccumulators * 4;
    static_assert(kMaxBytesPerParticle == 84);

    ParticleBuffer() = default;
    ParticleBuffer(const ParticleBuffer&) = delete;
    ParticleBuffer& operator=(const ParticleBuffer&) = delete;

    size_t GetParticleCount() const { return position.size(); }
    // New elements are left for the emitter to write.
    void SetParticleCount(size_t count);
    void CopyParticle(size_t destination, size_t source);
    void SwapParticles(size_t a, size_t b);
    // Removes particle `index` by moving the last one into its slot (order is not kept).
    void KillParticle(size_t index);

    bool GetUsesAxisOfRotation() const { return usesAxisOfRotation; }
    bool GetUsesRotationalSpeed() const { return usesRotationalSpeed; }
    // Both switch on for good: existing particles get the axis (0, 1, 0) and a speed of 0.
    void SetUsesAxisOfRotation();
    void SetUsesRotationalSpeed();
    bool GetUsesCollisionEvents() const { return usesCollisionEvents; }
    // Switching off frees both event buffers.
    void SetUsesCollisionEvents(bool on);
    int GetNumEmitAccumulators() const { return numEmitAccumulators; }
    // Accumulators coming into use are zero-filled; lowering the number keeps their storage.
    void SetNumEmitAccumulators(int count);

    // Copies all of source's particles into this buffer from `offset` on; this buffer must already
    // hold offset + source's count.
    void CopyFromBuffer(const ParticleBuffer& source, size_t offset, bool copyAxisOfRotation, bool copyAccumulators);

    static constexpr size_t GetMaxBytesPerParticle() { return kMaxBytesPerParticle; }
    // Every present array refers, without owning it, to its region of `block` (room for `count`
    // particles at GetMaxBytesPerParticle each); owned storage is freed first.
    void AttachExternalStorage(uint8_t* block, size_t count);

    void AddCollisionEvent(const ParticleCollisionEvent& event);
    void SortCollisionEvents();
    // The write buffer becomes the read buffer; the new write buffer starts empty with no storage.
    void FlipCollisionEventBuffers();
    void ClearCollisionEvents();
    DynamicArray<ParticleCollisionEvent>& GetWriteCollisionEvents() { return collisionEvents[collisionWriteIndex]; }
    const DynamicArray<ParticleCollisionEvent>& GetReadCollisionEvents() const
    {
        return collisionEvents[collisionWriteIndex ^ 1];
    }

    DynamicArray<Vector3f> position;
    DynamicArray<Vector3f> velocity;
    DynamicArray<Vector3f> animatedVelocity;
    DynamicArray<Vector3f> axisOfRotation;
    DynamicArray<float> rotation;
    DynamicArray<float> rotationalSpeed;
    DynamicArray<float> size;
    DynamicArray<ColorRGBA> color;
    DynamicArray<uint32_t> randomSeed;
    DynamicArray<float> lifetime;
    DynamicArray<float> startLifetime;
    DynamicArray<float> emitAccumulator[kMaxEmitAccumulators];
    DynamicArray<ParticleCollisionEvent> collisionEvents[2];
    uint32_t collisionWriteIndex = 0;

private:
    // Calls f on every present array.
    template <class F>
    void ForEachPresentArray(F&& f);

    bool usesAxisOfRotation = false;
    bool usesRotationalSpeed = false;
    bool usesCollisionEvents = false;
    int numEmitAccumulators = 0;
};
