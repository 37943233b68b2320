// A frame of dynamic geometry on Mesa through the pooled OpenGL ES 3.0 buffers (2.0 device on
// an ES 3 context) against the same draws through the 2.0 device's GL buffer rings on an ES 2
// context, in the same run: 200 blocks (quads of 64 and 1 quad, indexed triangles), 50 quad
// expansions and 50 caller-index draws of a mesh per frame, 100 frames after a warm-up frame.
// "BuffersMadeOrDeleted" counts glGenBuffers and glDeleteBuffers calls in 12 frames after the
// timed ones: the pool makes none once its buffers circulate.
#include "Kits/Host/HostGLContext.h"
#include "Runtime/Gfx/GLES/AppShellGLES.h"
#include "Runtime/Gfx/GLES/BufferPoolGLES30.h"
#include "Runtime/Gfx/GLES/CountingGLESDispatch.h"
#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Gfx/VBO.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace BuffersGLES30Bench
{
constexpr int kBlocksPerFrame = 200;
constexpr int kMeshDrawsPerFrame = 50;
constexpr int kFrames = 100;
constexpr int kCountedFrames = 12;
constexpr uint32_t kPositionAndColor = 0b101;
constexpr uint32_t kQuadVertices = 64 * 4;

struct Frame
{
    GfxDeviceGLES20* device = nullptr;
    VBO* mesh = nullptr;
    std::vector<uint8_t> vertices;
    std::vector<uint16_t> quadIndices, triangleIndices;
    ShaderChannelMap map;

    bool Open(int api)
    {
        ReleaseHostSurfaceGLES();
        SetHostSurfaceWantsWindow(false);
        SetHostSurfaceSize(64, 64);
        SetSelectedRenderingAPI(api);
        device = static_cast<GfxDeviceGLES20*>(CreateGfxDeviceGLES20());
        if (device == nullptr || HostGLContextVersion(HostGLCurrentContext()) != api)
            return false;
        SetCurrentGfxDevice(device);
        map.Bind(0, 1);
        map.Bind(2, 2);
        vertices.assign(kQuadVertices * 16, 0);
        for (size_t i = 0; i < vertices.size(); ++i)
            vertices[i] = static_cast<uint8_t>(i * 13);
        for (uint16_t v = 0; v < kQuadVertices; ++v)
            quadIndices.push_back(v);
        for (uint16_t q = 0; q < kQuadVertices / 4; ++q)
            for (uint16_t corner : {0, 1, 2, 0, 2, 3})
                triangleIndices.push_back(static_cast<uint16_t>(q * 4 + corner));
        VertexBufferData data;
        data.channels[0] = ChannelInfo{0, 0, 0, 3};
        data.channels[2] = ChannelInfo{0, 12, 2, 4};
        data.streams[0] = StreamInfo{kPositionAndColor, 0, 16};
        data.buffer = vertices.data();
        data.bufferSize = static_cast<uint32_t>(vertices.size());
        data.vertexCount = kQuadVertices;
        mesh = device->CreateVBO();
        mesh->UploadVertices(data);
        mesh->UploadIndices(quadIndices.data(), static_cast<int>(quadIndices.size()));
        return true;
    }

    void Close()
    {
        if (device != nullptr)
        {
            GLES().Finish();
            device->DeleteVBO(mesh);
            DestroyGfxDeviceGLES20(device);
        }
        SetCurrentGfxDevice(nullptr);
        ReleaseHostSurfaceGLES();
        SetSelectedRenderingAPI(2);
    }

    void Draw(bool advancePool)
    {
        DynamicVBO& dynamic = device->GetDynamicVBO();
        for (int block = 0; block < kBlocksPerFrame; ++block)
        {
            const int kind = block % 3;
            const uint32_t count = kind == 1 ? 4 : kQuadVertices;
            const uint32_t indices = kind == 2 ? static_cast<uint32_t>(triangleIndices.size()) : 0;
            void* out = nullptr;
            void* outIndices = nullptr;
            if (!dynamic.AcquireBlock(kPositionAndColor, count, indices, kind == 2 ? 0 : 2, &out, &outIndices))
                continue;
            std::memcpy(out, vertices.data(), count * 16);
            if (indices > 0)
                std::memcpy(outIndices, triangleIndices.data(), indices * 2);
            dynamic.ReleaseBlock(count, indices);
            dynamic.DrawBlock(map);
        }
        for (int draw = 0; draw < kMeshDrawsPerFrame; ++draw)
        {
            mesh->DrawIndexRange(map, 0, static_cast<uint32_t>(quadIndices.size()), GfxPrimitiveType::Quads, 0,
                                 kQuadVertices);
            mesh->DrawWithIndices(map, triangleIndices.data(), static_cast<uint32_t>(triangleIndices.size()),
                                  GfxPrimitiveType::Triangles, 0, kQuadVertices, kQuadVertices);
        }
        if (advancePool)
            GetBufferPoolGLES30().AdvanceFrame();
    }
};

void RunFrames(benchmark::State& state, int api)
{
    Frame frame;
    if (!frame.Open(api))
    {
        frame.Close();
        state.SkipWithError("no OpenGL ES context of that version");
        return;
    }
    const bool pooled = frame.device->UsesGLES3Buffers();
    // Warm-up: the programs, the quad index buffer and the pool's first buffers.
    for (int warm = 0; warm < 3; ++warm)
        frame.Draw(pooled);
    GLES().Finish();
    for (auto _ : state)
        frame.Draw(pooled);
    GLES().Finish();
    {
        // Counted apart from the timed frames, over a collection of the pool.
        CountingGLESDispatch counter(&GetRealGLESDispatch());
        for (int counted = 0; counted < kCountedFrames; ++counted)
            frame.Draw(pooled);
        state.counters["BuffersMadeOrDeleted"] =
            static_cast<double>(counter.CountOf("glGenBuffers(") + counter.CountOf("glDeleteBuffers("));
        state.counters["GLCallsPerFrame"] = static_cast<double>(counter.CallCount()) / kCountedFrames;
    }
    SetGLESDispatch(nullptr);
    frame.Close();
}

void BM_FrameThroughPooledGLES3Buffers(benchmark::State& state)
{
    RunFrames(state, 3);
}

void BM_FrameThroughGLES2Rings(benchmark::State& state)
{
    RunFrames(state, 2);
}
} // namespace BuffersGLES30Bench

BENCHMARK(BuffersGLES30Bench::BM_FrameThroughPooledGLES3Buffers)
    ->Iterations(BuffersGLES30Bench::kFrames)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BuffersGLES30Bench::BM_FrameThroughGLES2Rings)
    ->Iterations(BuffersGLES30Bench::kFrames)
    ->Unit(benchmark::kMillisecond);
