#include "Runtime/Mono/MonoScript.h"

#include "Runtime/Foundation/Utilities/PathUtility.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptCacheRegistry.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ClassRegistry.h"

#include <cstring>

KESTO_IMPLEMENT_OBJECT_TRANSFERS(MonoScript)

MonoScript::~MonoScript()
{
    MonoScriptCache::Release(m_ScriptCache);
    m_ScriptCache = nullptr;
}

void MonoScript::Awaken(AwakeMode mode)
{
    TextAsset::Awaken(mode);
    if ((static_cast<int32_t>(mode) & kAwakePreparedOnLoadingThread) == 0)
        Renew();
}

void MonoScript::AwakeOnLoadingThread()
{
    Renew();
}

std::string MonoScript::GetScriptFullClassName() const
{
    if (m_Namespace.empty())
        return m_ClassName;
    return m_Namespace + "." + m_ClassName;
}

lintra::ClassInfo* MonoScript::GetClass() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->klass : nullptr;
}

int32_t MonoScript::GetScriptType() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->scriptType : kScriptTypeNotInitialized;
}

void MonoScript::RebuildScriptCache(lintra::ClassInfo* klass)
{
    // The build and the retain under one registry lock: a release on the other thread cannot
    // let the found cache go in between. The old cache is dropped after the new one is held,
    // so a script that is its cache's only user finds the same cache again.
    ScriptCacheRegistryLock lock;
    MonoScriptCache* previous = m_ScriptCache;
    m_ScriptCache = MonoScriptCache::Build(klass, m_IsEditorScript, this);
    if (m_ScriptCache != nullptr)
        MonoScriptCache::RetainAndRegister(m_ScriptCache);
    MonoScriptCache::Release(previous);
}

void MonoScript::Renew()
{
    RebuildScriptCache(FindScriptingClassInAssemblies(m_AssemblyName.c_str(), m_Namespace.c_str(), m_ClassName.c_str()));
}

void MonoScript::Init(const std::string& scriptText, const std::string& className, const std::string& nameSpace,
                      const std::string& assemblyName, bool isEditorScript)
{
    SetScript(scriptText);
    m_ClassName = className;
    m_Namespace = nameSpace;
    m_AssemblyName = assemblyName;
    m_PropertiesHash = 0;
    m_IsEditorScript = isEditorScript;
    RegisterScript(this);
}

void MonoScript::InitFromClass(lintra::ClassInfo* klass)
{
    // Images of this runtime are named with their file extension already.
    const std::string imageName = ScriptingClassGetImageName(klass);
    const std::string assemblyName = PathExtension(imageName) == "dll" ? imageName : PathWithExtension(imageName, "dll");
    Init(std::string(), ScriptingClassGetName(klass), ScriptingClassGetNamespace(klass), assemblyName, false);
}

void MonoScript::RegisterClassCallbacks()
{
    ClassRegistration<MonoScript>::RegisterClassCallbacks();
}

MonoScript* CreateMonoScriptForClass(lintra::ClassInfo* klass)
{
    if (klass == nullptr)
        return nullptr;
    MonoScript* script = ConstructEngineObject<MonoScript>(kMemBaseObject, ObjectCreationMode::Default);
    if (script == nullptr)
        return nullptr;
    AssignNewInstanceID(script);
    script->Reset();
    script->InitFromClass(klass);
    script->Awaken(AwakeMode::CreatedFromCode);
    return script;
}

MonoScript* CastToMonoScript(Object* object)
{
    if (object == nullptr || !IsDerivedFromChecked(object->GetClassID(), MonoScript::kClassID))
        return nullptr;
    return static_cast<MonoScript*>(object);
}

namespace
{
// The first script of the set that matches; entries that no longer resolve are erased.
template <class Predicate>
MonoScript* FindScriptInSet(Predicate matches)
{
    MonoManager* manager = MonoManagerSingletonIfExists();
    if (manager == nullptr)
        return nullptr;
    ScriptReferenceSet& scripts = manager->GetScripts();
    for (auto it = scripts.begin(); it != scripts.end();)
    {
        MonoScript* script = CastToMonoScript(PPtr<Object>(it->GetInstanceID()));
        if (script == nullptr)
        {
            it = scripts.erase(it);
            continue;
        }
        if (matches(*script))
            return script;
        ++it;
    }
    return nullptr;
}
} // namespace

void RegisterScript(MonoScript* script)
{
    if (script == nullptr)
        return;
    if (MonoManager* manager = MonoManagerSingletonIfExists())
        manager->GetScripts().insert(PPtr<MonoScript>(script->GetInstanceID()));
}

namespace
{
BuiltinScriptFinder s_BuiltinScriptFinder = nullptr;
} // namespace

void SetBuiltinScriptFinderFunction(BuiltinScriptFinder finder)
{
    s_BuiltinScriptFinder = finder;
}

MonoScript* FindScriptByClassName(const char* className)
{
    if (className == nullptr)
        return nullptr;
    if (MonoScript* script =
            FindScriptInSet([className](MonoScript& script) { return script.GetScriptClassName() == className; }))
        return script;
    return s_BuiltinScriptFinder != nullptr ? s_BuiltinScriptFinder(className) : nullptr;
}

MonoScript* FindScriptByFullName(const char* className, const char* nameSpace, const char* assemblyName)
{
    if (className == nullptr || nameSpace == nullptr || assemblyName == nullptr)
        return nullptr;
    return FindScriptInSet([&](MonoScript& script) {
        return script.GetScriptClassName() == className && script.GetNamespace() == nameSpace &&
               script.GetAssemblyName() == assemblyName;
    });
}

MonoScript* FindScriptForClass(lintra::ClassInfo* klass)
{
    if (klass == nullptr)
        return nullptr;
    return FindScriptInSet([klass](MonoScript& script) { return script.GetClass() == klass; });
}
