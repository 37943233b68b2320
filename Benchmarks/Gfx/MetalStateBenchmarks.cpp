// The Metal device's hot setters and parameter writing against the plain work they stand for:
// a redundant SetRasterState against the pointer compare it should cost, and writing a
// 20-parameter table into the constant ring against a memcpy of the same bytes.
#include "Kits/Metal/MetalDevice.h"
#include "Runtime/Gfx/GpuProgramParamTable.h"
#include "Runtime/Gfx/Metal/GfxDeviceMetal.h"
#include "Runtime/Gfx/Metal/GpuProgramMetal.h"
#include "Runtime/Foundation/Log/FormatString.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{
constexpr int kCallsPerIteration = 10'000'000;
constexpr int kParamCount = 20;

struct MetalBenchDevice
{
    MetalBenchDevice()
    {
        metal = new MTLDevice("Bench GPU", MTLTimelineMode::CompleteAtCommit);
        device = std::make_unique<GfxDeviceMetal>(metal);
    }
    ~MetalBenchDevice()
    {
        device.reset();
        MetalRelease(metal);
    }
    MTLDevice* metal = nullptr;
    std::unique_ptr<GfxDeviceMetal> device;
};

void RedundantSetRasterState(benchmark::State& state)
{
    MetalBenchDevice bench;
    // Called through the interface, as the shader passes call it.
    GfxDevice& device = *bench.device;
    const DeviceRasterState* raster = device.CreateRasterState(GfxRasterState());
    device.SetRasterState(raster);
    for (auto _ : state)
    {
        for (int i = 0; i < kCallsPerIteration; ++i)
        {
            benchmark::DoNotOptimize(raster);
            device.SetRasterState(raster);
        }
    }
    state.SetItemsProcessed(state.iterations() * kCallsPerIteration);
}
BENCHMARK(RedundantSetRasterState)->Unit(benchmark::kMillisecond);

// The floor: the same compare of the same pointer, with nothing to store.
void PointerCompareLoop(benchmark::State& state)
{
    GfxRasterState description;
    const DeviceRasterState record{description};
    const DeviceRasterState* current = &record;
    const DeviceRasterState* candidate = &record;
    bool dirty = false;
    for (auto _ : state)
    {
        for (int i = 0; i < kCallsPerIteration; ++i)
        {
            benchmark::DoNotOptimize(candidate);
            if (candidate != current)
            {
                current = candidate;
                dirty = true;
            }
        }
        benchmark::DoNotOptimize(dirty);
    }
    state.SetItemsProcessed(state.iterations() * kCallsPerIteration);
}
BENCHMARK(PointerCompareLoop)->Unit(benchmark::kMillisecond);

struct ParamTableFixture
{
    ParamTableFixture()
    {
        table.AddConstantBuffer("$Globals", kParamCount * 16);
        for (int i = 0; i < kParamCount; ++i)
            table.AddVectorParam(i * 16, 0, 4, FormatString("_BenchParam%d", i).c_str(), 0, nullptr);
        table.Finalize();
        values.resize(static_cast<size_t>(table.GetValueSize()));
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = static_cast<uint8_t>(i);
    }
    GpuProgramParamTable table;
    std::vector<uint8_t> values;
};

void WriteTwentyParameterTable(benchmark::State& state)
{
    MetalBenchDevice bench;
    ParamTableFixture fixture;
    std::unique_ptr<GpuProgramMetal> program(GpuProgramMetal::CreateFromSource(
        bench.metal, "metal_fs\nfragment half4 xlatMtlMain() { return half4(1); }\n"));
    ConstantBufferMetal& ring = bench.device->GetConstantBuffer();
    ring.BeginBlock();
    ring.ReserveStage(2, kParamCount * 16);
    ring.EndBlock();
    for (auto _ : state)
    {
        program->ApplyParameters(*bench.device, fixture.table, fixture.values.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kParamCount * 16);
}
BENCHMARK(WriteTwentyParameterTable);

void MemcpyTwentyParameters(benchmark::State& state)
{
    ParamTableFixture fixture;
    std::vector<uint8_t> destination(kParamCount * 16);
    for (auto _ : state)
    {
        std::memcpy(destination.data(), fixture.values.data(), destination.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kParamCount * 16);
}
BENCHMARK(MemcpyTwentyParameters);
} // namespace
