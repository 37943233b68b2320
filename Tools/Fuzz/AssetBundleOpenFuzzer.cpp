// libFuzzer driver for opening downloaded asset bundles: a container the header parse accepts is
// unpacked by a web-file reader, then opened as a bundle (checked or not, by the input's last
// byte) through its directory, file names, memory files and bundle object; the main asset and
// every container entry's preload run are resolved, and the bundle is unloaded with everything
// loaded from it. Nothing may fault, and no file of the container may stay open afterwards.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Runtime/Engine/EngineRegistration.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/LoadAwakeQueue.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/AssetBundle.h"
#include "Runtime/Player/AssetBundleLoading.h"
#include "Runtime/Player/PlayerInitEngine.h"
#include "Runtime/Player/WebFileReader.h"
#include "Runtime/Serialize/GlobalManagerLoading.h"
#include "Runtime/Serialize/PersistentManager.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace
{
void YieldWhileWaiting(double) { std::this_thread::yield(); }
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The engine's classes as the player registers them, so the bundle objects can be made.
    StartEngineWithClassesForFuzzing();
    InitPersistentManager();
    StopFuzzingUnless(PlayerLoadGlobalManagers("mainData").empty(), "PlayerLoadGlobalManagers");
    LoadAwakeQueue none(kMemTempAlloc);
    InstallLoadedManagers(none);
    SetWebFileReaderSleepFunction(&YieldWhileWaiting);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WebFileHeader header;
    if (ParseWebFileHeader(header, data, data + size) != kWebFileHeaderComplete)
        return 0;
    WebFileReader* reader = new WebFileReader(nullptr, 0, 0);
    reader->AddRef();
    reader->FeedDownloadedData(data, size, true);
    reader->WaitForWorker();
    const bool check = size > 0 && data[size - 1] % 2 == 0;
    std::vector<std::string> names;
    if (const FileStream* stream = reader->GetStream())
        for (const WebFileEntry& entry : stream->GetFiles())
            names.push_back(entry.name);
    if (AssetBundle* bundle = OpenAssetBundle(reader, "fuzz", check))
    {
        // Opening the same reader again answers the same bundle.
        if (OpenAssetBundle(reader, "fuzz", check) != bundle)
            __builtin_trap();
        const int32_t bundleID = bundle->GetInstanceID();
        bundle->GetMainAsset();
        std::vector<std::string> paths;
        for (const auto& entry : bundle->GetContainer())
            paths.push_back(entry.first);
        for (const std::string& path : paths)
        {
            // Loading may run code; the bundle is looked up again each time.
            if (FindObjectByInstanceID(bundleID) != bundle)
                break;
            bundle->PreloadAsset(path);
        }
        if (FindObjectByInstanceID(bundleID) == bundle)
            bundle->Unload(true);
    }
    for (const std::string& name : names)
        if (GetPersistentManager().IsStreamOpen(name) && GetPersistentManager().IsMemoryFile(name))
            __builtin_trap();
    reader->Release();
    return 0;
}
