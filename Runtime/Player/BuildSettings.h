#pragma once

#include "Runtime/Objects/GameManager.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The build's description: the scenes in build order and the data file of each, the engine
// version that built the data, the build tool's switches, and a hash per native class for
// comparing asset bundles. Preloaded from "mainData"; read-only afterwards.

// The class hashes, kept as a vector sorted by class ID and stored as a map.
struct RuntimeClassHashes
{
    std::vector<std::pair<int32_t, uint32_t>> entries;
};

template <>
struct SerializeTraits<RuntimeClassHashes>
{
    static constexpr uint32_t kMetaFlags = 0;
    static constexpr uint64_t kMinimumStreamSize = 4;
    static constexpr bool kIsBulkData = false;
    static const char* GetTypeString() { return "map"; }
    static const void* GetValueAddress(const RuntimeClassHashes& data) { return &data; }
    template <class TransferFunction>
    static void Transfer(RuntimeClassHashes& data, TransferFunction& transfer)
    {
        transfer.TransferArray(data.entries);
    }
};

class BuildSettings : public GlobalGameManager
{
public:
    using Base = GlobalGameManager;
    static constexpr int32_t kClassID = 141;
    static constexpr int32_t kBaseClassID = 6;
    static constexpr const char* kClassName = "BuildSettings";
    static constexpr bool kIsAbstract = false;
    // Flags stored between the scene list and the switches that nothing consults.
    static constexpr int kCarriedFlagCount = 11;

    BuildSettings(MemoryLabel label, ObjectCreationMode mode);

    int32_t GetClassID() const override { return kClassID; }
    // Derives the level file names and the version number.
    void Awaken(AwakeMode mode) override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();

    // Empty for an index outside the list.
    std::string GetLevelFileName(int32_t index) const;
    // The scene's file name without folders and extension; empty outside the list.
    std::string GetLevelName(int32_t index) const;
    // The first scene whose name equals the name, ignoring ASCII case; -1 when none.
    int32_t GetLevelIndex(const std::string& name) const;
    // 0 for a class without a stored hash.
    uint32_t GetHashOfClass(int32_t classID) const;

    int32_t GetLevelCount() const { return static_cast<int32_t>(levels.size()); }
    int32_t GetVersionNumber() const { return m_VersionNumber; }

    std::vector<std::string> levels;
    std::vector<std::string> levelFileNames;
    RuntimeClassHashes runtimeClassHashes;
    bool carriedFlags[kCarriedFlagCount] = {};
    bool enableDynamicBatching = true;
    bool isDebugBuild = true;
    bool usesOnMouseEvents = true;
    bool hasOculusPlugin = false;
    std::string m_Version;
    std::string carriedString;

private:
    int32_t m_VersionNumber = 0;
};

BuildSettings& GetBuildSettings();
BuildSettings* GetBuildSettingsIfExists();
