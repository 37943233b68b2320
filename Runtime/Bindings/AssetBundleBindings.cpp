#include "Runtime/Bindings/AssetBundleBindings.h"

#include "Platform/iOS/WWW.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Player/AssetBundle.h"
#include "Runtime/Player/AssetBundleCreateRequest.h"
#include "ScriptingAPI/Application/PlatformServices.h"
#include "ScriptingAPI/Core/AssetBundle.h"

#include <string>

namespace
{
ScriptingObject WrapperOf(Object* object)
{
    return object != nullptr ? CreateOrGetScriptingWrapper(object) : nullptr;
}

ScriptingObject WWW_get_assetBundle(KestoEngine::WWW* self)
{
    if (self == nullptr || self->m_Ptr == 0)
        RaiseNullReferenceException("WWW class has already been disposed.");
    return WrapperOf(reinterpret_cast<::WWW*>(self->m_Ptr)->GetAssetBundle());
}

ScriptingObject AssetBundle_Load(ScriptingObject self, lintra::String* name, lintra::Object* type)
{
    CheckNotNullOrRaise(type);
    AssetBundle* bundle = ScriptingObjectToAssetBundleOrThrow(self);
    const std::string path = ScriptingStringIsNull(name) ? std::string() : ScriptingStringToUTF8(name);
    return bundle->Load(path, ScriptingClassOfType(type));
}

ScriptingObject AssetBundle_get_mainAsset(ScriptingObject self)
{
    return WrapperOf(ScriptingObjectToAssetBundleOrThrow(self)->GetMainAsset());
}

void AssetBundle_Unload(ScriptingObject self, int32_t unloadAllLoadedObjects)
{
    ScriptingObjectToAssetBundleOrThrow(self)->Unload(unloadAllLoadedObjects != 0);
}

// A request the engine did not fill has no operation to read.
AssetBundleCreateRequest& OperationOrRaise(KestoEngine::AssetBundleCreateRequest* self)
{
    auto* operation = self != nullptr ? dynamic_cast<AssetBundleCreateRequest*>(reinterpret_cast<AsyncOperation*>(self->m_Ptr))
                                      : nullptr;
    if (operation == nullptr)
        RaiseNullReferenceException("GetRef");
    return *operation;
}

ScriptingObject AssetBundleCreateRequest_get_assetBundle(KestoEngine::AssetBundleCreateRequest* self)
{
    return WrapperOf(OperationOrRaise(self).GetAssetBundle());
}

void AssetBundleCreateRequest_DisableCompatibilityChecks(KestoEngine::AssetBundleCreateRequest* self)
{
    OperationOrRaise(self).DisableCompatibilityChecks();
}
} // namespace

void RegisterAssetBundleBindings()
{
    RegisterInternalCall("KestoEngine.WWW::get_assetBundle", &WWW_get_assetBundle);
    RegisterInternalCall("KestoEngine.AssetBundle::Load(System.String,System.Type)", &AssetBundle_Load);
    RegisterInternalCall("KestoEngine.AssetBundle::get_mainAsset()", &AssetBundle_get_mainAsset);
    RegisterInternalCall("KestoEngine.AssetBundle::Unload(System.Boolean)", &AssetBundle_Unload);
    RegisterInternalCall("KestoEngine.AssetBundleCreateRequest::get_assetBundle", &AssetBundleCreateRequest_get_assetBundle);
    RegisterInternalCall("KestoEngine.AssetBundleCreateRequest::DisableCompatibilityChecks",
                         &AssetBundleCreateRequest_DisableCompatibilityChecks);
}
