// The OpenGL ES 2.0 device's set-up before each draw of an unchanged fixed-function state
// (lit, fogged, one texture stage) on Mesa: the uniform cache must leave only the matrices
// to the driver. The same draw with the cache emptied before each call shows what it saves.
#include "Runtime/Gfx/GLES/AppShellGLES.h"
#include "Runtime/Gfx/GLES/CountingGLESDispatch.h"
#include "Runtime/Gfx/GLES/FixedFunctionProgramCacheGLES.h"
#include "Runtime/Gfx/GLES/FixedFunctionProgramGLES.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Gfx/GLES/TextureCombinersGLES.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Shaders/ShaderLabTextureEnvironment.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace
{
// A device with a lit, fogged, one-stage state whose program is already made; null without
// an OpenGL ES context.
GfxDeviceGLES20* MakeDeviceWithLitState(ShaderLabTextureEnvironment& stage, TextureCombinersHandle*& combiners)
{
    SetHostSurfaceWantsWindow(false);
    SetHostSurfaceSize(64, 64);
    SetSelectedRenderingAPI(2);
    auto* device = static_cast<GfxDeviceGLES20*>(CreateGfxDeviceGLES20());
    if (device == nullptr)
        return nullptr;
    SetCurrentGfxDevice(device);
    device->SetFFLighting(true, true, 0);
    GfxVertexLight light;
    light.type = LightType::Directional;
    light.color[0] = light.color[1] = light.color[2] = light.color[3] = 1.0f;
    device->SetLight(0, light);
    device->DisableLights(1);
    const float gray[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    device->SetMaterial(gray, gray, gray, gray, 0.5f);
    GfxFogParams fog;
    fog.mode = FogMode::Linear;
    fog.start = 1.0f;
    fog.end = 10.0f;
    device->EnableFog(fog);
    stage = {};
    stage.textureNameID = stage.colorVectorNameID = -1;
    stage.textureDimension = 2;
    // Texture times the lit vertex colour.
    stage.colorCombiner = stage.alphaCombiner = 0x01010100u;
    combiners = device->CreateTextureCombiners(1, &stage, nullptr, false, false);
    TextureBinding binding{};
    binding.flags = 2 | 0x100;
    const float white[4] = {1, 1, 1, 1};
    device->SetTextures(combiners, &binding, white);
    Matrix4x4f world;
    world.SetPosition({1, 2, 3});
    device->SetWorldMatrix(world);
    device->ApplyFixedFunctionOrProgram(false);
    return device;
}

void ReleaseDevice(GfxDeviceGLES20* device, TextureCombinersHandle*& combiners)
{
    device->DeleteTextureCombiners(combiners);
    DestroyGfxDeviceGLES20(device);
}

void DrawSetup(benchmark::State& state, bool emptyCacheEachDraw)
{
    ShaderLabTextureEnvironment stage;
    TextureCombinersHandle* combiners = nullptr;
    GfxDeviceGLES20* device = MakeDeviceWithLitState(stage, combiners);
    if (device == nullptr)
    {
        state.SkipWithError("no OpenGL ES context");
        return;
    }
    UniformCacheGLES& cache = GetFixedFunctionCacheGLES20().programs.begin()->second->GetUniformCache();
    const auto forget = [&] {
        if (emptyCacheEachDraw && cache.entries != nullptr)
            std::memset(cache.entries, 0xFF, sizeof(cache.entries[0]) * static_cast<size_t>(cache.count));
    };

    // One logged draw shows which calls reach the driver.
    CountingGLESDispatch counter(&GetRealGLESDispatch());
    forget();
    device->ApplyFixedFunctionOrProgram(false);
    int vectorCalls = 0;
    for (const char* prefix : {"glUniform1fv(", "glUniform2fv(", "glUniform3fv(", "glUniform4fv("})
        vectorCalls += counter.CountOf(prefix);
    const int matrixCalls = counter.CountOf("glUniformMatrix");

    counter.SetLogging(false);
    counter.Reset();
    for (auto _ : state)
    {
        forget();
        device->ApplyFixedFunctionOrProgram(false);
    }
    state.counters["gl_calls_per_draw"] =
        static_cast<double>(counter.CallCount()) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["vector_calls_per_draw"] = vectorCalls;
    state.counters["matrix_calls_per_draw"] = matrixCalls;
    ReleaseDevice(device, combiners);
}

void UnchangedFixedFunctionDraw(benchmark::State& state)
{
    DrawSetup(state, false);
}
BENCHMARK(UnchangedFixedFunctionDraw);

void UnchangedFixedFunctionDrawWithoutUniformCache(benchmark::State& state)
{
    DrawSetup(state, true);
}
BENCHMARK(UnchangedFixedFunctionDrawWithoutUniformCache);
} // namespace
