#pragma once

#include "Runtime/Objects/BareClasses.h"
#include "Runtime/Objects/ScriptingRuntimeFunctions.h"

#include <cstdint>
#include <string>
#include <vector>

// Defined by the script runtime, which installs these functions. Both are engine objects along
// single, non-virtual inheritance from Object, so the object model may see them as Objects at
// the same address without their definitions.
class MonoBehaviour;
class MonoScript;

inline Object& ScriptAssetObject(MonoScript& script)
{
    return *reinterpret_cast<Object*>(&script);
}

// What adding, destroying and copying components needs of script components, script assets
// and the managed class system. The script runtime installs its functions when it starts;
// until then there are no script classes and no script assets, so every lookup answers null,
// every status answers "no compiled class", no script component is being destroyed and every
// command does nothing.

namespace lintra
{
struct ClassInfo;
}
// The same type as the script backend's ScriptingClass.
using ScriptingClassPtr = lintra::ClassInfo*;

// The script-component class (MonoBehaviour).
constexpr int32_t kScriptComponentClassID = 114;

// Status of a script asset's compiled class; anything but kScriptStatusAddable refuses a
// script component.
constexpr int32_t kScriptStatusAddable = 0;
constexpr int32_t kScriptStatusNoClass = -1;
constexpr int32_t kScriptStatusFileNameMismatch = -3;
constexpr int32_t kScriptStatusAbstract = -4;
constexpr int32_t kScriptStatusInterface = -5;
constexpr int32_t kScriptStatusGeneric = -6;

struct ScriptComponentFunctions
{
    // The script manager's table of script assets.
    MonoScript* (*findScriptForClass)(ScriptingClassPtr klass);
    MonoScript* (*findScriptByClassName)(const char* className);
    ScriptingClassPtr (*classIDToScriptingClass)(int32_t classID);
    // A script asset made at run time for the class and entered in the table.
    MonoScript* (*createMonoScriptForClass)(ScriptingClassPtr klass);

    // Script assets.
    int32_t (*scriptGetStatus)(MonoScript* script);
    bool (*scriptIsEditorScript)(MonoScript* script);
    std::string (*scriptGetClassName)(MonoScript* script);
    ScriptingClassPtr (*scriptGetClass)(MonoScript* script);

    // Script components.
    void (*behaviourSetScript)(MonoBehaviour* behaviour, int32_t scriptInstanceID);
    void (*behaviourSetClass)(MonoBehaviour* behaviour, ScriptingClassPtr klass);
    // Gives the behaviour the source's script (its script asset, else its script class);
    // copies get it before any data arrives, since their fields depend on it.
    void (*behaviourTakeScriptOf)(MonoBehaviour* behaviour, MonoBehaviour* source);
    ScriptingClassPtr (*behaviourGetScriptClass)(MonoBehaviour* behaviour);
    // The class name its script asset reports, else its script class's name, else "".
    std::string (*behaviourGetScriptClassName)(MonoBehaviour* behaviour);
    // The behaviour's own being-destroyed flag, set while its destroy methods run.
    bool (*behaviourIsBeingDestroyed)(MonoBehaviour* behaviour);

    // Managed classes and objects.
    ScriptingClassPtr (*classFromTypeObject)(ScriptingObjectPtr typeObject);
    ScriptingObjectPtr (*classGetTypeObject)(ScriptingClassPtr klass);
    const char* (*classGetName)(ScriptingClassPtr klass);
    const char* (*classGetNamespace)(ScriptingClassPtr klass);
    bool (*classIsSubclassOf)(ScriptingClassPtr klass, ScriptingClassPtr other);
    ScriptingObjectPtr (*getOrCreateScriptingWrapper)(Object* object);

    // The two attribute queries of the managed helper class: the types a script class
    // requires (null elements kept, in array order) and the class of its base chain that
    // forbids a second instance.
    void (*getRequiredComponents)(ScriptingObjectPtr typeObject, std::vector<ScriptingObjectPtr>& requiredTypes);
    ScriptingClassPtr (*getParentTypeDisallowingMultipleInclusion)(ScriptingObjectPtr typeObject);
};

// Installs the runtime's functions (null uninstalls). The table is copied; a null entry
// answers as if there were no runtime.
void SetScriptComponentFunctions(const ScriptComponentFunctions* functions);
bool AreScriptComponentFunctionsInstalled();

MonoScript* MonoManagerFindScriptForClass(ScriptingClassPtr klass);
MonoScript* MonoManagerFindScriptByClassName(const char* className);
ScriptingClassPtr MonoManagerClassIDToScriptingClass(int32_t classID);
// Named apart from the script runtime's CreateMonoScriptForClass, which fills this entry.
MonoScript* MonoManagerCreateScriptForClass(ScriptingClassPtr klass);

// kScriptStatusNoClass for null.
int32_t MonoScriptGetStatus(MonoScript* script);
bool MonoScriptIsEditorScript(MonoScript* script);
std::string MonoScriptGetScriptClassName(MonoScript* script);
ScriptingClassPtr MonoScriptGetClass(MonoScript* script);

void MonoBehaviourSetScript(MonoBehaviour* behaviour, int32_t scriptInstanceID);
void MonoBehaviourSetClass(MonoBehaviour* behaviour, ScriptingClassPtr klass);
void MonoBehaviourTakeScriptOf(MonoBehaviour* behaviour, MonoBehaviour* source);
ScriptingClassPtr MonoBehaviourGetScriptClass(MonoBehaviour* behaviour);
std::string MonoBehaviourGetScriptClassName(MonoBehaviour* behaviour);
bool MonoBehaviourIsBeingDestroyed(MonoBehaviour* behaviour);

// The object as a script component, or null when it is none.
MonoBehaviour* CastToMonoBehaviour(Object* object);

// Named apart from the script backend's own class functions, which link into the same programs.
ScriptingClassPtr ManagedClassFromTypeObject(ScriptingObjectPtr typeObject);
ScriptingObjectPtr ManagedClassGetTypeObject(ScriptingClassPtr klass);
// "" for null or without a runtime.
const char* ManagedClassGetName(ScriptingClassPtr klass);
const char* ManagedClassGetNamespace(ScriptingClassPtr klass);
bool ManagedClassIsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr other);
ScriptingObjectPtr GetOrCreateScriptingWrapper(Object* object);

void AttributeHelperGetRequiredComponents(ScriptingObjectPtr typeObject, std::vector<ScriptingObjectPtr>& requiredTypes);
ScriptingClassPtr AttributeHelperGetParentTypeDisallowingMultipleInclusion(ScriptingObjectPtr typeObject);
