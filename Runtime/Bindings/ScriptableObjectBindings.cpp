#include "Runtime/Bindings/ScriptableObjectBindings.h"

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Mono/ScriptingObjectServices.h"

#include <string>

namespace
{
void ScriptableObject_Internal_CreateScriptableObject(ScriptingObject self)
{
    ConnectNewScriptableObject(self);
}

ScriptingObject ScriptableObject_CreateInstance(ScriptingString className)
{
    const std::string name = className != nullptr ? ScriptingStringToUTF8(className) : std::string();
    return CreateScriptableObjectFromName(name.c_str());
}

ScriptingObject ScriptableObject_CreateInstanceFromType(ScriptingObject type)
{
    return CreateScriptableObjectFromType(type);
}
} // namespace

void RegisterScriptableObjectBindings()
{
    RegisterInternalCall("KestoEngine.ScriptableObject::Internal_CreateScriptableObject",
                         &ScriptableObject_Internal_CreateScriptableObject);
    RegisterInternalCall("KestoEngine.ScriptableObject::CreateInstance", &ScriptableObject_CreateInstance);
    RegisterInternalCall("KestoEngine.ScriptableObject::CreateInstanceFromType",
                         &ScriptableObject_CreateInstanceFromType);
}
