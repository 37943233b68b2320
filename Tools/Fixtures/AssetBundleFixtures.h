#pragma once
// Asset bundles written with the engine's own writers. The bundle file holds the "Crate"
// prefab: game object "Crate" (path ID 2) with its transform (3) and, with a script, a
// Sample.CrateLog behaviour (6) whose script asset (7) is in the file too; its child "Lid" (4)
// with its transform (5); and "Notes", a text asset (8). The bundle object (path ID 1 unless
// moved) lists "crate" (the prefab, its run being every object of the prefab) and "notes", with
// the prefab as main asset. Shared by the tests, the data tool and the fuzz seeds.
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/AssetBundle.h"
#include "Runtime/Serialize/GenerateIDFunctor.h"
#include "Runtime/Serialize/PPtrRemapper.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Tools/WebFile/WebFileWriter.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

constexpr const char* kCrateBundleFileName = "CAB-crate";
constexpr const char* kCrateScriptClass = "CrateLog";
constexpr const char* kCrateScriptNamespace = "Sample";
constexpr const char* kCrateScriptAssembly = "Assembly-CSharp.dll";

struct CrateBundleOptions
{
    bool withScript = false;
    // 0 leaves the bundle object out.
    int32_t bundlePathID = 1;
    std::vector<AssetBundleScriptInfo> scripts;
    std::vector<std::pair<int32_t, uint32_t>> classes;
    uint32_t runtimeCompatibility = 1;
    // The prefab's run in the preload table; without values, the whole prefab.
    std::optional<int32_t> crateRunIndex;
    std::optional<int32_t> crateRunSize;
};

// Every null reference of a behaviour becomes its script before it joins its game object.
struct CrateScriptReference : GenerateIDFunctor
{
    explicit CrateScriptReference(int32_t script) : scriptID(script) {}
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t) override { return instanceID == 0 ? scriptID : instanceID; }
    int32_t scriptID;
};

inline std::vector<uint8_t> WriteCrateBundleFile(const CrateBundleOptions& options = {})
{
    GameObject crate(kMemBaseObject, ObjectCreationMode::Default);
    Transform crateTransform(kMemBaseObject, ObjectCreationMode::Default);
    GameObject lid(kMemBaseObject, ObjectCreationMode::Default);
    Transform lidTransform(kMemBaseObject, ObjectCreationMode::Default);
    MonoBehaviour behaviour(kMemBaseObject, ObjectCreationMode::Default);
    MonoScript script(kMemBaseObject, ObjectCreationMode::Default);
    TextAsset notes(kMemBaseObject, ObjectCreationMode::Default);
    AssetBundle bundle(kMemBaseObject, ObjectCreationMode::Default);
    // Stand-in IDs: the writer only needs them to tell the objects apart.
    int32_t standInID = -3001;
    for (Object* object : std::initializer_list<Object*>{&crate, &crateTransform, &lid, &lidTransform, &behaviour,
                                                         &script, &notes, &bundle})
    {
        object->SetInstanceID(standInID);
        standInID -= 2;
        object->SetPersistent(true);
    }

    crate.SetName("Crate");
    crate.AddComponentEntry(&crateTransform);
    crateTransform.Reset();
    crateTransform.SetLocalPosition(Vector3f(0.0f, 2.0f, 0.0f));
    script.Init(std::string(), kCrateScriptClass, kCrateScriptNamespace, kCrateScriptAssembly, false);
    script.SetName(kCrateScriptClass);
    if (options.withScript)
    {
        CrateScriptReference reference(script.GetInstanceID());
        PPtrRemapper remapper(kTransferNoFlags, true, reference);
        behaviour.VirtualTransferRemap(remapper);
        crate.AddComponentEntry(&behaviour);
    }
    crate.SetActive(true);
    lid.SetName("Lid");
    lid.AddComponentEntry(&lidTransform);
    lidTransform.Reset();
    lidTransform.SetLocalPosition(Vector3f(0.0f, 0.5f, 0.0f));
    lidTransform.SetParent(&crateTransform, kDisableTransformMessages);
    lid.SetActive(true);
    notes.SetName("Notes");
    notes.SetScriptText("A crate with a lid.");

    std::vector<PPtr<Object>>& table = bundle.GetPreloadTable();
    for (Object* object : std::initializer_list<Object*>{&crate, &crateTransform, &lid, &lidTransform})
        table.emplace_back(object);
    if (options.withScript)
    {
        table.emplace_back(&behaviour);
        table.emplace_back(&script);
    }
    const int32_t prefabRun = static_cast<int32_t>(table.size());
    table.emplace_back(&notes);
    const AssetInfo crateInfo{options.crateRunIndex.value_or(0), options.crateRunSize.value_or(prefabRun),
                              PPtr<Object>(&crate)};
    bundle.SetName("crate");
    bundle.GetContainer().emplace("crate", crateInfo);
    bundle.GetContainer().emplace("notes", AssetInfo{prefabRun, 1, PPtr<Object>(&notes)});
    bundle.GetMainAssetInfo() = crateInfo;
    bundle.GetScriptCompatibility() = options.scripts;
    bundle.GetClassCompatibility() = options.classes;
    bundle.SetRuntimeCompatibility(options.runtimeCompatibility);

    SerializedFileWriter writer;
    if (options.bundlePathID != 0)
        writer.AddObject(options.bundlePathID, bundle);
    writer.AddObject(options.bundlePathID == 2 ? 9 : 2, crate);
    writer.AddObject(3, crateTransform);
    writer.AddObject(4, lid);
    writer.AddObject(5, lidTransform);
    if (options.withScript)
    {
        writer.AddObject(6, behaviour);
        writer.AddObject(7, script);
    }
    writer.AddObject(8, notes);
    std::vector<uint8_t> bytes = writer.Write();
    // The stack objects must not leave links behind in each other.
    lidTransform.SetParentLinkInternal(nullptr);
    crateTransform.ClearChildEntries();
    return bytes;
}

// The bundle file first, then any further files, in a compressed container.
inline std::vector<uint8_t> WriteCrateBundle(const CrateBundleOptions& options = {},
                                             const std::string& fileName = kCrateBundleFileName,
                                             std::vector<WebFileInnerFile> more = {})
{
    std::vector<WebFileInnerFile> files = {{fileName, WriteCrateBundleFile(options)}};
    for (WebFileInnerFile& file : more)
        files.push_back(std::move(file));
    return WriteWebFile(files);
}
