#include "ScriptingAPI/Core/Resources.h"

#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Core/InternalCallBinding.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(Resources, "KestoEngine.dll", "KestoEngine", "Resources", lintra::Object, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_METHOD_OVERLOAD(Load, KestoEngine::Object* (*)(lintra::String*, lintra::Type*), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(Load, KestoEngine::Object* (*)(lintra::String*), lintra::kMethodPublic)
    LINTRA_METHOD(GetBuiltinResource, lintra::kMethodPublic)
    LINTRA_METHOD(UnloadUnusedAssets, lintra::kMethodPublic)
LINTRA_END()
LINTRA_CLASS(ResourceRequest, "KestoEngine.dll", "KestoEngine", "ResourceRequest", AsyncOperation, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_FIELD(m_Path, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Type, lintra::kFieldPrivate)
    LINTRA_METHOD(get_asset, lintra::kMethodPublic)
LINTRA_END()
LINTRA_CLASS(Security, "KestoEngine.dll", "KestoEngine", "Security", lintra::Object, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_METHOD(LoadAndVerifyAssembly, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkResourceClasses()
{
}

KestoEngine::Object* Resources::Load(lintra::String* path, lintra::Type* systemTypeInstance)
{
    static lintra::Object* (*s_Function)(lintra::String*, lintra::Type*) = nullptr;
    return static_cast<KestoEngine::Object*>(
        BindInternalCall(s_Function, "KestoEngine.Resources::Load(System.String,System.Type)")(path, systemTypeInstance));
}

KestoEngine::Object* Resources::Load(lintra::String* path)
{
    return Load(path, TypeObjectOf<KestoEngine::Object>());
}

KestoEngine::Object* Resources::GetBuiltinResource(lintra::Type* type, lintra::String* path)
{
    static lintra::Object* (*s_Function)(lintra::Type*, lintra::String*) = nullptr;
    return static_cast<KestoEngine::Object*>(BindInternalCall(
        s_Function, "KestoEngine.Resources::GetBuiltinResource(System.Type,System.String)")(type, path));
}

AsyncOperation* Resources::UnloadUnusedAssets()
{
    static lintra::Object* (*s_Function)() = nullptr;
    return static_cast<AsyncOperation*>(
        BindInternalCall(s_Function, "KestoEngine.Resources::UnloadUnusedAssets()")());
}

KestoEngine::Object* ResourceRequest::get_asset()
{
    return Resources::Load(m_Path, m_Type);
}

lintra::Object* Security::LoadAndVerifyAssembly(lintra::ArrayOf<uint8_t>*)
{
    return nullptr;
}
} // namespace KestoEngine
