#pragma once

class MTLCommandQueue;
class MTLDevice;
class MTLFrameworkBundle;

// What the Metal device asks of the application shell. The shell sits above the graphics
// library, so it installs these when it starts the engine; until then there is no Metal device,
// queue or framework, and the rendering size is 0 x 0.
struct AppShellMetalHooks
{
    MTLDevice* (*device)() = nullptr;
    MTLCommandQueue* (*commandQueue)() = nullptr;
    MTLFrameworkBundle* (*frameworkBundle)() = nullptr;
    // Initialises rendering on the main display, then answers its size in pixels.
    void (*renderingSize)(int& outWidth, int& outHeight) = nullptr;
    // The camera registry's window rectangle (the cameras sit above the graphics library).
    void (*setWindowRect)(int x, int y, int width, int height) = nullptr;
    // The shell's present step, inside the device's PresentFrame.
    void (*present)() = nullptr;
    // Whether the system version is 8.1 or later.
    bool (*systemVersionFlag)() = nullptr;
};

void SetAppShellMetalHooks(const AppShellMetalHooks& hooks);
const AppShellMetalHooks& GetAppShellMetalHooks();

MTLDevice* ShellGetMetalDevice();
MTLCommandQueue* ShellGetMetalCommandQueue();
MTLFrameworkBundle* ShellGetMetalFrameworkBundle();
void ShellGetRenderingSize(int& outWidth, int& outHeight);
void ShellSetWindowRect(int x, int y, int width, int height);
void PresentFrameToAppShellMetal();
bool ShellSystemVersionFlag();
