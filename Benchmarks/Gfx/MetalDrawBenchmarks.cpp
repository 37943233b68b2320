// 10,000 draws of one mesh on the Metal device, each with its own world matrix, against the
// matrix products the draws cannot avoid (projection x view x world per draw). The counters
// show what a draw costs besides: pipelines made, Metal buffers made and encoder calls, per
// draw.
#include "Kits/Metal/MetalCommandBuffer.h"
#include "Kits/Metal/MetalCommandQueue.h"
#include "Kits/Metal/MetalDebugLayer.h"
#include "Kits/Metal/MetalDevice.h"
#include "Kits/Metal/MetalFrameworkBundle.h"
#include "Kits/Metal/MetalTexture.h"
#include "Runtime/Gfx/GpuProgramParamTable.h"
#include "Runtime/Gfx/GraphicsHelper.h"
#include "Runtime/Gfx/Metal/AppShellMetal.h"
#include "Runtime/Gfx/Metal/GfxDeviceMetal.h"
#include "Runtime/Gfx/Metal/GpuProgramMetal.h"
#include "Runtime/Gfx/Metal/MetalVBO.h"
#include "Runtime/Gfx/Metal/RenderPassMetal.h"
#include "Runtime/Shaders/ShaderLabTextureEnvironment.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{
constexpr int kDrawsPerFrame = 10'000;

constexpr const char* kBenchVertexText = "metal_vs\n"
                                         "#include <metal_stdlib>\n"
                                         "using namespace metal;\n"
                                         "struct xlatMtlShaderInput { float4 _glesVertex [[attribute(0)]]; };\n"
                                         "struct xlatMtlShaderUniform { float4x4 glstate_matrix_mvp; };\n"
                                         "vertex float4 xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], "
                                         "constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])\n"
                                         "{ return _mtl_u.glstate_matrix_mvp * _mtl_i._glesVertex; }\n";
constexpr const char* kBenchFragmentText = "metal_fs\n"
                                           "#include <metal_stdlib>\n"
                                           "using namespace metal;\n"
                                           "fragment half4 xlatMtlMain () { return half4(1.0); }\n";

constexpr const char* kBenchFragmentValuesText = "metal_fs\n"
                                                 "#include <metal_stdlib>\n"
                                                 "using namespace metal;\n"
                                                 "struct xlatMtlShaderUniform { float4 _Color; };\n"
                                                 "fragment half4 xlatMtlMain (constant xlatMtlShaderUniform& _mtl_u "
                                                 "[[buffer(0)]]) { return half4(_mtl_u._Color); }\n";

MTLDevice* g_BenchMetal = nullptr;
MTLCommandQueue* g_BenchQueue = nullptr;
MTLFrameworkBundle* g_BenchBundle = nullptr;

// The Metal device as the shell makes it, a back buffer, one mesh and one pass of programs.
struct MetalDrawBench
{
    MetalDrawBench()
    {
        g_BenchMetal = new MTLDevice("Bench GPU", MTLTimelineMode::CompleteAtCommit);
        g_BenchQueue = g_BenchMetal->newCommandQueue();
        g_BenchBundle = MTLLoadFrameworkBundle(kMetalFrameworkPath);
        AppShellMetalHooks hooks;
        hooks.device = [] { return g_BenchMetal; };
        hooks.commandQueue = [] { return g_BenchQueue; };
        hooks.frameworkBundle = [] { return g_BenchBundle; };
        hooks.renderingSize = [](int& w, int& h) { w = h = 64; };
        SetAppShellMetalHooks(hooks);
        device = static_cast<GfxDeviceMetal*>(CreateGfxDeviceMetal());
        SetCurrentGfxDevice(device);
        MTLTextureDescriptor* descriptor =
            MTLTextureDescriptor::texture2DDescriptorWithPixelFormat(MTLPixelFormatBGRA8Unorm, 64, 64, false);
        color.texture = g_BenchMetal->newTextureWithDescriptor(descriptor);
        MetalRelease(descriptor);
        color.width = color.height = 64;
        color.backBuffer = true;

        const float positions[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        VertexBufferData data;
        data.channels[0] = ChannelInfo{0, 0, 0, 3};
        data.streams[0].channelMask = 1;
        data.streams[0].stride = 12;
        data.buffer = reinterpret_cast<const uint8_t*>(positions);
        data.bufferSize = sizeof(positions);
        data.vertexCount = 4;
        const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
        mesh.reset(static_cast<MetalVBO*>(device->CreateVBO()));
        mesh->UploadVertices(data);
        mesh->UploadIndices(indices, 6);
        channels.Bind(0, 1);

        vertex.reset(GpuProgramMetal::CreateFromSource(g_BenchMetal, kBenchVertexText));
        fragment.reset(GpuProgramMetal::CreateFromSource(g_BenchMetal, kBenchFragmentText));
        vertexTable.AddConstantBuffer("$Globals", 64);
        vertexTable.AddMatrixParam(0, 0, "glstate_matrix_mvp", 4, 4, 0, nullptr);
        vertexTable.Finalize();
        fragmentTable.Finalize();
        fragmentWithValues.reset(GpuProgramMetal::CreateFromSource(g_BenchMetal, kBenchFragmentValuesText));
        fragmentValuesTable.AddConstantBuffer("$Globals", 16);
        fragmentValuesTable.AddVectorParam(0, 0, 4, "_Color", 0, nullptr);
        fragmentValuesTable.Finalize();
    }
    ~MetalDrawBench()
    {
        mesh.reset();
        vertex.reset();
        fragment.reset();
        fragmentWithValues.reset();
        DestroyGfxDeviceMetal(device);
        SetAppShellMetalHooks(AppShellMetalHooks());
        MetalRelease(color.texture);
        MetalRelease(g_BenchBundle);
        MetalRelease(g_BenchQueue);
        MetalRelease(g_BenchMetal);
    }

    enum class DrawMode
    {
        Programs,
        // The fragment program reads a value from its constant buffer, as the generated one does.
        ProgramsWithFragmentValues,
        // No programs: the draws go through the generated programs of ten states, in ten runs.
        FixedFunction,
    };

    // One frame of draws; the encoder calls it recorded.
    size_t DrawFrame(const std::vector<Matrix4x4f>& worlds, DrawMode mode = DrawMode::Programs)
    {
        MetalBeginFrameRendering(&color, nullptr, ++frame);
        device->BeginFrame();
        const bool values = mode == DrawMode::ProgramsWithFragmentValues;
        GpuProgram* programs[kShaderTypeCount] = {vertex.get(), values ? fragmentWithValues.get() : fragment.get()};
        GpuProgramParamTable* tables[kShaderTypeCount] = {&vertexTable, values ? &fragmentValuesTable : &fragmentTable};
        GpuProgram* none[kShaderTypeCount] = {};
        GpuProgramParamTable* noTables[kShaderTypeCount] = {};
        const bool fixedFunction = mode == DrawMode::FixedFunction;
        GraphicsHelper::SetShaders(fixedFunction ? none : programs, fixedFunction ? noTables : tables, nullptr);
        size_t index = 0;
        int current = -1;
        for (const Matrix4x4f& world : worlds)
        {
            const int wanted = static_cast<int>(index++ * kFixedFunctionStates / worlds.size());
            if (fixedFunction && wanted != current)
                SetFixedFunctionState(current = wanted);
            device->SetWorldMatrix(world);
            mesh->DrawIndexRange(channels, 0, 6, GfxPrimitiveType::Triangles, 0, 4);
        }
        device->EndFrame();
        device->PresentFrame();
        MTLCommandBuffer* commandBuffer = MetalTakeCommandBuffer();
        const size_t calls = commandBuffer->records().size();
        commandBuffer->commit();
        MetalRelease(commandBuffer);
        MetalFrameCompleted(frame);
        return calls;
    }

    // State k: 1 + k / 2 texture stages, fog on for odd k: ten distinct vertex and fragment keys.
    static constexpr int kFixedFunctionStates = 10;
    void SetFixedFunctionState(int k)
    {
        static const ShaderLabTextureEnvironment kStages[5] = {};
        static const TextureBinding kBindings[5] = {};
        static const float kColors[20] = {};
        device->SetTextureCombinersMetal(1 + k / 2, kStages, kBindings, kColors);
        GfxFogParams fog;
        fog.mode = k % 2 != 0 ? FogMode::Linear : FogMode::Disabled;
        fog.end = 10.0f;
        device->EnableFog(fog);
    }

    GfxDeviceMetal* device = nullptr;
    RenderSurfaceMetal color;
    std::unique_ptr<MetalVBO> mesh;
    ShaderChannelMap channels;
    std::unique_ptr<GpuProgramMetal> vertex, fragment, fragmentWithValues;
    GpuProgramParamTable vertexTable, fragmentTable, fragmentValuesTable;
    uint64_t frame = 0;
};

std::vector<Matrix4x4f> MovingWorlds(int count = kDrawsPerFrame)
{
    std::vector<Matrix4x4f> worlds(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        worlds[size_t(i)].SetTranslate(Vector3f(float(i % 100), float(i / 100), 0.0f));
    return worlds;
}

void MetalDrawsOfOneMesh(benchmark::State& state)
{
    MetalDrawBench bench;
    const std::vector<Matrix4x4f> worlds = MovingWorlds();
    bench.DrawFrame(worlds);
    const size_t pipelinesBefore = bench.device->GetRenderPipelineCount();
    const uint64_t buffersBefore = MetalBufferCreationCount();
    size_t encoderCalls = 0;
    for (auto _ : state)
        encoderCalls += bench.DrawFrame(worlds);
    const double draws = double(state.iterations()) * kDrawsPerFrame;
    state.counters["pipelines_made"] = double(bench.device->GetRenderPipelineCount() - pipelinesBefore);
    state.counters["buffers_per_draw"] = double(MetalBufferCreationCount() - buffersBefore) / draws;
    state.counters["encoder_calls_per_draw"] = double(encoderCalls) / draws;
    state.SetItemsProcessed(state.iterations() * kDrawsPerFrame);
}
BENCHMARK(MetalDrawsOfOneMesh)->Unit(benchmark::kMillisecond);

// 1,000 draws without programs over ten fixed-function states per frame (a run of draws per
// state, as materials sort them), against the same draws with one pass of programs whose
// fragment program reads a value too: each state's program pair is generated and compiled once
// in the whole run (counted), and a draw then costs the key, a cache lookup and the values of
// the larger uniform structs.
constexpr int kFixedFunctionDraws = 1'000;

// The layer's check of buffers in flight hashes every constant byte a frame binds, which would
// weigh the larger fixed-function structs by the layer's cost rather than the device's.
struct WithoutInFlightChecks
{
    WithoutInFlightChecks() { MetalSetCheckBuffersInFlight(false); }
    ~WithoutInFlightChecks() { MetalSetCheckBuffersInFlight(true); }
};

void MetalFixedFunctionDrawsOverTenStates(benchmark::State& state)
{
    const WithoutInFlightChecks unchecked;
    MetalDrawBench bench;
    const std::vector<Matrix4x4f> worlds = MovingWorlds(kFixedFunctionDraws);
    for (auto _ : state)
        bench.DrawFrame(worlds, MetalDrawBench::DrawMode::FixedFunction);
    const FixedFunctionProgramCacheMetal& cache = bench.device->GetFixedFunctionPrograms();
    state.counters["vertex_programs_generated"] = double(cache.GeneratedVertexPrograms());
    state.counters["fragment_programs_generated"] = double(cache.GeneratedFragmentPrograms());
    state.SetItemsProcessed(state.iterations() * kFixedFunctionDraws);
}
BENCHMARK(MetalFixedFunctionDrawsOverTenStates)->Unit(benchmark::kMicrosecond);

void MetalProgramDrawsOfTheSameCount(benchmark::State& state)
{
    const WithoutInFlightChecks unchecked;
    MetalDrawBench bench;
    const std::vector<Matrix4x4f> worlds = MovingWorlds(kFixedFunctionDraws);
    for (auto _ : state)
        bench.DrawFrame(worlds, MetalDrawBench::DrawMode::ProgramsWithFragmentValues);
    state.SetItemsProcessed(state.iterations() * kFixedFunctionDraws);
}
BENCHMARK(MetalProgramDrawsOfTheSameCount)->Unit(benchmark::kMicrosecond);

// The floor: the model-view-projection products of the same draws and their stores.
void MatrixProductsOfTheDraws(benchmark::State& state)
{
    const std::vector<Matrix4x4f> worlds = MovingWorlds();
    Matrix4x4f projection, view;
    projection.SetPerspective(60.0f, 1.0f, 0.3f, 100.0f);
    view.SetTranslate(Vector3f(0, 0, -10));
    std::vector<Matrix4x4f> out(worlds.size());
    for (auto _ : state)
    {
        for (size_t i = 0; i < worlds.size(); ++i)
            out[i] = projection * (view * worlds[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kDrawsPerFrame);
}
BENCHMARK(MatrixProductsOfTheDraws)->Unit(benchmark::kMillisecond);
} // namespace
