#include "Runtime/Mono/ScriptComponentRuntimeFunctions.h"

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptAttributeQueries.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/LoadAwakeQueue.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ScriptComponentFunctions.h"

namespace
{
ScriptingClass ClassIDToClass(int32_t classID)
{
    MonoManager* manager = MonoManagerSingletonIfExists();
    if (manager == nullptr || !ClassRegistry::IsRegistered(classID))
        return nullptr;
    return manager->ClassIDToScriptingClass(classID);
}

// A missing class reads as "not compiled yet"; every other type is its own status, so only a
// behaviour script (0) is addable.
int32_t ScriptStatus(MonoScript* script)
{
    if (script == nullptr || script->GetClass() == nullptr)
        return kScriptStatusNoClass;
    return script->GetScriptType();
}

bool IsEditorScript(MonoScript* script)
{
    return script != nullptr && script->IsEditorScript();
}

std::string ScriptClassName(MonoScript* script)
{
    return script != nullptr ? script->GetScriptClassName() : std::string();
}

ScriptingClass ScriptClass(MonoScript* script)
{
    return script != nullptr ? script->GetClass() : nullptr;
}

void BehaviourSetScript(MonoBehaviour* behaviour, int32_t scriptInstanceID)
{
    if (behaviour != nullptr)
        behaviour->SetScript(PPtr<MonoScript>(scriptInstanceID));
}

void BehaviourSetClass(MonoBehaviour* behaviour, ScriptingClass klass)
{
    if (behaviour != nullptr)
        behaviour->SetClassIdentifier(klass);
}

void BehaviourTakeScriptOf(MonoBehaviour* behaviour, MonoBehaviour* source)
{
    if (behaviour != nullptr && source != nullptr)
        behaviour->CopyScriptFrom(*source);
}

ScriptingClass BehaviourScriptClass(MonoBehaviour* behaviour)
{
    return behaviour != nullptr ? behaviour->GetScriptClass() : nullptr;
}

std::string BehaviourScriptClassName(MonoBehaviour* behaviour)
{
    return behaviour != nullptr ? behaviour->GetScriptClassName() : std::string();
}

bool BehaviourIsBeingDestroyed(MonoBehaviour* behaviour)
{
    return behaviour != nullptr && behaviour->IsDestroying();
}

const char* ClassName(ScriptingClass klass)
{
    return klass != nullptr ? ScriptingClassGetName(klass) : "";
}

const char* ClassNamespace(ScriptingClass klass)
{
    return klass != nullptr ? ScriptingClassGetNamespace(klass) : "";
}

ScriptingClass ClassFromType(ScriptingObject type)
{
    return ScriptingClassOfType(type);
}

ScriptingObject TypeObjectOf(ScriptingClass klass)
{
    return klass != nullptr ? ScriptingClassGetTypeObject(klass) : nullptr;
}

// The load-time awake queue wakes script components in their script's execution order.
int32_t BehaviourExecutionOrder(Object* scriptComponent)
{
    const MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(scriptComponent);
    const MonoScript* script = CastToMonoScript(DereferenceInstanceID(behaviour->GetScript().GetInstanceID()));
    return script != nullptr ? script->GetExecutionOrder() : 0;
}

// The seam grows with the script components; entries it does not have yet are skipped.
template <class Functions>
void FillBehaviourQueries(Functions& functions)
{
    if constexpr (requires { functions.behaviourGetScriptClassName; })
        functions.behaviourGetScriptClassName = &BehaviourScriptClassName;
    if constexpr (requires { functions.behaviourIsBeingDestroyed; })
        functions.behaviourIsBeingDestroyed = &BehaviourIsBeingDestroyed;
}
} // namespace

void InstallScriptComponentRuntimeFunctions()
{
    ScriptComponentFunctions functions = {};
    functions.findScriptForClass = &FindScriptForClass;
    functions.findScriptByClassName = &FindScriptByClassName;
    functions.classIDToScriptingClass = &ClassIDToClass;
    functions.createMonoScriptForClass = &CreateMonoScriptForClass;
    functions.scriptGetStatus = &ScriptStatus;
    functions.scriptIsEditorScript = &IsEditorScript;
    functions.scriptGetClassName = &ScriptClassName;
    functions.scriptGetClass = &ScriptClass;
    functions.behaviourSetScript = &BehaviourSetScript;
    functions.behaviourSetClass = &BehaviourSetClass;
    functions.behaviourTakeScriptOf = &BehaviourTakeScriptOf;
    functions.behaviourGetScriptClass = &BehaviourScriptClass;
    FillBehaviourQueries(functions);
    functions.classFromTypeObject = &ClassFromType;
    functions.classGetTypeObject = &TypeObjectOf;
    functions.classGetName = &ClassName;
    functions.classGetNamespace = &ClassNamespace;
    functions.classIsSubclassOf = &IsClassOrSubclassOf;
    functions.getOrCreateScriptingWrapper = &CreateOrGetScriptingWrapper;
    functions.getRequiredComponents = &GetScriptRequiredComponents;
    functions.getParentTypeDisallowingMultipleInclusion = &GetScriptParentTypeDisallowingMultipleInclusion;
    SetScriptComponentFunctions(&functions);
    SetScriptExecutionOrderFunction(&BehaviourExecutionOrder);
}
