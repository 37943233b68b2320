#pragma once
// The script runtime every Reversi benchmark runs on, started once in the process with all the
// classes and internal calls any of them needs: the runtime links what was registered when it
// starts, so a benchmark that started a smaller one first would leave the scene's scripts
// without their classes, whatever order the benchmarks run in.
#include "Game/Reversi/RegisterReversi.h"
#include "Game/Shell/RegisterGameShell.h"
#include "Kits/GuiKit/GuiKitRegistration.h"
#include "Kits/Prefs/Prefs.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Mono/InternalCallRegistration.h"
#include "Runtime/Mono/ScriptingBackend.h"

inline void StartReversiScriptRuntime()
{
    static const bool s_Started = [] {
        Game::LinkGameShellClasses();
        Kits::LinkPrefsClasses();
        RegisterGuiKit();
        RegisterReversi();
        AddInternalCallRegistration(&RegisterAllInternalCallsAndModules);
        CreateRootScriptingDomain();
        return true;
    }();
    (void)s_Started;
}
