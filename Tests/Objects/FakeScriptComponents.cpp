#include "Tests/Objects/FakeScriptComponents.h"
#include "Runtime/Mono/ScriptRuntimeClasses.h"

#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/ObjectRegistry.h"

#include <cassert>

namespace
{
FakeScriptComponents* g_Current = nullptr;

FakeScriptClass* FromHandle(ScriptingClassPtr klass)
{
    return reinterpret_cast<FakeScriptClass*>(klass);
}
} // namespace

// The installed functions, reaching the current fake.
struct FakeScriptTable
{
    static FakeScriptComponents& Fake() { return FakeScriptComponents::Current(); }

    static MonoScript* FindScriptForClass(ScriptingClassPtr klass)
    {
        for (const auto& [script, scriptClass] : Fake().scriptClasses)
            if (scriptClass == FromHandle(klass))
                return script;
        return nullptr;
    }

    static MonoScript* FindScriptByClassName(const char* className)
    {
        for (const auto& [script, scriptClass] : Fake().scriptClasses)
            if (scriptClass->name == className)
                return script;
        return nullptr;
    }

    static ScriptingClassPtr ClassIDToScriptingClass(int32_t classID)
    {
        return ClassRegistry::IsRegistered(classID) ? Fake().NativeClass(classID).Handle() : nullptr;
    }

    static MonoScript* CreateScript(ScriptingClassPtr klass)
    {
        ++Fake().scriptsCreatedAtRunTime;
        return Fake().AddScript(*FromHandle(klass));
    }

    static int32_t Status(MonoScript* script)
    {
        auto it = Fake().scriptStatus.find(script);
        return it != Fake().scriptStatus.end() ? it->second : kScriptStatusNoClass;
    }

    static bool IsEditorScript(MonoScript* script) { return Fake().editorScripts[script]; }

    static std::string ScriptClassName(MonoScript* script)
    {
        FakeScriptClass* klass = Fake().scriptClasses[script];
        return klass != nullptr ? klass->name : std::string();
    }

    static ScriptingClassPtr ScriptClass(MonoScript* script)
    {
        // A script whose class did not compile has none.
        return Status(script) == kScriptStatusNoClass ? nullptr : Fake().scriptClasses[script]->Handle();
    }

    static void SetScript(MonoBehaviour* behaviour, int32_t scriptInstanceID)
    {
        auto* script = static_cast<MonoScript*>(FindObjectByInstanceID(scriptInstanceID));
        Fake().GiveClass(behaviour, script != nullptr ? Fake().scriptClasses[script] : nullptr, scriptInstanceID);
    }

    static void SetClass(MonoBehaviour* behaviour, ScriptingClassPtr klass)
    {
        MonoScript* script = FindScriptForClass(klass);
        Fake().GiveClass(behaviour, FromHandle(klass), script != nullptr ? script->GetInstanceID() : 0);
    }

    static void TakeScriptOf(MonoBehaviour* behaviour, MonoBehaviour* source)
    {
        const FakeBehaviourState* state = Fake().StateOf(source);
        if (state != nullptr)
            Fake().GiveClass(behaviour, state->klass, state->scriptInstanceID);
    }

    static ScriptingClassPtr BehaviourClass(MonoBehaviour* behaviour)
    {
        FakeScriptClass* klass = Fake().ClassOf(behaviour);
        return klass != nullptr ? klass->Handle() : nullptr;
    }

    static std::string BehaviourClassName(MonoBehaviour* behaviour)
    {
        FakeScriptClass* klass = Fake().ClassOf(behaviour);
        return klass != nullptr ? klass->name : std::string();
    }

    static bool BeingDestroyed(MonoBehaviour* behaviour)
    {
        const FakeBehaviourState* state = Fake().StateOf(behaviour);
        return state != nullptr && state->beingDestroyed;
    }

    static ScriptingClassPtr FromTypeObject(ScriptingObjectPtr typeObject)
    {
        return reinterpret_cast<FakeScriptClass::TypeObject*>(typeObject)->owner->Handle();
    }

    static ScriptingObjectPtr TypeObjectOf(ScriptingClassPtr klass) { return FromHandle(klass)->TypeObjectHandle(); }
    static const char* Name(ScriptingClassPtr klass) { return FromHandle(klass)->name.c_str(); }
    static const char* Namespace(ScriptingClassPtr klass) { return FromHandle(klass)->space.c_str(); }

    static bool IsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr other)
    {
        for (const FakeScriptClass* walk = FromHandle(klass); walk != nullptr; walk = walk->base)
            if (walk == FromHandle(other))
                return true;
        return false;
    }

    // Objects stand for their own wrappers; nothing reads through them.
    static ScriptingObjectPtr Wrapper(Object* object) { return reinterpret_cast<ScriptingObjectPtr>(object); }

    static void RequiredComponents(ScriptingObjectPtr typeObject, std::vector<ScriptingObjectPtr>& requiredTypes)
    {
        for (FakeScriptClass* required : FromHandle(FromTypeObject(typeObject))->requiredTypes)
            requiredTypes.push_back(required != nullptr ? required->TypeObjectHandle() : nullptr);
    }

    static ScriptingClassPtr DisallowingParent(ScriptingObjectPtr typeObject)
    {
        const FakeScriptClass* monoBehaviour = &Fake().NativeClass(kScriptComponentClassID);
        const FakeScriptClass* found = nullptr;
        for (const FakeScriptClass* walk = FromHandle(FromTypeObject(typeObject));
             walk != nullptr && walk != monoBehaviour; walk = walk->base)
        {
            if (walk->disallowMultiple)
                found = walk;
        }
        return found != nullptr ? const_cast<FakeScriptClass*>(found)->Handle() : nullptr;
    }
};

FakeScriptComponents::FakeScriptComponents()
{
    assert(g_Current == nullptr);
    g_Current = this;
    ScriptComponentFunctions functions{};
    functions.findScriptForClass = &FakeScriptTable::FindScriptForClass;
    functions.findScriptByClassName = &FakeScriptTable::FindScriptByClassName;
    functions.classIDToScriptingClass = &FakeScriptTable::ClassIDToScriptingClass;
    functions.createMonoScriptForClass = &FakeScriptTable::CreateScript;
    functions.scriptGetStatus = &FakeScriptTable::Status;
    functions.scriptIsEditorScript = &FakeScriptTable::IsEditorScript;
    functions.scriptGetClassName = &FakeScriptTable::ScriptClassName;
    functions.scriptGetClass = &FakeScriptTable::ScriptClass;
    functions.behaviourSetScript = &FakeScriptTable::SetScript;
    functions.behaviourSetClass = &FakeScriptTable::SetClass;
    functions.behaviourTakeScriptOf = &FakeScriptTable::TakeScriptOf;
    functions.behaviourGetScriptClass = &FakeScriptTable::BehaviourClass;
    functions.behaviourGetScriptClassName = &FakeScriptTable::BehaviourClassName;
    functions.behaviourIsBeingDestroyed = &FakeScriptTable::BeingDestroyed;
    functions.classFromTypeObject = &FakeScriptTable::FromTypeObject;
    functions.classGetTypeObject = &FakeScriptTable::TypeObjectOf;
    functions.classGetName = &FakeScriptTable::Name;
    functions.classGetNamespace = &FakeScriptTable::Namespace;
    functions.classIsSubclassOf = &FakeScriptTable::IsSubclassOf;
    functions.getOrCreateScriptingWrapper = &FakeScriptTable::Wrapper;
    functions.getRequiredComponents = &FakeScriptTable::RequiredComponents;
    functions.getParentTypeDisallowingMultipleInclusion = &FakeScriptTable::DisallowingParent;
    SetScriptComponentFunctions(&functions);
}

FakeScriptComponents::~FakeScriptComponents()
{
    SetScriptComponentFunctions(nullptr);
    m_Scripts.DeleteAll();
    g_Current = nullptr;
}

FakeScriptComponents& FakeScriptComponents::Current()
{
    assert(g_Current != nullptr);
    return *g_Current;
}

FakeScriptClass& FakeScriptComponents::DefineClass(const char* name, const char* space, const FakeScriptClass* base)
{
    if (base == nullptr)
        base = &NativeClass(kScriptComponentClassID);
    m_Classes.push_back(std::make_unique<FakeScriptClass>(name, space, base));
    return *m_Classes.back();
}

FakeScriptClass& FakeScriptComponents::NativeClass(int32_t classID)
{
    auto it = m_NativeClasses.find(classID);
    if (it != m_NativeClasses.end())
        return *it->second;
    const ClassRecord* record = ClassRegistry::FindClass(classID);
    assert(record != nullptr);
    const FakeScriptClass* base = record->base != nullptr ? &NativeClass(record->base->classID) : nullptr;
    m_Classes.push_back(std::make_unique<FakeScriptClass>(ClassRegistry::GetClassName(classID), "KestoEngine", base));
    m_NativeClasses[classID] = m_Classes.back().get();
    return *m_Classes.back();
}

MonoScript* FakeScriptComponents::AddScript(FakeScriptClass& klass, int32_t status, bool editorScript,
                                            const char* assetName)
{
    MonoScript* script = m_Scripts.Make<MonoScript>();
    script->SetName(assetName != nullptr ? assetName : klass.name.c_str());
    scriptClasses[script] = &klass;
    scriptStatus[script] = status;
    editorScripts[script] = editorScript;
    return script;
}

FakeBehaviourState* FakeScriptComponents::StateOf(Object* behaviour)
{
    if (behaviour == nullptr)
        return nullptr;
    auto it = behaviours.find(behaviour->GetInstanceID());
    return it != behaviours.end() ? &it->second : nullptr;
}

FakeScriptClass* FakeScriptComponents::ClassOf(Object* behaviour)
{
    FakeBehaviourState* state = StateOf(behaviour);
    return state != nullptr ? state->klass : nullptr;
}

void FakeScriptComponents::GiveClass(Object* behaviour, FakeScriptClass* klass, int32_t scriptInstanceID)
{
    FakeBehaviourState& state = behaviours[behaviour->GetInstanceID()];
    state.klass = klass;
    state.scriptInstanceID = scriptInstanceID;
    state.enabledWhenScripted = static_cast<Behaviour*>(behaviour)->GetEnabled();
    if (klass != nullptr && klass == destroyWhenScripted)
        DestroyObjectChecked(behaviour, false);
}
