// Applying an unchanged material pass (a GLSL program pass with a colour, a texture and its
// tiling) 10,000 times on Mesa, against the same device calls made directly: the material's own
// share is the difference. Every run also counts the blocks asked of the memory manager, which
// must stay 0.
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Gfx/GLES/AppShellGLES.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Gfx/GraphicsHelper.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Shaders/Assets/BuiltinShaders.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"

#include <benchmark/benchmark.h>

#include <atomic>

namespace
{
constexpr int kAppliesPerIteration = 10000;

std::atomic<int64_t> g_Allocations{0};
void CountAllocation(size_t, MemoryLabel)
{
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
}

ShaderDefinition ProgramShader()
{
    ShaderDefinition shader;
    shader.name = "Bench/Tinted";
    ShaderPropertyDefinition color;
    color.name = "_Color";
    color.kind = ShaderPropertyKind::Color;
    ShaderPropertyDefinition texture;
    texture.name = "_MainTex";
    texture.kind = ShaderPropertyKind::Texture;
    shader.properties = {color, texture};
    ShaderPassDefinition pass;
    pass.program = "!!GLES\n"
                   "#ifdef VERTEX\n"
                   "attribute vec4 _glesVertex;\n"
                   "attribute vec4 _glesMultiTexCoord0;\n"
                   "uniform highp mat4 glstate_matrix_mvp;\n"
                   "uniform highp vec4 _MainTex_ST;\n"
                   "varying mediump vec2 uv;\n"
                   "void main() { gl_Position = glstate_matrix_mvp * _glesVertex;"
                   " uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw; }\n"
                   "#endif\n"
                   "#ifdef FRAGMENT\n"
                   "uniform sampler2D _MainTex;\n"
                   "uniform lowp vec4 _Color;\n"
                   "varying mediump vec2 uv;\n"
                   "void main() { gl_FragColor = texture2D(_MainTex, uv) * _Color; }\n"
                   "#endif\n";
    shader.subShaders = {SubShaderDefinition{{}, 0, {pass}}};
    return shader;
}

struct Scene
{
    GfxDeviceGLES20* device = nullptr;
    Shader* shader = nullptr;
    Material* material = nullptr;

    Scene()
    {
        SetHostSurfaceWantsWindow(false);
        SetHostSurfaceSize(64, 64);
        SetSelectedRenderingAPI(2);
        RegisterGfxDeviceGLES20();
        device = static_cast<GfxDeviceGLES20*>(CreateGfxDeviceGLES20());
        if (device == nullptr)
            return;
        SetCurrentGfxDevice(device);
        shader = NewEngineObject<Shader>(AwakeMode::CreatedFromCode, kMemShader);
        shader->SetDefinition(ProgramShader());
        material = Material::CreateWithShader(shader, 13);
        material->SetColor(FastPropertyName::FromString("_Color"), ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f));
        material->SetTextureScale(FastPropertyName::FromString("_MainTex"), {2.0f, 2.0f});
        if (material->ApplyPass(0) == nullptr)
            failed = true;
    }

    bool failed = false;

    ~Scene()
    {
        if (device == nullptr)
            return;
        ReleaseAllShaderDeviceObjects();
        DeleteObject(material);
        DeleteObject(shader);
        SetCurrentGfxDevice(nullptr);
        DestroyGfxDeviceGLES20(device);
    }
};

void Report(benchmark::State& state, int64_t allocations)
{
    const double applies = static_cast<double>(std::max<int64_t>(state.iterations(), 1)) * kAppliesPerIteration;
    state.counters["allocations_per_apply"] = static_cast<double>(allocations) / applies;
    state.counters["applies"] = applies;
}

void BM_ApplyUnchangedMaterialPass(benchmark::State& state)
{
    Scene scene;
    if (scene.device == nullptr || scene.failed)
    {
        state.SkipWithError("no OpenGL ES context, or the pass cannot be used");
        return;
    }
    g_Allocations = 0;
    SetAllocationObserver(&CountAllocation);
    for (auto _ : state)
        for (int i = 0; i < kAppliesPerIteration; ++i)
            benchmark::DoNotOptimize(scene.material->ApplyPass(0));
    SetAllocationObserver(nullptr);
    Report(state, g_Allocations.load());
}
BENCHMARK(BM_ApplyUnchangedMaterialPass)->Unit(benchmark::kMillisecond);

// The device calls the pass set-up makes, made directly with what the pass already holds.
void BM_SameDeviceCallsDirectly(benchmark::State& state)
{
    Scene scene;
    if (scene.device == nullptr || scene.failed)
    {
        state.SkipWithError("no OpenGL ES context, or the pass cannot be used");
        return;
    }
    ShaderPass& pass = scene.shader->GetSubShader(0).GetPass(0);
    const ShaderPropertySheet& sheet = scene.material->GetProperties();
    GpuProgram* programs[kShaderTypeCount] = {pass.GetProgram()->program};
    GpuProgramParamTable* tables[kShaderTypeCount] = {pass.GetProgram()->paramTables[0]};
    GfxDevice& device = *scene.device;
    const FloatPropertyReference alpha;
    g_Allocations = 0;
    SetAllocationObserver(&CountAllocation);
    for (auto _ : state)
        for (int i = 0; i < kAppliesPerIteration; ++i)
        {
            GraphicsHelper::SetBlendState(pass.GetBlendState(), alpha, &sheet);
            device.SetDepthState(pass.GetDepthState());
            device.SetRasterState(pass.GetRasterState());
            device.SetStencilState(pass.GetStencilState(), 0);
            device.DisableFog();
            GraphicsHelper::SetShaders(programs, tables, &sheet);
        }
    SetAllocationObserver(nullptr);
    Report(state, g_Allocations.load());
}
BENCHMARK(BM_SameDeviceCallsDirectly)->Unit(benchmark::kMillisecond);
} // namespace
