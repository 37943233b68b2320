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
// download again and unloads that with everything loaded from it, logging each outcome. CrateLog
// rides on the prefab and logs its Awake, Start and first Update.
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

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, Say, lintra::String* text)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, System::Collections::IEnumerator*, LoadCrate, lintra::String* url)
};

// Replaces the download's URL (empty: the file beside the application's data).
void SetBundleDemoURL(const std::string& url);

// Hands the script a request made elsewhere (one made for the download cache, which no script
// call makes) in place of the one it would make for the URL; null: the script makes its own.
using BundleDemoRequestFunction = KestoEngine::WWW* (*)(lintra::String* url);
void SetBundleDemoRequestFunction(BundleDemoRequestFunction function);

void LinkSampleBundles();
} // namespace Sample
