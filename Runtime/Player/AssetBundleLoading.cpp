#include "Runtime/Player/AssetBundleLoading.h"

#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Utilities/StringUtility.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Player/AssetBundle.h"
#include "Runtime/Player/FileStream.h"
#include "Runtime/Player/WebFileReader.h"
#include "Runtime/Serialize/PersistentManager.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace
{
constexpr const char* kLevelFilePrefix = "BuildPlayer-";

bool BundleNameStartsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// The names a build gives the files of a bundle: a streamed scene first (or second, after its
// shared assets), or a custom or plain bundle file first.
bool AreBundleFileNames(const std::vector<WebFileEntry>& files)
{
    if (files.empty())
        return false;
    if (BundleNameStartsWith(files[0].name, kLevelFilePrefix))
        return true;
    if (files.size() >= 2 && BundleNameStartsWith(files[1].name, kLevelFilePrefix))
        return true;
    return BundleNameStartsWith(files[0].name, "CustomAssetBundle") || BundleNameStartsWith(files[0].name, "CAB");
}

// True when `text` is `prefix`, one or more digits, then `suffix`.
bool IsNumberedName(const std::string& text, const std::string& prefix, const std::string& suffix)
{
    if (text.size() <= prefix.size() + suffix.size() || text.compare(0, prefix.size(), prefix) != 0 ||
        text.compare(text.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(prefix.size()),
                       text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// The player's own data files, which the persistent manager finds by these same names (ignoring
// case): a bundle's file registered under one would be read in place of the player's scene or
// assets.
bool IsPlayerDataFileName(std::string name)
{
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return name == "maindata" || name == "resources.assets" || IsNumberedName(name, "level", "") ||
           IsNumberedName(name, "sharedassets", ".assets");
}

// Why a container's file names cannot be registered as they stand; empty when they can.
std::string RefusedBundleFileName(const std::vector<WebFileEntry>& files, const std::string& bundleName)
{
    for (size_t i = 0; i < files.size(); ++i)
    {
        const std::string& name = files[i].name;
        // Paths name the built-in resource files and the files beside the data.
        if (name.find_first_of("/\\") != std::string::npos)
            return FormatString("The asset bundle '%s' can't be loaded because its file '%s' names a path.",
                                bundleName.c_str(), name.c_str());
        if (IsPlayerDataFileName(name))
            return FormatString("The asset bundle '%s' can't be loaded because its file '%s' has the name of a "
                                "player data file.",
                                bundleName.c_str(), name.c_str());
        for (size_t earlier = 0; earlier < i; ++earlier)
        {
            if (StrICmp(files[earlier].name.c_str(), name.c_str()) == 0)
                return FormatString("The asset bundle '%s' can't be loaded because it holds the file '%s' twice.",
                                    bundleName.c_str(), name.c_str());
        }
    }
    return std::string();
}

void ReportBundleError(const std::string& message)
{
    ReportLogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeError, 0);
}

AssetBundle* LiveBundle(int32_t instanceID)
{
    Object* object = instanceID != 0 ? FindObjectByInstanceID(instanceID) : nullptr;
    return object != nullptr && object->GetClassID() == AssetBundle::kClassID ? static_cast<AssetBundle*>(object)
                                                                                : nullptr;
}
} // namespace

AssetBundle* OpenAssetBundle(WebFileReader* reader, const char* name, bool checkCompatibility)
{
    const FileStream* stream = reader != nullptr ? reader->GetStream() : nullptr;
    if (stream == nullptr || reader->IsFailed())
        return nullptr;
    const std::vector<WebFileEntry> files = stream->GetFiles();
    if (!files.empty())
    {
        if (AssetBundle* open = LiveBundle(reader->GetOwningBundle()))
            return open;
    }
    if (!AreBundleFileNames(files))
    {
        ReportBundleError("The kesto3d file is not a valid asset bundle.");
        return nullptr;
    }

    const std::string bundleName = name != nullptr ? name : "";
    const std::string refusal = RefusedBundleFileName(files, bundleName);
    if (!refusal.empty())
    {
        ReportBundleError(refusal);
        return nullptr;
    }
    PersistentManager& manager = GetPersistentManager();
    manager.Lock();
    for (const WebFileEntry& file : files)
    {
        if (manager.IsStreamOpen(file.name))
        {
            manager.Unlock();
            ReportBundleError(FormatString("The asset bundle '%s' can't be loaded because another asset bundle with the same "
                                     "files are already loaded",
                                     bundleName.c_str()));
            return nullptr;
        }
    }
    uint8_t* const* blocks = stream->GetBlockTable();
    for (size_t i = 0; i < files.size(); ++i)
    {
        if (files[i].blocks == nullptr ||
            !manager.LoadMemoryFile(files[i].name, blocks, files[i].start, static_cast<int32_t>(files[i].end)))
        {
            // What this attempt registered goes again, so a later download of the same files is
            // not refused as already loaded.
            for (size_t registered = 0; registered < i; ++registered)
                manager.CloseFile(files[registered].name);
            manager.Unlock();
            ReportBundleError(FormatString("The asset bundle '%s' can't be loaded because it was not built with the right "
                                     "version or build target.",
                                     bundleName.c_str()));
            return nullptr;
        }
    }
    manager.Unlock();
    return CreateAssetBundleObject(bundleName, files[0].name, reader, checkCompatibility);
}

AssetBundle* CreateAssetBundleObject(const std::string& name, const std::string& path, WebFileReader* reader,
                                     bool checkCompatibility)
{
    PersistentManager& manager = GetPersistentManager();
    int32_t localID = 0;
    for (int32_t candidate : {1, 2})
    {
        if (manager.GetSerializedClassID(path, candidate) == AssetBundle::kClassID)
        {
            localID = candidate;
            break;
        }
    }
    AssetBundle* bundle = nullptr;
    if (localID != 0)
    {
        Object* stored = DereferenceInstanceID(manager.GetInstanceIDFromPathAndFileID(path, localID));
        if (stored != nullptr && stored->GetClassID() == AssetBundle::kClassID)
            bundle = static_cast<AssetBundle*>(stored);
    }
    if (bundle == nullptr)
    {
        bundle = static_cast<AssetBundle*>(
            ClassRegistry::CreateObject(AssetBundle::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        if (bundle == nullptr)
            return nullptr;
        bundle->Reset();
        bundle->Awaken(AwakeMode::CreatedFromCode);
        bundle->SetRuntimeCompatibility(0);
    }
    if (reader != nullptr)
        bundle->SetReader(reader);
    if (checkCompatibility)
    {
        std::string error;
        if (!bundle->CheckCompatibility(name, error))
        {
            ReportBundleError(error);
            bundle->Unload(true);
            return nullptr;
        }
    }
    return bundle;
}
