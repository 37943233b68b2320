#include "Runtime/Player/BuildSettings.h"

#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Utilities/PathUtility.h"
#include "Runtime/Foundation/Utilities/StringUtility.h"
#include "Runtime/Foundation/Utilities/VersionNumber.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TagManager.h"

#include <algorithm>
#include <cassert>

namespace
{
constexpr int32_t kBuildSettingsVersion = 2;
constexpr const char* kDefaultVersion = "1.6.0";

// No name is given to the carried flags by the data they come from; these keep them apart.
constexpr const char* kCarriedFlagNames[BuildSettings::kCarriedFlagCount] = {
    "carriedFlag0", "carriedFlag1", "carriedFlag2", "carriedFlag3", "carriedFlag4", "carriedFlag5",
    "carriedFlag6", "carriedFlag7", "carriedFlag8", "carriedFlag9", "carriedFlag10"};

std::string SceneName(const std::string& path)
{
    return PathWithoutExtension(PathLastComponent(path));
}

bool IsValidIndex(int32_t index, size_t count)
{
    return index >= 0 && static_cast<size_t>(index) < count;
}
} // namespace

BuildSettings::BuildSettings(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_Version(kDefaultVersion)
{
    m_VersionNumber = static_cast<int32_t>(ParseVersionNumber(m_Version.c_str()));
}

template <class TransferFunction>
void BuildSettings::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.SetVersion(kBuildSettingsVersion);

    // Each scene path is padded to 4 bytes in the stream.
    std::vector<AlignedString> storedLevels;
    if constexpr (TransferFunction::kIsWriting || TransferFunction::kIsBuildingTypeTree)
        for (const std::string& level : levels)
            storedLevels.push_back(AlignedString{level});
    transfer.Transfer(storedLevels, "levels");
    if constexpr (TransferFunction::kIsReading)
    {
        levels.clear();
        for (AlignedString& level : storedLevels)
            levels.push_back(std::move(level.text));
    }

    for (int i = 0; i < kCarriedFlagCount; ++i)
        transfer.Transfer(carriedFlags[i], kCarriedFlagNames[i]);
    transfer.Transfer(enableDynamicBatching, "enableDynamicBatching");
    transfer.Transfer(isDebugBuild, "isDebugBuild");
    transfer.Transfer(usesOnMouseEvents, "usesOnMouseEvents");
    transfer.Transfer(hasOculusPlugin, "hasOculusPlugin");
    transfer.Align();
    transfer.Transfer(m_Version, "m_Version");
    transfer.Align();
    transfer.Transfer(carriedString, "carriedString");
    transfer.Align();
    transfer.Transfer(runtimeClassHashes, "runtimeClassHashes");
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(BuildSettings)

void BuildSettings::RegisterClassCallbacks()
{
    ClassRegistration<BuildSettings>::RegisterClassCallbacks();
}

void BuildSettings::Awaken(AwakeMode)
{
    levelFileNames = levels;
    if (levels.empty())
    {
        levelFileNames.push_back("mainData");
        levels.push_back(std::string());
    }
    else
    {
        levelFileNames[0] = "mainData";
        for (size_t i = 1; i < levelFileNames.size(); ++i)
            levelFileNames[i] = FormatString("level%d", static_cast<int>(i - 1));
    }
    m_VersionNumber = static_cast<int32_t>(ParseVersionNumber(m_Version.c_str()));
}

std::string BuildSettings::GetLevelFileName(int32_t index) const
{
    return IsValidIndex(index, levelFileNames.size()) ? levelFileNames[static_cast<size_t>(index)] : std::string();
}

std::string BuildSettings::GetLevelName(int32_t index) const
{
    return IsValidIndex(index, levels.size()) ? SceneName(levels[static_cast<size_t>(index)]) : std::string();
}

int32_t BuildSettings::GetLevelIndex(const std::string& name) const
{
    for (size_t i = 0; i < levels.size(); ++i)
    {
        if (StrICmp(SceneName(levels[i]).c_str(), name.c_str()) == 0)
            return static_cast<int32_t>(i);
    }
    return -1;
}

uint32_t BuildSettings::GetHashOfClass(int32_t classID) const
{
    const auto& entries = runtimeClassHashes.entries;
    const auto found = std::lower_bound(entries.begin(), entries.end(), classID,
                                        [](const std::pair<int32_t, uint32_t>& entry, int32_t id) {
                                            return entry.first < id;
                                        });
    return found != entries.end() && found->first == classID ? found->second : 0;
}

BuildSettings& GetBuildSettings()
{
    Object* manager = GetGlobalManager(kBuildSettingsSlot);
    assert(manager != nullptr);
    return *static_cast<BuildSettings*>(manager);
}

BuildSettings* GetBuildSettingsIfExists()
{
    return static_cast<BuildSettings*>(GetGlobalManagerIfExists(kBuildSettingsSlot));
}
