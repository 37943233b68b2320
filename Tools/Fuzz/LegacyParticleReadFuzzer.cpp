// libFuzzer driver for the binary read of the legacy particle components: the first byte picks
// the ellipsoid emitter, the mesh emitter, the animator, the collider or the renderer, the rest
// is the object's bytes. Any bytes must end within the input, never a fault or a huge
// allocation; whatever was read must write and read back to the same bytes, and the clamps, the
// emission cap and the renderer's frame table must then hold up.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Modules/Particles/EllipsoidParticleEmitter.h"
#include "Modules/Particles/MeshParticleEmitter.h"
#include "Modules/Particles/ParticleAnimator.h"
#include "Modules/Particles/ParticleRenderer.h"
#include "Modules/Particles/WorldParticleCollider.h"
#include "Tools/Fuzz/ObjectReadWriteRead.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

namespace
{
template <class T>
T* ReadInto(T& object, const uint8_t* data, size_t size, std::vector<uint8_t>& bytes)
{
    bytes.assign(data, data + size);
    bytes.resize((size + 4) / 4 * 4);
    uint8_t* block = bytes.data();
    MemoryCacherReadBlocks source(&block, static_cast<int32_t>(size), bytes.size());
    ReadFromSource(object, source, size);
    object.CheckConsistency();
    return &object;
}

void CheckEmitter(ParticleEmitter& emitter)
{
    if (emitter.CalculateMaxParticleCount() > kMaxLegacyParticles + 1)
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t kind = data[0] % 5;
    ++data;
    --size;
    std::vector<uint8_t> bytes;
    switch (kind)
    {
    case 0:
    {
        fuzz_object_read::ReadWriteRead<EllipsoidParticleEmitter>(data, size);
        EllipsoidParticleEmitter emitter(kMemBaseObject, ObjectCreationMode::Default);
        CheckEmitter(*ReadInto(emitter, data, size, bytes));
        break;
    }
    case 1:
    {
        fuzz_object_read::ReadWriteRead<MeshParticleEmitter>(data, size);
        MeshParticleEmitter emitter(kMemBaseObject, ObjectCreationMode::Default);
        CheckEmitter(*ReadInto(emitter, data, size, bytes));
        break;
    }
    case 2:
    {
        fuzz_object_read::ReadWriteRead<ParticleAnimator>(data, size);
        ParticleAnimator animator(kMemBaseObject, ObjectCreationMode::Default);
        ReadInto(animator, data, size, bytes);
        if (!(animator.m_Damping >= 0.0f && animator.m_Damping <= 1.0f) || animator.GetAutodestructState() < 0 ||
            animator.GetAutodestructState() > 2)
            __builtin_trap();
        break;
    }
    case 3:
        fuzz_object_read::ReadWriteRead<WorldParticleCollider>(data, size);
        break;
    default:
    {
        fuzz_object_read::ReadWriteRead<ParticleRenderer>(data, size);
        ParticleRenderer renderer(kMemBaseObject, ObjectCreationMode::Default);
        ReadInto(renderer, data, size, bytes);
        renderer.RebuildUVFrames();
        if (!(renderer.m_MaxParticleSize >= 0.0f) || !(renderer.m_UVAnimation.cycles >= 0.0f) ||
            renderer.m_UVAnimation.xTile < 1 || renderer.m_UVAnimation.yTile < 1)
            __builtin_trap();
        for (uint32_t i = 0; i < renderer.GetUVFrameCount(); ++i)
        {
            const UVFrame& frame = renderer.GetUVFrames()[i];
            if (!(frame.u >= 0.0f && frame.u < 1.0f && frame.v >= -1e-5f && frame.v < 1.0f))
                __builtin_trap();
        }
        break;
    }
    }
    return 0;
}
