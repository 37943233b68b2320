#include "ScriptingAPI/Core/AssetBundle.h"

#include "Kits/Lintra/LintraCast.h"
#include "ScriptingAPI/Core/InternalCallBinding.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(AssetBundle, "KestoEngine.dll", "KestoEngine", "AssetBundle", Object, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_METHOD(get_mainAsset, lintra::kMethodPublic)
    LINTRA_METHOD(Load, lintra::kMethodPublic)
    LINTRA_METHOD(Unload, lintra::kMethodPublic)
LINTRA_END()
LINTRA_CLASS(AssetBundleRequest, "KestoEngine.dll", "KestoEngine", "AssetBundleRequest", AsyncOperation, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_FIELD(m_AssetBundle, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Path, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Type, lintra::kFieldPrivate)
    LINTRA_METHOD(get_asset, lintra::kMethodPublic)
LINTRA_END()
LINTRA_CLASS(AssetBundleCreateRequest, "KestoEngine.dll", "KestoEngine", "AssetBundleCreateRequest", AsyncOperation, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_METHOD(get_assetBundle, lintra::kMethodPublic)
    LINTRA_METHOD(DisableCompatibilityChecks, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkAssetBundleClasses()
{
}

KestoEngine::Object* AssetBundle::get_mainAsset()
{
    static lintra::Object* (*s_Function)(AssetBundle*) = nullptr;
    return static_cast<KestoEngine::Object*>(
        BindInternalCall(s_Function, "KestoEngine.AssetBundle::get_mainAsset()")(this));
}

KestoEngine::Object* AssetBundle::Load(lintra::String* name, lintra::Type* type)
{
    static lintra::Object* (*s_Function)(AssetBundle*, lintra::String*, lintra::Type*) = nullptr;
    return static_cast<KestoEngine::Object*>(
        BindInternalCall(s_Function, "KestoEngine.AssetBundle::Load(System.String,System.Type)")(this, name, type));
}

void AssetBundle::Unload(bool unloadAllLoadedObjects)
{
    static void (*s_Function)(AssetBundle*, int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.AssetBundle::Unload(System.Boolean)")(this, unloadAllLoadedObjects ? 1 : 0);
}

KestoEngine::Object* AssetBundleRequest::get_asset()
{
    return lintra::NotNull(m_AssetBundle)->Load(m_Path, m_Type);
}

AssetBundle* AssetBundleCreateRequest::get_assetBundle()
{
    static lintra::Object* (*s_Function)(AssetBundleCreateRequest*) = nullptr;
    return static_cast<AssetBundle*>(
        BindInternalCall(s_Function, "KestoEngine.AssetBundleCreateRequest::get_assetBundle()")(this));
}

void AssetBundleCreateRequest::DisableCompatibilityChecks()
{
    static void (*s_Function)(AssetBundleCreateRequest*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.AssetBundleCreateRequest::DisableCompatibilityChecks()")(this);
}
} // namespace KestoEngine
