#pragma once
// A camera rendering a hand-made culling result through its render loop on a recording device
// whose log shows, in order, each pass set-up (fixed-function passes of constant colour
// (N / 100, 0, 0) log "pass N"), each single draw ("draw A"), each batch ("batch A,B"), scissor
// changes, clears and the custom queue renderers ("custom NAME").
#include "Runtime/Camera/ActiveLights.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/CameraRenderLoop.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Gfx/RendererBatch.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Tests/Camera/CameraFixture.h"
#include "Tools/Fixtures/RecordingGfxDevice.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace render_loop_fixture
{
inline std::vector<std::string>*& Log()
{
    static std::vector<std::string>* log = nullptr;
    return log;
}

class LoopDevice : public RecordingGfxDevice
{
public:
    // Fixed-function passes are usable once they have combiners; nothing reads these.
    TextureCombinersHandle* CreateTextureCombiners(int, const ShaderLabTextureEnvironment*, const ShaderPropertySheet*,
                                                   bool, bool) override
    {
        return reinterpret_cast<TextureCombinersHandle*>(&m_Combiners);
    }
    void SetColor(const float color[4]) override
    {
        RecordingGfxDevice::SetColor(color);
        calls.push_back("pass " + std::to_string(std::lround(color[0] * 100.0f)));
    }
    void SetScissorRect(int x, int y, int w, int h) override
    {
        RecordingGfxDevice::SetScissorRect(x, y, w, h);
        calls.push_back("scissor " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " +
                        std::to_string(h));
    }
    void DisableScissor() override
    {
        RecordingGfxDevice::DisableScissor();
        calls.push_back("scissor off");
    }

private:
    int m_Combiners = 0;
};

// A renderer of one material slot per material, batchable as a mesh unless told otherwise.
class LoopRenderer : public BaseRenderer, public BatchableRenderer
{
public:
    LoopRenderer(std::string name, std::vector<Material*> materials)
        : BaseRenderer(1), m_Name(std::move(name)), m_Materials(std::move(materials))
    {
        SetBatchable(this);
    }

    void Render(int32_t, const ShaderChannelMap&) override { Log()->push_back("draw " + m_Name); }
    void Render(int, const MaterialPass&) override { Log()->push_back("draw " + m_Name); }
    // A renderer of no batching kind draws at once.
    BatchRendererKind GetBatchKind() const override { return m_Batches ? BatchRendererKind::Mesh : BatchRendererKind::None; }
    void UpdateTransformInfo() override {}
    int32_t GetLayer() const override { return 0; }
    int32_t GetMaterialCount() const override { return static_cast<int32_t>(m_Materials.size()); }
    PPtr<Material> GetMaterial(int32_t index) const override { return PPtr<Material>(m_Materials[index]); }
    uintptr_t GetStaticBatchKey() const override { return staticBatchKey; }

    const std::string& GetName() const { return m_Name; }
    void SetMaterials(std::vector<Material*> materials) { m_Materials = std::move(materials); }

    // The renderer keeps the kind it reports beside it: both change together.
    void SetBatches(bool batches)
    {
        m_Batches = batches;
        SetBatchable(this);
    }
    uintptr_t staticBatchKey = 0;

private:
    bool m_Batches = true;
    std::string m_Name;
    std::vector<Material*> m_Materials;
};

class LoggingCustomRenderer : public CustomQueueRenderer
{
public:
    explicit LoggingCustomRenderer(std::string name) : m_Name(std::move(name)) {}
    void RenderCustom(CullResults&) override { Log()->push_back("custom " + m_Name); }

private:
    std::string m_Name;
};

inline void LogBatch(const BatchInstance* instances, size_t count, const MaterialPass&)
{
    std::string line = "batch ";
    for (size_t i = 0; i < count; ++i)
        line += (i > 0 ? "," : "") + static_cast<LoopRenderer*>(instances[i].renderer)->GetName();
    Log()->push_back(line);
}
} // namespace render_loop_fixture

class RenderLoopTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        m_Previous = GetCurrentGfxDevice();
        SetCurrentGfxDevice(&m_Device);
        render_loop_fixture::Log() = &m_Device.calls;
        SetRendererBatchRoutine(BatchRendererKind::Mesh, &render_loop_fixture::LogBatch);
        m_Quality.Reset();
        SetGlobalManager(kQualitySettingsSlot, &m_Quality);
        m_Camera = MakeCamera("Loop Camera", 0.0f, true, [](Camera& camera) {
            camera.SetClearFlags(kCameraClearSolidColor);
        });
    }

    void TearDown() override
    {
        for (auto& custom : m_Customs)
            GetCameraRegistry().RemoveCustomRenderer(*custom);
        SetGlobalManager(kQualitySettingsSlot, nullptr);
        // No renderer library in this program installs one.
        SetRendererBatchRoutine(BatchRendererKind::Mesh, nullptr);
        render_loop_fixture::Log() = nullptr;
        SetCurrentGfxDevice(m_Previous);
        m_Results.reset();
        m_Renderers.clear();
        CameraTest::TearDown();
    }

    QualitySetting& Quality() { return m_Quality.GetLevels()[static_cast<size_t>(m_Quality.GetCurrentIndex())]; }

    // A shader of one subshader (tags, then one pass per light mode name); pass i draws the
    // colour (ids[i] / 100, 0, 0) and logs "pass ids[i]". An empty light mode leaves the tag out.
    Shader* MakeShader(const std::string& subShaderTags, const std::vector<std::pair<std::string, int>>& passes,
                       const std::string& passTags = std::string())
    {
        std::string text = "Shader \"Loop " + std::to_string(m_ShaderCount++) + "\" { SubShader { " + subShaderTags;
        for (const auto& [mode, id] : passes)
        {
            text += " Pass { ";
            if (!mode.empty() || !passTags.empty())
                text += "Tags { " + (mode.empty() ? std::string() : "\"LightMode\" = \"" + mode + "\" ") + passTags + "} ";
            text += "Color (" + std::to_string(id / 100.0) + ", 0, 0, 1) }";
        }
        Shader* shader = m_Made.Make<Shader>();
        EXPECT_TRUE(shader->ParseText(text + " } }")) << text;
        return shader;
    }

    Material* MakeMaterial(Shader* shader, int32_t queue = -1)
    {
        Material* material = m_Made.Make<Material>();
        material->SetShader(shader);
        material->SetCustomRenderQueue(queue);
        return material;
    }

    // A renderer at a distance in front of the camera (which looks along +z from the origin).
    render_loop_fixture::LoopRenderer& AddObject(const std::string& name, std::vector<Material*> materials,
                                                 float distance)
    {
        m_Renderers.push_back(std::make_unique<render_loop_fixture::LoopRenderer>(name, std::move(materials)));
        m_Positions.push_back(distance);
        return *m_Renderers.back();
    }

    // The culling result of every object (in order), each lit by the given active-light indices.
    CullResults& Cull(const std::vector<std::vector<int32_t>>& nodeLights = {})
    {
        m_Results = std::make_unique<CullResults>();
        DynamicArray<VisibleNode>& nodes = m_Results->GetVisibleNodes();
        nodes.ResizeUninitialized(0);
        for (size_t i = 0; i < m_Renderers.size(); ++i)
        {
            VisibleNode node;
            node.worldMatrix.SetTranslate(Vector3f(0.0f, 0.0f, m_Positions[i]));
            node.worldAABB = AABB(Vector3f(0.0f, 0.0f, m_Positions[i]), Vector3f(0.5f, 0.5f, 0.5f));
            node.localAABB = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f));
            node.renderer = m_Renderers[i].get();
            nodes.push_back(node);
        }
        ActiveLights& lights = m_Results->GetActiveLights();
        lights.Clear();
        for (const ActiveLight& light : m_Lights)
            lights.lights.push_back(light);
        lights.hasMainLight = false;
        if (!nodeLights.empty())
        {
            DynamicArray<int32_t>& offsets = m_Results->GetLightOffsets();
            DynamicArray<int32_t>& indices = m_Results->GetLightIndices();
            offsets.ResizeUninitialized(0);
            indices.ResizeUninitialized(0);
            for (size_t i = 0; i < m_Renderers.size(); ++i)
            {
                offsets.push_back(static_cast<int32_t>(indices.size()));
                if (i < nodeLights.size())
                    for (int32_t index : nodeLights[i])
                        indices.push_back(index);
            }
            offsets.push_back(static_cast<int32_t>(indices.size()));
        }
        return *m_Results;
    }

    // A light as culling would list it; answers its active-light index.
    int32_t AddLight(const char* name, int32_t type, const Vector3f& position, const Rectf& screenRect)
    {
        Light* light = MakeLightObject(m_Made, name, type, position, Vector3f(0.0f, 0.0f, 0.0f),
                                       [](Light& made) { made.SetRenderMode(kLightRenderModeImportant); });
        ActiveLight active;
        active.light = light;
        active.type = type;
        active.renderMode = kLightRenderModeImportant;
        active.cullingMask = 0xFFFFFFFFu;
        active.onScreen = true;
        active.screenRect = screenRect;
        m_Lights.push_back(active);
        return static_cast<int32_t>(m_Lights.size()) - 1;
    }

    void AddCustom(const std::string& name, int32_t queue)
    {
        m_Customs.push_back(std::make_unique<render_loop_fixture::LoggingCustomRenderer>(name));
        GetCameraRegistry().AddCustomRenderer(*m_Customs.back(), queue);
    }

    // Renders the culling result on the rendering path (0 vertex-lit, 1 forward); the log of the
    // draw without the calls the tests do not read.
    std::vector<std::string> Render(int32_t path, CullResults& results, bool withScissor = false)
    {
        m_Device.calls.clear();
        m_Camera->GetRenderLoop().Render(path, results, false);
        return Filtered(withScissor);
    }

    std::vector<std::string> Filtered(bool withScissor = false) const
    {
        std::vector<std::string> kept;
        for (const std::string& call : m_Device.calls)
            if (call.rfind("pass ", 0) == 0 || call.rfind("draw ", 0) == 0 || call.rfind("batch ", 0) == 0 ||
                (withScissor && call.rfind("scissor", 0) == 0) || call.rfind("custom ", 0) == 0 ||
                call.rfind("Clear", 0) == 0)
                kept.push_back(call);
        return kept;
    }

    render_loop_fixture::LoopDevice m_Device;
    GfxDevice* m_Previous = nullptr;
    QualitySettings m_Quality{kMemManager, ObjectCreationMode::FromLoadingThread};
    Camera* m_Camera = nullptr;
    std::vector<std::unique_ptr<render_loop_fixture::LoopRenderer>> m_Renderers;
    std::vector<float> m_Positions;
    std::vector<ActiveLight> m_Lights;
    std::vector<std::unique_ptr<render_loop_fixture::LoggingCustomRenderer>> m_Customs;
    std::unique_ptr<CullResults> m_Results;
    int m_ShaderCount = 0;
};
