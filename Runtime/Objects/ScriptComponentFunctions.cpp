#include "Runtime/Objects/ScriptComponentFunctions.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Object.h"

namespace
{
ScriptComponentFunctions g_Functions = {};
bool g_Installed = false;

// Calls the installed function, or answers the value a process without scripts gives.
template <class Result, class Function, class... Arguments>
Result CallOr(Result fallback, Function function, Arguments... arguments)
{
    return function != nullptr ? function(arguments...) : fallback;
}
} // namespace

void SetScriptComponentFunctions(const ScriptComponentFunctions* functions)
{
    g_Functions = functions != nullptr ? *functions : ScriptComponentFunctions{};
    g_Installed = functions != nullptr;
}

bool AreScriptComponentFunctionsInstalled()
{
    return g_Installed;
}

MonoScript* MonoManagerFindScriptForClass(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return nullptr;
    return CallOr<MonoScript*>(nullptr, g_Functions.findScriptForClass, klass);
}

MonoScript* MonoManagerFindScriptByClassName(const char* className)
{
    if (className == nullptr)
        return nullptr;
    return CallOr<MonoScript*>(nullptr, g_Functions.findScriptByClassName, className);
}

ScriptingClassPtr MonoManagerClassIDToScriptingClass(int32_t classID)
{
    return CallOr<ScriptingClassPtr>(nullptr, g_Functions.classIDToScriptingClass, classID);
}

MonoScript* MonoManagerCreateScriptForClass(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return nullptr;
    return CallOr<MonoScript*>(nullptr, g_Functions.createMonoScriptForClass, klass);
}

int32_t MonoScriptGetStatus(MonoScript* script)
{
    if (script == nullptr)
        return kScriptStatusNoClass;
    return CallOr<int32_t>(kScriptStatusNoClass, g_Functions.scriptGetStatus, script);
}

bool MonoScriptIsEditorScript(MonoScript* script)
{
    return script != nullptr && CallOr<bool>(false, g_Functions.scriptIsEditorScript, script);
}

std::string MonoScriptGetScriptClassName(MonoScript* script)
{
    if (script == nullptr || g_Functions.scriptGetClassName == nullptr)
        return std::string();
    return g_Functions.scriptGetClassName(script);
}

ScriptingClassPtr MonoScriptGetClass(MonoScript* script)
{
    if (script == nullptr)
        return nullptr;
    return CallOr<ScriptingClassPtr>(nullptr, g_Functions.scriptGetClass, script);
}

void MonoBehaviourSetScript(MonoBehaviour* behaviour, int32_t scriptInstanceID)
{
    if (behaviour != nullptr && g_Functions.behaviourSetScript != nullptr)
        g_Functions.behaviourSetScript(behaviour, scriptInstanceID);
}

void MonoBehaviourSetClass(MonoBehaviour* behaviour, ScriptingClassPtr klass)
{
    if (behaviour != nullptr && g_Functions.behaviourSetClass != nullptr)
        g_Functions.behaviourSetClass(behaviour, klass);
}

void MonoBehaviourTakeScriptOf(MonoBehaviour* behaviour, MonoBehaviour* source)
{
    if (behaviour != nullptr && source != nullptr && g_Functions.behaviourTakeScriptOf != nullptr)
        g_Functions.behaviourTakeScriptOf(behaviour, source);
}

ScriptingClassPtr MonoBehaviourGetScriptClass(MonoBehaviour* behaviour)
{
    if (behaviour == nullptr)
        return nullptr;
    return CallOr<ScriptingClassPtr>(nullptr, g_Functions.behaviourGetScriptClass, behaviour);
}

std::string MonoBehaviourGetScriptClassName(MonoBehaviour* behaviour)
{
    if (behaviour == nullptr || g_Functions.behaviourGetScriptClassName == nullptr)
        return std::string();
    return g_Functions.behaviourGetScriptClassName(behaviour);
}

bool MonoBehaviourIsBeingDestroyed(MonoBehaviour* behaviour)
{
    return behaviour != nullptr && CallOr<bool>(false, g_Functions.behaviourIsBeingDestroyed, behaviour);
}

MonoBehaviour* CastToMonoBehaviour(Object* object)
{
    if (object == nullptr || !IsDerivedFromChecked(object->GetClassID(), kScriptComponentClassID))
        return nullptr;
    return reinterpret_cast<MonoBehaviour*>(object);
}

ScriptingClassPtr ManagedClassFromTypeObject(ScriptingObjectPtr typeObject)
{
    if (typeObject == nullptr)
        return nullptr;
    return CallOr<ScriptingClassPtr>(nullptr, g_Functions.classFromTypeObject, typeObject);
}

ScriptingObjectPtr ManagedClassGetTypeObject(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return nullptr;
    return CallOr<ScriptingObjectPtr>(nullptr, g_Functions.classGetTypeObject, klass);
}

const char* ManagedClassGetName(ScriptingClassPtr klass)
{
    const char* name = klass != nullptr ? CallOr<const char*>(nullptr, g_Functions.classGetName, klass) : nullptr;
    return name != nullptr ? name : "";
}

const char* ManagedClassGetNamespace(ScriptingClassPtr klass)
{
    const char* name = klass != nullptr ? CallOr<const char*>(nullptr, g_Functions.classGetNamespace, klass) : nullptr;
    return name != nullptr ? name : "";
}

bool ManagedClassIsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr other)
{
    if (klass == nullptr || other == nullptr)
        return false;
    return CallOr<bool>(false, g_Functions.classIsSubclassOf, klass, other);
}

ScriptingObjectPtr GetOrCreateScriptingWrapper(Object* object)
{
    if (object == nullptr)
        return nullptr;
    return CallOr<ScriptingObjectPtr>(nullptr, g_Functions.getOrCreateScriptingWrapper, object);
}

void AttributeHelperGetRequiredComponents(ScriptingObjectPtr typeObject, std::vector<ScriptingObjectPtr>& requiredTypes)
{
    requiredTypes.clear();
    if (typeObject != nullptr && g_Functions.getRequiredComponents != nullptr)
        g_Functions.getRequiredComponents(typeObject, requiredTypes);
}

ScriptingClassPtr AttributeHelperGetParentTypeDisallowingMultipleInclusion(ScriptingObjectPtr typeObject)
{
    if (typeObject == nullptr)
        return nullptr;
    return CallOr<ScriptingClassPtr>(nullptr, g_Functions.getParentTypeDisallowingMultipleInclusion, typeObject);
}
