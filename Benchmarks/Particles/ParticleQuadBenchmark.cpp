// 100,000 billboards (unturned, as an effect without a start rotation or rotation module draws them) written through the renderer's drawing path into the device's dynamic
// vertex buffer, against memcpy of the same 52-byte vertices in the same run: the first is to
// reach at least a quarter of memcpy's bytes per second. "draws" is the number of blocks drawn
// per frame (exactly ceil(n / 5333)); "allocations" counts allocations per frame outside
// "TempAlloc": 0.
#include "Modules/Particles/ParticleQuads.h"
#include "Modules/Particles/ParticleSystem.h"
#include "Modules/Particles/ParticleSystemRenderer.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Tools/Fixtures/RecordingGfxDevice.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
constexpr size_t kParticles = 100000;
constexpr size_t kVertexBytes = 4 * sizeof(ParticleQuadVertex) * ParticleSystemRenderer::kMaxQuadsPerBlock;

std::atomic<int64_t> s_Allocations{0};
void CountAllocationOutsideTemp(size_t, MemoryLabel label)
{
    if (label != kMemTempAlloc)
        s_Allocations.fetch_add(1, std::memory_order_relaxed);
}

// One block of memory handed out again and again, as the device's ring would.
class BenchmarkDynamicVBO : public DynamicVBO
{
public:
    BenchmarkDynamicVBO() : block(kVertexBytes) {}
    bool AcquireBlock(uint32_t, uint32_t, uint32_t, int, void** outVertices, void** outIndices) override
    {
        *outVertices = block.data();
        *outIndices = nullptr;
        return true;
    }
    void ReleaseBlock(uint32_t, uint32_t) override {}
    void DrawBlock(const ShaderChannelMap&) override { ++draws; }

    std::vector<uint8_t> block;
    int64_t draws = 0;
};

class BenchmarkDevice : public RecordingGfxDevice
{
public:
    DynamicVBO& GetDynamicVBO() override { return dynamic; }
    DynamicVBO* GetDynamicVBOIfCreated() override { return &dynamic; }
    void SetWorldMatrix(const Matrix4x4f& m) override { world = m; }
    BenchmarkDynamicVBO dynamic;
};

struct BillboardFixture
{
    BillboardFixture() : system(kMemBaseObject, ObjectCreationMode::Default), renderer(kMemBaseObject, ObjectCreationMode::Default)
    {
        renderer.Reset();
        ParticleBuffer& particles = system.GetParticles();
        particles.SetParticleCount(kParticles);
        for (size_t i = 0; i < kParticles; ++i)
        {
            const float f = static_cast<float>(i);
            particles.position[i] = Vector3f(std::sin(f) * 10.0f, std::cos(f * 0.7f) * 10.0f, 20.0f + std::fmod(f, 30.0f));
            particles.velocity[i] = Vector3f(0, 1, 0);
            particles.animatedVelocity[i] = Vector3f(0, 0, 0);
            particles.rotation[i] = 0.0f;
            particles.size[i] = 0.5f;
            particles.color[i] = ColorRGBA(255, 128, 64, 255);
            particles.randomSeed[i] = static_cast<uint32_t>(i);
            particles.lifetime[i] = 1.0f;
            particles.startLifetime[i] = 2.0f;
        }
        channels.sourceMask = 47;
        camera.farPlaneWidth = 1000.0f;
        source.assign(kVertexBytes, 7);
    }

    ParticleSystem system;
    ParticleSystemRenderer renderer;
    ShaderChannelMap channels;
    ParticleCameraFacts camera;
    std::vector<uint8_t> source;
};

BillboardFixture& Billboards()
{
    static BillboardFixture fixture;
    return fixture;
}

void BM_WriteBillboards(benchmark::State& state)
{
    BillboardFixture& fixture = Billboards();
    BenchmarkDevice device;
    GfxDevice* previous = GetCurrentGfxDevice();
    SetCurrentGfxDevice(&device);
    ParticleSystemRenderer::RenderSystemForCamera(fixture.system, fixture.renderer, fixture.channels, nullptr,
                                                  kParticles, fixture.camera);
    device.dynamic.draws = 0;
    s_Allocations = 0;
    SetAllocationObserver(&CountAllocationOutsideTemp);
    for (auto _ : state)
    {
        ParticleSystemRenderer::RenderSystemForCamera(fixture.system, fixture.renderer, fixture.channels, nullptr,
                                                      kParticles, fixture.camera);
        benchmark::DoNotOptimize(device.dynamic.block.data());
    }
    SetAllocationObserver(nullptr);
    SetCurrentGfxDevice(previous);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kParticles * 4 * sizeof(ParticleQuadVertex));
    state.counters["draws"] = benchmark::Counter(static_cast<double>(device.dynamic.draws), benchmark::Counter::kAvgIterations);
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(s_Allocations.load()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WriteBillboards)->Unit(benchmark::kMicrosecond);

// The same vertex bytes copied block by block into the same kind of block.
void BM_MemcpyBillboardVertices(benchmark::State& state)
{
    BillboardFixture& fixture = Billboards();
    std::vector<uint8_t> target(kVertexBytes);
    for (auto _ : state)
    {
        for (size_t from = 0; from < kParticles; from += ParticleSystemRenderer::kMaxQuadsPerBlock)
        {
            const size_t quads = std::min(kParticles - from, ParticleSystemRenderer::kMaxQuadsPerBlock);
            std::memcpy(target.data(), fixture.source.data(), quads * 4 * sizeof(ParticleQuadVertex));
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kParticles * 4 * sizeof(ParticleQuadVertex));
}
BENCHMARK(BM_MemcpyBillboardVertices)->Unit(benchmark::kMicrosecond);
} // namespace
