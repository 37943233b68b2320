// Culling 200 lights for a camera and collecting the lights of 2,000 objects, as each camera's
// culling does every frame: the "allocations" counter counts the allocations of the frames after
// the first, of any label (the temporary allocator's too), and must stay 0.
// Next to it, a million reads of Camera.fieldOfView from translated code, against the same
// number of calls through a bare cached binding slot (the read also finds and checks the native
// camera behind the wrapper).
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Foundation/Geometry/ProjectionPlanes.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "ScriptingAPI/Core/InternalCallBinding.h"
#include "ScriptingAPI/Graphics/Camera.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <vector>

namespace
{
constexpr int kLights = 200;
constexpr int kObjects = 2000;
constexpr int kReads = 1000000;

std::atomic<int64_t> s_Allocations{0};
void CountAllocation(size_t, MemoryLabel)
{
    ++s_Allocations;
}

// A camera at the origin looking down +z, lights of every kind spread around it, and the boxes
// of objects in front of it.
struct LightScene
{
    std::vector<Object*> objects;
    Camera* camera = nullptr;
    std::vector<AABB> boxes;
    std::vector<Matrix4x4f> matrices;

    LightScene()
    {
        if (!HasLightManager())
            CreateLightManager();
        if (!HasCameraRegistry())
            CreateCameraRegistry();
        GetCameraRegistry().SetWindowRect(Rectf(0.0f, 0.0f, 1280.0f, 720.0f));
        camera = Attach<Camera>(NewUnawakenedEngineObject<GameObject>(), Vector3f(0.0f, 0.0f, 0.0f));
        uint32_t seed = 4242;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        for (int i = 0; i < kLights; ++i)
        {
            const Vector3f position(next() * 200.0f - 100.0f, next() * 60.0f - 30.0f, next() * 300.0f - 50.0f);
            Light* light = Attach<Light>(NewUnawakenedEngineObject<GameObject>(), position);
            light->SetType(i % 20 == 0 ? kLightDirectional : (i % 3 == 0 ? kLightSpot : kLightPoint));
            light->SetRange(5.0f + next() * 20.0f);
        }
        for (int i = 0; i < kObjects; ++i)
        {
            Matrix4x4f matrix;
            matrix.SetTranslate(Vector3f(next() * 100.0f - 50.0f, next() * 40.0f - 20.0f, next() * 200.0f + 5.0f));
            matrices.push_back(matrix);
            boxes.push_back(TransformAABB(AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f)), matrix));
        }
    }
    ~LightScene()
    {
        for (auto it = objects.rbegin(); it != objects.rend(); ++it)
            DeleteObject(*it);
    }

    template <class T>
    T* Attach(GameObject* gameObject, const Vector3f& position)
    {
        auto* transform = NewUnawakenedEngineObject<Transform>();
        T* component = NewUnawakenedEngineObject<T>();
        gameObject->AddComponentEntry(transform);
        gameObject->AddComponentEntry(component);
        transform->SetPosition(position);
        gameObject->SetActive(true);
        objects.insert(objects.end(), {gameObject, transform, component});
        return component;
    }
};

void BM_CullLightsAndCollectObjectLights(benchmark::State& state)
{
    LightScene scene;
    LightCullingCamera view;
    view.position = scene.camera->GetPosition();
    view.forward = -scene.camera->GetCameraToWorldMatrix().GetAxisZ();
    view.nearClip = scene.camera->GetNear();
    view.farClip = scene.camera->GetFar();
    view.worldToClip = scene.camera->GetWorldToClipMatrix();
    Plane planes[6];
    ExtractProjectionPlanes(view.worldToClip, planes);
    view.planes = planes;
    view.planeCount = 6;
    view.shadowDistance = 50.0f;

    ActiveLights lights;
    DynamicArray<int32_t> indices(kMemCulling);
    const AABB local(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));
    bool first = true;
    s_Allocations = 0;
    for (auto _ : state)
    {
        if (!first)
            SetAllocationObserver(&CountAllocation);
        CullLightsForCamera(view, ShadowCullData(), lights);
        indices.ResizeUninitialized(0);
        for (int i = 0; i < kObjects; ++i)
            CollectLightsAffectingBounds(lights, scene.boxes[i], local, scene.matrices[i], 1, 1u, false, false, 1.0f,
                                         indices);
        benchmark::DoNotOptimize(indices.data());
        SetAllocationObserver(nullptr);
        first = false;
    }
    state.counters["activeLights"] = static_cast<double>(lights.lights.size());
    state.counters["objectLights"] = static_cast<double>(indices.size());
    state.counters["allocations"] = static_cast<double>(s_Allocations.load());
}
BENCHMARK(BM_CullLightsAndCollectObjectLights);

constexpr const char* kBareSignature = "KestoBench.LightCalls::Read(System.Single)";

float Read(float value)
{
    return value + 1.0f;
}

void StartScripting()
{
    RegisterAllInternalCalls();
    RegisterInternalCall("KestoBench.LightCalls::Read", &Read);
    CreateRootScriptingDomain();
}

float CallThroughSlot(float value)
{
    static float (*s_Function)(float) = nullptr;
    return KestoEngine::BindInternalCall(s_Function, kBareSignature)(value);
}

void BM_CachedSlotCall(benchmark::State& state)
{
    StartScripting();
    for (auto _ : state)
    {
        float value = 0.0f;
        for (int i = 0; i < kReads; ++i)
            value = CallThroughSlot(value);
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations() * kReads);
}
BENCHMARK(BM_CachedSlotCall)->Unit(benchmark::kMillisecond);

void BM_CameraFieldOfViewRead(benchmark::State& state)
{
    StartScripting();
    LightScene scene;
    auto* camera = static_cast<KestoEngine::Camera*>(ConnectScriptingWrapper(
        lintra::New<KestoEngine::Camera>(&lintra::ClassStorage<KestoEngine::Camera>()), scene.camera));
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (int i = 0; i < kReads; ++i)
            sum += camera->get_fieldOfView();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kReads);
}
BENCHMARK(BM_CameraFieldOfViewRead)->Unit(benchmark::kMillisecond);
} // namespace
