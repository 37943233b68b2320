#pragma once

#include "Runtime/Gfx/GfxDeviceTypes.h"

#include <cstdint>

class HostGLContext;
class HostGLLayer;

// Rendering API numbers of a display surface.
constexpr int apiOpenGLES2 = 2;
constexpr int apiOpenGLES3 = 3;
constexpr int apiMetal = 4;

// The buffers a display's frame is drawn into and presented from, common to both APIs.
struct KestoDisplaySurfaceBase
{
    // What the engine renders into, and the screen's own buffer when an offscreen target
    // stands between them (else null).
    RenderSurfaceHandle engineColorBuffer = nullptr;
    RenderSurfaceHandle engineDepthBuffer = nullptr;
    RenderSurfaceHandle systemColorBuffer = nullptr;
    RenderSurfaceHandle systemDepthBuffer = nullptr;
    void* videoTextureCache = nullptr;
    void* videoCacheTexture = nullptr;
    void* videoPixelBuffer = nullptr;
    uint32_t targetWidth = 0;
    uint32_t targetHeight = 0;
    uint32_t systemWidth = 0;
    uint32_t systemHeight = 0;
    // 0 or 1: no multisampling.
    int sampleCount = 0;
    int useVideoTextureCache = 0;
    int use32BitColor = 0;
    int use24BitDepth = 0;
    int screenshotAllowed = 0;
    int api = 0;
};

// The OpenGL ES surface over a view's layer: the layer's drawable behind the system
// framebuffer, an optional offscreen target texture and multisample buffer, one depth buffer.
struct KestoDisplaySurfaceGLES : KestoDisplaySurfaceBase
{
    HostGLLayer* layer = nullptr;
    HostGLContext* context = nullptr;
    uint32_t systemFramebuffer = 0;
    uint32_t systemColorRenderbuffer = 0;
    uint32_t targetFramebuffer = 0;
    uint32_t targetColorTexture = 0;
    uint32_t msaaFramebuffer = 0;
    uint32_t msaaColorRenderbuffer = 0;
    uint32_t depthRenderbuffer = 0;
    // GL_RGBA8_OES or GL_RGB565.
    uint32_t colorFormat = 0;
    // GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT24_OES or GL_DEPTH24_STENCIL8_OES.
    uint32_t depthFormat = 0;
};
