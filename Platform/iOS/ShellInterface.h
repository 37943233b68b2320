#pragma once

#include "Runtime/Gfx/GfxDeviceTypes.h"

#include <cstddef>
#include <cstdint>

// The platform half of the engine's flat interface for the application shell: screen and
// rendering size, the shell's rendering surfaces, touches and sensors, notifications and the
// queries the shell's set-up asks. The start-up stages and the frame are in
// Runtime/Player/PlayerInterface.h. Main thread only, except KestoQueueAcceleration.

// One touch of a platform touch event. The shell keeps one `touch` identity for a touch's
// whole life (a finger, the mouse); locations are in the view's points, origin top-left.
enum class KestoTouchPhase : int32_t
{
    Began = 0,
    Moved = 1,
    Stationary = 2,
    Ended = 3,
    Canceled = 4,
};

struct KestoTouch
{
    const void* touch = nullptr;
    // The view the touch lies on; null for the game view.
    const void* view = nullptr;
    KestoTouchPhase phase = KestoTouchPhase::Began;
    float x = 0.0f;
    float y = 0.0f;
    // Where the touch was at its previous event (its location for a touch that begins).
    float previousX = 0.0f;
    float previousY = 0.0f;
    // Bounds of the view the location is measured in (the game view's for a game-coordinate
    // view); 0 or less leaves the location in screen pixels.
    float viewWidth = 0.0f;
    float viewHeight = 0.0f;
    int32_t tapCount = 1;
    // Seconds on the platform's clock.
    double timestamp = 0.0;
};

// A remote notification's device token.
struct KestoDeviceToken
{
    const uint8_t* bytes = nullptr;
    size_t size = 0;
};

// An engine surface over the shell's OpenGL ES objects.
struct KestoSurfaceGLES : RenderSurfaceBase
{
    int32_t api = 0;
    uint32_t textureName = 0;
    uint32_t renderbufferName = 0;
    uint32_t framebufferName = 0;
    // 32-bit colour or 24-bit depth.
    bool highPrecision = false;
};

// Modes of KestoSetViewTouchProcessing.
constexpr int32_t kKestoViewTouchesIgnored = 0;
constexpr int32_t kKestoViewTouchesInGameCoordinates = 1;

// The highest touch slot count; a touch beyond it is not reported.
constexpr int32_t kKestoMaxTouches = 128;

// The shell's displays as the engine's Display class reaches them (a display is the shell's
// opaque screen pointer). Until the shell installs them the main screen is the only display.
struct KestoDisplayFunctions
{
    void (*systemSize)(const void* display, int* outWidth, int* outHeight) = nullptr;
    void (*renderBuffers)(const void* display, RenderSurfaceHandle* outColor, RenderSurfaceHandle* outDepth) = nullptr;
    void (*setRenderingSize)(const void* display, int width, int height) = nullptr;
};
void SetKestoDisplayFunctions(const KestoDisplayFunctions& functions);
const KestoDisplayFunctions& GetKestoDisplayFunctions();
// What else must stop naming a display's surfaces before they go (the cameras that target them).
void SetDisplaySurfacesForgetter(void (*forget)(RenderSurfaceHandle color, RenderSurfaceHandle depth));
bool IsDisplaySurfacesForgetterInstalled();

extern "C" {
// Rendering set-up queries.
int KestoSelectedRenderingAPI();
bool KestoHasGLExtension(const char* name);
void KestoFinishRendering();
// The current quality level's anti-aliasing when quality settings are loaded, else the
// default; clamped to 0..4.
int KestoQualityAntiAliasing(int defaultSampleCount);
bool KestoIsAutorotationEnabled(int orientationBit);
// "UILaunchStoryboardName" of the application's information, read once; null when absent.
const char* KestoGetLaunchStoryboardName();

// Resolution and screen.
void KestoGetRenderingSize(int* outWidth, int* outHeight);
void KestoGetSystemScreenSize(int* outWidth, int* outHeight);
void KestoSetSystemScreenSize(int width, int height, int orientation);
void KestoSetBackBuffer(RenderSurfaceHandle color, RenderSurfaceHandle depth);
void KestoForgetDisplaySurfaces(RenderSurfaceHandle color, RenderSurfaceHandle depth);

// The shell's OpenGL ES surfaces; api 1 or 2 for OpenGL ES 2.0, 3 for 3.0 (both reach the one
// OpenGL ES device here). Null, with an error logged, for any other API.
RenderSurfaceHandle KestoCreateColorSurfaceGLES(int api, RenderSurfaceHandle existing, uint32_t textureName,
                                                uint32_t renderbufferName, int width, int height, bool is32Bit,
                                                int samples, bool alwaysSet);
RenderSurfaceHandle KestoCreateDepthSurfaceGLES(int api, RenderSurfaceHandle existing, uint32_t unused,
                                                uint32_t renderbufferName, int width, int height, bool is24Bit,
                                                int samples, bool alwaysSet);
void KestoDestroyColorSurfaceGLES(int api, RenderSurfaceHandle surface);
void KestoDestroyDepthSurfaceGLES(int api, RenderSurfaceHandle surface);
void KestoBindSurfacesToFramebufferGLES(int api, RenderSurfaceHandle color, RenderSurfaceHandle depth,
                                        uint32_t framebufferName);
void KestoSetRenderTargetGLES(int api, RenderSurfaceHandle color, RenderSurfaceHandle depth);

// Notifications the application received.
void KestoHandleLocalNotification(const void* notification);
void KestoHandleRemoteNotification(const void* payload);
void KestoHandleDeviceToken(const void* token);
void KestoHandleRegistrationError(const void* error);

// Sensors and controllers.
void KestoSetJoystickAxis(int joystick, int axis, float value);
void KestoSetJoystickButton(int keyCode, bool pressed);
int KestoJoystickKeyCode(const char* keyName);
void KestoSetGyroRawRotationRate(float x, float y, float z);
void KestoSetGyroRotationRate(float x, float y, float z);
void KestoSetGravity(float x, float y, float z);
void KestoSetUserAcceleration(float x, float y, float z);
void KestoSetAttitude(float x, float y, float z, float w);
// Any thread.
void KestoQueueAcceleration(float x, float y, float z, double timestamp);

// Touches: all four do the same; each touch carries its own phase. `allTouches` lists the
// touch objects of every touch of the event, the handler's included.
void KestoSetViewTouchProcessing(const void* view, int mode);
void KestoRemoveViewTouchProcessing(const void* view);
void KestoTouchesBegan(const void* view, const KestoTouch* touches, int count, const void* const* allTouches,
                       int allCount);
void KestoTouchesMoved(const void* view, const KestoTouch* touches, int count, const void* const* allTouches,
                       int allCount);
void KestoTouchesEnded(const void* view, const KestoTouch* touches, int count, const void* const* allTouches,
                       int allCount);
void KestoTouchesCancelled(const void* view, const KestoTouch* touches, int count, const void* const* allTouches,
                           int allCount);
}
