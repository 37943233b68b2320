// libFuzzer driver for the social network's answers as the game's glue reads them: any text,
// with or without an error text, goes to the permission check and to the handlers of the app
// share's and the slide post's results, on a live glue with a post waiting for the login. None
// may raise or fault; whatever they start (a revoke, a post) is stopped before the next input.
#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Tools/Fuzz/FuzzScriptStart.h"
#include "Game/Shell/FBManager.h"
#include "Game/Shell/RegisterGameShell.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/GuiKit/GuiKitRegistration.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Prefs/Prefs.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
// The glue's object lives for the whole run; a static is a root of the collector.
Game::FBManager* g_Glue = nullptr;

void StartScripts()
{
    // The game's classes and the GUI kit link before the script manager loads the assemblies.
    Game::LinkGameShellClasses();
    Kits::LinkPrefsClasses();
    RegisterGuiKit();
    StartScriptsForFuzzing({"KestoEngine.dll", "Assembly-CSharp.dll"});
    GameObject::InitializeClass();
    // Coroutines are kept by the delayed-call manager.
    SetGlobalManager(kDelayedCallManagerSlot, ClassRegistry::CreateObject(DelayedCallManager::kClassID, 0, kMemBaseObject,
                                                                          ObjectCreationMode::Default));
    auto* holder = lintra::New<KestoEngine::GameObject>(&lintra::ClassStorage<KestoEngine::GameObject>());
    holder->ctor(System::StringMembers::FromUTF8(Game::FBManager::kObjectName));
    g_Glue = holder->AddComponent<Game::FBManager>();
    // The script asset that adding the glue made for its class goes at exit, as the tests'
    // environments delete theirs.
    std::atexit([] {
        while (MonoScript* script = FindScriptForClass(&lintra::ClassStorage<Game::FBManager>()))
            DeleteObject(script);
    });
}

constexpr const char* kWaitingKinds[] = {"", "Reversi", "Analysis", "Achievement", "GOnameID"};
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    StartScripts();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte chooses the waiting post and whether the answer carries an error text.
    const uint8_t choice = size > 0 ? data[0] : 0;
    const std::string text(reinterpret_cast<const char*>(data) + (size > 0 ? 1 : 0), size > 0 ? size - 1 : 0);
    lintra::String* answer = lintra::NewStringUTF8(text.data(), text.size());
    lintra::String* error = (choice & 0x80) != 0 ? System::StringMembers::FromUTF8("An error") : nullptr;
    try
    {
        g_Glue->isWaitingType = System::StringMembers::FromUTF8(kWaitingKinds[choice % 5]);
        g_Glue->tempStringtoSend = answer;
        g_Glue->tempIdToSend = choice;
        g_Glue->isWaitingToSend = true;
        g_Glue->gotThePermissions(Kits::FBResult::New(error, answer));
        g_Glue->ShareAppCallback(Kits::FBResult::New(error, answer));
        g_Glue->SlideShareCallback(Kits::FBResult::New(error, answer));
    }
    catch (lintra::ManagedException&)
    {
        __builtin_trap();
    }
    g_Glue->StopAllCoroutines();
    return 0;
}
