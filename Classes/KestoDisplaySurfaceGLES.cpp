#include "Classes/KestoDisplaySurfaceGLES.h"

#include "Classes/CVTextureCache.h"
#include "Classes/DisplayManager.h"
#include "Classes/KestoAppController.h"
#include "Classes/KestoEngineInterface.h"
#include "Classes/KestoRenderingAPI.h"
#include "Classes/KestoShell.h"
#include "Classes/RenderPluginDelegate.h"
#include "Kits/Host/HostGLContext.h"
#include "Kits/Host/HostGLLayer.h"
#include "Platform/iOS/ShellInterface.h"
#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Gfx/GLES/GLESDispatch.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <GLES3/gl3.h>


namespace
{
KestoRenderingCapsGLES g_Caps;

constexpr GLenum kColorFormatRGBA8 = 0x8058;   // GL_RGBA8_OES
constexpr GLenum kColorFormatRGB565 = 0x8D62;  // GL_RGB565
constexpr GLenum kDepthFormat16 = 0x81A5;      // GL_DEPTH_COMPONENT16
constexpr GLenum kDepthFormat24 = 0x81A6;      // GL_DEPTH_COMPONENT24_OES
constexpr GLenum kDepthFormatPacked = 0x88F0;  // GL_DEPTH24_STENCIL8_OES

// Every GL call of the surfaces is followed by this check, naming where it stands.
// The builtins rather than std::source_location: the sanitizer build's clang lacks the latter.
void CheckGL(const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    CheckErrorGLES(file, line);
}

const GLESDispatch& gl()
{
    return GLES();
}

bool IsGLES3(const KestoDisplaySurfaceGLES& surface)
{
    return surface.api == apiOpenGLES3;
}

bool Multisampled(const KestoDisplaySurfaceGLES& surface)
{
    return g_Caps.multisamplingSupported && surface.sampleCount > 1;
}

// The extension calls of OpenGL ES 2.0 (multisample storage and resolve from
// GL_APPLE_framebuffer_multisample, discard from GL_EXT_discard_framebuffer) take the same
// arguments as the 3.0 core calls; Mesa offers the core ones under every context.
void RenderbufferStorageMultisample(GLsizei samples, GLenum format, GLsizei width, GLsizei height)
{
    if (gl().RenderbufferStorageMultisample != nullptr)
        gl().RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    CheckGL();
}

void Discard(GLenum target, GLsizei count, const GLenum* attachments)
{
    if (gl().InvalidateFramebuffer != nullptr)
        gl().InvalidateFramebuffer(target, count, attachments);
    CheckGL();
}

void DeleteFramebuffer(uint32_t& name)
{
    if (name == 0)
        return;
    gl().DeleteFramebuffers(1, &name);
    CheckGL();
    name = 0;
}

void DeleteRenderbuffer(uint32_t& name)
{
    if (name == 0)
        return;
    gl().DeleteRenderbuffers(1, &name);
    CheckGL();
    name = 0;
}
} // namespace

KestoRenderingCapsGLES& GetKestoRenderingCapsGLES()
{
    return g_Caps;
}

void InitRenderingGLES()
{
    const int api = KestoShellRenderingAPI();
    if (api != apiOpenGLES2 && api != apiOpenGLES3)
    {
        KestoShellAssertionFailure("api == apiOpenGLES2 || api == apiOpenGLES3");
        return;
    }
    if (api == apiOpenGLES2)
    {
        g_Caps.discardSupported = KestoHasGLExtension("GL_EXT_discard_framebuffer");
        g_Caps.multisamplingSupported = KestoHasGLExtension("GL_APPLE_framebuffer_multisample");
        g_Caps.packedDepthStencilSupported = KestoHasGLExtension("GL_OES_packed_depth_stencil");
    }
    else
        g_Caps.discardSupported = g_Caps.multisamplingSupported = g_Caps.packedDepthStencilSupported = true;
}

HostGLContext* MakeContextGLES(HostGLContext* shareWith)
{
    if (shareWith != nullptr)
        return HostGLCreateContext(HostGLContextVersion(shareWith), shareWith);
    const bool allows3 = GetKestoOSVersionFlags().iOS70 && GetKestoPlayerInterface().isRenderingAPIAllowed(3);
    if (allows3)
        if (HostGLContext* context = HostGLCreateContext(3, nullptr))
            return context;
    if (GetKestoPlayerInterface().isRenderingAPIAllowed(2))
        return HostGLCreateContext(2, nullptr);
    return nullptr;
}

void KestoMakeContextCurrent(HostGLContext* context)
{
    HostGLMakeCurrent(context);
}

HostGLContext* KestoMainScreenContextGLES()
{
    DisplayManager* manager = DisplayManager::InstanceIfExists();
    if (manager == nullptr || manager->MainDisplay() == nullptr || manager->MainDisplay()->GetSurfaceGLES() == nullptr)
        return nullptr;
    return manager->MainDisplay()->GetSurfaceGLES()->context;
}

ContextScopeGLES::ContextScopeGLES(HostGLContext* context) : m_Previous(HostGLCurrentContext()), m_Context(context)
{
    if (m_Context != nullptr && m_Context != m_Previous)
        HostGLMakeCurrent(m_Context);
}

ContextScopeGLES::~ContextScopeGLES()
{
    if (m_Context != nullptr && m_Context != m_Previous && m_Previous != nullptr)
        HostGLMakeCurrent(m_Previous);
}

void BuildSystemSurfaceGLES(KestoDisplaySurfaceGLES& surface)
{
    ReleaseSystemSurfaceGLES(surface);
    ContextScopeGLES scope(surface.context);
    if (surface.layer != nullptr)
    {
        surface.layer->SetOpaque(true);
        surface.layer->SetDrawableProperties(false, surface.use32BitColor ? HostGLColorFormat::RGBA8
                                                                          : HostGLColorFormat::RGB565);
    }
    surface.colorFormat = surface.use32BitColor ? kColorFormatRGBA8 : kColorFormatRGB565;
    gl().GenRenderbuffers(1, &surface.systemColorRenderbuffer);
    CheckGL();
    gl().BindRenderbuffer(GL_RENDERBUFFER, surface.systemColorRenderbuffer);
    CheckGL();
    HostGLLayer::RenderbufferStorageFromDrawable(surface.layer);
    gl().GenFramebuffers(1, &surface.systemFramebuffer);
    CheckGL();
    gl().BindFramebuffer(GL_FRAMEBUFFER, surface.systemFramebuffer);
    CheckGL();
    gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                 surface.systemColorRenderbuffer);
    CheckGL();
}

void ReleaseSystemSurfaceGLES(KestoDisplaySurfaceGLES& surface)
{
    ContextScopeGLES scope(surface.context);
    gl().BindRenderbuffer(GL_RENDERBUFFER, 0);
    CheckGL();
    gl().BindFramebuffer(GL_FRAMEBUFFER, 0);
    CheckGL();
    if (surface.systemColorRenderbuffer != 0)
    {
        gl().BindRenderbuffer(GL_RENDERBUFFER, surface.systemColorRenderbuffer);
        CheckGL();
        HostGLLayer::RenderbufferStorageFromDrawable(nullptr);
        gl().BindRenderbuffer(GL_RENDERBUFFER, 0);
        CheckGL();
        DeleteRenderbuffer(surface.systemColorRenderbuffer);
    }
    // Without an offscreen framebuffer the depth buffer hangs on the system framebuffer.
    if (surface.targetFramebuffer == 0 && surface.msaaFramebuffer == 0)
        DeleteRenderbuffer(surface.depthRenderbuffer);
    DeleteFramebuffer(surface.systemFramebuffer);
}

void BuildTargetSurfaceGLES(KestoDisplaySurfaceGLES& surface)
{
    ReleaseTargetSurfaceGLES(surface);
    ContextScopeGLES scope(surface.context);
    const GLsizei width = static_cast<GLsizei>(surface.targetWidth);
    const GLsizei height = static_cast<GLsizei>(surface.targetHeight);
    if (surface.targetWidth != surface.systemWidth || surface.targetHeight != surface.systemHeight ||
        surface.useVideoTextureCache)
    {
        if (surface.useVideoTextureCache)
        {
            CVTextureCacheRef cache = NewVideoTextureCache();
            CVPixelBufferRef pixelBuffer = nullptr;
            CVTextureRef texture = NewCacheBackedTarget(cache, width, height, &pixelBuffer);
            surface.videoTextureCache = cache;
            surface.videoCacheTexture = texture;
            surface.videoPixelBuffer = pixelBuffer;
            surface.targetColorTexture = texture != nullptr ? GetGLTextureFromCVTextureCache(texture) : 0;
        }
        // Without a cache texture (no cache, or it failed) the target is a plain texture, so the
        // frame still has somewhere to go.
        if (surface.targetColorTexture == 0)
        {
            gl().GenTextures(1, &surface.targetColorTexture);
            CheckGL();
        }
        gl().BindTexture(GL_TEXTURE_2D, surface.targetColorTexture);
        CheckGL();
        gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        CheckGL();
        gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        CheckGL();
        gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        CheckGL();
        gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        CheckGL();
        // OpenGL ES 3.0 resolves a multisample buffer only into the identical format, so the
        // texture is given the sized format its format and type stand for.
        const bool sized = IsGLES3(surface);
        // A cache texture has its storage from the cache.
        const bool plain = surface.videoCacheTexture == nullptr;
        if (plain && surface.use32BitColor)
            gl().TexImage2D(GL_TEXTURE_2D, 0, sized ? GL_RGBA8 : GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                            nullptr);
        else if (plain)
            gl().TexImage2D(GL_TEXTURE_2D, 0, sized ? GL_RGB565 : GL_RGB, width, height, 0, GL_RGB,
                            GL_UNSIGNED_SHORT_5_6_5, nullptr);
        CheckGL();
        gl().GenFramebuffers(1, &surface.targetFramebuffer);
        CheckGL();
        gl().BindFramebuffer(GL_FRAMEBUFFER, surface.targetFramebuffer);
        CheckGL();
        gl().FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, surface.targetColorTexture, 0);
        CheckGL();
        gl().BindTexture(GL_TEXTURE_2D, 0);
        CheckGL();
    }
    if (Multisampled(surface))
    {
        gl().GenRenderbuffers(1, &surface.msaaColorRenderbuffer);
        CheckGL();
        gl().GenFramebuffers(1, &surface.msaaFramebuffer);
        CheckGL();
        gl().BindFramebuffer(GL_FRAMEBUFFER, surface.msaaFramebuffer);
        CheckGL();
        gl().BindRenderbuffer(GL_RENDERBUFFER, surface.msaaColorRenderbuffer);
        CheckGL();
        RenderbufferStorageMultisample(surface.sampleCount, surface.colorFormat, width, height);
        gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                     surface.msaaColorRenderbuffer);
        CheckGL();
    }
}

void ReleaseTargetSurfaceGLES(KestoDisplaySurfaceGLES& surface)
{
    ContextScopeGLES scope(surface.context);
    if (surface.targetColorTexture != 0 && surface.videoCacheTexture == nullptr)
    {
        gl().DeleteTextures(1, &surface.targetColorTexture);
        CheckGL();
    }
    surface.targetColorTexture = 0;
    CVBufferRelease(static_cast<CVObject*>(surface.videoCacheTexture));
    CVBufferRelease(static_cast<CVObject*>(surface.videoPixelBuffer));
    CVBufferRelease(static_cast<CVObject*>(surface.videoTextureCache));
    surface.videoCacheTexture = surface.videoPixelBuffer = surface.videoTextureCache = nullptr;
    DeleteFramebuffer(surface.targetFramebuffer);
    DeleteRenderbuffer(surface.msaaColorRenderbuffer);
    DeleteFramebuffer(surface.msaaFramebuffer);
}

void BuildDepthBufferGLES(KestoDisplaySurfaceGLES& surface)
{
    ReleaseDepthBufferGLES(surface);
    ContextScopeGLES scope(surface.context);
    const bool packed = surface.use24BitDepth && g_Caps.packedDepthStencilSupported;
    surface.depthFormat = !surface.use24BitDepth ? kDepthFormat16 : packed ? kDepthFormatPacked : kDepthFormat24;
    gl().GenRenderbuffers(1, &surface.depthRenderbuffer);
    CheckGL();
    gl().BindRenderbuffer(GL_RENDERBUFFER, surface.depthRenderbuffer);
    CheckGL();
    const GLsizei width = static_cast<GLsizei>(surface.targetWidth);
    const GLsizei height = static_cast<GLsizei>(surface.targetHeight);
    if (Multisampled(surface))
        RenderbufferStorageMultisample(surface.sampleCount, surface.depthFormat, width, height);
    else
    {
        gl().RenderbufferStorage(GL_RENDERBUFFER, surface.depthFormat, width, height);
        CheckGL();
    }
    const uint32_t framebuffer = surface.msaaFramebuffer != 0     ? surface.msaaFramebuffer
                                 : surface.targetFramebuffer != 0 ? surface.targetFramebuffer
                                                                  : surface.systemFramebuffer;
    gl().BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    CheckGL();
    gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, surface.depthRenderbuffer);
    CheckGL();
    if (packed)
    {
        gl().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                     surface.depthRenderbuffer);
        CheckGL();
    }
}

void ReleaseDepthBufferGLES(KestoDisplaySurfaceGLES& surface)
{
    ContextScopeGLES scope(surface.context);
    DeleteRenderbuffer(surface.depthRenderbuffer);
}

void BuildEngineBuffersGLES(KestoDisplaySurfaceGLES& surface)
{
    const int api = surface.api;
    const int width = static_cast<int>(surface.targetWidth), height = static_cast<int>(surface.targetHeight);
    const uint32_t framebuffer = surface.msaaFramebuffer != 0     ? surface.msaaFramebuffer
                                 : surface.targetFramebuffer != 0 ? surface.targetFramebuffer
                                                                  : surface.systemFramebuffer;
    uint32_t texture = 0, renderbuffer = 0;
    if (surface.msaaFramebuffer != 0)
        renderbuffer = surface.msaaColorRenderbuffer;
    else if (surface.targetFramebuffer != 0)
        texture = surface.targetColorTexture;
    else
        renderbuffer = surface.systemColorRenderbuffer;
    surface.engineColorBuffer = KestoCreateColorSurfaceGLES(api, surface.engineColorBuffer, texture, renderbuffer, width,
                                                            height, surface.use32BitColor != 0, surface.sampleCount, true);
    surface.engineDepthBuffer = KestoCreateDepthSurfaceGLES(api, surface.engineDepthBuffer, 0, surface.depthRenderbuffer,
                                                            width, height, surface.use24BitDepth != 0, surface.sampleCount,
                                                            true);
    KestoBindSurfacesToFramebufferGLES(api, surface.engineColorBuffer, surface.engineDepthBuffer, framebuffer);
    if (surface.msaaFramebuffer != 0 || surface.targetFramebuffer != 0)
    {
        const int systemWidth = static_cast<int>(surface.systemWidth);
        const int systemHeight = static_cast<int>(surface.systemHeight);
        surface.systemColorBuffer =
            KestoCreateColorSurfaceGLES(api, surface.systemColorBuffer, 0, surface.systemColorRenderbuffer, systemWidth,
                                        systemHeight, surface.use32BitColor != 0, 1, true);
        surface.systemDepthBuffer = KestoCreateDepthSurfaceGLES(api, surface.systemDepthBuffer, 0, 0, systemWidth,
                                                                systemHeight, surface.use24BitDepth != 0, 1, true);
        KestoBindSurfacesToFramebufferGLES(api, surface.systemColorBuffer, surface.systemDepthBuffer,
                                           surface.systemFramebuffer);
    }
    else
    {
        // Surfaces over buffers that are gone must not stay behind.
        KestoDestroyColorSurfaceGLES(api, surface.systemColorBuffer);
        KestoDestroyDepthSurfaceGLES(api, surface.systemDepthBuffer);
        surface.systemColorBuffer = surface.systemDepthBuffer = nullptr;
    }
}

void ReleaseEngineBuffersGLES(KestoDisplaySurfaceGLES& surface)
{
    const int api = surface.api;
    KestoDestroyColorSurfaceGLES(api, surface.engineColorBuffer);
    KestoDestroyColorSurfaceGLES(api, surface.systemColorBuffer);
    KestoDestroyDepthSurfaceGLES(api, surface.engineDepthBuffer);
    KestoDestroyDepthSurfaceGLES(api, surface.systemDepthBuffer);
    surface.engineColorBuffer = surface.engineDepthBuffer = nullptr;
    surface.systemColorBuffer = surface.systemDepthBuffer = nullptr;
}

void PreparePresentGLES(KestoDisplaySurfaceGLES& surface)
{
    {
        ContextScopeGLES scope(surface.context);
        if (surface.sampleCount >= 2 && g_Caps.multisamplingSupported && surface.msaaFramebuffer != 0)
        {
            const uint32_t resolveTarget =
                surface.targetFramebuffer != 0 ? surface.targetFramebuffer : surface.systemFramebuffer;
            gl().BindFramebuffer(GL_READ_FRAMEBUFFER, surface.msaaFramebuffer);
            CheckGL();
            gl().BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveTarget);
            CheckGL();
            if (IsGLES3(surface) || g_Caps.discardSupported)
            {
                const GLenum attachments[] = {GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
                Discard(GL_READ_FRAMEBUFFER, 2, attachments);
            }
            const GLint width = static_cast<GLint>(surface.targetWidth);
            const GLint height = static_cast<GLint>(surface.targetHeight);
            if (gl().BlitFramebuffer != nullptr)
                gl().BlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            CheckGL();
        }
        if (surface.screenshotAllowed != 0 && KestoIsScreenshotRequested())
        {
            gl().BindFramebuffer(GL_FRAMEBUFFER,
                                 surface.targetFramebuffer != 0 ? surface.targetFramebuffer : surface.systemFramebuffer);
            CheckGL();
            KestoCaptureScreenshot();
        }
    }
    // Plug-ins see the resolved frame before it is scaled to the screen.
    KestoRenderDelegatePerform(KestoSelector::OnFrameResolved);
    if (surface.targetColorTexture != 0)
    {
        ContextScopeGLES scope(KestoMainScreenContextGLES());
        if (surface.systemColorBuffer == nullptr || surface.systemDepthBuffer == nullptr)
        {
            KestoShellAssertionFailure("surface->systemColorBuffer != 0 && surface->systemDepthBuffer != 0");
            return;
        }
        KestoSetRenderTargetGLES(surface.api, surface.systemColorBuffer, surface.systemDepthBuffer);
        KestoBlitToTargetGLES(surface.targetColorTexture, static_cast<int>(surface.targetWidth),
                              static_cast<int>(surface.targetHeight), static_cast<int>(surface.systemWidth),
                              static_cast<int>(surface.systemHeight));
    }
    if (g_Caps.discardSupported)
    {
        ContextScopeGLES scope(surface.context);
        const GLenum all[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
        if (surface.msaaFramebuffer != 0)
        {
            gl().BindFramebuffer(GL_READ_FRAMEBUFFER, surface.msaaFramebuffer);
            CheckGL();
            Discard(GL_READ_FRAMEBUFFER, 3, all);
        }
        if (surface.targetFramebuffer != 0)
        {
            gl().BindFramebuffer(GL_FRAMEBUFFER, surface.targetFramebuffer);
            CheckGL();
            Discard(GL_FRAMEBUFFER, 3, all);
        }
        gl().BindFramebuffer(GL_FRAMEBUFFER, surface.systemFramebuffer);
        CheckGL();
        Discard(GL_FRAMEBUFFER, 2, all + 1);
    }
}

void PresentGLES(KestoDisplaySurfaceGLES& surface)
{
    if (surface.context == nullptr || surface.systemColorRenderbuffer == 0 || surface.layer == nullptr)
        return;
    ContextScopeGLES scope(surface.context);
    gl().BindRenderbuffer(GL_RENDERBUFFER, surface.systemColorRenderbuffer);
    CheckGL();
    surface.layer->PresentRenderbuffer(surface.systemColorRenderbuffer);
}

void StartSurfaceFrameGLES(KestoDisplaySurfaceGLES&) {}
void EndSurfaceFrameGLES(KestoDisplaySurfaceGLES&) {}

void BindMainBuffersGLES()
{
    DisplayManager* manager = DisplayManager::InstanceIfExists();
    if (manager == nullptr || manager->MainDisplay() == nullptr)
        return;
    const KestoDisplaySurfaceGLES* surface = manager->MainDisplay()->GetSurfaceGLES();
    if (surface == nullptr || surface->engineColorBuffer == nullptr)
        return;
    KestoSetRenderTargetGLES(surface->api, surface->engineColorBuffer, surface->engineDepthBuffer);
}
