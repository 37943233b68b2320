#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/YieldInstructions.h"

// Scripts' view of a downloaded asset bundle, and the requests that hand bundles and their
// assets to scripts.
namespace KestoEngine
{
struct AssetBundle : Object
{
    LINTRA_OBJECT(AssetBundle, Object)
    // The main asset whatever its class, or null.
    KestoEngine::Object* get_mainAsset();
    // The first asset stored under the name (compared in lower case) of the type, or null.
    KestoEngine::Object* Load(lintra::String* name, lintra::Type* type);
    // Closes the bundle; with unloadAllLoadedObjects also destroys what was loaded from it.
    void Unload(bool unloadAllLoadedObjects);
};

// The engine fills the bundle, name and type of the load; the asset is loaded when asked.
struct AssetBundleRequest : AsyncOperation
{
    LINTRA_OBJECT(AssetBundleRequest, AsyncOperation)
    AssetBundle* m_AssetBundle;
    lintra::String* m_Path;
    lintra::Type* m_Type;
    KestoEngine::Object* get_asset();
};

struct AssetBundleCreateRequest : AsyncOperation
{
    LINTRA_OBJECT(AssetBundleCreateRequest, AsyncOperation)
    AssetBundle* get_assetBundle();
    void DisableCompatibilityChecks();
};

void LinkAssetBundleClasses();
} // namespace KestoEngine
