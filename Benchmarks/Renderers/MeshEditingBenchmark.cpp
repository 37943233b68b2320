// Mesh editing and compression: a script's set_vertices of 60,000 positions (a new count, so the
// bounds are recomputed) against a memcpy of the same bytes, and unpacking a million 16-bit
// quantised floats against a plain integer-to-float loop over the same number of items.
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/PackedBitVector.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace
{
constexpr uint32_t kPositionCount = 60000;
constexpr int kPackedItems = 1000000;

std::vector<Vector3f> MakePositions(uint32_t count)
{
    std::vector<Vector3f> positions(count);
    for (uint32_t v = 0; v < count; ++v)
    {
        const float f = static_cast<float>(v);
        positions[v] = Vector3f(f * 0.01f, -f * 0.02f, (v % 97) * 0.5f);
    }
    return positions;
}

void BM_SetVerticesWithBounds(benchmark::State& state)
{
    auto* mesh = static_cast<Mesh*>(ClassRegistry::CreateObject(Mesh::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    const std::vector<Vector3f> positions = MakePositions(kPositionCount);
    uint32_t count = kPositionCount;
    for (auto _ : state)
    {
        // Alternating counts make every call resize and recompute the bounds.
        count = count == kPositionCount ? kPositionCount - 1 : kPositionCount;
        mesh->SetVertices(positions.data(), count);
        benchmark::DoNotOptimize(mesh->GetLocalAABB());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kPositionCount * sizeof(Vector3f));
    DeleteObject(mesh);
}
BENCHMARK(BM_SetVerticesWithBounds);

void BM_MemcpyPositions(benchmark::State& state)
{
    const std::vector<Vector3f> positions = MakePositions(kPositionCount);
    std::vector<Vector3f> target(kPositionCount);
    for (auto _ : state)
    {
        std::memcpy(target.data(), positions.data(), kPositionCount * sizeof(Vector3f));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kPositionCount * sizeof(Vector3f));
}
BENCHMARK(BM_MemcpyPositions);

void BM_UnpackSixteenBitFloats(benchmark::State& state)
{
    std::vector<float> values(kPackedItems);
    for (int i = 0; i < kPackedItems; ++i)
        values[i] = static_cast<float>(i % 1000) * 0.125f - 3.0f;
    PackedFloatVector packed;
    packed.PackFloats(values.data(), 1, sizeof(float), kPackedItems, 16, false);
    std::vector<float> out(kPackedItems);
    for (auto _ : state)
    {
        packed.UnpackFloats(out.data(), 1, sizeof(float));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPackedItems);
}
BENCHMARK(BM_UnpackSixteenBitFloats);

void BM_PlainIntegerToFloat(benchmark::State& state)
{
    std::vector<uint16_t> integers(kPackedItems);
    for (int i = 0; i < kPackedItems; ++i)
        integers[i] = static_cast<uint16_t>(i * 37);
    std::vector<float> out(kPackedItems);
    for (auto _ : state)
    {
        for (int i = 0; i < kPackedItems; ++i)
            out[i] = static_cast<float>(integers[i]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPackedItems);
}
BENCHMARK(BM_PlainIntegerToFloat);
} // namespace
