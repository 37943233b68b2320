// A camera's whole frame through the forward loop on the OpenGL ES 2.0 device: 1,000 cubes in
// the built-in "Diffuse" under one spot light (their additive pass) and four point lights the
// base pass lights per vertex, against the same cubes in an unlit texture-times-colour material.
// The lit frame should cost at most 1.5 times the unlit one. After a first frame on Mesa has
// compiled every program, the GL calls are counted and dropped ("driver" 0), so the time is the
// engine's own: culling, queues, light records, pass and program set-up, uniform values. With
// "driver" 1 they reach Mesa, for comparison. "drawCalls" is the device's count per frame.
#include "Kits/Host/HostGLContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/SceneRendererRegistry.h"
#include "Runtime/Gfx/GLES/AppShellGLES.h"
#include "Runtime/Gfx/GLES/CountingGLESDispatch.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Renderers/BuiltinMeshes.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/MeshFilter.h"
#include "Runtime/Renderers/MeshGeometry.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Shaders/Assets/BuiltinShaderTexts.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/PortableProgram.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/Texture2D.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kColumns = 40;
constexpr int kRows = 25;
constexpr int kSide = 64;

// The unlit reference: the same vertex work and texture read as "Diffuse"'s base pass, no light.
std::string UnlitShaderText()
{
    PortableProgram program;
    program.attributes = {{"vec4", "_glesVertex"}, {"vec4", "_glesMultiTexCoord0"}};
    program.varyings = {{"vec2", "xlv_TEXCOORD0"}};
    program.vertexUniforms = {{"mat4", "glstate_matrix_mvp"}, {"vec4", "_MainTex_ST"}};
    program.fragmentUniforms = {{"vec4", "_Color", "lowp"}};
    program.fragmentTextures = {{"_MainTex"}};
    program.vertexBody = "    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
                         "    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;\n";
    program.fragmentBody = "    _glesFragData_0 = SAMPLE(_MainTex, xlv_TEXCOORD0) * _Color;\n";
    return "Shader \"Bench/Unlit\" {\n    Properties {\n"
           "        _Color (\"Main Color\", Color) = (1, 1, 1, 1)\n"
           "        _MainTex (\"Base (RGB)\", 2D) = \"white\" {}\n    }\n"
           "    SubShader {\n        Tags { \"RenderType\" = \"Opaque\" }\n        Pass {\n" +
           PortableProgramBlock({{{}, program}}) + "        }\n    }\n}\n";
}

std::string DiffuseShaderText()
{
    const std::vector<BuiltinShaderText>& named = GetNamedShaderTexts();
    const auto diffuse = std::find_if(named.begin(), named.end(),
                                      [](const BuiltinShaderText& text) { return std::string(text.fileName) == "Diffuse"; });
    return diffuse != named.end() ? diffuse->text : std::string();
}

// The device, the managers the frame reads and the scene: a camera straight above a 40 x 25 grid
// of unit cubes, orthographic over all of them, and the lights.
class LitFrameScene
{
public:
    explicit LitFrameScene(bool lit)
    {
        SetHostSurfaceWantsWindow(false);
        SetHostSurfaceSize(kSide, kSide);
        if (HostGLOpenDisplay(false, 0, 0) == HostGLPlatform::NoDisplay)
            return;
        SetSelectedRenderingAPI(2);
        RegisterGfxDeviceGLES20();
        m_Device = static_cast<GfxDeviceGLES20*>(CreateGfxDeviceGLES20());
        if (m_Device == nullptr)
            return;
        SetCurrentGfxDevice(m_Device);
        if (!HasSceneRendererRegistry())
            CreateSceneRendererRegistry();
        if (!HasLightManager())
            CreateLightManager();
        DestroyCameraRegistry();
        CreateCameraRegistry();
        GetCameraRegistry().SetWindowRect(Rectf(0.0f, 0.0f, kSide, kSide));
        CreateBuiltinTextures();

        m_Quality.Reset();
        m_Quality.GetLevels().resize(1);
        m_Quality.SetCurrentIndexForLoading(0);
        m_Quality.GetLevels()[0].pixelLightCount = 4;
        m_Quality.GetLevels()[0].shadows = 0;
        SetGlobalManager(kQualitySettingsSlot, &m_Quality);
        auto* settings = Make<RenderSettings>();
        settings->SetAmbientLight(ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f));
        SetGlobalManager(kRenderSettingsSlot, settings);

        auto* shader = Make<Shader>();
        shader->ParseText(lit ? DiffuseShaderText() : UnlitShaderText());
        auto* texture = Make<Texture2D>();
        texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1, 0);
        std::memset(texture->GetRawImageData(), 200, 4 * 4 * 4);
        texture->UpdateImageDataDontTouchMipmap();
        auto* material = Make<Material>();
        material->SetShader(shader);
        material->SetColor(FastPropertyName::FromString("_Color"), ColorRGBAf(0.8f, 0.7f, 0.6f, 1.0f));
        material->SetTexture(FastPropertyName::FromString("_MainTex"), texture);

        MeshGeometry geometry;
        MakeBuiltinMeshGeometry("Cube.fbx", geometry);
        auto* mesh = Make<Mesh>();
        AssignMeshGeometry(*mesh, geometry);
        mesh->Awaken(AwakeMode::CreatedFromCode);
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column)
                AddCube(*mesh, *material, Vector3f(column - 0.5f * (kColumns - 1), 0.0f, row - 0.5f * (kRows - 1)));

        // The spot light above the grid's centre lights every cube in its additive pass; the
        // four points, not important, reach the base pass as vertex lights.
        AddLight(kLightSpot, Vector3f(0.0f, 12.0f, 0.0f), Vector3f(90.0f, 0.0f, 0.0f), 40.0f, kLightRenderModeImportant)
            .SetSpotAngle(140.0f);
        for (const Vector3f& at : {Vector3f(-10.0f, 3.0f, -6.0f), Vector3f(10.0f, 3.0f, -6.0f),
                                   Vector3f(-10.0f, 3.0f, 6.0f), Vector3f(10.0f, 3.0f, 6.0f)})
            AddLight(kLightPoint, at, Vector3f(0.0f, 0.0f, 0.0f), 30.0f, kLightRenderModeNotImportant);

        auto* cameraObject = Make<GameObject>();
        auto* cameraTransform = Make<Transform>();
        auto* camera = Make<Camera>();
        camera->SetClearFlags(kCameraClearSolidColor);
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(0.5f * kColumns);
        camera->SetNear(1.0f);
        camera->SetFar(40.0f);
        camera->SetRenderingPath(1);
        Attach(*cameraObject, {cameraTransform, camera});
        cameraTransform->SetPosition(Vector3f(0.0f, 20.0f, 0.0f));
        cameraTransform->SetLocalEulerAngles(Vector3f(90.0f, 0.0f, 0.0f));
        cameraObject->SetActive(true);
    }

    ~LitFrameScene()
    {
        if (m_Device == nullptr)
            return;
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DeleteObject(*it);
        SetGlobalManager(kRenderSettingsSlot, nullptr);
        SetGlobalManager(kQualitySettingsSlot, nullptr);
        DestroyBuiltinTextures();
        DestroyCameraRegistry();
        CreateCameraRegistry();
        DestroyGfxDeviceGLES20(m_Device);
        SetCurrentGfxDevice(nullptr);
    }

    bool Ready() const { return m_Device != nullptr; }

    // One frame of the screen cameras; the device's draw calls in it.
    int32_t RenderFrame()
    {
        Renderer::RunQueuedUpdates();
        m_Device->BeginFrame();
        m_Device->GetFrameStats().ResetFrame();
        GetCameraRegistry().RenderScreenCameras();
        const int32_t drawCalls = m_Device->GetFrameStats().drawCalls;
        m_Device->EndFrame();
        return drawCalls;
    }

private:
    template <class T>
    T* Make()
    {
        T* object = NewUnawakenedEngineObject<T>();
        m_Objects.push_back(object);
        return object;
    }

    static void Attach(GameObject& gameObject, std::initializer_list<Component*> components)
    {
        for (Component* component : components)
            gameObject.AddComponentEntry(component);
        gameObject.Awaken(AwakeMode::LoadedOnDemand);
        for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
            gameObject.GetComponentAtIndex(i)->Awaken(AwakeMode::LoadedOnDemand);
    }

    void AddCube(Mesh& mesh, Material& material, const Vector3f& position)
    {
        auto* gameObject = Make<GameObject>();
        auto* transform = Make<Transform>();
        auto* filter = Make<MeshFilter>();
        auto* renderer = Make<MeshRenderer>();
        filter->SetSharedMesh(PPtr<Mesh>(&mesh));
        renderer->SetMaterialCount(1);
        renderer->SetMaterialPPtr(0, PPtr<Material>(&material));
        Attach(*gameObject, {transform, filter, renderer});
        transform->SetLocalPosition(position);
        transform->SetLocalScale(Vector3f(0.8f, 0.8f, 0.8f));
        gameObject->SetActive(true);
    }

    Light& AddLight(int32_t type, const Vector3f& position, const Vector3f& eulerDegrees, float range, int32_t mode)
    {
        auto* gameObject = Make<GameObject>();
        auto* transform = Make<Transform>();
        auto* light = Make<Light>();
        light->SetType(type);
        light->SetColor(ColorRGBAf(1.0f, 0.9f, 0.8f, 1.0f));
        light->SetIntensity(0.5f);
        light->SetRange(range);
        light->SetRenderMode(mode);
        Attach(*gameObject, {transform, light});
        transform->SetPosition(position);
        transform->SetLocalEulerAngles(eulerDegrees);
        gameObject->SetActive(true);
        return *light;
    }

    GfxDeviceGLES20* m_Device = nullptr;
    QualitySettings m_Quality{kMemManager, ObjectCreationMode::FromLoadingThread};
    std::vector<Object*> m_Objects;
};

void RunFrames(benchmark::State& state, bool lit)
{
    LitFrameScene scene(lit);
    if (!scene.Ready())
    {
        state.SkipWithError("no OpenGL ES context");
        return;
    }
    // The first frame compiles the programs and uploads the mesh with Mesa.
    scene.RenderFrame();
    const bool driver = state.range(0) != 0;
    std::unique_ptr<CountingGLESDispatch> dropping;
    if (!driver)
    {
        dropping = std::make_unique<CountingGLESDispatch>(nullptr);
        dropping->SetLogging(false);
    }
    int32_t drawCalls = 0;
    for (auto _ : state)
        drawCalls = scene.RenderFrame();
    state.counters["drawCalls"] = drawCalls;
    state.SetItemsProcessed(state.iterations() * kColumns * kRows);
}

void BM_LitForwardFrame(benchmark::State& state)
{
    RunFrames(state, true);
}
BENCHMARK(BM_LitForwardFrame)->ArgName("driver")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_UnlitForwardFrame(benchmark::State& state)
{
    RunFrames(state, false);
}
BENCHMARK(BM_UnlitForwardFrame)->ArgName("driver")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace
