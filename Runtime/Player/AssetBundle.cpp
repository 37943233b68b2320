#include "Runtime/Player/AssetBundle.h"

#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingComponentQueries.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/FileStream.h"
#include "Runtime/Player/PreloadManager.h"
#include "Runtime/Player/ResourceManager.h"
#include "Runtime/Player/WebFileReader.h"
#include "Runtime/Player/WebFileReaderRegistry.h"
#include "Runtime/Serialize/PersistentManager.h"

#include <algorithm>
#include <mutex>

KESTO_IMPLEMENT_OBJECT_TRANSFERS(AssetBundle)

namespace
{
// Stream kinds whose inner files stay in the reader's memory blocks.
constexpr int kBundleCompressedMemoryKind = 0;
constexpr int kBundleUncompressedMemoryKind = 2;

void ReportBundleMessage(const std::string& message, int mode)
{
    ReportLogMessage(message.c_str(), 0, __FILE__, __LINE__, mode, 0);
}
} // namespace

AssetBundle::AssetBundle(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    SetHideFlags(kFactoryHideFlags);
}

AssetBundle::~AssetBundle()
{
    if (m_Reader != nullptr)
    {
        std::lock_guard<std::recursive_mutex> lock(WebFileReaderRegistry::GetLock());
        m_Reader->Release();
    }
}

void AssetBundle::RegisterClassCallbacks()
{
    ClassRegistration<AssetBundle>::RegisterClassCallbacks();
}

void AssetBundle::SetReader(WebFileReader* reader)
{
    std::lock_guard<std::recursive_mutex> lock(WebFileReaderRegistry::GetLock());
    if (reader != nullptr)
    {
        reader->AddRef();
        reader->SetOwningBundle(GetInstanceID());
    }
    if (m_Reader != nullptr)
        m_Reader->Release();
    m_Reader = reader;
}

AssetBundle::Range AssetBundle::GetPathRange(const std::string& name) const
{
    return m_Container.equal_range(ToLowerASCII(name));
}

void AssetBundle::PreloadRun(const AssetInfo& info) const
{
    const int64_t tableSize = static_cast<int64_t>(m_PreloadTable.size());
    const int64_t first = info.preloadIndex;
    const int64_t end = first + static_cast<int64_t>(info.preloadSize);
    // Bundle data comes from outside: a run that does not lie inside the table resolves only
    // the entries that do.
    if (info.preloadIndex < 0 || info.preloadSize < 0 || end > tableSize)
        ReportBundleMessage(FormatString("The asset bundle '%s' has a preload run (index %d, size %d) outside its "
                                         "preload table of %d entries.",
                                         GetName().c_str(), info.preloadIndex, info.preloadSize,
                                         static_cast<int32_t>(tableSize)),
                            kLogModeError);
    // The table is copied: loading an entry may run code that unloads this very bundle.
    const std::vector<PPtr<Object>> table = m_PreloadTable;
    for (int64_t index = std::max<int64_t>(first, 0); index < std::min(end, tableSize); ++index)
        DereferenceInstanceID(table[static_cast<size_t>(index)].GetInstanceID());
}

ScriptingObject AssetBundle::Load(const std::string& name, ScriptingClass type)
{
    if (type == nullptr)
        return nullptr;
    const int32_t selfID = GetInstanceID();
    const Range range = GetPathRange(name);
    // Entries are copied first: loading may change or delete this bundle.
    const std::vector<AssetInfo> entries = [&range] {
        std::vector<AssetInfo> copied;
        for (auto entry = range.first; entry != range.second; ++entry)
            copied.push_back(entry->second);
        return copied;
    }();
    for (const AssetInfo& info : entries)
    {
        Object* asset = DereferenceInstanceID(info.asset.GetInstanceID());
        if (asset == nullptr)
            continue;
        ScriptingObject wrapper = CreateOrGetScriptingWrapper(asset);
        ScriptingObject found = nullptr;
        if (wrapper != nullptr && IsClassOrSubclassOf(ScriptingObjectGetClass(wrapper), type))
            found = wrapper;
        else if (asset->GetClassID() == GameObject::kClassID)
            found = GetComponentOfClass(*static_cast<GameObject*>(asset), type);
        if (found == nullptr)
            continue;
        if (FindObjectByInstanceID(selfID) == this)
            PreloadRun(info);
        return found;
    }
    return nullptr;
}

Object* AssetBundle::GetMainAsset()
{
    PreloadAsset(std::string());
    return DereferenceInstanceID(m_MainAsset.asset.GetInstanceID());
}

void AssetBundle::PreloadAsset(const std::string& name)
{
    if (name.empty())
    {
        if (FindObjectByInstanceID(m_MainAsset.asset.GetInstanceID()) == nullptr)
            PreloadRun(m_MainAsset);
        return;
    }
    const Range range = GetPathRange(name);
    std::vector<AssetInfo> entries;
    for (auto entry = range.first; entry != range.second; ++entry)
        entries.push_back(entry->second);
    for (const AssetInfo& info : entries)
        PreloadRun(info);
}

bool AssetBundle::CheckCompatibility(const std::string& name, std::string& error) const
{
    error.clear();
    bool scriptFailed = false;
    for (const AssetBundleScriptInfo& info : m_ScriptCompatibility)
    {
        const MonoScript* script = FindScriptByFullName(info.className.text.c_str(), info.nameSpace.text.c_str(),
                                                        info.assemblyName.text.c_str());
        if (script == nullptr || script->GetPropertiesHash() == info.hash)
            continue;
        const std::string fullName =
            info.nameSpace.text.empty() ? info.className.text : info.nameSpace.text + "." + info.className.text;
        ReportBundleMessage(FormatString("AssetBundle loading failed because the %s script serialization hash does not "
                                         "match. Supported: %08x, loading: %08x\n",
                                         fullName.c_str(), script->GetPropertiesHash(), info.hash),
                            kLogModeWarning);
        scriptFailed = true;
    }
    if (scriptFailed)
    {
        error = FormatString("The asset bundle '%s' could not be loaded because it references scripts that are not "
                             "compatible with the currently loaded ones. Rebuild the AssetBundle to fix this error.",
                             name.c_str());
        return false;
    }

    bool classFailed = false;
    const BuildSettings* settings = GetBuildSettingsIfExists();
    for (const auto& [classID, hash] : m_ClassCompatibility)
    {
        const uint32_t supported = settings != nullptr ? settings->GetHashOfClass(classID) : 0;
        if (supported == 0 || supported == hash)
            continue;
        const char* className = ClassRegistry::IsRegistered(classID) ? ClassRegistry::GetClassName(classID) : "";
        ReportBundleMessage(FormatString("AssetBundle loading failed because the %s class serialization hash does not "
                                         "match. Supported: %08x, loading: %08x\n",
                                         className, supported, hash),
                            kLogModeWarning);
        classFailed = true;
    }
    if (classFailed)
    {
        error = FormatString("The asset bundle '%s' could not be loaded because it contains run-time classes of "
                             "incompatible version. Rebuild the AssetBundle to fix this error.",
                             name.c_str());
        return false;
    }

    if (m_RuntimeCompatibility == 0)
    {
        error = FormatString("The asset bundle '%s' could not be loaded because it is not compatible with this newer "
                             "version of the Kesto runtime. Rebuild the AssetBundle to fix this error.",
                             name.c_str());
        return false;
    }
    return true;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects)
{
    PreloadManager& preload = GetPreloadManager();
    preload.LockPreloading();

    std::vector<std::string> files;
    const FileStream* stream = m_Reader != nullptr ? m_Reader->GetStream() : nullptr;
    const int kind = stream != nullptr ? stream->GetKind() : -1;
    if (kind != kBundleCompressedMemoryKind && kind != kBundleUncompressedMemoryKind)
    {
        ReportBundleMessage("Resource file has already been unloaded.", kLogModeError);
        preload.UnlockPreloading();
        return;
    }
    for (const WebFileEntry& entry : stream->GetFiles())
        files.push_back(entry.name);

    // Nothing of this object is used once it is deleted below.
    const int32_t selfID = GetInstanceID();
    PersistentManager& manager = GetPersistentManager();
    for (const std::string& path : files)
    {
        if (unloadAllLoadedObjects)
        {
            InstanceIDSet loaded;
            manager.GetLoadedInstanceIDsOfFile(path, loaded);
            ObjectRegistryAutoLock lock;
            for (int32_t instanceID : loaded)
            {
                if (instanceID == selfID)
                    continue;
                if (Object* object = FindObjectByInstanceIDLocked(instanceID))
                    DeleteObjectLocked(object);
            }
        }
        manager.RemoveObjectsFromPath(path);
    }

    if (Object* self = FindObjectByInstanceID(selfID))
        DeleteObject(self);

    for (const std::string& path : files)
        manager.CloseFile(path);
    preload.UnlockPreloading();
}
