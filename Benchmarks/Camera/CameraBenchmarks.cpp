// The camera registry's walk over 64 enabled cameras, and the cost of projecting a point through
// a camera next to the bare matrix product and divide it rests on. The walk reports the heap
// bytes its frames leave behind and the growth of every allocator's peak, both 0: once the
// lists exist, a frame allocates nothing.
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Camera/CameraUtility.h"
#include "Runtime/Foundation/Memory/BaseAllocator.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/DeletionBatch.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <vector>

namespace
{
// The object library destroys through the serialization library's deletion batches without
// naming it as a dependency; naming them here puts them on the link line first.
void (*volatile s_LinkDeletionBatches[])(DeletionBatch&) = {&RunDeletionBatch};
DeletionBatch (*volatile s_LinkDeletionBatchCreation)(int32_t) = &CreateDeletionBatch;

struct HeapFigures
{
    size_t inUse = 0;
    size_t peaks = 0;
};

HeapFigures MeasureHeap()
{
    HeapFigures figures;
    figures.inUse = mallinfo2().uordblks;
    MemoryHub& hub = GetMemoryHub();
    for (int i = 0; i < hub.GetAllocatorCount(); ++i)
    {
        if (BaseAllocator* allocator = hub.GetAllocator(i))
        {
            figures.inUse += allocator->GetAllocatedMemorySize();
            figures.peaks += allocator->GetPeakAllocatedMemorySize();
        }
    }
    return figures;
}

int64_t s_Rendered = 0;

// 64 cameras of mixed depths on active game objects, in a fresh registry.
struct CameraScene
{
    std::vector<Object*> objects;

    explicit CameraScene(int count)
    {
        DestroyCameraRegistry();
        CreateCameraRegistry();
        GetCameraRegistry().SetWindowRect(Rectf(0.0f, 0.0f, 1280.0f, 720.0f));
        for (int i = 0; i < count; ++i)
        {
            auto* gameObject = NewUnawakenedEngineObject<GameObject>();
            auto* transform = NewUnawakenedEngineObject<Transform>();
            auto* camera = NewUnawakenedEngineObject<Camera>();
            camera->SetDepth(static_cast<float>((i * 37) % 11));
            gameObject->AddComponentEntry(transform);
            gameObject->AddComponentEntry(camera);
            gameObject->SetActive(true);
            objects.insert(objects.end(), {camera, transform, gameObject});
        }
    }
    ~CameraScene()
    {
        GetCameraFrameHooks() = CameraFrameHooks();
        for (Object* object : objects)
            DeleteObject(object);
        DestroyCameraRegistry();
        CreateCameraRegistry();
    }
};

void BM_RegistryWalk64Cameras(benchmark::State& state)
{
    CameraScene scene(64);
    GetCameraFrameHooks().renderCamera = [](Camera&, CullResults&, int32_t) { ++s_Rendered; };
    s_Rendered = 0;
    CameraRegistry& registry = GetCameraRegistry();
    registry.RenderTextureTargetCameras();
    registry.RenderScreenCameras();
    const HeapFigures before = MeasureHeap();
    int64_t frames = 0;
    for (auto _ : state)
    {
        registry.RenderTextureTargetCameras();
        registry.RenderScreenCameras();
        ++frames;
    }
    const HeapFigures after = MeasureHeap();
    state.counters["cameras_per_frame"] = static_cast<double>(s_Rendered) / static_cast<double>(frames + 1);
    state.counters["heap_bytes_grown"] = static_cast<double>(after.inUse) - static_cast<double>(before.inUse);
    state.counters["peak_bytes_grown"] = static_cast<double>(after.peaks) - static_cast<double>(before.peaks);
}
BENCHMARK(BM_RegistryWalk64Cameras);

std::vector<Vector3f> MakePoints()
{
    std::vector<Vector3f> points;
    for (int i = 0; i < 256; ++i)
        points.emplace_back(static_cast<float>(i % 16) - 8.0f, static_cast<float>(i / 16) - 8.0f, 20.0f + i * 0.1f);
    return points;
}

void BM_WorldToScreenPoint(benchmark::State& state)
{
    CameraScene scene(1);
    const Camera& camera = *static_cast<Camera*>(scene.objects[0]);
    const std::vector<Vector3f> points = MakePoints();
    size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(camera.WorldToScreenPoint(points[i]));
        i = (i + 1) & 255;
    }
}
BENCHMARK(BM_WorldToScreenPoint);

// The product of the camera's world-to-clip matrix with the point, the divide by w and the
// viewport mapping: the least a projection can do. The matrix is read where the camera keeps
// it, as every caller reads it, not from registers.
void BM_BareProjectAndDivide(benchmark::State& state)
{
    CameraScene scene(1);
    const Camera& camera = *static_cast<Camera*>(scene.objects[0]);
    const Matrix4x4f& worldToClip = camera.GetWorldToClipMatrix();
    const std::vector<Vector3f> points = MakePoints();
    size_t i = 0;
    for (auto _ : state)
    {
        const Vector3f& p = points[i];
        float clip[4];
        for (int row = 0; row < 4; ++row)
            clip[row] = worldToClip.Get(row, 0) * p.x + worldToClip.Get(row, 1) * p.y + worldToClip.Get(row, 2) * p.z +
                        worldToClip.Get(row, 3);
        const float inverseW = 1.0f / clip[3];
        benchmark::DoNotOptimize(Vector3f((clip[0] * inverseW + 1.0f) * 640.0f, (clip[1] * inverseW + 1.0f) * 360.0f,
                                          clip[3]));
        i = (i + 1) & 255;
    }
}
BENCHMARK(BM_BareProjectAndDivide);
} // namespace
