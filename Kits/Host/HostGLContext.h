#pragma once

#include <cstdint>
#include <string>

// OpenGL ES contexts over EGL, in place of the platform's context objects. One display per
// process: Mesa's surfaceless platform when there is no window system (CI), an SDL2 window's
// EGL surface when a display exists and a window was asked for. Contexts are made current
// per thread. No EGL, SDL or GL header is visible through this file.

enum class HostGLPlatform : int
{
    NoDisplay = 0,   // not opened, or no EGL display could be had
    Surfaceless = 1, // EGL_MESA_platform_surfaceless: rendering only into framebuffer objects
    Window = 2,      // an SDL2 window whose EGL surface receives presented frames
};

// Opens the display once; later calls answer the platform already open. With wantWindow a
// window of the given size is tried first, and only when the environment names a display.
HostGLPlatform HostGLOpenDisplay(bool wantWindow, int windowWidth, int windowHeight);
HostGLPlatform HostGLDisplayPlatform();
// Destroys every context still alive, the window and the display.
void HostGLCloseDisplay();
// What the last failing call of this layer reported (EGL error code and the step).
std::string HostGLLastError();

class HostGLContext;

// A new context of OpenGL ES major version 2 or 3, sharing objects with shareWith when given;
// null when the version is refused (see HostGLSetRefusedContextVersion) or EGL fails.
HostGLContext* HostGLCreateContext(int majorVersion, HostGLContext* shareWith);
void HostGLDestroyContext(HostGLContext* context);
int HostGLContextVersion(const HostGLContext* context);
// Makes the context current on the calling thread; null releases the current one.
bool HostGLMakeCurrent(HostGLContext* context);
HostGLContext* HostGLCurrentContext();
// Makes context creation refuse one major version, as a device without it would (0: none).
void HostGLSetRefusedContextVersion(int majorVersion);

// Any GL or EGL function by name through eglGetProcAddress. On Mesa this answers non-null
// even for functions the driver lacks: capabilities are decided from the extension string.
void* HostGLGetProcAddress(const char* name);

// The drawable of the surfaceless platform: a framebuffer object with an RGBA8 colour
// renderbuffer and a DEPTH24_STENCIL8 renderbuffer, built in the current context.
struct HostGLBackBuffer
{
    uint32_t framebuffer = 0;
    uint32_t colorRenderbuffer = 0;
    uint32_t depthStencilRenderbuffer = 0;
    int width = 0;
    int height = 0;
};

bool HostGLCreateBackBuffer(HostGLBackBuffer& buffer, int width, int height);
void HostGLDestroyBackBuffer(HostGLBackBuffer& buffer);

// A frame read back from a back buffer: RGBA8, rows from the bottom as OpenGL ES gives them
// (the engine's own row order for images; writing PNG reverses it).
struct HostGLFrame
{
    int width = 0;
    int height = 0;
    std::basic_string<uint8_t> pixels;
};

// Presents the back buffer in the current context: keeps its pixels as the last presented
// frame and, on the window platform, copies it to the window and swaps.
bool HostGLPresentBackBuffer(const HostGLBackBuffer& buffer);
const HostGLFrame& HostGLLastPresentedFrame();
// Presents a framebuffer of the current context: its pixels are read into keep (when given) or,
// for the window, kept as the last presented frame and copied to the window when there is one.
bool HostGLPresentFramebuffer(uint32_t framebuffer, int width, int height, HostGLFrame* keep, bool toWindow);
// Presents RGBA8 pixels (rows from the bottom) made on the processor, as a presented
// framebuffer of that size is: kept as the last presented frame and shown in the window.
bool HostGLPresentPixels(const uint8_t* rgba, int width, int height);
// The size a window of width x height gets on a desktop whose usable area is usableWidth x
// usableHeight: unchanged when it fits, else scaled down to fit with its shape kept.
void HostFitWindowSize(int width, int height, int usableWidth, int usableHeight, int& outWidth, int& outHeight);
// The window's current size; false without a window.
bool HostGLWindowSize(int& outWidth, int& outHeight);
// Whether presenting keeps the frame (on at first). A program that never asks for the last
// frame turns it off and saves a read-back of the whole drawable per frame; turning it off
// drops the frame kept so far.
void HostGLSetKeepPresentedFrames(bool keep);
// Reads the back buffer without presenting it.
bool HostGLReadBackBuffer(const HostGLBackBuffer& buffer, HostGLFrame& frame);
