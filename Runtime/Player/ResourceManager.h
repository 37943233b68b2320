#pragma once

#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The build's table of loadable resources: every resource path with the asset stored under
// it, and per asset the assets that must be loaded with it. Read from "mainData" at start-up
// and never written at run time.

// Path to asset. Keys compare as unsigned bytes; equal keys keep the order they were read in.
using ResourceContainer = std::multimap<std::string, PPtr<Object>>;

// The container as it is stored: count, then each padded path and its reference.
struct ResourceContainerEntries
{
    std::vector<std::pair<AlignedString, PPtr<Object>>> entries;
};

template <>
struct SerializeTraits<ResourceContainerEntries>
{
    static constexpr uint32_t kMetaFlags = 0;
    static constexpr uint64_t kMinimumStreamSize = 4;
    static constexpr bool kIsBulkData = false;
    static const char* GetTypeString() { return "map"; }
    static const void* GetValueAddress(const ResourceContainerEntries& data) { return &data; }
    template <class TransferFunction>
    static void Transfer(ResourceContainerEntries& data, TransferFunction& transfer)
    {
        transfer.TransferArray(data.entries);
    }
};

struct ResourceManager_Dependency
{
    PPtr<Object> m_Object;
    std::vector<PPtr<Object>> m_Dependencies;
};

template <>
struct SerializeTraits<ResourceManager_Dependency>
{
    static constexpr uint32_t kMetaFlags = 0;
    static constexpr uint64_t kMinimumStreamSize = 12;
    static constexpr bool kIsBulkData = false;
    static const char* GetTypeString() { return "ResourceManager_Dependency"; }
    static const void* GetValueAddress(const ResourceManager_Dependency& data) { return &data; }
    template <class TransferFunction>
    static void Transfer(ResourceManager_Dependency& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.m_Object, "m_Object");
        transfer.Transfer(data.m_Dependencies, "m_Dependencies");
    }
};

class ResourceManager : public GlobalGameManager
{
public:
    using Base = GlobalGameManager;
    static constexpr int32_t kClassID = 147;
    static constexpr int32_t kBaseClassID = 6;
    static constexpr const char* kClassName = "ResourceManager";
    static constexpr bool kIsAbstract = false;

    using Range = std::pair<ResourceContainer::const_iterator, ResourceContainer::const_iterator>;

    ResourceManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

    int32_t GetClassID() const override { return kClassID; }
    // The unloading of unused assets keeps the manager apart from other objects.
    bool FirstClassQuery() const override { return true; }
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();

    // The entries stored under exactly the ASCII lower-case form of the path.
    Range GetPathRange(const std::string& path) const;
    // Loads, depth first, the assets the dependency list names for the asset and theirs in
    // turn; an asset with a record of its own is followed once per call.
    void PreloadDependencies(int32_t instanceID) const;

    // For building and tests: the read-time order of the dependency list is restored by
    // SortDependencies.
    void AddResource(const std::string& path, PPtr<Object> asset) { m_Container.emplace(path, asset); }
    void AddDependency(ResourceManager_Dependency dependency) { m_DependentAssets.push_back(std::move(dependency)); }
    void SortDependencies();
    const ResourceContainer& GetContainer() const { return m_Container; }
    const std::vector<ResourceManager_Dependency>& GetDependentAssets() const { return m_DependentAssets; }

private:
    ResourceContainer m_Container;
    std::vector<ResourceManager_Dependency> m_DependentAssets;
};

template <class TransferFunction>
void ResourceManager::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    ResourceContainerEntries stored;
    if constexpr (!TransferFunction::kIsReading)
        for (const auto& [path, asset] : m_Container)
            stored.entries.emplace_back(AlignedString{path}, asset);
    transfer.Transfer(stored, "m_Container");
    if constexpr (TransferFunction::kIsReading || TransferFunction::kIsRemapping)
    {
        m_Container.clear();
        for (auto& [path, asset] : stored.entries)
            m_Container.emplace(std::move(path.text), asset);
    }
    transfer.Transfer(m_DependentAssets, "m_DependentAssets");
    if constexpr (TransferFunction::kIsReading)
        SortDependencies();
}

// Manager-table slot 12; null when there is none.
ResourceManager* GetResourceManagerIfExists();
ResourceManager& GetResourceManager();

// "KestoEngine.Resources::Load": the first entry under the path whose wrapper is of the type
// (or derives from it), or the type's component of a game object stored there; null when
// none. Dependencies of every entry that loads are loaded first. A null type raises
// NullReferenceException "(null)".
ScriptingObject LoadResourceFromScript(const std::string& pathUTF8, ScriptingObject type);

// The ASCII lower-case form: only 'A' to 'Z' change.
std::string ToLowerASCII(const std::string& text);
