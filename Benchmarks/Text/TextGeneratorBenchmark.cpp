// Laying out a 1,000-character rich-text paragraph: anew every time (the cache emptied before
// each layout) against the same inputs found in the layout cache, which allocates nothing.
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Text/Fonts/Font.h"
#include "Runtime/Text/Fonts/FontClasses.h"
#include "Runtime/Text/Fonts/TextGenerator.h"
#include "Runtime/Text/TextGeneratorCache.h"
#include "Runtime/Textures/Texture2D.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
size_t s_Allocations = 0;

void CountAllocation(size_t, MemoryLabel)
{
    ++s_Allocations;
}

std::string RichParagraph()
{
    const std::string sentence = "The <b>quick</b> brown <i>fox</i> jumps over the <size=20>lazy</size> "
                                 "<color=#ff8000ff>dog</color>, and ";
    std::string text;
    while (text.size() < 1000)
        text += sentence;
    text.resize(1000);
    return text;
}

struct BenchmarkFont
{
    BenchmarkFont()
    {
        texture = NewEngineObject<Texture2D>(AwakeMode::CreatedFromCode, kMemTexture);
        font = NewEngineObject<Font>(AwakeMode::CreatedFromCode, kMemFont);
        font->SetTexture(texture);
        std::ifstream file(GetBuiltinFontFilePath(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        font->SetDynamicFontData(bytes.data(), bytes.size(), 16);
    }
    ~BenchmarkFont()
    {
        ClearTextGeneratorCache();
        DeleteObject(font);
        DeleteObject(texture);
    }
    Font* font = nullptr;
    Texture2D* texture = nullptr;
};

TextGenerationSettings ParagraphSettings(Font* font)
{
    TextGenerationSettings settings;
    settings.font = font;
    settings.extents = Vector2f(400.0f, 2000.0f);
    settings.richText = true;
    return settings;
}

void BM_PopulateRichParagraphLaidOutAnew(benchmark::State& state)
{
    BenchmarkFont font;
    const std::string text = RichParagraph();
    const TextGenerationSettings settings = ParagraphSettings(font.font);
    TextGenerator generator;
    for (auto _ : state)
    {
        ClearTextGeneratorCache();
        benchmark::DoNotOptimize(generator.Populate(text, settings));
    }
    state.counters["vertices"] = static_cast<double>(generator.GetVertexCount());
}
BENCHMARK(BM_PopulateRichParagraphLaidOutAnew);

void BM_PopulateRichParagraphCacheHit(benchmark::State& state)
{
    BenchmarkFont font;
    const std::string text = RichParagraph();
    const TextGenerationSettings settings = ParagraphSettings(font.font);
    TextGenerator generator;
    generator.Populate(text, settings);
    generator.Populate(text, settings);
    s_Allocations = 0;
    SetAllocationObserver(&CountAllocation);
    for (auto _ : state)
        benchmark::DoNotOptimize(generator.Populate(text, settings));
    SetAllocationObserver(nullptr);
    if (!generator.LastLayoutWasCached())
        state.SkipWithError("the layout was not found in the cache");
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(s_Allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PopulateRichParagraphCacheHit);
} // namespace
