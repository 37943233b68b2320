// glUniform calls and time per draw of a GLSL program's values: 8 vectors that do not change
// between draws and 2 matrices (never cached), sent through the program's uniform cache, against
// the same values sent with the cache bypassed (an empty cache sends everything). The dispatch
// counts calls and drops them, so no GL context is needed and the time is the engine's own.
#include "Runtime/Gfx/GLES/CountingGLESDispatch.h"
#include "Runtime/Gfx/GLES/GlslUniformParamsGLES.h"
#include "Runtime/Gfx/GLES/UniformCacheGLES.h"
#include "Runtime/Gfx/GpuProgramParamTable.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
constexpr int kVectorCount = 8;
constexpr int kMatrixCount = 2;

struct ProgramValues
{
    GpuProgramParamTable table;
    std::vector<uint8_t> packed;

    ProgramValues()
    {
        ShaderPropertySheet properties;
        for (int i = 0; i < kVectorCount; ++i)
        {
            const std::string name = "_BenchVector" + std::to_string(i);
            table.AddVectorParam(i, kShaderParamFloat, 4, name.c_str(), -1, nullptr);
            const float value[4] = {static_cast<float>(i), 0.5f, 0.25f, 1.0f};
            properties.SetVector(FastPropertyName::FromString(name.c_str()), value);
        }
        for (int i = 0; i < kMatrixCount; ++i)
        {
            const std::string name = "_BenchMatrix" + std::to_string(i);
            table.AddMatrixParam(kVectorCount + i, kShaderParamFloat, name.c_str(), 4, 4, -1, nullptr);
            float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, static_cast<float>(i), 0, 0, 1};
            properties.SetFloatArray(FastPropertyName::FromString(name.c_str()), matrix, 16);
        }
        packed.resize(static_cast<size_t>(table.GetValueSize()) + 16);
        table.WriteValues(&properties, packed.data());
    }
};

void ApplyUnchangedValues(benchmark::State& state, bool cached)
{
    ProgramValues values;
    UniformCacheGLES cache;
    if (cached)
        cache.Allocate(values.table, -1, -1);
    CountingGLESDispatch counter(nullptr);
    counter.SetLogging(false);
    // The first draw fills the cache.
    ApplyProgramValues(cache, values.table, nullptr, values.packed.data());
    counter.Reset();
    int64_t draws = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(ApplyProgramValues(cache, values.table, nullptr, values.packed.data()));
        ++draws;
    }
    state.counters["uniform_calls_per_draw"] = static_cast<double>(counter.CallCount()) / static_cast<double>(draws);
    cache.Free();
}

void ApplyProgramValuesCached(benchmark::State& state)
{
    ApplyUnchangedValues(state, true);
}
BENCHMARK(ApplyProgramValuesCached);

void ApplyProgramValuesWithoutCache(benchmark::State& state)
{
    ApplyUnchangedValues(state, false);
}
BENCHMARK(ApplyProgramValuesWithoutCache);
} // namespace
