// 10,000 draws of one mesh on the Metal device, each with its own world matrix, against the
// matrix products the draws cannot avoid (projection x view x world per draw). The counters
// show what a draw costs besides: pipelines made, Metal buffers made and encoder calls, per
// draw.
#include "Kits/Metal/MetalCommandBuffer.h"
#include "Kits/Metal/MetalCommandQueue.h"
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
    }
    ~MetalDrawBench()
    {
        mesh.reset();
        vertex.reset();
        fragment.reset();
        DestroyGfxDeviceMetal(device);
        SetAppShellMetalHooks(AppShellMetalHooks());
        MetalRelease(color.texture);
        MetalRelease(g_BenchBundle);
        MetalRelease(g_BenchQueue);
        MetalRelease(g_BenchMetal);
    }

    // One frame of draws; the encoder calls it recorded.
    size_t DrawFrame(const std::vector<Matrix4x4f>& worlds)
    {
        MetalBeginFrameRendering(&color, nullptr, ++frame);
        device->BeginFrame();
        GpuProgram* programs[kShaderTypeCount] = {vertex.get(), fragment.get()};
        GpuProgramParamTable* tables[kShaderTypeCount] = {&vertexTable, &fragmentTable};
        GraphicsHelper::SetShaders(programs, tables, nullptr);
        for (const Matrix4x4f& world : worlds)
        {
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

    GfxDeviceMetal* device = nullptr;
    RenderSurfaceMetal color;
    std::unique_ptr<MetalVBO> mesh;
    ShaderChannelMap channels;
    std::unique_ptr<GpuProgramMetal> vertex, fragment;
    GpuProgramParamTable vertexTable, fragmentTable;
    uint64_t frame = 0;
};

std::vector<Matrix4x4f> MovingWorlds()
{
    std::vector<Matrix4x4f> worlds(kDrawsPerFrame);
    for (int i = 0; i < kDrawsPerFrame; ++i)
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
