// A steady chain of three end-of-frame image filters on a recording device whose render
// surfaces are plain records: each frame takes the scene targets and one ping-pong temporary
// from the render-texture pool and gives them back. "texturesCreatedAfterFirstFrame" counts the
// render textures the pool made after the first frame (must stay 0: a steady chain reuses
// its textures).
#include "Benchmarks/Camera/SurfaceRecordingDevice.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Textures/TempBufferPool.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
using camera_benchmarks::MakeBenchObject;
using camera_benchmarks::SurfaceDevice;

void PassThrough(Object*, Object*, Object*)
{
}

void BM_SteadyThreeFilterChain(benchmark::State& state)
{
    SurfaceDevice device;
    GfxDevice* previousDevice = GetCurrentGfxDevice();
    SetCurrentGfxDevice(&device);
    const GraphicsCaps savedCaps = GetGraphicsCaps();
    GetGraphicsCaps().npotRT = 2;
    GetGraphicsCaps().hasRenderToTexture = true;
    GetGraphicsCaps().maxRenderTextureSize = 4096;
    const bool ownRegistry = !HasCameraRegistry();
    if (ownRegistry)
        CreateCameraRegistry();
    GetCameraRegistry().SetWindowRect(Rectf(0.0f, 0.0f, 640.0f, 480.0f));
    const bool ownPool = GetTempBufferPoolIfExists() == nullptr;
    if (ownPool)
        CreateTempBufferPool();

    GameObject* gameObject = MakeBenchObject<GameObject>();
    auto* transform = MakeBenchObject<Transform>();
    Camera* camera = MakeBenchObject<Camera>();
    gameObject->AddComponentEntry(transform);
    gameObject->AddComponentEntry(camera);
    GetCameraRegistry().SetCurrentCamera(camera);

    ImageFilters filters;
    std::vector<Object*> components;
    for (int i = 0; i < 3; ++i)
    {
        components.push_back(MakeBenchObject<Transform>());
        filters.Add(ImageFilter{components.back(), &PassThrough, false, false});
    }

    TempBufferPool& pool = GetTempBufferPool();
    bool first = true;
    int32_t createdAfterFirst = 0;
    for (auto _ : state)
    {
        const int32_t before = pool.GetCreatedCount();
        filters.Prepare(false, false, 1);
        filters.RunFilters(nullptr, false, false, false, false);
        if (!first)
            createdAfterFirst += pool.GetCreatedCount() - before;
        first = false;
    }
    state.counters["texturesCreatedAfterFirstFrame"] = static_cast<double>(createdAfterFirst);
    state.counters["poolTextures"] = static_cast<double>(pool.GetFreeCount() + pool.GetTakenCount());

    GetCameraRegistry().SetCurrentCamera(nullptr);
    for (Object* component : components)
        DeleteObject(component);
    DeleteObject(camera);
    DeleteObject(transform);
    DeleteObject(gameObject);
    if (ownPool)
        DestroyTempBufferPool();
    if (ownRegistry)
        DestroyCameraRegistry();
    GetGraphicsCaps() = savedCaps;
    SetCurrentGfxDevice(previousDevice);
}
BENCHMARK(BM_SteadyThreeFilterChain);
} // namespace
