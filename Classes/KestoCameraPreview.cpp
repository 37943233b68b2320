#include "Classes/KestoCameraPreview.h"

#include "Classes/CameraCapture.h"
#include "Classes/KestoEngineInterface.h"
#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Foundation/Utilities/StartupTable.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Player/PlayerLoop.h"

namespace
{
// What a camera texture asks for by default; the nearest preset is 640 x 480.
constexpr int kPreviewWidth = 640;
constexpr int kPreviewHeight = 480;
constexpr int kPreviewFrameRate = 30;

struct CameraPreview
{
    void (*renderBefore)() = nullptr;
    void* capture = nullptr;
    bool opened = false;
    // The texture of the last frame (valid until the next frame arrives).
    uintptr_t lastFrame = 0;
    uint64_t frames = 0;
};
CameraPreview g_Preview;

// Frames arrive on the main run loop, between the player's frames.
void OnCameraFrame(uintptr_t texture, void* userData)
{
    CameraPreview& preview = *static_cast<CameraPreview*>(userData);
    ++preview.frames;
    preview.lastFrame = texture;
}

void StopCameraPreview()
{
    KestoCameraCaptureStop(g_Preview.capture);
    SetKestoCameraFrameCallback(nullptr);
    ConsolePrintf("Camera frames: %llu\n", static_cast<unsigned long long>(g_Preview.frames));
    g_Preview = CameraPreview();
}

void RenderWithCameraPreview()
{
    if (g_Preview.renderBefore != nullptr)
        g_Preview.renderBefore();
    if (GetCurrentGfxDevice() == nullptr)
        return;
    if (!g_Preview.opened)
    {
        // Once, with the device there: the camera's frames come from the next turn of the run
        // loop on.
        g_Preview.opened = true;
        // The capture's textures belong to the device: they go in the engine's shutdown, whose
        // clean-ups run last to first, so before the device's own.
        RegisterStartupShutdown(nullptr, StopCameraPreview);
        SetKestoCameraFrameCallback(OnCameraFrame);
        g_Preview.capture = KestoCameraCaptureInit(0, kPreviewWidth, kPreviewHeight, kPreviewFrameRate, &g_Preview);
        if (g_Preview.capture == nullptr)
            ConsolePrintf("Camera: no capture could be started\n");
        else
            KestoCameraCaptureStart(g_Preview.capture);
    }
    if (g_Preview.lastFrame == 0)
        return;
    int width = 0, height = 0;
    KestoCameraCaptureGetSize(g_Preview.capture, &width, &height);
    // The lower left quarter.
    const float corners[4] = {-1.0f, -1.0f, 0.0f, 0.0f};
    KestoDrawNativeTextureQuad(g_Preview.lastFrame, width, height, corners,
                               KestoCameraCaptureIsFlipped(g_Preview.capture) != 0);
}
} // namespace

void KestoInstallCameraPreview()
{
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    if (hooks.renderCameras == RenderWithCameraPreview)
        return;
    g_Preview.renderBefore = hooks.renderCameras;
    hooks.renderCameras = RenderWithCameraPreview;
}
