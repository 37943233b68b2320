#include "Benchmarks/GameShell/GameShellBenchEngine.h"

#include "Game/Shell/RegisterGameShell.h"
#include "Kits/GuiKit/GuiKitRegistration.h"
#include "Kits/Prefs/Prefs.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Mono/InternalCallRegistration.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageTables.h"

void StartGameShellBenchEngine()
{
    static const bool started = [] {
        Game::LinkGameShellClasses();
        Kits::LinkPrefsClasses();
        RegisterGuiKit();
        AddInternalCallRegistration(&RegisterAllInternalCallsAndModules);
        CreateRootScriptingDomain();
        if (GetMessageHandlerTable() == nullptr)
        {
            CreateMessageTables();
            BuildMessageTables();
        }
        GameObject::InitializeClass();
        auto* manager = static_cast<MonoManager*>(
            ClassRegistry::CreateObject(MonoManager::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        manager->GetAssemblyNames() = {"KestoEngine.dll", "Assembly-CSharp.dll"};
        manager->Awaken(AwakeMode::ManagerFromCode);
        return true;
    }();
    (void)started;
}
