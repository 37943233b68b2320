#include "Modules/Particles/ParticleSorting.h"

#include "Modules/Particles/ParticleBuffer.h"
#include "Modules/Particles/ParticleRenderModes.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"

#include <algorithm>
#include <climits>

namespace
{
constexpr float kSortKeyScale = 40000.0f;
// Pair arrays up to this size stay on the stack.
constexpr size_t kStackSortBytes = 1999;
constexpr size_t kStackSortPairs = (kStackSortBytes - 15) / sizeof(ParticleSortKey);

int32_t TruncatedKey(float value)
{
    // Keys out of the integer range (or not numbers) saturate instead of being undefined.
    if (!(value > -2147483520.0f))
        return value != value ? 0 : INT32_MIN;
    if (value > 2147483520.0f)
        return INT32_MAX;
    return static_cast<int32_t>(value);
}
} // namespace

bool ComputeParticleSortKeys(ParticleSortKey* keys, const Matrix4x4f& matrix, const ParticleBuffer& particles,
                             int32_t sortMode)
{
    const size_t count = particles.GetParticleCount();
    switch (static_cast<ParticleSortMode>(sortMode))
    {
    case ParticleSortMode::SortByDistance:
    {
        const Vector3f axis(matrix.Get(2, 0), matrix.Get(2, 1), matrix.Get(2, 2));
        for (size_t i = 0; i < count; ++i)
            keys[i] = {static_cast<uint32_t>(i), TruncatedKey(Dot(axis, particles.position[i]) * kSortKeyScale)};
        return true;
    }
    case ParticleSortMode::SortByAgeOldestOnTop:
    case ParticleSortMode::SortByAgeYoungestOnTop:
    {
        const float scale = sortMode == static_cast<int32_t>(ParticleSortMode::SortByAgeOldestOnTop) ? kSortKeyScale
                                                                                                : -kSortKeyScale;
        for (size_t i = 0; i < count; ++i)
            keys[i] = {static_cast<uint32_t>(i),
                       TruncatedKey((particles.startLifetime[i] - particles.lifetime[i]) * scale)};
        return true;
    }
    default: return false;
    }
}

void ApplyParticleSortPermutation(ParticleSortKey* keys, size_t count, ParticleBuffer& particles,
                                  ParticleRenderData* renderData, bool moveRenderData)
{
    for (size_t j = 0; j < count; ++j)
    {
        while (static_cast<size_t>(keys[j].key) != j)
        {
            const size_t target = static_cast<size_t>(keys[j].key);
            std::swap(keys[j], keys[target]);
            particles.SwapParticles(j, target);
            if (moveRenderData && renderData != nullptr)
                renderData->SwapParticles(j, target);
        }
    }
}

void SortParticles(const Matrix4x4f& matrix, ParticleBuffer& particles, int32_t sortMode,
                   ParticleRenderData* renderData, bool moveRenderData)
{
    const size_t count = particles.GetParticleCount();
    if (count < 2 || sortMode < 1 || sortMode > 3)
        return;
    ParticleSortKey stackKeys[kStackSortPairs];
    ParticleSortKey* keys = stackKeys;
    if (count > kStackSortPairs)
        keys = static_cast<ParticleSortKey*>(
            MemoryAllocate(count * sizeof(ParticleSortKey), alignof(ParticleSortKey), kMemTempAlloc, 0, __FILE__, __LINE__));
    if (ComputeParticleSortKeys(keys, matrix, particles, sortMode))
    {
        std::sort(keys, keys + count, [](const ParticleSortKey& a, const ParticleSortKey& b) { return a.key < b.key; });
        // Each sorted position p names the particle that goes there; turn that into where each
        // particle now at j has to go.
        for (size_t p = 0; p < count; ++p)
            keys[keys[p].index].key = static_cast<int32_t>(p);
        ApplyParticleSortPermutation(keys, count, particles, renderData, moveRenderData);
    }
    if (keys != stackKeys)
        MemoryFree(keys, kMemTempAlloc);
}
