#pragma once

#include "Game/Sample/SampleBundleFile.h"
#include "Kits/ClassLibrary/System/Collections/IEnumerator.h"
#include "ScriptingAPI/Application/PlatformServices.h"
#include "ScriptingAPI/Core/EngineObjects.h"

#include <cstdint>
#include <string>

// The sample application's asset-bundle scripts. BundleDemo downloads "Crate.kesto3d" beside the
// application's data (or the URL a test sets), takes the bundle, loads the "Crate" prefab and
// places a copy of it; it tries the bundle's refusals (a load without type, a request without
// bundle or operation), unloads the bundle keeping what it loaded, places a second copy, opens the
// download again and unloads that with everything loaded from it, logging each outcome. With a
// cacheVersion other than 0 it downloads for the download cache at that version instead
// (WWW.LoadFromCacheOrDownload). CrateLog rides on the prefab and logs its Awake, Start and first
// Update.
namespace Sample
{
struct CrateLog : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(CrateLog, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, updated)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Awake)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
};

struct BundleDemo : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(BundleDemo, KestoEngine::MonoBehaviour)

    // 0: an ordinary download.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, cacheVersion)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, Say, lintra::String* text)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, System::Collections::IEnumerator*, LoadCrate, lintra::String* url)
};

// Replaces the download's URL (empty: the file beside the application's data).
void SetBundleDemoURL(const std::string& url);

void LinkSampleBundles();
} // namespace Sample
