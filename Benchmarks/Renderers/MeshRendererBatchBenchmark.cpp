// Mesh renderer batches: 1,000 small meshes (24 vertices each) through MeshRenderer::RenderBatch
// against the bare vertex transform of the same vertices, with allocations per draw counted;
// and a static run of 49,152 indices, which must be one draw.
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Renderers/MeshGeometry.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Tools/Fixtures/RecordingGfxDevice.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <vector>

namespace
{
constexpr int kMeshCount = 1000;
constexpr uint32_t kMeshVertices = 24;

// The per-frame buffer as a device maps it: the same block every time, not filled first (the
// recording one fills every block with a marker for the tests to look for).
class MappedDynamicVBO : public RecordingDynamicVBO
{
public:
    bool AcquireBlock(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int, void** outVertices,
                      void** outIndices) override
    {
        const size_t vertexBytes = static_cast<size_t>(maxVertices) * GetDefaultVertexStride(channelMask);
        if (vertices.size() < vertexBytes)
            vertices.resize(vertexBytes);
        if (indices.size() < maxIndices)
            indices.resize(maxIndices);
        *outVertices = vertices.data();
        *outIndices = indices.data();
        return true;
    }
};

// The recording device without its call log and with a mapped per-frame buffer, so that what is
// counted is the batch's own work.
class QuietDevice : public RecordingGfxDevice
{
public:
    void SetWorldMatrix(const Matrix4x4f& matrix) override { world = matrix; }
    DynamicVBO& GetDynamicVBO() override { return m_Mapped; }
    DynamicVBO* GetDynamicVBOIfCreated() override { return &m_Mapped; }

private:
    MappedDynamicVBO m_Mapped;
};

std::atomic<int64_t> g_Allocations{0};
void CountAllocation(size_t, MemoryLabel)
{
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
}

// A box of 24 vertices (four per face) with normals and one UV set.
MeshGeometry BoxGeometry()
{
    MeshGeometry geometry;
    for (int face = 0; face < 6; ++face)
    {
        const uint16_t base = static_cast<uint16_t>(geometry.positions.size());
        for (int corner = 0; corner < 4; ++corner)
        {
            const float u = (corner == 1 || corner == 2) ? 0.5f : -0.5f;
            const float v = corner >= 2 ? 0.5f : -0.5f;
            const float w = (face % 2) != 0 ? 0.5f : -0.5f;
            const Vector3f p = face < 2 ? Vector3f(u, v, w) : face < 4 ? Vector3f(w, u, v) : Vector3f(v, w, u);
            geometry.positions.push_back(p);
            geometry.normals.push_back(face < 2 ? Vector3f(0, 0, w * 2) : face < 4 ? Vector3f(w * 2, 0, 0) : Vector3f(0, w * 2, 0));
            geometry.uv.emplace_back(u + 0.5f, v + 0.5f);
        }
        for (uint16_t index : {base, uint16_t(base + 1), uint16_t(base + 2), base, uint16_t(base + 2), uint16_t(base + 3)})
        {
            if (geometry.subMeshes.empty())
                geometry.subMeshes.emplace_back();
            geometry.subMeshes[0].push_back(index);
        }
    }
    return geometry;
}

Mesh* MakeMesh(const MeshGeometry& geometry)
{
    auto* mesh = static_cast<Mesh*>(ClassRegistry::CreateObject(Mesh::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    AssignMeshGeometry(*mesh, geometry);
    mesh->Awaken(AwakeMode::CreatedFromCode);
    return mesh;
}

MeshRenderer* MakeRenderer(Mesh* mesh)
{
    auto* renderer = ConstructEngineObject<MeshRenderer>(kMemBaseObject, ObjectCreationMode::Default);
    AssignNewInstanceID(renderer);
    renderer->Reset();
    renderer->SetSharedMesh(PPtr<Mesh>(mesh));
    return renderer;
}

struct BatchScene
{
    QuietDevice device;
    GfxDevice* previous = GetCurrentGfxDevice();
    ShaderChannelMap channels;
    MaterialPass pass;
    Mesh* mesh = nullptr;
    std::vector<MeshRenderer*> renderers;
    std::vector<BatchInstance> entries;

    BatchScene()
    {
        SetCurrentGfxDevice(&device);
        for (int channel : {0, 1, 3})
            channels.Bind(channel, StandardInputForChannel(channel));
        pass.flags = 1;
        pass.channels = &channels;
        mesh = MakeMesh(BoxGeometry());
        for (int i = 0; i < kMeshCount; ++i)
        {
            renderers.push_back(MakeRenderer(mesh));
            BatchInstance entry{};
            entry.world.SetTranslate(Vector3f(float(i % 40), float(i / 40), 0));
            entry.renderer = renderers.back();
            entries.push_back(entry);
        }
    }
    ~BatchScene()
    {
        for (MeshRenderer* renderer : renderers)
            DeleteObject(renderer);
        DeleteObject(mesh);
        SetCurrentGfxDevice(previous);
    }
};

// 1,000 entries of 24 vertices: two dynamic batches (the index limit splits them).
void BM_RenderBatchDynamic1000Meshes(benchmark::State& state)
{
    BatchScene scene;
    MeshRenderer::RenderBatch(scene.entries.data(), scene.entries.size(), scene.pass);
    g_Allocations = 0;
    SetAllocationObserver(&CountAllocation);
    for (auto _ : state)
    {
        MeshRenderer::RenderBatch(scene.entries.data(), scene.entries.size(), scene.pass);
        benchmark::ClobberMemory();
    }
    SetAllocationObserver(nullptr);
    state.counters["allocations/draw"] =
        static_cast<double>(g_Allocations.load()) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    if (g_Allocations.load() != 0)
        state.SkipWithError("dynamic batching allocated");
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kMeshCount * kMeshVertices);
}
BENCHMARK(BM_RenderBatchDynamic1000Meshes)->Unit(benchmark::kMicrosecond);

// What it is measured against: the same 24,000 vertices through the batch vertex transform.
void BM_TransformVerticesOf1000Meshes(benchmark::State& state)
{
    BatchScene scene;
    const VertexData& data = scene.mesh->GetVertexData();
    BatchVertexSource sources;
    for (int channel : {0, 1, 3})
    {
        const StridedChannel<uint8_t> begin = data.ChannelBegin<uint8_t>(channel);
        sources.channels[channel] = begin.pointer;
        sources.strides[channel] = static_cast<int>(begin.stride);
    }
    std::vector<uint8_t> out(static_cast<size_t>(kMeshCount) * kMeshVertices * GetDefaultVertexStride(0b1011));
    for (auto _ : state)
    {
        uint8_t* write = out.data();
        for (const BatchInstance& entry : scene.entries)
            write = TransformVertices(sources, write, entry.world, kMeshVertices, false);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kMeshCount * kMeshVertices);
}
BENCHMARK(BM_TransformVerticesOf1000Meshes)->Unit(benchmark::kMicrosecond);

// Sixteen statically batched renderers, each naming one of sixteen sub-meshes of 3,072
// indices of a combined mesh: 49,152 indices, drawn as one call.
void BM_StaticRunOf49152Indices(benchmark::State& state)
{
    QuietDevice device;
    GfxDevice* previous = GetCurrentGfxDevice();
    SetCurrentGfxDevice(&device);
    constexpr int kSubMeshes = 16;
    constexpr int kTrianglesEach = 1024;
    MeshGeometry geometry;
    for (int v = 0; v < 1026; ++v)
        geometry.positions.emplace_back(float(v), float(v % 2), 0.0f);
    for (int s = 0; s < kSubMeshes; ++s)
    {
        geometry.subMeshes.emplace_back();
        for (int t = 0; t < kTrianglesEach; ++t)
            for (int k = 0; k < 3; ++k)
                geometry.subMeshes.back().push_back(static_cast<uint16_t>(t + k));
    }
    Mesh* combined = MakeMesh(geometry);
    ShaderChannelMap channels;
    channels.Bind(0, StandardInputForChannel(0));
    MaterialPass pass;
    pass.flags = 1;
    pass.channels = &channels;
    std::vector<MeshRenderer*> renderers;
    std::vector<BatchInstance> entries;
    for (int s = 0; s < kSubMeshes; ++s)
    {
        renderers.push_back(MakeRenderer(combined));
        renderers.back()->SetSubsetIndex(0, s);
        BatchInstance entry{};
        entry.renderer = renderers.back();
        entry.subMeshIndex = s;
        entries.push_back(entry);
    }
    for (auto _ : state)
    {
        device.GetFrameStats().ResetFrame();
        MeshRenderer::RenderBatch(entries.data(), entries.size(), pass);
        benchmark::ClobberMemory();
    }
    const GfxDeviceStats& stats = device.GetFrameStats();
    state.counters["draws"] = stats.batches;
    state.counters["indices"] = static_cast<double>(kSubMeshes * kTrianglesEach * 3);
    if (stats.batches != 1 || stats.batchedDrawCalls != kSubMeshes)
        state.SkipWithError("the static run was not one draw");
    for (MeshRenderer* renderer : renderers)
        DeleteObject(renderer);
    DeleteObject(combined);
    SetCurrentGfxDevice(previous);
}
BENCHMARK(BM_StaticRunOf49152Indices)->Unit(benchmark::kMicrosecond);
} // namespace
