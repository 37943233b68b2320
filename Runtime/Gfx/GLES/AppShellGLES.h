#pragma once

#include <cstdint>
#include <string>

// What the OpenGL ES devices ask of the application shell: the main context and its
// rendering surface, presenting a frame, context ownership and context loss. Until the shell's
// game view exists these run over the host layer's EGL contexts: the surface's drawable is an
// offscreen framebuffer, and presenting keeps it as the last presented frame (and shows it in
// a window when there is one). A shell or a test can install other hooks.

// The frame statistics handed to the shell's present callback.
struct AppShellFrameStats
{
    float mainThreadTime = 0.0f, renderTime = 0.0f, drawTime = 0.0f;
    int32_t drawCalls = 0, triangles = 0, vertices = 0;
    float batchTime = 0.0f;
    int32_t batchedDrawCalls = 0, batchedTriangles = 0, batchedVertices = 0;
    float clearTime = 0.0f;
    float reserved = 0.0f;
};

struct AppShellGLESHooks
{
    bool (*prepareContext)() = nullptr;                 // context and surface exist
    void (*present)(const AppShellFrameStats& stats) = nullptr;
    bool (*makeContextCurrent)() = nullptr;
    void (*clearCurrentContext)() = nullptr;
    bool (*queryContextLost)(bool& outLost) = nullptr; // false: the query failed
    uint32_t (*backBufferFramebuffer)() = nullptr;      // GL name of the drawable's framebuffer
    void (*backBufferSize)(int& outWidth, int& outHeight) = nullptr;
};

// Installs hooks; null entries keep the host surface's behaviour.
void SetAppShellGLESHooks(const AppShellGLESHooks& hooks);
const AppShellGLESHooks& GetAppShellGLESHooks();

// The shell's choice of rendering API: OpenGL ES 3 when a context of version 3 can be made,
// else 2; stores it with SetSelectedRenderingAPI and keeps the context as the main context.
// 0 when no OpenGL ES context at all can be made.
int SelectRenderingAPIGLES();
// Size of the drawable the host surface builds (before InitializeGLESContext).
void SetHostSurfaceSize(int width, int height);
// Whether to show presented frames in a window when a display exists (before the display opens).
void SetHostSurfaceWantsWindow(bool wantWindow);
// Destroys the host surface and its context (the device must be gone).
void ReleaseHostSurfaceGLES();

// Part of the shell the devices call.
bool InitializeGLESContext(int unusedAPI);
void PresentFrameToAppShell();
bool MakeGLESContextCurrent();
void ClearCurrentGLESContext();
// True when the query succeeded; outLost tells whether the context lost its objects.
bool CheckGLESContextLost(bool& outLost);
uint32_t GetBackBufferFramebufferGLES();
// The GL renderbuffers of the host drawable's colour and depth; 0 when a shell's hooks stand
// in for the host surface.
void GetBackBufferRenderbuffersGLES(uint32_t& outColor, uint32_t& outDepth);
void GetBackBufferSizeGLES(int& outWidth, int& outHeight);
// The device's generation code (0 when not known) and whether the system version is at least
// lower and below upper. The platform layer, which sits above the graphics library, answers them
// once it installs its queries; until then no generation is known and no version is in range.
int QueryDeviceGeneration();
bool IsSystemVersionInRange(const char* lower, const char* upper);

struct AppShellDeviceQueries
{
    int (*deviceGeneration)() = nullptr;
    bool (*isSystemVersionInRange)(const char* lower, const char* upper) = nullptr;
};
// Installs the queries; null entries answer as no platform would.
void SetAppShellDeviceQueries(const AppShellDeviceQueries& queries);

// The host surface's frame functions: nothing to do at the start and end of a frame; at
// present the drawable is kept (and shown in a window when there is one).
void StartSurfaceFrameGLES();
void EndSurfaceFrameGLES();
bool PresentGLES();
// Saves the last presented frame as a PNG file; false (with a reason logged) when there is
// no frame or the file cannot be written.
bool SaveLastPresentedFramePNG(const std::string& path);
// The last presented frame: RGBA8, rows from the bottom; empty before the first present.
const uint8_t* GetLastPresentedFrame(int& outWidth, int& outHeight);
