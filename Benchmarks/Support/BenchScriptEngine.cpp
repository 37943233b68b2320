#include "Benchmarks/Support/BenchScriptEngine.h"

#include "Kits/Lintra/LintraRuntime.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Mono/InternalCallRegistration.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageTables.h"

void StartBenchScriptEngine(std::initializer_list<const char*> assemblies)
{
    static bool s_Started = false;
    if (s_Started)
        return;
    s_Started = true;
    AddInternalCallRegistration(&RegisterAllInternalCallsAndModules);
    if (!lintra::IsInitialized())
        CreateRootScriptingDomain();
    if (GetMessageHandlerTable() == nullptr)
    {
        CreateMessageTables();
        BuildMessageTables();
    }
    GameObject::InitializeClass();
    auto* manager = static_cast<MonoManager*>(
        ClassRegistry::CreateObject(MonoManager::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    for (const char* assembly : assemblies)
        manager->GetAssemblyNames().push_back(assembly);
    manager->Awaken(AwakeMode::ManagerFromCode);
}
