#include "Tests/Support/ScriptManagerSetup.h"

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Engine/EngineRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageTables.h"

#include <algorithm>
#include <string>
#include <vector>

void EnsureScriptManagerOverTestAssemblies()
{
    if (!ClassRegistry::IsRegistered(GameObject::kClassID))
    {
        RegisterAllClasses();
        ClassRegistry::Initialize();
    }
    if (GetMessageHandlerTable() == nullptr)
    {
        CreateMessageTables();
        BuildMessageTables();
    }
    GameObject::InitializeClass();

    MonoManager* manager = MonoManagerSingletonIfExists();
    // Made here, the manager lives for the rest of the process; held from a static so that it
    // stays reachable when a test has emptied the object tables that otherwise find it.
    static MonoManager* s_MadeHere = nullptr;
    if (manager == nullptr)
    {
        manager = static_cast<MonoManager*>(
            ClassRegistry::CreateObject(MonoManager::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        s_MadeHere = manager;
    }
    std::vector<std::string>& names = manager->GetAssemblyNames();
    bool changed = false;
    for (const char* name : {"KestoEngine.dll", "Assembly-CSharp.dll"})
    {
        if (std::find(names.begin(), names.end(), name) == names.end())
        {
            names.push_back(name);
            changed = true;
        }
    }
    if (changed || manager->GetCommonClasses().engineObject == nullptr)
        manager->Awaken(AwakeMode::ManagerFromCode);
}
