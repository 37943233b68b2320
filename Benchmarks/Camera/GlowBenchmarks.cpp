// Halos and lens flares on the recording device. BM_HaloStrip builds the one strip of 3,000
// halos (all in front of the camera, each fading or not) and draws it: "draws" must stay 1 and
// "vertices" 63,000; its time per halo is measured against BM_HaloVerticesMemcpy, which writes
// the same 21 vertices per halo with memcpy alone. BM_FlareRender fades and draws 100 flares of
// three elements: "rangesPerFlare" and "drawsPerFlare" must stay 1, "passSetups" 1 (one texture).
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/FlareManager.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Tools/Fixtures/RecordingGfxDevice.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr int kHalos = 3000;
constexpr int kFlares = 100;

// Counts the ranges reserved and drawn.
class CountingDynamicVBO : public RecordingDynamicVBO
{
public:
    bool AcquireBlock(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int blockType,
                      void** outVertices, void** outIndices) override
    {
        ++ranges;
        if (vertices.size() < static_cast<size_t>(maxVertices) * 24)
            vertices.resize(static_cast<size_t>(maxVertices) * 24);
        *outVertices = vertices.data();
        *outIndices = nullptr;
        acquiredMask = channelMask;
        acquiredVertices = maxVertices;
        acquiredIndices = maxIndices;
        acquiredBlockType = blockType;
        return true;
    }
    int64_t ranges = 0;
};

class GlowDevice : public RecordingGfxDevice
{
public:
    TextureCombinersHandle* CreateTextureCombiners(int, const ShaderLabTextureEnvironment*, const ShaderPropertySheet*,
                                                   bool, bool) override
    {
        return reinterpret_cast<TextureCombinersHandle*>(&m_Combiners);
    }
    void SetColor(const float[4]) override { ++setups; }
    DynamicVBO& GetDynamicVBO() override { return buffer; }

    CountingDynamicVBO buffer;
    int64_t setups = 0;

private:
    int m_Combiners = 0;
};

template <class T>
T* MakeBenchObject()
{
    T* object = ConstructEngineObject<T>(kMemBaseObject, ObjectCreationMode::Default);
    AssignNewInstanceID(object);
    object->Reset();
    return object;
}

struct GlowScene
{
    GlowDevice device;
    GfxDevice* previousDevice = GetCurrentGfxDevice();
    std::vector<Object*> objects;
    Camera* camera = nullptr;

    GlowScene()
    {
        if (!HasCameraRegistry())
            CreateCameraRegistry();
        SetCurrentGfxDevice(&device);
        GameObject* gameObject = MakeBenchObject<GameObject>();
        auto* transform = MakeBenchObject<Transform>();
        camera = MakeBenchObject<Camera>();
        gameObject->AddComponentEntry(transform);
        gameObject->AddComponentEntry(camera);
        objects.insert(objects.end(), {gameObject, transform, camera});
        for (const char* name : {"Hidden/Internal-Halo", "Hidden/Internal-Flare"})
        {
            Shader* shader = MakeBenchObject<Shader>();
            shader->ParseText(std::string("Shader \"") + name + "\" { SubShader { Pass { Color (1, 1, 1, 1) } } }");
            objects.push_back(shader);
        }
        GetCameraRegistry().SetCurrentCamera(camera);
    }
    ~GlowScene()
    {
        GetCameraRegistry().SetCurrentCamera(nullptr);
        SetCurrentGfxDevice(previousDevice);
        for (auto it = objects.rbegin(); it != objects.rend(); ++it)
            DeleteObject(*it);
    }
};

// Halos spread over the view from 2 to 60 units out; the nearer ones fade.
Vector3f HaloPosition(int i)
{
    return Vector3f(static_cast<float>(i % 50) - 25.0f, static_cast<float>((i / 50) % 30) - 15.0f,
                    2.0f + static_cast<float>(i % 58));
}

void BM_HaloStrip(benchmark::State& state)
{
    GlowScene scene;
    HaloManager* manager = MakeBenchObject<HaloManager>();
    scene.objects.push_back(manager);
    for (int i = 0; i < kHalos; ++i)
        manager->UpdateHalo(manager->AddHalo(), ColorRGBA(200, 180, 150, 255), 1u, HaloPosition(i), 1.0f);
    CullResults results;
    for (auto _ : state)
    {
        scene.device.buffer.draws = 0;
        manager->Render(results);
        benchmark::DoNotOptimize(scene.device.buffer.vertices.data());
    }
    state.counters["draws"] = static_cast<double>(scene.device.buffer.draws);
    state.counters["vertices"] = static_cast<double>(scene.device.buffer.releasedVertices);
    state.SetItemsProcessed(state.iterations() * kHalos);
}
BENCHMARK(BM_HaloStrip);

// The floor of the strip's cost: the same 21 vertices per halo copied with memcpy.
void BM_HaloVerticesMemcpy(benchmark::State& state)
{
    HaloVertex source[kHaloVertexCount] = {};
    std::vector<HaloVertex> strip(static_cast<size_t>(kHalos) * kHaloVertexCount);
    for (auto _ : state)
    {
        for (int i = 0; i < kHalos; ++i)
        {
            source[0].x = static_cast<float>(i);
            std::memcpy(strip.data() + static_cast<size_t>(i) * kHaloVertexCount, source, sizeof(source));
        }
        benchmark::DoNotOptimize(strip.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kHalos);
}
BENCHMARK(BM_HaloVerticesMemcpy);

void BM_FlareRender(benchmark::State& state)
{
    GlowScene scene;
    Object* texture = MakeBenchObject<GameObject>();
    Flare* flare = MakeBenchObject<Flare>();
    flare->GetElements() = {FlareElement(), FlareElement(), FlareElement()};
    flare->SetTexture(PPtr<TextureClassName>(texture->GetInstanceID()));
    flare->Awaken(AwakeMode::CreatedFromCode);
    scene.objects.insert(scene.objects.end(), {texture, flare});
    FlareManager& manager = GetFlareManager();
    manager.AddCamera(scene.camera);
    std::vector<int32_t> handles;
    for (int i = 0; i < kFlares; ++i)
    {
        handles.push_back(manager.AddFlare());
        manager.UpdateFlare(handles.back(), flare, Vector3f(static_cast<float>(i % 10) - 5.0f, 0.0f, 20.0f), false,
                            ColorRGBAf(1, 1, 1, 1), 1u, 6u, 1.0f, 1000.0f);
    }
    for (auto _ : state)
    {
        scene.device.buffer.ranges = 0;
        scene.device.buffer.draws = 0;
        scene.device.setups = 0;
        manager.Render();
    }
    state.counters["rangesPerFlare"] = static_cast<double>(scene.device.buffer.ranges) / kFlares;
    state.counters["drawsPerFlare"] = static_cast<double>(scene.device.buffer.draws) / kFlares;
    state.counters["passSetups"] = static_cast<double>(scene.device.setups);
    state.SetItemsProcessed(state.iterations() * kFlares);
    for (int32_t handle : handles)
        manager.RemoveFlare(handle);
    manager.RemoveCamera(scene.camera);
}
BENCHMARK(BM_FlareRender);
} // namespace
