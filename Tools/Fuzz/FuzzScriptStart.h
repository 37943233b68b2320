#pragma once

// What drivers of managed code run once after StartEngineForFuzzing: every engine class and
// internal call registered and the root domain started; with assemblies, also the message tables
// and a script manager over them. A driver links its own managed libraries first.

#include "Kits/Lintra/LintraRuntime.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Engine/EngineRegistration.h"
#include "Runtime/Mono/InternalCallRegistration.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/MessageTables.h"

#include <initializer_list>
#include <string>
#include <vector>

inline void StartScriptsForFuzzing(std::initializer_list<const char*> assemblies = {})
{
    static const bool s_Started = [assemblies] {
        if (!ClassRegistry::IsRegistered(116))
        {
            RegisterAllClasses();
            ClassRegistry::Initialize();
        }
        AddInternalCallRegistration(&RegisterAllInternalCallsAndModules);
        if (!lintra::IsInitialized())
            CreateRootScriptingDomain();
        if (assemblies.size() == 0)
            return true;
        if (GetMessageHandlerTable() == nullptr)
        {
            CreateMessageTables();
            BuildMessageTables();
        }
        auto* manager = static_cast<MonoManager*>(
            ClassRegistry::CreateObject(MonoManager::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        manager->GetAssemblyNames() = std::vector<std::string>(assemblies.begin(), assemblies.end());
        manager->Awaken(AwakeMode::ManagerFromCode);
        return true;
    }();
    (void)s_Started;
}
