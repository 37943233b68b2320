// Outlining a 256 × 256 sprite with holes, as a polygon collider's default shape asks for it
// (trace, simplify, tessellate), against the 5 ms the collider's reset may take; and packing
// sprite images into an atlas.

#include "Runtime/Textures/SpriteOutline.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace
{
constexpr int kSide = 256;

// A disc with four round holes and a few islands around it.
std::vector<uint8_t> SpriteWithHoles()
{
    std::vector<uint8_t> pixels(static_cast<size_t>(kSide) * kSide * 4, 0);
    const auto inCircle = [](int x, int y, int cx, int cy, int r) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r; };
    for (int y = 0; y < kSide; ++y)
    {
        for (int x = 0; x < kSide; ++x)
        {
            bool solid = inCircle(x, y, 128, 128, 100);
            for (const auto& [cx, cy] : {std::pair{90, 90}, {166, 90}, {90, 166}, {166, 166}})
                solid = solid && !inCircle(x, y, cx, cy, 18);
            for (const auto& [cx, cy] : {std::pair{12, 12}, {244, 12}, {12, 244}, {244, 244}})
                solid = solid || inCircle(x, y, cx, cy, 9);
            pixels[(static_cast<size_t>(y) * kSide + x) * 4 + 3] = solid ? 255 : 0;
        }
    }
    return pixels;
}

void BM_OutlineSpriteWithHoles(benchmark::State& state)
{
    const std::vector<uint8_t> pixels = SpriteWithHoles();
    std::vector<Vector2f> vertices;
    std::vector<int> indices;
    size_t paths = 0;
    for (auto _ : state)
    {
        SpriteOutline outline;
        // The collider's parameters: tolerance 200, holes, the minimum extrusion, detail 0.25.
        outline.Generate(pixels.data(), kSide, kSide, 200, 1, 1, 1, 0.75f, 1.0f);
        TessellateSpriteOutline(outline, vertices, indices);
        paths = outline.GetPathCount();
        benchmark::DoNotOptimize(indices.data());
    }
    state.counters["paths"] = static_cast<double>(paths);
    state.counters["triangles"] = static_cast<double>(indices.size() / 3);
}
BENCHMARK(BM_OutlineSpriteWithHoles)->Unit(benchmark::kMillisecond);
} // namespace
