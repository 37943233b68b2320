// The four-wide vertex and skinning kernels against their scalar references, on
// buffers set up once outside the timed loop.

#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/ScalarKernels.h"
#include "Runtime/Foundation/Math/SkinningKernels.h"
#include "Runtime/Foundation/Math/VertexKernels.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <cstdint>
#include <vector>

namespace
{
constexpr size_t kVertexCount = 4096;
constexpr size_t kStride = 48; // position, normal, tangent, two words

Matrix4x4f BenchMatrix()
{
    Matrix4x4f m;
    m.SetTRS(Vector3f(1, 2, 3), Normalize(Quaternionf(0.2f, 0.4f, -0.1f, 0.9f)), Vector3f(1.5f, 1.5f, 1.5f));
    return m;
}

std::vector<float> MakeFloats(size_t count)
{
    std::vector<float> values(count);
    for (size_t i = 0; i < count; ++i)
        values[i] = std::sin(static_cast<float>(i) * 0.37f);
    return values;
}

// Arguments: table (0 four-wide, 1 scalar), channel set, copied words.
void BM_TransformVerticesStrided(benchmark::State& state)
{
    const bool scalar = state.range(0) != 0;
    const int channelSet = static_cast<int>(state.range(1));
    const int words = static_cast<int>(state.range(2));
    const TransformVerticesStridedFunction kernel = (scalar ? TransformVerticesStridedScalar : TransformVerticesStrided)[6 * channelSet + words];

    const std::vector<float> source = MakeFloats(kVertexCount * kStride / 4);
    std::vector<unsigned char> destination(kVertexCount * TransformVerticesRecordSize(channelSet, words));
    const unsigned char* start = reinterpret_cast<const unsigned char*>(source.data());
    const Matrix4x4f m = BenchMatrix();
    for (auto _ : state)
    {
        kernel(start, start + kVertexCount * kStride, start + 40, m, destination.data(), kStride, start + 24);
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kVertexCount));
    state.SetLabel(scalar ? "scalar" : "simd");
}
BENCHMARK(BM_TransformVerticesStrided)
    ->ArgNames({"scalar", "set", "words"})
    ->Args({0, 0, 0})->Args({1, 0, 0})
    ->Args({0, 1, 1})->Args({1, 1, 1})
    ->Args({0, 2, 2})->Args({1, 2, 2});

void BM_TransformSpriteVertices(benchmark::State& state)
{
    const bool scalar = state.range(0) != 0;
    const int format = static_cast<int>(state.range(1));
    const TransformSpriteVerticesFunction kernel = (scalar ? TransformSpriteVerticesScalar : TransformSpriteVerticesKernels)[format];
    const std::vector<float> source = MakeFloats(kVertexCount * 5);
    std::vector<unsigned char> destination(kVertexCount * SpriteVertexRecordSize(static_cast<SpriteVertexFormat>(format)));
    const Matrix4x4f m = BenchMatrix();
    for (auto _ : state)
    {
        kernel(source.data(), source.data() + source.size(), m, destination.data(), 0xFFFFFFFFu);
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kVertexCount));
    state.SetLabel(scalar ? "scalar" : "simd");
}
BENCHMARK(BM_TransformSpriteVertices)->ArgNames({"scalar", "format"})->Args({0, 0})->Args({1, 0})->Args({0, 2})->Args({1, 2});

// Arguments: table (0 four-wide, 1 scalar), bones per vertex, channel set.
void BM_SkinVertices(benchmark::State& state)
{
    const bool scalar = state.range(0) != 0;
    const int bones = static_cast<int>(state.range(1));
    const int channelSet = static_cast<int>(state.range(2));
    const int bonesIndex = bones == 1 ? 0 : bones == 2 ? 1 : 2;
    const SkinVerticesFunction kernel = (scalar ? SkinVerticesScalar : SkinVertices)[bonesIndex][channelSet];

    std::vector<Matrix4x4f> boneMatrices(32);
    for (size_t i = 0; i < boneMatrices.size(); ++i)
        boneMatrices[i].SetTRS(Vector3f(static_cast<float>(i), 0, 1), Normalize(Quaternionf(0.1f * i, 0.2f, 0.3f, 1.0f)), Vector3f(1, 1, 1));

    std::vector<unsigned char> skin(kVertexCount * SkinRecordSize(bones));
    for (size_t v = 0; v < kVertexCount; ++v)
    {
        unsigned char* record = skin.data() + v * SkinRecordSize(bones);
        const int weightBytes = bones == 1 ? 0 : 4 * bones;
        for (int b = 0; b < bones; ++b)
        {
            const float weight = 1.0f / static_cast<float>(bones);
            const int32_t index = static_cast<int32_t>((v * 7 + b * 5) % boneMatrices.size());
            if (bones > 1)
                std::memcpy(record + 4 * b, &weight, 4);
            std::memcpy(record + weightBytes + 4 * b, &index, 4);
        }
    }

    const size_t recordSize = SkinVertexRecordSize(channelSet);
    const std::vector<float> source = MakeFloats(kVertexCount * recordSize / 4);
    std::vector<unsigned char> destination(kVertexCount * recordSize);
    for (auto _ : state)
    {
        kernel(boneMatrices.data(), source.data(), source.data() + source.size(), skin.data(), destination.data());
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kVertexCount));
    state.SetLabel(scalar ? "scalar" : "simd");
}
BENCHMARK(BM_SkinVertices)
    ->ArgNames({"scalar", "bones", "set"})
    ->Args({0, 1, 1})->Args({1, 1, 1})
    ->Args({0, 2, 1})->Args({1, 2, 1})
    ->Args({0, 4, 0})->Args({1, 4, 0})
    ->Args({0, 4, 2})->Args({1, 4, 2});
}
