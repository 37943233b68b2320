#pragma once

#include "Runtime/Gfx/GfxDeviceTypes.h"

#include <cstdint>

class GfxDeviceGLES30;
class RenderSurfaceGLES30;
struct FramebufferGLES30;

// The shell's side of the OpenGL ES 3.0 device: it wraps its own GL textures, renderbuffers
// and framebuffers as render surfaces of the current 3.0 device and declares which of them is
// the back buffer. The device draws the back buffer through a framebuffer of its own that
// attaches the shell's objects, never through framebuffer 0.

// The 3.0 device that was constructed last (null once it is destroyed).
GfxDeviceGLES30* GetCurrentDeviceGLES30();
void SetCurrentDeviceGLES30(GfxDeviceGLES30* device);

// The back buffer's framebuffer record; null until the shell declares one.
FramebufferGLES30* GetDefaultFramebufferGLES30();
void SetDefaultFramebufferGLES30(FramebufferGLES30* record);

// The stand-ins the device starts with: size 0 until the shell declares the back buffer,
// whose size they then take.
RenderSurfaceGLES30* CreateDummyBackBufferColorGLES30();
RenderSurfaceGLES30* CreateDummyBackBufferDepthGLES30();
RenderSurfaceGLES30* GetDummyBackBufferColorGLES30();
RenderSurfaceGLES30* GetDummyBackBufferDepthGLES30();
// Frees both stand-ins (with the device).
void DestroyDummyBackBuffersGLES30();

// The previous surface (or null) gives its texture ID. With a GL texture name the surface is a
// texture, else a renderbuffer wrapping the given name (or a new one for name 0). Colour is
// RGBA8 for 32-bit colour, else RGB565; depth is always 24-bit depth with 8-bit stencil.
RenderSurfaceBase* CreateExternalColorSurfaceGLES30(RenderSurfaceBase* previous, uint32_t textureName,
                                                    uint32_t renderbufferName, int width, int height, bool color32,
                                                    int samples, bool backBuffer);
RenderSurfaceBase* CreateExternalDepthSurfaceGLES30(RenderSurfaceBase* previous, uint32_t textureName,
                                                    uint32_t renderbufferName, int width, int height, bool stencil,
                                                    int samples, bool backBuffer);
void DestroyColorSurfaceGLES30(RenderSurfaceBase* surface);
void DestroyDepthSurfaceGLES30(RenderSurfaceBase* surface);
// Records the shell's own framebuffer as the one of {colour, depth}.
void SetExternalFramebufferGLES30(RenderSurfaceBase* color, RenderSurfaceBase* depth, uint32_t framebuffer);
// Makes {colour, depth} the back buffer: a framebuffer of the device's that attaches them.
void SetBackBufferGLES30(RenderSurfaceBase* color, RenderSurfaceBase* depth);
// The same, then binds it and makes it the device's current framebuffer.
void SetBackBufferAndBindGLES30(RenderSurfaceBase* color, RenderSurfaceBase* depth);

// Declares the host drawable's colour and depth renderbuffers as the back buffer of the device
// (the host's own framebuffer when a shell's hooks stand in for the drawable).
void DeclareHostSurfacesGLES30(GfxDeviceGLES30& device);
