#include "Runtime/Bindings/ResourceBindings.h"

#include "Kits/Lintra/LintraInternalCalls.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Player/BuiltinResourceTable.h"
#include "Runtime/Player/ResourceManager.h"
#include "Runtime/Player/UnloadUnusedAssets.h"
#include "ScriptingAPI/Core/YieldInstructions.h"

#include <string>

namespace
{
// A null path reads as the empty path, which names no entry.
std::string PathToUTF8(lintra::String* path)
{
    return ScriptingStringIsNull(path) ? std::string() : ScriptingStringToUTF8(path);
}

lintra::Object* Resources_Load(lintra::String* path, lintra::Object* type)
{
    return LoadResourceFromScript(PathToUTF8(path), type);
}

lintra::Object* Resources_GetBuiltinResource(lintra::Object* type, lintra::String* path)
{
    return GetBuiltinResourceFromScript(type, PathToUTF8(path));
}

lintra::Object* Resources_UnloadUnusedAssets()
{
    UnloadUnusedAssetsOperation* operation = CreateUnloadUnusedAssetsOperation();
    // Without the script manager there is no class to wrap the operation in.
    const MonoManager* scripts = MonoManagerSingletonIfExists();
    ScriptingClass klass = scripts != nullptr ? scripts->GetCommonClasses().asyncOperation : nullptr;
    if (klass == nullptr)
    {
        operation->Release();
        return nullptr;
    }
    // The managed object owns the caller's reference; InternalDestroy drops it.
    auto* wrapper = static_cast<KestoEngine::AsyncOperation*>(ScriptingObjectNew(klass));
    wrapper->m_Ptr = reinterpret_cast<intptr_t>(static_cast<AsyncOperation*>(operation));
    return wrapper;
}
} // namespace

void RegisterResourceBindings()
{
    lintra::runtime_api_add_internal_call("KestoEngine.Resources::Load(System.String,System.Type)",
                                          reinterpret_cast<const void*>(&Resources_Load));
    lintra::runtime_api_add_internal_call("KestoEngine.Resources::GetBuiltinResource(System.Type,System.String)",
                                          reinterpret_cast<const void*>(&Resources_GetBuiltinResource));
    lintra::runtime_api_add_internal_call("KestoEngine.Resources::UnloadUnusedAssets()",
                                          reinterpret_cast<const void*>(&Resources_UnloadUnusedAssets));
}
