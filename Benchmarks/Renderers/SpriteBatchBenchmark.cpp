// Sprite batches: 1,000 two-triangle sprites through SpriteRenderer::RenderBatch (three draws of
// at most 2048 indices) against the bare TransformSpriteVertices of the same 4,000 vertices; and
// the camera-facing strips of lines and trails built at the largest sizes whose points stay on
// the stack, which must allocate nothing.
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/LineRenderer.h"
#include "Runtime/Renderers/SpriteRenderer.h"
#include "Runtime/Renderers/TrailRenderer.h"
#include "Tools/Fixtures/RecordingGfxDevice.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <vector>

namespace
{
constexpr int kSpriteCount = 1000;
constexpr uint32_t kSpriteVertices = 4;

class QuietDevice : public RecordingGfxDevice
{
public:
    void SetWorldMatrix(const Matrix4x4f& matrix) override { world = matrix; }
};

std::atomic<int64_t> g_Allocations{0};
void CountAllocation(size_t, MemoryLabel)
{
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
}

struct SpriteScene
{
    QuietDevice device;
    GfxDevice* previous = GetCurrentGfxDevice();
    ShaderChannelMap channels;
    MaterialPass pass;
    Sprite* sprite = nullptr;
    std::vector<SpriteRenderer*> renderers;
    std::vector<BatchInstance> entries;

    SpriteScene()
    {
        SetCurrentGfxDevice(&device);
        for (int channel : {0, 2, 3})
            channels.Bind(channel, StandardInputForChannel(channel));
        pass.flags = 1;
        pass.channels = &channels;
        sprite = NewUnawakenedEngineObject<Sprite>();
        SpriteRenderData& data = sprite->GetRenderDataForWriting();
        data.vertices = {{{-0.5f, -0.5f, 0}, {0, 0}}, {{0.5f, -0.5f, 0}, {1, 0}}, {{0.5f, 0.5f, 0}, {1, 1}},
                         {{-0.5f, 0.5f, 0}, {0, 1}}};
        data.indices = {0, 1, 2, 0, 2, 3};
        for (int i = 0; i < kSpriteCount; ++i)
        {
            renderers.push_back(NewUnawakenedEngineObject<SpriteRenderer>());
            renderers.back()->SetSprite(sprite->GetInstanceID());
            BatchInstance entry{};
            entry.world.SetTranslate(Vector3f(float(i % 40), float(i / 40), 0));
            entry.renderer = renderers.back();
            entries.push_back(entry);
        }
    }
    ~SpriteScene()
    {
        for (SpriteRenderer* renderer : renderers)
            DeleteObject(renderer);
        DeleteObject(sprite);
        SetCurrentGfxDevice(previous);
    }
};

void BM_SpriteRenderBatch1000Sprites(benchmark::State& state)
{
    SpriteScene scene;
    int draws = 0;
    for (auto _ : state)
    {
        scene.device.GetFrameStats().ResetFrame();
        SpriteRenderer::RenderBatch(scene.entries.data(), scene.entries.size(), scene.pass);
        draws = scene.device.GetFrameStats().batches;
        benchmark::ClobberMemory();
    }
    state.counters["draws"] = draws;
    if (draws != 3)
        state.SkipWithError("1,000 sprites were not three draws");
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kSpriteCount * kSpriteVertices);
}
BENCHMARK(BM_SpriteRenderBatch1000Sprites)->Unit(benchmark::kMicrosecond);

// What it is measured against (the batch may cost at most twice this).
void BM_TransformSpriteVerticesOf1000Sprites(benchmark::State& state)
{
    SpriteScene scene;
    const SpriteRenderData& data = scene.sprite->GetRenderData();
    std::vector<uint8_t> out(static_cast<size_t>(kSpriteCount) * kSpriteVertices * GetDefaultVertexStride(13));
    for (auto _ : state)
    {
        uint8_t* write = out.data();
        for (const BatchInstance& entry : scene.entries)
            write = TransformSpriteVertices(write, entry.world, data.vertices.data(), kSpriteVertices, 0xFFFFFFFFu,
                                            false, false);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kSpriteCount * kSpriteVertices);
}
BENCHMARK(BM_TransformSpriteVerticesOf1000Sprites)->Unit(benchmark::kMicrosecond);

// A current camera and the recording device for the strip draws.
struct StripScene
{
    QuietDevice device;
    GfxDevice* previous = GetCurrentGfxDevice();
    Camera* camera = nullptr;
    ShaderChannelMap channels;

    StripScene()
    {
        SetCurrentGfxDevice(&device);
        if (!HasCameraRegistry())
            CreateCameraRegistry();
        camera = NewUnawakenedEngineObject<Camera>();
        GetCameraRegistry().SetCurrentCamera(camera);
        for (int channel : {0, 2, 3})
            channels.Bind(channel, StandardInputForChannel(channel));
    }
    ~StripScene()
    {
        GetCameraRegistry().SetCurrentCamera(nullptr);
        DeleteObject(camera);
        SetCurrentGfxDevice(previous);
    }
};

void ReportAllocations(benchmark::State& state)
{
    state.counters["allocations/draw"] =
        static_cast<double>(g_Allocations.load()) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    if (g_Allocations.load() != 0)
        state.SkipWithError("building the strip allocated");
}

// 166 points: 1,992 bytes, the most a line keeps on the stack.
void BM_LineStripAtTheStackLimit(benchmark::State& state)
{
    StripScene scene;
    LineRenderer* line = NewUnawakenedEngineObject<LineRenderer>();
    std::vector<Vector3f> points;
    for (size_t i = 0; i < LineRenderer::kStackPoints; ++i)
        points.emplace_back(float(i), float(i % 7), 10.0f);
    line->SetPositions(points);
    line->Render(0, scene.channels);
    g_Allocations = 0;
    SetAllocationObserver(&CountAllocation);
    for (auto _ : state)
    {
        line->Render(0, scene.channels);
        benchmark::ClobberMemory();
    }
    SetAllocationObserver(nullptr);
    ReportAllocations(state);
    state.counters["points"] = static_cast<double>(points.size());
    DeleteObject(line);
}
BENCHMARK(BM_LineStripAtTheStackLimit)->Unit(benchmark::kMicrosecond);

// 165 points, the most a trail keeps on the stack, laid down by moving its object.
void BM_TrailStripAtTheStackLimit(benchmark::State& state)
{
    StripScene scene;
    GameObject* gameObject = NewUnawakenedEngineObject<GameObject>();
    Transform* transform = NewUnawakenedEngineObject<Transform>();
    TrailRenderer* trail = NewUnawakenedEngineObject<TrailRenderer>();
    gameObject->AddComponentEntry(transform);
    gameObject->AddComponentEntry(trail);
    trail->SetMinVertexDistance(0.0f);
    for (size_t i = 0; i < TrailRenderer::kStackPoints; ++i)
    {
        transform->SetPosition(Vector3f(float(i), float(i % 5), 10.0f));
        trail->HandleTransformChanged();
        trail->QueuedUpdate();
    }
    trail->Render(0, scene.channels);
    g_Allocations = 0;
    SetAllocationObserver(&CountAllocation);
    for (auto _ : state)
    {
        trail->Render(0, scene.channels);
        benchmark::ClobberMemory();
    }
    SetAllocationObserver(nullptr);
    ReportAllocations(state);
    state.counters["points"] = static_cast<double>(trail->GetPoints().size());
    if (trail->GetPoints().size() != TrailRenderer::kStackPoints)
        state.SkipWithError("the trail did not hold 165 points");
    trail->SetUpdateQueued(false);
    DestroyGameObjectHierarchy(*gameObject);
}
BENCHMARK(BM_TrailStripAtTheStackLimit)->Unit(benchmark::kMicrosecond);
} // namespace
