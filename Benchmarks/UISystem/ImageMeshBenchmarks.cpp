// The image meshes in a frame: 200 sliced images regenerated into the pooled vertex list
// allocate nothing on the managed heap, and a tiled image at the tile cap refills its list
// without growing it after the first frame, timed against copying the same vertex bytes.
#include "Benchmarks/Support/BenchScriptEngine.h"
#include "Kits/Lintra/LintraGCHandle.h"
#include "UI/Core/Image.h"
#include "UI/UIRegistration.h"

#include <benchmark/benchmark.h>

#include <gc.h>

#include <cstring>
#include <vector>

namespace
{
using KestoEngine::UI::Image;

constexpr int kSlicedImages = 200;

Image::MeshInput BorderedSprite(Image::Type type, float width, float height)
{
    Image::MeshInput input;
    input.type = type;
    input.rect = KestoEngine::Rect(-width / 2, -height / 2, width, height);
    input.pivot = KestoEngine::Vector2(0.5f, 0.5f);
    input.hasSprite = true;
    input.hasBorder = true;
    input.outerUV = KestoEngine::Vector4(0, 0, 1, 1);
    input.innerUV = KestoEngine::Vector4(1 / 3.0f, 1 / 3.0f, 2 / 3.0f, 2 / 3.0f);
    input.border = KestoEngine::Vector4(10, 10, 10, 10);
    input.spriteSize = KestoEngine::Vector2(30, 30);
    input.pixelsPerUnit = 1;
    return input;
}

Image::VertexList* PooledList()
{
    KestoEngine::UI::RegisterUISystem();
    StartBenchScriptEngine();
    return Image::GetVboPool()->Get();
}

void BM_Regenerate200SlicedImages(benchmark::State& state)
{
    Image::VertexList* list = PooledList();
    const uint32_t handle = lintra::GCHandleNew(list);
    std::vector<Image::MeshInput> images;
    for (int i = 0; i < kSlicedImages; ++i)
        images.push_back(BorderedSprite(Image::Type::Sliced, 40.0f + static_cast<float>(i % 17), 30.0f));
    const size_t before = GC_get_total_bytes();
    int64_t frames = 0;
    for (auto _ : state)
    {
        for (const Image::MeshInput& image : images)
        {
            Image::GenerateMesh(image, list);
            benchmark::DoNotOptimize(list->get_Count());
            list->Clear();
        }
        ++frames;
    }
    const size_t allocated = GC_get_total_bytes() - before;
    state.counters["managed_bytes_per_frame"] = frames > 0 ? static_cast<double>(allocated) / static_cast<double>(frames) : 0.0;
    if (allocated != 0)
        state.SkipWithError("regenerating the sliced images allocated on the managed heap");
    Image::GetVboPool()->Release(list);
    lintra::GCHandleFree(handle);
}

void BM_TiledImageAtTheCap(benchmark::State& state)
{
    Image::VertexList* list = PooledList();
    const uint32_t handle = lintra::GCHandleNew(list);
    const Image::MeshInput tiled = BorderedSprite(Image::Type::Tiled, 100020.0f, 1020.0f);
    Image::GenerateMesh(tiled, list); // the first frame grows the list to the capped size
    const int32_t capacity = list->get_Capacity();
    list->Clear();
    int64_t grown = 0;
    for (auto _ : state)
    {
        Image::GenerateMesh(tiled, list);
        grown += list->get_Capacity() != capacity ? 1 : 0;
        benchmark::DoNotOptimize(list->get_Count());
        state.counters["vertices"] = list->get_Count();
        list->Clear();
    }
    state.counters["frames_that_grew_the_list"] = static_cast<double>(grown);
    if (grown != 0)
        state.SkipWithError("the tiled image grew its list after the first frame");
    Image::GetVboPool()->Release(list);
    lintra::GCHandleFree(handle);
}

// The floor for the tiled image: the same vertex bytes copied.
void BM_CopyTheTiledImagesVertexBytes(benchmark::State& state)
{
    const size_t bytes = static_cast<size_t>(100 * 100 + 4 * 100 + 4) * 4 * sizeof(KestoEngine::UIVertex);
    std::vector<uint8_t> source(bytes, 1), destination(bytes);
    for (auto _ : state)
    {
        std::memcpy(destination.data(), source.data(), bytes);
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_Regenerate200SlicedImages);
BENCHMARK(BM_TiledImageAtTheCap);
BENCHMARK(BM_CopyTheTiledImagesVertexBytes);
} // namespace
