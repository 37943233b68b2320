#include "Benchmarks/GameShell/GameShellBenchEngine.h"

#include "Benchmarks/Support/BenchScriptEngine.h"
#include "Game/Shell/RegisterGameShell.h"
#include "Kits/GuiKit/GuiKitRegistration.h"
#include "Kits/Prefs/Prefs.h"

void StartGameShellBenchEngine()
{
    static const bool started = [] {
        Game::LinkGameShellClasses();
        Kits::LinkPrefsClasses();
        RegisterGuiKit();
        StartBenchScriptEngine();
        return true;
    }();
    (void)started;
}
