// The system font table against reading the files: building the newest system's list
// allocates only the map nodes and the file keys too long for the string's own buffer
// (counter "expected"), a face lookup is two map finds with no allocation once the answer's
// strings have room, and FreeType opening one installed face is what each lookup replaces.
#include "Platform/iOS/SystemFontLists.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Text/SystemFontTable.h"

#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <set>
#include <string>

namespace
{
size_t s_Allocations = 0;

void CountAllocation(size_t, MemoryLabel)
{
    ++s_Allocations;
}

// Nodes of the file map and of each face map, and the keys std::string cannot hold inline.
size_t ExpectedAllocations(std::span<const SystemFontRow> rows)
{
    std::set<std::string> files;
    for (const SystemFontRow& row : rows)
        files.insert(row.fileKey);
    size_t longKeys = 0;
    for (const std::string& key : files)
        longKeys += key.size() > std::string().capacity() ? 1 : 0;
    return files.size() + rows.size() + longKeys;
}

void BM_BuildNewestSystemList(benchmark::State& state)
{
    const std::span<const SystemFontRow> rows = GetSystemFontListRows(SystemFontList::D);
    SetSystemFontRows(rows);
    s_Allocations = 0;
    for (auto _ : state)
    {
        SystemFontTable table;
        SetAllocationObserver(&CountAllocation);
        BuildSystemFontTable(table);
        SetAllocationObserver(nullptr);
        benchmark::DoNotOptimize(table.GetFileCount());
    }
    SetSystemFontRows({});
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(s_Allocations), benchmark::Counter::kAvgIterations);
    state.counters["expected"] = static_cast<double>(ExpectedAllocations(rows));
}
BENCHMARK(BM_BuildNewestSystemList);

void BM_LookUpAFace(benchmark::State& state)
{
    CreateSystemFontTable();
    SetSystemFontRows(GetSystemFontListRows(SystemFontList::D));
    SystemFontInfo info;
    GetSystemFontInfo("HelveticaNeue", 11, info);
    s_Allocations = 0;
    SetAllocationObserver(&CountAllocation);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(GetSystemFontInfo("HelveticaNeue", 11, info));
        benchmark::DoNotOptimize(info.faceCount);
    }
    SetAllocationObserver(nullptr);
    DestroySystemFontTable();
    SetSystemFontRows({});
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(s_Allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LookUpAFace);

void BM_FreeTypeOpensOneFace(benchmark::State& state)
{
    const char* path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(path))
    {
        state.SkipWithError("no DejaVu Sans installed");
        return;
    }
    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    for (auto _ : state)
    {
        FT_Face face = nullptr;
        if (FT_New_Face(library, path, 0, &face) == 0)
        {
            benchmark::DoNotOptimize(face->style_flags);
            FT_Done_Face(face);
        }
    }
    FT_Done_FreeType(library);
}
BENCHMARK(BM_FreeTypeOpensOneFace);
} // namespace
