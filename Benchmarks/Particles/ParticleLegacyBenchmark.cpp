// A frame of a legacy emitter at its 16,250-particle cap (emit, animate, draw through its
// renderer into the device's dynamic buffer): "allocations" counts the engine allocations per
// frame after the first, of every label: 0. And the legacy quads written for those particles
// against memcpy of the same 36-byte vertices in the same run: the first is to reach at least a
// quarter of memcpy's bytes per second.
#include "Modules/Particles/EllipsoidParticleEmitter.h"
#include "Modules/Particles/LegacyParticleQuads.h"
#include "Modules/Particles/ParticleAnimator.h"
#include "Modules/Particles/ParticleRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/Transform.h"
#include "Tools/Fixtures/RecordingGfxDevice.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstring>
#include <vector>

namespace
{
constexpr float kFrameTime = 1.0f / 60.0f;
constexpr size_t kBlockBytes = 4 * sizeof(LegacyParticleVertex) * kMaxLegacyParticles;

std::atomic<int64_t> s_Allocations{0};
void CountAllocation(size_t, MemoryLabel)
{
    s_Allocations.fetch_add(1, std::memory_order_relaxed);
}

// One block handed out again and again, as the device's ring would.
class LegacyBenchmarkVBO : public DynamicVBO
{
public:
    LegacyBenchmarkVBO() : block(kBlockBytes) {}
    bool AcquireBlock(uint32_t, uint32_t, uint32_t, int, void** outVertices, void** outIndices) override
    {
        *outVertices = block.data();
        *outIndices = nullptr;
        return true;
    }
    void ReleaseBlock(uint32_t vertexCount, uint32_t) override { released = vertexCount; }
    void DrawBlock(const ShaderChannelMap&) override { ++draws; }

    std::vector<uint8_t> block;
    uint32_t released = 0;
    int64_t draws = 0;
};

class LegacyBenchmarkDevice : public RecordingGfxDevice
{
public:
    DynamicVBO& GetDynamicVBO() override { return dynamic; }
    DynamicVBO* GetDynamicVBOIfCreated() override { return &dynamic; }
    // Kept without the recording device's call list, which would grow.
    void SetWorldMatrix(const Matrix4x4f& m) override { world = m; }
    LegacyBenchmarkVBO dynamic;
};

// The classes started as the player starts them (unless another benchmark of the program did),
// a camera, and an emitter that keeps its array at the cap: 20,000 a second for a second's life.
struct EmberFixture
{
    EmberFixture()
    {
        if (GetMessageHandlerTable() == nullptr)
        {
            CreateMessageTables();
            InitializeManagerClassIDs();
            ClassRegistry::RunInitializeClassCallbacks();
            BuildMessageTables();
        }
        if (!HasCameraRegistry())
            CreateCameraRegistry();
        GameObject* cameraObject = CreateGameObjectWithComponents("Camera", "Transform", "Camera", nullptr);
        GetCameraRegistry().SetCurrentCamera(static_cast<Camera*>(cameraObject->FindComponentExact(Camera::kClassID)));
        GameObject* gameObject = CreateGameObjectWithComponents("Embers", "Transform", "EllipsoidParticleEmitter",
                                                                "ParticleAnimator", "ParticleRenderer", nullptr);
        gameObject->GetTransform()->SetPosition(Vector3f(0.0f, 0.0f, 20.0f));
        emitter = static_cast<EllipsoidParticleEmitter*>(gameObject->FindComponentExact(EllipsoidParticleEmitter::kClassID));
        emitter->m_MinEmission = emitter->m_MaxEmission = 20000.0f;
        emitter->m_MinEnergy = emitter->m_MaxEnergy = 1.0f;
        emitter->m_RndVelocity = Vector3f(1.0f, 1.0f, 1.0f);
        emitter->m_Ellipsoid = Vector3f(5.0f, 5.0f, 5.0f);
        auto* animator = static_cast<ParticleAnimator*>(gameObject->FindComponentExact(ParticleAnimator::kClassID));
        animator->m_RndForce = Vector3f(0.5f, 0.5f, 0.5f);
        renderer = static_cast<ParticleRenderer*>(gameObject->FindComponentExact(ParticleRenderer::kClassID));
        channels.sourceMask = 15;
        SetCurrentGfxDevice(&device);
        for (int frame = 0; frame < 90; ++frame)
            Frame();
    }

    void Frame()
    {
        emitter->UpdateParticleSystem(kFrameTime);
        renderer->Render(0, channels);
    }

    EllipsoidParticleEmitter* emitter = nullptr;
    ParticleRenderer* renderer = nullptr;
    ShaderChannelMap channels;
    LegacyBenchmarkDevice device;
};

EmberFixture& Embers()
{
    static EmberFixture fixture;
    return fixture;
}

void BM_LegacyEmitterFrameAtTheCap(benchmark::State& state)
{
    EmberFixture& embers = Embers();
    GfxDevice* previous = GetCurrentGfxDevice();
    SetCurrentGfxDevice(&embers.device);
    embers.Frame();
    embers.device.dynamic.draws = 0;
    s_Allocations = 0;
    SetAllocationObserver(&CountAllocation);
    for (auto _ : state)
        embers.Frame();
    SetAllocationObserver(nullptr);
    SetCurrentGfxDevice(previous);
    state.counters["particles"] = static_cast<double>(embers.emitter->GetParticles().size());
    state.counters["draws"] =
        benchmark::Counter(static_cast<double>(embers.device.dynamic.draws), benchmark::Counter::kAvgIterations);
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(s_Allocations.load()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LegacyEmitterFrameAtTheCap)->Unit(benchmark::kMicrosecond);

void BM_WriteLegacyQuads(benchmark::State& state)
{
    EmberFixture& embers = Embers();
    const ParticleArray& particles = embers.emitter->GetParticles();
    LegacyQuadParams params;
    params.modelView.SetTranslate(Vector3f(0.0f, 0.0f, -1.0f));
    params.sizeSlope = -0.3f;
    std::vector<uint8_t> target(kBlockBytes);
    for (auto _ : state)
    {
        WriteLegacyParticleQuads(params, particles.data(), particles.size(),
                                 reinterpret_cast<LegacyParticleVertex*>(target.data()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(particles.size() * 4 * sizeof(LegacyParticleVertex)));
}
BENCHMARK(BM_WriteLegacyQuads)->Unit(benchmark::kMicrosecond);

// The same vertex bytes copied into the same kind of block.
void BM_MemcpyLegacyVertices(benchmark::State& state)
{
    const size_t bytes = Embers().emitter->GetParticles().size() * 4 * sizeof(LegacyParticleVertex);
    std::vector<uint8_t> source(kBlockBytes, 7);
    std::vector<uint8_t> target(kBlockBytes);
    for (auto _ : state)
    {
        std::memcpy(target.data(), source.data(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_MemcpyLegacyVertices)->Unit(benchmark::kMicrosecond);
} // namespace
