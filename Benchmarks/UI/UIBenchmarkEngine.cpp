#include "Benchmarks/UI/UIBenchmarkEngine.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Textures/Screen/ScreenManager.h"
#include "Runtime/UI/CanvasManager.h"

void StartUIBenchmarkEngine()
{
    static bool started = false;
    if (started)
        return;
    GameObject::InitializeClass();
    ClassRegistry::RunInitializeClassCallbacks();
    InstallCanvasLoopHooks();
    InstallScreenManager(new ScreenManager());
    GetScreenManager().SetSize(1024.0f, 768.0f);
    started = true;
}
