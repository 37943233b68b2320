#include "Runtime/Player/AssetBundleLoading.h"

#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Player/AssetBundle.h"
#include "Runtime/Player/FileStream.h"
#include "Runtime/Player/WebFileReader.h"
#include "Runtime/Serialize/PersistentManager.h"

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
        // A name listed twice in one container counts as a file that cannot be read.
        if (files[i].blocks == nullptr || manager.IsStreamOpen(files[i].name) ||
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
