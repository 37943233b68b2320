#include "Runtime/Gfx/Metal/AppShellMetal.h"

namespace
{
AppShellMetalHooks g_MetalShellHooks;
}

void SetAppShellMetalHooks(const AppShellMetalHooks& hooks) { g_MetalShellHooks = hooks; }
const AppShellMetalHooks& GetAppShellMetalHooks() { return g_MetalShellHooks; }

MTLDevice* ShellGetMetalDevice()
{
    return g_MetalShellHooks.device != nullptr ? g_MetalShellHooks.device() : nullptr;
}

MTLCommandQueue* ShellGetMetalCommandQueue()
{
    return g_MetalShellHooks.commandQueue != nullptr ? g_MetalShellHooks.commandQueue() : nullptr;
}

MTLFrameworkBundle* ShellGetMetalFrameworkBundle()
{
    return g_MetalShellHooks.frameworkBundle != nullptr ? g_MetalShellHooks.frameworkBundle() : nullptr;
}

void ShellGetRenderingSize(int& outWidth, int& outHeight)
{
    outWidth = 0;
    outHeight = 0;
    if (g_MetalShellHooks.renderingSize != nullptr)
        g_MetalShellHooks.renderingSize(outWidth, outHeight);
}

void ShellSetWindowRect(int x, int y, int width, int height)
{
    if (g_MetalShellHooks.setWindowRect != nullptr)
        g_MetalShellHooks.setWindowRect(x, y, width, height);
}

void PresentFrameToAppShellMetal()
{
    if (g_MetalShellHooks.present != nullptr)
        g_MetalShellHooks.present();
}

bool ShellSystemVersionFlag()
{
    return g_MetalShellHooks.systemVersionFlag != nullptr && g_MetalShellHooks.systemVersionFlag();
}
