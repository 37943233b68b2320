// Batching and parameter writing: the static batch reuses its preallocated index buffer,
// and WriteValues fills one contiguous block per stage and draw.
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Gfx/GpuProgramParamTable.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "Tools/Fixtures/RecordingGfxDevice.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

void StaticBatch(benchmark::State& state)
{
    RecordingGfxDevice device;
    RecordingVBO vbo;
    ShaderChannelMap channels;
    const int meshes = static_cast<int>(state.range(0));
    std::vector<uint16_t> indices(36);
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<uint16_t>(i % 24);
    const Matrix4x4f world;
    const uint16_t* firstBuffer = nullptr;
    bool reused = true;
    for (auto _ : state)
    {
        device.BeginStaticBatching(channels, GfxPrimitiveType::Triangles);
        for (int m = 0; m < meshes; ++m)
            device.StaticBatchMesh(m * 24, 24, indices.data(), 0, 36);
        device.EndStaticBatching(vbo, world, 0, 0);
        if (firstBuffer == nullptr)
            firstBuffer = vbo.indexPointer;
        reused = reused && vbo.indexPointer == firstBuffer;
    }
    state.counters["buffer_reused"] = reused ? 1 : 0;
    state.SetItemsProcessed(state.iterations() * meshes);
}
BENCHMARK(StaticBatch)->Arg(16)->Arg(256);

void WriteValues(benchmark::State& state)
{
    GpuProgramParamTable table;
    ShaderPropertySheet sheet;
    const char* vectors[] = {"_Color", "_SpecColor", "_Emission", "_MainTex_ST", "_Cutoff", "_Shininess"};
    for (int i = 0; i < 6; ++i)
    {
        table.AddVectorParam(i, 1, i == 4 ? 1 : 4, vectors[i], -1, nullptr);
        const float value[4] = {1, 2, 3, 4};
        sheet.SetVector(FastPropertyName::FromString(vectors[i]), value);
    }
    table.AddMatrixParam(10, 2, "_Projector", 4, 4, -1, nullptr);
    table.AddTextureParam("_MainTex", 0, 0, TextureDimension::Tex2D, nullptr);
    table.Finalize();
    RecordingGfxDevice device;
    const BuiltinShaderParamValues& builtins = device.GetBuiltinParamValues();
    bool contiguous = true;
    for (auto _ : state)
    {
        // One block per stage and draw, as GraphicsHelper::SetShaders makes it.
        uint8_t* block = static_cast<uint8_t*>(
            MemoryAllocate(table.GetValueSize(), 16, kMemTempAlloc, 0, "", __LINE__));
        uint8_t* end = table.WriteValues(&sheet, block, &builtins);
        contiguous = contiguous && end - block == table.GetValueSize();
        benchmark::DoNotOptimize(end);
        MemoryFree(block, kMemTempAlloc);
    }
    state.counters["bytes_per_block"] = table.GetValueSize();
    state.counters["one_contiguous_block"] = contiguous ? 1 : 0;
}
BENCHMARK(WriteValues);
} // namespace
