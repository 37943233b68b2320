#pragma once

#include "Runtime/Objects/ScriptComponentFunctions.h"
#include "Tools/Fixtures/MadeObjects.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A managed class as the fake script runtime knows it. Its address is the class handle; its
// type member is its type object.
struct FakeScriptClass
{
    struct TypeObject
    {
        FakeScriptClass* owner;
    };

    FakeScriptClass(std::string className, std::string classNamespace, const FakeScriptClass* baseClass)
        : name(std::move(className)), space(std::move(classNamespace)), base(baseClass), type{this}
    {
    }
    FakeScriptClass(const FakeScriptClass&) = delete;
    FakeScriptClass& operator=(const FakeScriptClass&) = delete;

    ScriptingClassPtr Handle() { return reinterpret_cast<ScriptingClassPtr>(this); }
    ScriptingObjectPtr TypeObjectHandle() { return reinterpret_cast<ScriptingObjectPtr>(&type); }

    std::string name;
    std::string space;
    const FakeScriptClass* base;
    // What its attributes declare: the required types (null entries allowed) and whether it
    // forbids a second instance of itself and its derived classes.
    std::vector<FakeScriptClass*> requiredTypes;
    bool disallowMultiple = false;
    TypeObject type;
};

// What the fake runtime keeps for one script component.
struct FakeBehaviourState
{
    FakeScriptClass* klass = nullptr;
    int32_t scriptInstanceID = 0;
    bool beingDestroyed = false;
    // The behaviour's enabled flag when it received its script, to show that copies get their
    // script before their data.
    bool enabledWhenScripted = false;
};

// Installs a script-component table over fake classes, script assets and behaviours for its
// lifetime; one at a time.
class FakeScriptComponents
{
public:
    FakeScriptComponents();
    ~FakeScriptComponents();
    FakeScriptComponents(const FakeScriptComponents&) = delete;
    FakeScriptComponents& operator=(const FakeScriptComponents&) = delete;

    // A script class deriving from the managed MonoBehaviour unless another base is given.
    FakeScriptClass& DefineClass(const char* name, const char* space = "", const FakeScriptClass* base = nullptr);
    // The managed class registered for a native class (namespace "KestoEngine").
    FakeScriptClass& NativeClass(int32_t classID);

    // A script asset for the class, entered in the script table under the class's name.
    MonoScript* AddScript(FakeScriptClass& klass, int32_t status = kScriptStatusAddable, bool editorScript = false,
                          const char* assetName = nullptr);

    FakeBehaviourState* StateOf(Object* behaviour);
    FakeScriptClass* ClassOf(Object* behaviour);

    // A behaviour given this class destroys itself at once, as a script may from Awake.
    FakeScriptClass* destroyWhenScripted = nullptr;
    int32_t scriptsCreatedAtRunTime = 0;

    static FakeScriptComponents& Current();

    std::map<MonoScript*, FakeScriptClass*> scriptClasses;
    std::map<MonoScript*, int32_t> scriptStatus;
    std::map<MonoScript*, bool> editorScripts;
    std::map<int32_t, FakeBehaviourState> behaviours;

private:
    void GiveClass(Object* behaviour, FakeScriptClass* klass, int32_t scriptInstanceID);
    friend struct FakeScriptTable;

    std::vector<std::unique_ptr<FakeScriptClass>> m_Classes;
    std::map<int32_t, FakeScriptClass*> m_NativeClasses;
    MadeObjects m_Scripts;
};
