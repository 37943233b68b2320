// Localisation lookups and the table's build. A lookup scans the lines in order, as the game's
// table always has, so the last of 1,000 tokens is the worst case; it must allocate nothing
// (texts are looked up every time a screen opens), and a hash lookup of the same token in the
// same run shows what the scan costs. The build of a 150 KB table is the start-up cost.
#include "Benchmarks/GameShell/GameShellBenchEngine.h"
#include "Game/Shell/CSVReader.h"
#include "Game/Shell/CsvTable.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraGCHandle.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/BoehmGC.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"

#include <gc.h>

#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace
{
size_t s_Allocations = 0;

void CountAllocation(size_t, MemoryLabel)
{
    ++s_Allocations;
}

// A table of `tokens` lines in the game's form: a token and five languages, some cells quoted.
std::string TableText(int32_t tokens)
{
    std::vector<std::vector<std::string>> rows;
    for (int32_t i = 0; i < tokens; ++i)
    {
        const std::string n = std::to_string(i);
        rows.push_back({"TOKEN" + n, "English text number " + n, "Texto, en castellano " + n,
                        "Le texte \"français\" " + n, "Deutscher Text " + n, "Testo italiano " + n});
    }
    return Game::WriteCsvTable(rows);
}

struct LookupBench
{
    uint32_t reader = 0;
    uint32_t lastToken = 0;
};

LookupBench& Lookups()
{
    static LookupBench bench = [] {
        StartGameShellBenchEngine();
        auto* reader = lintra::New<Game::CSVReader>(&lintra::ClassStorage<Game::CSVReader>());
        reader->grid = Game::CSVReader::SplitCsvGrid(System::StringMembers::FromUTF8(TableText(1000)));
        LookupBench made;
        made.reader = lintra::GCHandleNew(reader);
        made.lastToken = lintra::GCHandleNew(System::StringMembers::FromUTF8("TOKEN999"));
        return made;
    }();
    return bench;
}

void BM_GetEntryViaTokenLastOf1000(benchmark::State& state)
{
    auto* reader = static_cast<Game::CSVReader*>(lintra::GCHandleGetTarget(Lookups().reader));
    auto* token = static_cast<lintra::String*>(lintra::GCHandleGetTarget(Lookups().lastToken));
    s_Allocations = 0;
    SetAllocationObserver(&CountAllocation);
    const size_t managedBefore = GC_get_total_bytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(reader->GetEntryViaToken(token, 3));
    const size_t managedAfter = GC_get_total_bytes();
    SetAllocationObserver(nullptr);
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(s_Allocations), benchmark::Counter::kAvgIterations);
    state.counters["managed_bytes"] =
        benchmark::Counter(static_cast<double>(managedAfter - managedBefore), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GetEntryViaTokenLastOf1000);

void BM_HashLookupOfTheSameToken(benchmark::State& state)
{
    std::unordered_map<std::u16string, std::u16string> table;
    for (int32_t i = 0; i < 1000; ++i)
    {
        const std::string n = std::to_string(i);
        const std::string token = "TOKEN" + n;
        const std::string french = "Le texte \"français\" " + n;
        table.emplace(std::u16string(token.begin(), token.end()), std::u16string(french.begin(), french.end()));
    }
    const std::u16string token = u"TOKEN999";
    for (auto _ : state)
        benchmark::DoNotOptimize(table.find(token));
}
BENCHMARK(BM_HashLookupOfTheSameToken);

void BM_SplitCsvGrid150KB(benchmark::State& state)
{
    StartGameShellBenchEngine();
    std::string text;
    for (int32_t tokens = 1000; text.size() < 150 * 1024; tokens += 100)
        text = TableText(tokens);
    lintra::String* csv = System::StringMembers::FromUTF8(text);
    const uint32_t keep = lintra::GCHandleNew(csv);
    for (auto _ : state)
        benchmark::DoNotOptimize(Game::CSVReader::SplitCsvGrid(csv));
    lintra::GCHandleFree(keep);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_SplitCsvGrid150KB)->Unit(benchmark::kMillisecond);
} // namespace
