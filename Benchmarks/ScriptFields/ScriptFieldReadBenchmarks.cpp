// Binary read of the script fields of 10,000 instances of a 20-field script class: the command
// lists are built once for the class, and reading the same data again into the same instances
// reuses every array, so it allocates no managed memory.
#include "Kits/Lintra/BoehmGC.h"
#include "Kits/Lintra/LintraList.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/TransferScriptFields.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/BlockMemoryCacheWriter.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector3.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace benchfields
{
struct Pair
{
    float weight;
    int32_t count;
};

struct Twenty : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(Twenty, KestoEngine::MonoBehaviour)
    int32_t a0;
    int32_t a1;
    float f0;
    float f1;
    double d0;
    bool b0;
    uint8_t u0;
    KestoEngine::Vector3 v0;
    KestoEngine::Vector3 v1;
    KestoEngine::Quaternion q0;
    KestoEngine::Color c0;
    KestoEngine::Rect r0;
    int32_t a2;
    int32_t a3;
    Pair pair;
    lintra::ArrayOf<int32_t>* ints;
    lintra::ArrayOf<float>* floats;
    lintra::ArrayOf<KestoEngine::Vector3>* points;
    lintra::List<int32_t>* intList;
    lintra::ArrayOf<Pair>* pairs;
};

using namespace lintra;
LINTRA_STRUCT(Pair, "Assembly-CSharp.dll", "Bench", "Pair", kClassPublic | kClassSerializable)
    LINTRA_FIELD(weight, kFieldPublic)
    LINTRA_FIELD(count, kFieldPublic)
LINTRA_STRUCT_END()
LINTRA_CLASS(Twenty, "Assembly-CSharp.dll", "Bench", "Twenty", KestoEngine::MonoBehaviour, kClassPublic)
    LINTRA_FIELD(a0, kFieldPublic)
    LINTRA_FIELD(a1, kFieldPublic)
    LINTRA_FIELD(f0, kFieldPublic)
    LINTRA_FIELD(f1, kFieldPublic)
    LINTRA_FIELD(d0, kFieldPublic)
    LINTRA_FIELD(b0, kFieldPublic)
    LINTRA_FIELD(u0, kFieldPublic)
    LINTRA_FIELD(v0, kFieldPublic)
    LINTRA_FIELD(v1, kFieldPublic)
    LINTRA_FIELD(q0, kFieldPublic)
    LINTRA_FIELD(c0, kFieldPublic)
    LINTRA_FIELD(r0, kFieldPublic)
    LINTRA_FIELD(a2, kFieldPublic)
    LINTRA_FIELD(a3, kFieldPublic)
    LINTRA_FIELD(pair, kFieldPublic)
    LINTRA_FIELD(ints, kFieldPublic)
    LINTRA_FIELD(floats, kFieldPublic)
    LINTRA_FIELD(points, kFieldPublic)
    LINTRA_FIELD(intList, kFieldPublic)
    LINTRA_FIELD(pairs, kFieldPublic)
LINTRA_END()
} // namespace benchfields

namespace
{
constexpr int kInstanceCount = 10000;

// How many command blocks were built (one for the class, whatever the number of reads).
// Static data is scanned by the collector: the instances stay alive through this array.
lintra::ArrayOf<lintra::Object*>* s_Instances = nullptr;
MonoScriptCache* s_Cache = nullptr;
ScriptingClass s_Class = nullptr;
std::vector<uint8_t> s_Bytes;

void EnsureScripts()
{
    if (s_Class != nullptr)
        return;
    if (!lintra::IsInitialized())
        CreateRootScriptingDomain();
    if (GetMessageHandlerTable() == nullptr)
    {
        CreateMessageTables();
        BuildMessageTables();
    }
    MonoManager* manager = MonoManagerSingletonIfExists();
    if (manager == nullptr)
    {
        manager = static_cast<MonoManager*>(
            ClassRegistry::CreateObject(MonoManager::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        manager->GetAssemblyNames() = {"KestoEngine.dll", "Assembly-CSharp.dll"};
        manager->Awaken(AwakeMode::ManagerFromCode);
    }
    s_Class = FindScriptingClassInAssemblies("Assembly-CSharp.dll", "Bench", "Twenty");
    s_Cache = MonoScriptCache::Build(s_Class, false, nullptr);

    auto* source = static_cast<benchfields::Twenty*>(ScriptingObjectNew(s_Class));
    source->a0 = 1;
    source->f1 = 2.5f;
    source->ints = lintra::NewArrayOf<int32_t>(ScriptingClassFromName(ScriptingGetCorlib(), "System", "Int32"), 16);
    source->floats = lintra::NewArrayOf<float>(ScriptingClassFromName(ScriptingGetCorlib(), "System", "Single"), 8);
    BlockMemoryCacheWriter memory(kMemTempAlloc);
    BinaryWriteTransfer writer(0);
    writer.GetCache().InitWrite(memory);
    TransferScriptInstance(writer, source, s_Class, s_Cache);
    writer.GetCache().CompleteWriting();
    s_Bytes.resize(memory.GetFileLength());
    for (size_t i = 0; i < s_Bytes.size(); ++i)
        s_Bytes[i] = memory.GetBlocks()[i / BlockMemoryCacheWriter::kBlockSize][i % BlockMemoryCacheWriter::kBlockSize];
    s_Bytes.resize(s_Bytes.size() + 64);
}

void ReadInto(ScriptingObject instance)
{
    uint8_t* block = s_Bytes.data();
    MemoryCacherReadBlocks source(&block, static_cast<int32_t>(s_Bytes.size() - 64), s_Bytes.size());
    BinaryReadTransfer reader(0);
    reader.GetCache().InitRead(source, 0, s_Bytes.size() - 64);
    TransferScriptInstance(reader, instance, s_Class, s_Cache);
    reader.GetCache().End();
}

void MakeInstances()
{
    ScriptingClass objectClass = ScriptingClassFromName(ScriptingGetCorlib(), "System", "Object");
    s_Instances = lintra::NewArrayOf<lintra::Object*>(objectClass, kInstanceCount);
    for (int i = 0; i < kInstanceCount; ++i)
        s_Instances->Elements()[i] = ScriptingObjectNew(s_Class);
}

void BM_ReadIntoFreshInstances(benchmark::State& state)
{
    EnsureScripts();
    for (auto _ : state)
    {
        state.PauseTiming();
        MakeInstances();
        state.ResumeTiming();
        for (int i = 0; i < kInstanceCount; ++i)
            ReadInto(s_Instances->Elements()[i]);
    }
    state.counters["list_builds"] = static_cast<double>(GetScriptTransferCacheBuildCount());
    state.SetItemsProcessed(state.iterations() * kInstanceCount);
}
BENCHMARK(BM_ReadIntoFreshInstances)->Unit(benchmark::kMillisecond);

void BM_ReadSameDataAgain(benchmark::State& state)
{
    EnsureScripts();
    MakeInstances();
    for (int i = 0; i < kInstanceCount; ++i)
        ReadInto(s_Instances->Elements()[i]);
    size_t managedBytes = 0;
    for (auto _ : state)
    {
        const size_t before = GC_get_total_bytes();
        for (int i = 0; i < kInstanceCount; ++i)
            ReadInto(s_Instances->Elements()[i]);
        managedBytes += GC_get_total_bytes() - before;
    }
    state.counters["list_builds"] = static_cast<double>(GetScriptTransferCacheBuildCount());
    state.counters["managed_bytes_per_pass"] = static_cast<double>(managedBytes) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kInstanceCount);
}
BENCHMARK(BM_ReadSameDataAgain)->Unit(benchmark::kMillisecond);
} // namespace
