// The deferred loop with 64 on-screen point lights over 16 deferred objects, on a recording
// device with the real render-texture pool: BM_DeferredLoop64PointLights renders the camera's
// opaque range (base pass, depth pass, 64 light draws with their stencil states, final pass);
// BM_Direct64LightShapes sets up the same lighting pass and draws the same 64 light shapes with
// nothing else, so the difference is the loop's own cost. The benchmark program has no default
// resources file, so both draw each light as its screen quad.
#include "Benchmarks/Camera/SurfaceRecordingDevice.h"
#include "Runtime/Camera/ActiveLights.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/PrePassRenderLoop.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Textures/TempBufferPool.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
using camera_benchmarks::MakeBenchObject;
using camera_benchmarks::SurfaceDevice;

constexpr int kLightCount = 64;
constexpr int kObjectCount = 16;

class BenchDevice : public SurfaceDevice
{
public:
    TextureCombinersHandle* CreateTextureCombiners(int, const ShaderLabTextureEnvironment*, const ShaderPropertySheet*,
                                                   bool, bool) override
    {
        return reinterpret_cast<TextureCombinersHandle*>(&m_Combiners);
    }
    // The recording device keeps every call; a benchmark loop would grow it without end.
    void Trim()
    {
        calls.clear();
        calls.shrink_to_fit();
    }

private:
    int m_Combiners = 0;
};

class BenchRenderer : public BaseRenderer
{
public:
    explicit BenchRenderer(Material* material) : BaseRenderer(1), m_Material(material) {}
    void Render(int32_t, const ShaderChannelMap&) override {}
    void UpdateTransformInfo() override {}
    int32_t GetLayer() const override { return 0; }
    int32_t GetMaterialCount() const override { return 1; }
    PPtr<Material> GetMaterial(int32_t) const override { return PPtr<Material>(m_Material); }

private:
    Material* m_Material;
};

Shader* ParseShader(const char* text)
{
    Shader* shader = MakeBenchObject<Shader>();
    shader->ParseText(text);
    return shader;
}

// The scene both benchmarks draw: a camera, the lighting shader's stand-in, 16 deferred objects
// and 64 point lights as the camera's culling lists them.
struct DeferredScene
{
    BenchDevice device;
    GfxDevice* previousDevice = nullptr;
    GraphicsCaps savedCaps;
    bool ownRegistry = false, ownPool = false;
    std::vector<Object*> objects;
    std::vector<std::unique_ptr<BenchRenderer>> renderers;
    Camera* camera = nullptr;
    Material* lighting = nullptr;
    CullResults results;

    DeferredScene()
    {
        previousDevice = GetCurrentGfxDevice();
        SetCurrentGfxDevice(&device);
        savedCaps = GetGraphicsCaps();
        GetGraphicsCaps().npotRT = 2;
        GetGraphicsCaps().hasRenderToTexture = true;
        GetGraphicsCaps().maxRenderTextureSize = 4096;
        ownRegistry = !HasCameraRegistry();
        if (ownRegistry)
            CreateCameraRegistry();
        GetCameraRegistry().SetWindowRect(Rectf(0.0f, 0.0f, 640.0f, 480.0f));
        ownPool = GetTempBufferPoolIfExists() == nullptr;
        if (ownPool)
            CreateTempBufferPool();

        GameObject* gameObject = MakeBenchObject<GameObject>();
        auto* transform = MakeBenchObject<Transform>();
        camera = MakeBenchObject<Camera>();
        gameObject->AddComponentEntry(transform);
        gameObject->AddComponentEntry(camera);
        objects.insert(objects.end(), {gameObject, transform, camera});
        GetCameraRegistry().SetCurrentCamera(camera);

        Shader* lightingShader = ParseShader("Shader \"Hidden/Internal-PrePassLighting\" { SubShader { Pass { Color (1, "
                                             "1, 1, 1) } Pass { Color (1, 1, 1, 1) } } }");
        lighting = Material::CreateWithShader(lightingShader, 13);
        Shader* deferred = ParseShader("Shader \"Bench Deferred\" { SubShader { Pass { Tags { \"LightMode\" = "
                                       "\"PrePassBase\" } Color (0.5, 0.5, 1, 0) } Pass { Tags { \"LightMode\" = "
                                       "\"PrePassFinal\" } Color (1, 1, 1, 1) } } }");
        Material* material = Material::CreateWithShader(deferred, 13);
        objects.insert(objects.end(), {lightingShader, lighting, deferred, material});

        DynamicArray<VisibleNode>& nodes = results.GetVisibleNodes();
        for (int i = 0; i < kObjectCount; ++i)
        {
            renderers.push_back(std::make_unique<BenchRenderer>(material));
            VisibleNode node;
            const Vector3f position(static_cast<float>(i % 4) - 1.5f, static_cast<float>(i / 4) - 1.5f, 8.0f);
            node.worldMatrix.SetTranslate(position);
            node.worldAABB = AABB(position, Vector3f(0.5f, 0.5f, 0.5f));
            node.localAABB = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f));
            node.renderer = renderers.back().get();
            nodes.push_back(node);
        }
        ActiveLights& lights = results.GetActiveLights();
        lights.Clear();
        for (int i = 0; i < kLightCount; ++i)
        {
            GameObject* lightObject = MakeBenchObject<GameObject>();
            auto* lightTransform = MakeBenchObject<Transform>();
            Light* light = MakeBenchObject<Light>();
            lightObject->AddComponentEntry(lightTransform);
            lightObject->AddComponentEntry(light);
            light->SetType(kLightPoint);
            light->SetRange(2.0f);
            objects.insert(objects.end(), {lightObject, lightTransform, light});
            ActiveLight active;
            active.light = light;
            active.type = kLightPoint;
            active.cullingMask = 0xFFFFFFFFu;
            active.onScreen = true;
            active.screenRect = Rectf(static_cast<float>(i % 8) / 8.0f, static_cast<float>(i / 8) / 8.0f, 0.2f, 0.2f);
            lights.lights.push_back(active);
        }
    }

    ~DeferredScene()
    {
        GetCameraRegistry().SetCurrentCamera(nullptr);
        camera->GetRenderLoop().ReleaseTemporaryTextures();
        for (auto it = objects.rbegin(); it != objects.rend(); ++it)
            DeleteObject(*it);
        if (ownPool)
            DestroyTempBufferPool();
        if (ownRegistry)
            DestroyCameraRegistry();
        GetGraphicsCaps() = savedCaps;
        SetCurrentGfxDevice(previousDevice);
    }
};

void BM_DeferredLoop64PointLights(benchmark::State& state)
{
    DeferredScene scene;
    for (auto _ : state)
    {
        scene.camera->GetRenderLoop().Render(2, scene.results, false);
        scene.camera->GetRenderLoop().ReleaseTemporaryTextures();
        scene.device.Trim();
    }
    state.counters["lights"] = kLightCount;
}
BENCHMARK(BM_DeferredLoop64PointLights);

void BM_Direct64LightShapes(benchmark::State& state)
{
    DeferredScene scene;
    GfxDevice& device = scene.device;
    const ActiveLights& lights = scene.results.GetActiveLights();
    for (auto _ : state)
    {
        for (const ActiveLight& light : lights.lights)
        {
            scene.lighting->ApplyPass(0);
            const Rectf& r = light.screenRect;
            device.ImmediateBegin(GfxPrimitiveType::Quads);
            for (const auto& [x, y] : {std::pair{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height},
                                       {r.x + r.width, r.y}})
            {
                device.ImmediateNormal(x, y, 1.0f);
                device.ImmediateVertex(x, y, 0.0f);
            }
            device.ImmediateEnd();
        }
        scene.device.Trim();
    }
    state.counters["lights"] = kLightCount;
}
BENCHMARK(BM_Direct64LightShapes);
} // namespace
