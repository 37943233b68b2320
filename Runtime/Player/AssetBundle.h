#pragma once

#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class WebFileReader;

// One asset of a bundle: its run of the preload table and the asset itself.
struct AssetInfo
{
    int32_t preloadIndex = 0;
    int32_t preloadSize = 0;
    PPtr<Object> asset;
};

template <>
struct SerializeTraits<AssetInfo>
{
    static constexpr uint32_t kMetaFlags = 0;
    static constexpr uint64_t kMinimumStreamSize = 16;
    static constexpr bool kIsBulkData = false;
    static const char* GetTypeString() { return "AssetInfo"; }
    static const void* GetValueAddress(const AssetInfo& data) { return &data; }
    template <class TransferFunction>
    static void Transfer(AssetInfo& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.preloadIndex, "preloadIndex");
        transfer.Transfer(data.preloadSize, "preloadSize");
        transfer.Transfer(data.asset, "asset");
    }
};

// A script class whose serialized layout the bundle's data relies on, with its hash at build time.
struct AssetBundleScriptInfo
{
    AlignedString className;
    AlignedString nameSpace;
    AlignedString assemblyName;
    uint32_t hash = 0;
};

template <>
struct SerializeTraits<AssetBundleScriptInfo>
{
    static constexpr uint32_t kMetaFlags = 0;
    static constexpr uint64_t kMinimumStreamSize = 16;
    static constexpr bool kIsBulkData = false;
    static const char* GetTypeString() { return "AssetBundleScriptInfo"; }
    static const void* GetValueAddress(const AssetBundleScriptInfo& data) { return &data; }
    template <class TransferFunction>
    static void Transfer(AssetBundleScriptInfo& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.className, "className");
        transfer.Transfer(data.nameSpace, "nameSpace");
        transfer.Transfer(data.assemblyName, "assemblyName");
        transfer.Transfer(data.hash, "hash");
    }
};

// Path to asset. Keys compare as unsigned bytes; equal keys keep the order they were read in.
using AssetBundleContainer = std::multimap<std::string, AssetInfo>;

// The container as it is stored: count, then each padded path and its asset information.
struct AssetBundleContainerEntries
{
    std::vector<std::pair<AlignedString, AssetInfo>> entries;
};

template <>
struct SerializeTraits<AssetBundleContainerEntries>
{
    static constexpr uint32_t kMetaFlags = 0;
    static constexpr uint64_t kMinimumStreamSize = 4;
    static constexpr bool kIsBulkData = false;
    static const char* GetTypeString() { return "map"; }
    static const void* GetValueAddress(const AssetBundleContainerEntries& data) { return &data; }
    template <class TransferFunction>
    static void Transfer(AssetBundleContainerEntries& data, TransferFunction& transfer)
    {
        transfer.TransferArray(data.entries);
    }
};

// The first file of a downloaded bundle stores one: every asset of the bundle by lower-case path,
// the main asset, the objects each asset needs loaded with it and the hashes with which the bundle
// proves that it fits the running player. Opening the bundle registers the container's files as
// memory files; the bundle keeps the reader that holds their bytes.
class AssetBundle : public NamedObject
{
public:
    using Base = NamedObject;
    static constexpr int32_t kClassID = 142;
    static constexpr int32_t kBaseClassID = 130;
    static constexpr const char* kClassName = "AssetBundle";
    static constexpr bool kIsAbstract = false;
    // Hide flag 4: never saved.
    static constexpr int32_t kFactoryHideFlags = 4;

    using Range = std::pair<AssetBundleContainer::const_iterator, AssetBundleContainer::const_iterator>;

    AssetBundle(MemoryLabel label, ObjectCreationMode mode);
    ~AssetBundle() override;

    int32_t GetClassID() const override { return kClassID; }
    // The unloading of unused assets keeps bundles apart from other objects.
    bool FirstClassQuery() const override { return true; }
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();

    // The entries stored under exactly the ASCII lower-case form of the name.
    Range GetPathRange(const std::string& name) const;
    // The first asset under the name whose managed class is the type or derives from it, or the
    // type's component of a game object stored there, as its wrapper; its preload run is loaded
    // before it is answered. Null when none.
    ScriptingObject Load(const std::string& name, ScriptingClass type);
    // The main asset whatever its class, its run loaded first when it is not in memory yet.
    Object* GetMainAsset();
    // An empty name stands for the main asset, whose run is loaded unless it is in memory; any
    // other name loads the runs of the entries stored under it.
    void PreloadAsset(const std::string& name);
    // Script, class and runtime checks in that order; false with the error text on a mismatch,
    // after every mismatch of the failing kind was logged as a warning.
    bool CheckCompatibility(const std::string& name, std::string& error) const;
    // Closes the bundle's files and deletes this bundle (do not touch it afterwards); with
    // unloadAllLoadedObjects also the objects loaded from them.
    void Unload(bool unloadAllLoadedObjects);

    // Takes a reference to the reader and tells it this bundle's instance ID.
    void SetReader(WebFileReader* reader);
    WebFileReader* GetReader() const { return m_Reader; }

    std::vector<PPtr<Object>>& GetPreloadTable() { return m_PreloadTable; }
    AssetBundleContainer& GetContainer() { return m_Container; }
    AssetInfo& GetMainAssetInfo() { return m_MainAsset; }
    std::vector<AssetBundleScriptInfo>& GetScriptCompatibility() { return m_ScriptCompatibility; }
    std::vector<std::pair<int32_t, uint32_t>>& GetClassCompatibility() { return m_ClassCompatibility; }
    uint32_t GetRuntimeCompatibility() const { return m_RuntimeCompatibility; }
    void SetRuntimeCompatibility(uint32_t value) { m_RuntimeCompatibility = value; }

private:
    // Resolves the entries of the run that lie inside the table; a run reaching outside it is
    // reported once.
    void PreloadRun(const AssetInfo& info) const;

    std::vector<PPtr<Object>> m_PreloadTable;
    AssetBundleContainer m_Container;
    AssetInfo m_MainAsset;
    std::vector<AssetBundleScriptInfo> m_ScriptCompatibility;
    std::vector<std::pair<int32_t, uint32_t>> m_ClassCompatibility;
    uint32_t m_RuntimeCompatibility = 1;
    WebFileReader* m_Reader = nullptr;
};

template <class TransferFunction>
void AssetBundle::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.SetVersion(3);
    // Data that ends before the last field leaves the bundle marked as not built for this runtime.
    if constexpr (TransferFunction::kIsReading)
        m_RuntimeCompatibility = 0;
    transfer.Transfer(m_PreloadTable, "m_PreloadTable");
    AssetBundleContainerEntries stored;
    if constexpr (!TransferFunction::kIsReading)
        for (const auto& [path, info] : m_Container)
            stored.entries.emplace_back(AlignedString{path}, info);
    transfer.Transfer(stored, "m_Container");
    if constexpr (TransferFunction::kIsReading || TransferFunction::kIsRemapping)
    {
        m_Container.clear();
        for (auto& [path, info] : stored.entries)
            m_Container.emplace(std::move(path.text), info);
    }
    transfer.Transfer(m_MainAsset, "m_MainAsset");
    transfer.Transfer(m_ScriptCompatibility, "m_ScriptCompatibility");
    transfer.Transfer(m_ClassCompatibility, "m_ClassCompatibility");
    transfer.Transfer(m_RuntimeCompatibility, "m_RuntimeCompatibility");
}
