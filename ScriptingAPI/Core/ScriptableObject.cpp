#include "ScriptingAPI/Core/EngineObjects.h"

#include "ScriptingAPI/Core/InternalCallBinding.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(ScriptableObject, "KestoEngine.dll", "KestoEngine", "ScriptableObject", Object, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(Internal_CreateScriptableObject, lintra::kMethodPrivate)
    LINTRA_METHOD_OVERLOAD(CreateInstance, ScriptableObject* (*)(lintra::String*), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(CreateInstance, ScriptableObject* (*)(lintra::Type*), lintra::kMethodPublic)
    LINTRA_METHOD(CreateInstanceFromType, lintra::kMethodPrivate)
LINTRA_END()
// clang-format on

void LinkScriptableObjectClasses()
{
}

void ScriptableObject::ctor()
{
    Object::ctor();
    // The engine connects the objects it makes before their constructor runs; only a wrapper
    // made by `new` still has no engine object, and the engine would ignore the others anyway.
    if (m_KestoRuntimeReferenceData.instanceID == 0)
        Internal_CreateScriptableObject(this);
}

void ScriptableObject::Internal_CreateScriptableObject(ScriptableObject* self)
{
    using Function = void (*)(ScriptableObject*);
    static Function s_Function = nullptr;
    BindInternalCall(s_Function, "KestoEngine.ScriptableObject::Internal_CreateScriptableObject(KestoEngine."
                                 "ScriptableObject)")(self);
}

ScriptableObject* ScriptableObject::CreateInstance(lintra::String* className)
{
    using Function = ScriptableObject* (*)(lintra::String*);
    static Function s_Function = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.ScriptableObject::CreateInstance(System.String)")(className);
}

ScriptableObject* ScriptableObject::CreateInstance(lintra::Type* type)
{
    return CreateInstanceFromType(type);
}

ScriptableObject* ScriptableObject::CreateInstanceFromType(lintra::Type* type)
{
    using Function = ScriptableObject* (*)(lintra::Type*);
    static Function s_Function = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.ScriptableObject::CreateInstanceFromType(System.Type)")(type);
}
} // namespace KestoEngine
