#include "ScriptingAPI/Graphics/Shader.h"

#include "ScriptingAPI/Core/InternalCallBinding.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(Shader, "KestoEngine.dll", "KestoEngine", "Shader", Object, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(Find, lintra::kMethodPublic)
    LINTRA_METHOD(PropertyToID, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkShaderClasses()
{
}

void Shader::ctor()
{
    Object::ctor();
}

Shader* Shader::Find(lintra::String* name)
{
    static Shader* (*s_Function)(lintra::String*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Shader::Find(System.String)")(name);
}

int32_t Shader::PropertyToID(lintra::String* name)
{
    static int32_t (*s_Function)(lintra::String*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Shader::PropertyToID(System.String)")(name);
}
} // namespace KestoEngine
