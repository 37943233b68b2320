#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Gfx/GLES/AppShellGLES.h"
#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GLES/GLESEntryPoints.h"
#include "Runtime/Gfx/GraphicsCaps.h"

#include <GLES2/gl2ext.h>

#include <algorithm>
#include <functional>

namespace
{
constexpr GLenum kReadFramebufferApple = 0x8CA8;
constexpr GLenum kDrawFramebufferApple = 0x8CA9;

void LogRenderTextureMessage(const char* message, int mode)
{
    ReportLogMessage(message, 0, "", 0, mode, 0);
}

// Render-format of the bound framebuffer's colour bits.
int ColorFormatFromBits(int red, int green, int blue, int alpha)
{
    if (red == 8 && green == 8 && blue == 8 && alpha == 8)
        return 0;
    if (red == 4 && green == 4 && blue == 4 && alpha == 4)
        return 5;
    if (red == 5 && green == 5 && blue == 5 && alpha == 1)
        return 6;
    if (red == 5 && green == 6 && blue == 5 && alpha == 0)
        return 4;
    return 0;
}

GLenum TextureTarget(const RenderSurfaceGLES20& surface)
{
    return surface.dimension == static_cast<int32_t>(TextureDimension::Cube) ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
}

GLuint BoundFramebuffer()
{
    GLint framebuffer = 0;
    GLES().GetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    return static_cast<GLuint>(framebuffer);
}

GLuint CreateRenderbuffer(GLenum storage, int width, int height, int samples)
{
    const GLESDispatch& gl = GLES();
    GLuint renderbuffer = 0;
    gl.GenRenderbuffers(1, &renderbuffer);
    gl.BindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    const GLESEntryPoints& entries = GetGLESEntryPoints();
    // A renderbuffer beside a texture rendered through multisampled render-to-texture must carry
    // the same sample count, or the framebuffer is incomplete and nothing is drawn.
    const GraphicsCaps::GLES& gles = GetGraphicsCaps().gles;
    const bool multisampled = gles.hasAppleMSAA || gles.hasMSAARenderToTexture;
    if (samples > 1 && multisampled && entries.RenderbufferStorageMultisample != nullptr)
        entries.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, storage, width, height);
    else
        gl.RenderbufferStorage(GL_RENDERBUFFER, storage, width, height);
    return renderbuffer;
}

// Tile-based GPUs profit from clearing a surface the first time it is used in a frame.
bool ClearsOnFirstUse()
{
    return GetGraphicsCaps().gles.pvrOrAdrenoQuirk;
}

bool BindsTargetsImmediately()
{
    return GetGraphicsCaps().gles.maliQuirk;
}
} // namespace

bool RenderTargetSetOrderGLES20::operator()(const RenderTargetSetGLES20& a, const RenderTargetSetGLES20& b) const
{
    const std::less<const void*> before;
    for (int i = 0; i < 4; ++i)
        if (a.colors[i] != b.colors[i])
            return before(a.colors[i], b.colors[i]);
    if (a.depth != b.depth)
        return before(a.depth, b.depth);
    if (a.colorCount != b.colorCount)
        return a.colorCount < b.colorCount;
    if (a.mipLevel != b.mipLevel)
        return a.mipLevel < b.mipLevel;
    return a.cubeFace < b.cubeFace;
}

bool IsDepthOnlyRenderTextureFormat(int format)
{
    return format == 1 || format == 3;
}

bool GetRenderTextureFormatGLES(int format, bool srgb, uint32_t halfFloatType, RenderTextureFormatGLES& out)
{
    switch (format)
    {
        case 0:
            out.internalFormat = out.format = srgb ? GL_SRGB_ALPHA_EXT : GL_RGBA;
            out.type = GL_UNSIGNED_BYTE;
            return true;
        case 2: out = {GL_RGBA, GL_RGBA, halfFloatType}; return true;
        case 4: out = {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5}; return true;
        case 5: out = {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4}; return true;
        case 6: out = {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1}; return true;
        case 11: out = {GL_RGBA, GL_RGBA, GL_FLOAT}; return true;
        case 12: out = {GL_RG_EXT, GL_RG_EXT, GL_FLOAT}; return true;
        case 13: out = {GL_RG_EXT, GL_RG_EXT, halfFloatType}; return true;
        case 14: out = {GL_RED_EXT, GL_RED_EXT, GL_FLOAT}; return true;
        case 15: out = {GL_RED_EXT, GL_RED_EXT, halfFloatType}; return true;
        case 16: out = {GL_RED_EXT, GL_RED_EXT, GL_UNSIGNED_BYTE}; return true;
        default: return false;
    }
}

void GfxDeviceGLES20::InitRenderTargets()
{
    for (RenderSurfaceGLES20* record : {&m_BackBufferColorSurface, &m_BackBufferDepthSurface, &m_DummyColorSurface,
                                        &m_DummyDepthSurface})
    {
        record->backBuffer = true;
        record->samples = 1;
    }
    m_BackBufferDepthSurface.colorSurface = m_DummyDepthSurface.colorSurface = false;
    m_BackBufferColor = &m_BackBufferColorSurface;
    m_BackBufferDepth = &m_BackBufferDepthSurface;
    m_BackBufferTargets = RenderTargetSetGLES20();
    m_BackBufferTargets.colors[0] = &m_BackBufferColorSurface;
    m_BackBufferTargets.depth = &m_BackBufferDepthSurface;
    m_CurrentTargets = m_BoundTargets = m_BackBufferTargets;
    m_Framebuffers.clear();
    m_Framebuffers[m_BackBufferTargets] = 0;
}

void GfxDeviceGLES20::ReadDefaultFramebufferInfo()
{
    if (m_DefaultFramebuffer.read)
        return;
    const GLESDispatch& gl = GLES();
    const uint32_t framebuffer = GetBackBufferFramebufferGLES();
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    GLint bits[4] = {0, 0, 0, 0}, depthBits = 0;
    gl.GetIntegerv(GL_RED_BITS, &bits[0]);
    gl.GetIntegerv(GL_GREEN_BITS, &bits[1]);
    gl.GetIntegerv(GL_BLUE_BITS, &bits[2]);
    gl.GetIntegerv(GL_ALPHA_BITS, &bits[3]);
    gl.GetIntegerv(GL_DEPTH_BITS, &depthBits);
    m_DefaultFramebuffer.read = true;
    m_DefaultFramebuffer.framebuffer = framebuffer;
    m_DefaultFramebuffer.colorFormat = ColorFormatFromBits(bits[0], bits[1], bits[2], bits[3]);
    m_DefaultFramebuffer.depthFormat = depthBits == 0 ? 0 : depthBits == 16 ? 1 : 2;
    m_FramebufferDepthFormat = m_DefaultFramebuffer.depthFormat;
    m_Framebuffers[m_BackBufferTargets] = framebuffer;
    int width = 0, height = 0;
    GetBackBufferSizeGLES(width, height);
    RenderSurfaceGLES20* color = m_BackBufferTargets.colors[0];
    RenderSurfaceGLES20* depth = m_BackBufferTargets.depth;
    color->width = depth->width = width;
    color->height = depth->height = height;
    color->format = m_DefaultFramebuffer.colorFormat;
    depth->format = m_DefaultFramebuffer.depthFormat;
    // Until the engine sets them, both rectangles cover the whole back buffer.
    const int whole[4] = {0, 0, width, height};
    if (m_Viewport[2] == 0 && m_Viewport[3] == 0)
        std::copy(whole, whole + 4, m_Viewport);
    if (m_ScissorRect[2] == 0 && m_ScissorRect[3] == 0)
        std::copy(whole, whole + 4, m_ScissorRect);
}

void GfxDeviceGLES20::BindCurrentTargets()
{
    m_TargetsBound = false;
    BindTargetsIfNeeded();
}

void GfxDeviceGLES20::BindTargetsIfNeeded()
{
    if (m_TargetsBound)
        return;
    m_TargetsBound = true;
    RenderSurfaceGLES20* previousColor = m_BoundTargets.colors[0];
    m_BoundTargets = m_CurrentTargets;
    ReadDefaultFramebufferInfo();
    const GLESDispatch& gl = GLES();
    gl.BindFramebuffer(GL_FRAMEBUFFER, FramebufferOf(m_CurrentTargets));
    // Both rectangles belong to the framebuffer they were set for, so they follow every bind.
    gl.Viewport(m_Viewport[0], m_Viewport[1], m_Viewport[2], m_Viewport[3]);
    gl.Scissor(m_ScissorRect[0], m_ScissorRect[1], m_ScissorRect[2], m_ScissorRect[3]);

    RenderSurfaceGLES20* color = m_CurrentTargets.colors[0];
    RenderSurfaceGLES20* depth = m_CurrentTargets.depth;
    uint32_t clearFlags = 0;
    if (color != nullptr && color->shouldClear)
        clearFlags |= kGfxClearColor;
    if (depth != nullptr && depth->shouldClear)
        clearFlags |= kGfxClearDepth | kGfxClearStencil;
    if (clearFlags != 0 && ClearsOnFirstUse())
    {
        const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        Clear(clearFlags, black, 1.0f, 0);
    }
    if (color != nullptr)
        color->shouldClear = false;
    if (depth != nullptr)
        depth->shouldClear = false;

    // A texture rendered with automatic mip maps gets them once rendering into it is over.
    if (previousColor != nullptr && previousColor != color && (previousColor->flags & kSurfaceHasMipMaps) &&
        (previousColor->flags & kSurfaceAutoGenerateMips) && previousColor->textureID != 0)
    {
        const TextureDimension dimension = static_cast<TextureDimension>(previousColor->dimension);
        SetTexture(0, 0, 0, previousColor->textureID, dimension, 0.0f);
        gl.GenerateMipmap(TextureTarget(*previousColor));
    }
}

uint32_t GfxDeviceGLES20::FramebufferOf(const RenderTargetSetGLES20& set)
{
    const auto found = m_Framebuffers.find(set);
    if (found != m_Framebuffers.end())
        return found->second;
    const GLESDispatch& gl = GLES();
    const GraphicsCaps& caps = GetGraphicsCaps();
    const GLESEntryPoints& entries = GetGLESEntryPoints();
    GLuint framebuffer = 0;
    gl.GenFramebuffers(1, &framebuffer);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    GLenum drawBuffers[4] = {GL_NONE, GL_NONE, GL_NONE, GL_NONE};
    const int count = std::clamp(set.colorCount, 0, 4);
    for (int i = 0; i < count; ++i)
    {
        const RenderSurfaceGLES20* surface = set.colors[i];
        if (surface == nullptr)
            continue;
        const GLenum attachment = GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i);
        const GLuint texture = GetTextureNameGLES(surface->textureID);
        if (texture == 0 || IsDepthOnlyRenderTextureFormat(surface->format))
        {
            gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, surface->renderbuffer);
            drawBuffers[i] = surface->renderbuffer != 0 ? attachment : GL_NONE;
            continue;
        }
        drawBuffers[i] = attachment;
        if (surface->dimension == static_cast<int32_t>(TextureDimension::Cube))
        {
            const int face = std::clamp(set.cubeFace, 0, 5);
            gl.FramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(face),
                                    texture, set.mipLevel);
        }
        else if (surface->samples > 1 && entries.FramebufferTexture2DMultisample != nullptr &&
                 caps.gles.hasMSAARenderToTexture)
            entries.FramebufferTexture2DMultisample(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture, set.mipLevel,
                                                    surface->samples);
        else
            gl.FramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture, set.mipLevel);
    }
    if (caps.gles.hasDrawBuffers && entries.DrawBuffers != nullptr)
        entries.DrawBuffers(count, drawBuffers);
    if (const RenderSurfaceGLES20* depth = set.depth)
    {
        const GLuint texture = GetTextureNameGLES(depth->textureID);
        const bool stencil = depth->hasStencil && caps.hasStencilInDepthTexture;
        if (texture != 0)
        {
            gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
            gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_TEXTURE_2D, stencil ? texture : 0, 0);
        }
        else
        {
            gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth->renderbuffer);
            if (stencil)
                gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth->renderbuffer);
        }
    }
    // An incomplete framebuffer is used as it is; drivers differ in what they accept.
    gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
    m_Framebuffers[set] = framebuffer;
    return framebuffer;
}

void GfxDeviceGLES20::DeleteFramebuffersUsing(const RenderSurfaceGLES20* surface)
{
    const GLESDispatch& gl = GLES();
    for (auto entry = m_Framebuffers.begin(); entry != m_Framebuffers.end();)
    {
        if (!entry->first.Uses(surface) || entry->second == 0)
        {
            ++entry;
            continue;
        }
        const GLuint previous = BoundFramebuffer();
        gl.BindFramebuffer(GL_FRAMEBUFFER, entry->second);
        for (int i = 0; i < 4; ++i)
            gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i), GL_RENDERBUFFER,
                                       0);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        gl.BindFramebuffer(GL_FRAMEBUFFER, previous == entry->second ? 0 : previous);
        gl.DeleteFramebuffers(1, &entry->second);
        entry = m_Framebuffers.erase(entry);
    }
}

RenderSurfaceHandle GfxDeviceGLES20::CreateRenderColorSurface(TextureID texture, int width, int height, int samples,
                                                              int, TextureDimension dimension, int format,
                                                              uint32_t createFlags)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.hasRenderToTexture || format < 0 || format >= GraphicsCaps::kRenderTextureFormatCount ||
        !caps.supportsRenderTextureFormat[format])
        return nullptr;
    RenderSurfaceGLES20* surface = new RenderSurfaceGLES20();
    surface->textureID = texture;
    surface->width = width;
    surface->height = height;
    surface->samples = std::clamp(samples, 1, std::max(1, caps.gles.maxSamples));
    surface->flags = createFlags;
    surface->colorSurface = true;
    surface->format = format;
    surface->dimension = static_cast<int32_t>(dimension);
    if (texture != 0)
        GetOrCreateTextureNameGLES(texture);
    if (IsDepthOnlyRenderTextureFormat(format))
        return surface;
    RenderTextureFormatGLES gl;
    GetRenderTextureFormatGLES(format, (createFlags & kSurfaceSRGB) != 0, caps.gles.halfFloatType, gl);
    const GLESDispatch& api = GLES();
    if (texture == 0)
    {
        const GLenum storage = format == 0 ? GL_RGBA8_OES : format == 4 ? GL_RGB565 : 0;
        surface->renderbuffer = CreateRenderbuffer(storage, width, height, surface->samples);
        return surface;
    }
    SetTexture(0, 0, 0, texture, dimension, 0.0f);
    const GLenum target = TextureTarget(*surface);
    if (target == GL_TEXTURE_CUBE_MAP)
        for (GLenum face = 0; face < 6; ++face)
            api.TexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, static_cast<GLint>(gl.internalFormat), width,
                           height, 0, gl.format, gl.type, nullptr);
    else
    {
        api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        api.TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(gl.internalFormat), width, height, 0, gl.format, gl.type,
                       nullptr);
    }
    if (createFlags & kSurfaceHasMipMaps)
        api.GenerateMipmap(target);
    return surface;
}

RenderSurfaceHandle GfxDeviceGLES20::CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
                                                              TextureDimension, int depthFormat, uint32_t createFlags)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.hasRenderToTexture)
        return nullptr;
    RenderSurfaceGLES20* surface = new RenderSurfaceGLES20();
    surface->textureID = texture;
    surface->width = width;
    surface->height = height;
    surface->samples = std::clamp(samples, 1, std::max(1, caps.gles.maxSamples));
    surface->flags = createFlags;
    surface->colorSurface = false;
    surface->format = depthFormat;
    GLenum storage = GL_DEPTH_COMPONENT16, textureFormat = GL_DEPTH_COMPONENT, textureType = GL_UNSIGNED_SHORT;
    if (depthFormat == 2 && caps.hasStencilInDepthTexture)
    {
        storage = GL_DEPTH24_STENCIL8_OES;
        textureFormat = GL_DEPTH_STENCIL_OES;
        textureType = GL_UNSIGNED_INT_24_8_OES;
        surface->hasStencil = true;
    }
    else if (depthFormat == 2 && caps.gles.has24BitDepth)
    {
        storage = GL_DEPTH_COMPONENT24_OES;
        textureType = GL_UNSIGNED_INT;
    }
    else if (caps.gles.hasNonLinearDepth)
        storage = GL_DEPTH_COMPONENT16_NONLINEAR_NV;
    const GLuint name = texture != 0 ? GetOrCreateTextureNameGLES(texture) : 0;
    const GLESDispatch& gl = GLES();
    if (name != 0)
    {
        SetTexture(0, 0, 0, texture, TextureDimension::Tex2D, 0.0f);
        gl.TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(textureFormat), width, height, 0, textureFormat,
                      textureType, nullptr);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        if (createFlags & kSurfaceShadowCompare)
        {
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE_EXT, GL_COMPARE_REF_TO_TEXTURE_EXT);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC_EXT, GL_LEQUAL);
        }
        SetTexture(0, 0, 0, 0, TextureDimension::Tex2D, 0.0f);
    }
    else if (depthFormat != 0)
        surface->renderbuffer = CreateRenderbuffer(storage, width, height, surface->samples);
    return surface;
}

void GfxDeviceGLES20::DestroyRenderSurface(RenderSurfaceHandle& handle)
{
    RenderSurfaceGLES20* surface = AsSurfaceGLES20(handle);
    if (surface == nullptr)
        return;
    if (!surface->backBuffer)
    {
        DeleteTexture(surface->textureID);
        DeleteFramebuffersUsing(surface);
        if (m_CurrentTargets.Uses(surface))
        {
            LogRenderTextureMessage("RenderTexture warning: Destroying active render texture. Switching to main context.",
                                    kLogModeError);
            m_CurrentTargets = m_BackBufferTargets;
            BindCurrentTargets();
        }
        else if (m_BoundTargets.Uses(surface))
        {
            m_BoundTargets = m_BackBufferTargets;
            GLES().BindFramebuffer(GL_FRAMEBUFFER, FramebufferOf(m_BackBufferTargets));
        }
        if (surface->renderbuffer != 0)
            GLES().DeleteRenderbuffers(1, &surface->renderbuffer);
        delete surface;
    }
    handle = nullptr;
    InvalidateState();
}

void GfxDeviceGLES20::SetRenderTargets(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                       int mipLevel, int cubeFace)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (m_CopyFramebuffer == 0 && caps.hasRenderToTexture)
        GLES().GenFramebuffers(1, &m_CopyFramebuffer);
    RenderTargetSetGLES20 set;
    set.colorCount = std::clamp(count, 0, 4);
    for (int i = 0; i < set.colorCount && colors != nullptr; ++i)
        set.colors[i] = AsSurfaceGLES20(colors[i]);
    set.depth = AsSurfaceGLES20(depth);
    set.mipLevel = mipLevel;
    set.cubeFace = cubeFace;
    if (set == m_CurrentTargets)
        return;
    m_Stats.AddRenderTargetChange();
    ReadDefaultFramebufferInfo();
    RunPendingDiscards();
    m_CurrentTargets = set;
    m_TargetsBound = false;
    if (BindsTargetsImmediately())
        BindTargetsIfNeeded();
    // Whether colour can be written may differ between the sets.
    m_State.currentBlendState = nullptr;
}

void GfxDeviceGLES20::RunPendingDiscards()
{
    const GLESEntryPoints& entries = GetGLESEntryPoints();
    RenderSurfaceGLES20* color = m_BoundTargets.colors[0];
    RenderSurfaceGLES20* depth = m_BoundTargets.depth;
    const bool colorPending = color != nullptr && color->shouldDiscard;
    const bool depthPending = depth != nullptr && depth->shouldDiscard;
    if (!colorPending && !depthPending)
        return;
    const bool system = m_TargetsBound && FramebufferOf(m_BoundTargets) == 0;
    GLenum attachments[3];
    int count = 0;
    if (colorPending)
        attachments[count++] = system && color->backBuffer ? GL_COLOR_EXT : GL_COLOR_ATTACHMENT0;
    if (depthPending)
    {
        attachments[count++] = system ? GL_DEPTH_EXT : GL_DEPTH_ATTACHMENT;
        attachments[count++] = system ? GL_STENCIL_EXT : GL_STENCIL_ATTACHMENT;
    }
    if (entries.DiscardFramebuffer != nullptr)
        entries.DiscardFramebuffer(GL_FRAMEBUFFER, count, attachments);
    if (color != nullptr)
        color->shouldDiscard = false;
    if (depth != nullptr)
        depth->shouldDiscard = false;
}

void GfxDeviceGLES20::DiscardContents(RenderSurfaceHandle& handle)
{
    RenderSurfaceGLES20* surface = AsSurfaceGLES20(handle);
    if (surface == nullptr)
        return;
    const bool current = surface->colorSurface ? m_CurrentTargets.colors[0] == surface : m_CurrentTargets.depth == surface;
    if (current && GetGraphicsCaps().gles.hasDiscardFramebuffer)
        surface->shouldDiscard = true;
    if (ClearsOnFirstUse())
        surface->shouldClear = true;
}

RenderSurfaceHandle GfxDeviceGLES20::GetActiveRenderColorSurface(int index)
{
    return index >= 0 && index < 4 ? m_CurrentTargets.colors[index] : nullptr;
}

RenderSurfaceHandle GfxDeviceGLES20::GetActiveRenderDepthSurface()
{
    return m_CurrentTargets.depth;
}

bool GfxDeviceGLES20::CurrentColorTargetTakesColor() const
{
    const RenderSurfaceGLES20* color = m_CurrentTargets.colors[0];
    return color == nullptr || color->backBuffer || !IsDepthOnlyRenderTextureFormat(color->format);
}

int GfxDeviceGLES20::GetCurrentTargetWidth() const
{
    const RenderSurfaceGLES20* color = m_CurrentTargets.colors[0];
    return color != nullptr ? color->width : m_BackBufferColorSurface.width;
}

int GfxDeviceGLES20::GetCurrentTargetHeight() const
{
    const RenderSurfaceGLES20* color = m_CurrentTargets.colors[0];
    return color != nullptr ? color->height : m_BackBufferColorSurface.height;
}

void GfxDeviceGLES20::EnsureAuxiliaryFramebuffers()
{
    if (m_CopyFramebuffer == 0)
        GLES().GenFramebuffers(1, &m_CopyFramebuffer);
    if (m_ResolveFramebuffer == 0)
        GLES().GenFramebuffers(1, &m_ResolveFramebuffer);
}

void GfxDeviceGLES20::ResolveInto(RenderSurfaceGLES20* target)
{
    const GLESEntryPoints& entries = GetGLESEntryPoints();
    RenderSurfaceGLES20* boundDepth = m_BoundTargets.depth;
    if (boundDepth != nullptr && boundDepth->shouldDiscard && entries.DiscardFramebuffer != nullptr)
    {
        const GLenum attachments[2] = {GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
        entries.DiscardFramebuffer(GL_FRAMEBUFFER, 2, attachments);
        boundDepth->shouldDiscard = false;
    }
    const GLuint source = BoundFramebuffer();
    RenderTargetSetGLES20 set;
    set.colors[0] = target != nullptr ? target : &m_DummyColorSurface;
    set.depth = &m_DummyDepthSurface;
    const GLuint destination = FramebufferOf(set);
    const GLESDispatch& gl = GLES();
    gl.BindFramebuffer(kDrawFramebufferApple, destination);
    gl.BindFramebuffer(kReadFramebufferApple, source);
    if (entries.ResolveMultisampleFramebuffer != nullptr)
        entries.ResolveMultisampleFramebuffer();
    if (entries.DiscardFramebuffer != nullptr)
    {
        const GLenum colorAttachment = GL_COLOR_ATTACHMENT0;
        entries.DiscardFramebuffer(kReadFramebufferApple, 1, &colorAttachment);
    }
    if (RenderSurfaceGLES20* boundColor = m_BoundTargets.colors[0])
        boundColor->shouldDiscard = false;
}

void GfxDeviceGLES20::ResolveColorSurface(RenderSurfaceHandle sourceHandle, RenderSurfaceHandle destinationHandle)
{
    EnsureAuxiliaryFramebuffers();
    RenderSurfaceGLES20* source = AsSurfaceGLES20(sourceHandle);
    RenderSurfaceGLES20* destination = AsSurfaceGLES20(destinationHandle);
    if (source == nullptr || destination == nullptr || !source->colorSurface || !destination->colorSurface)
        LogRenderTextureMessage("RenderTexture: Resolving non-color surfaces.", kLogModeWarning);
    if (source != nullptr && destination != nullptr && source->renderbuffer != 0 &&
        GetTextureNameGLES(destination->textureID) != 0 && GetGraphicsCaps().gles.hasAppleMSAA)
        ResolveInto(destination);
    else
        LogRenderTextureMessage("RenderTexture: Resolving NULL buffers.", kLogModeWarning);
}

RenderSurfaceGLES20* GfxDeviceGLES20::ResolveCurrentIntoTemporary()
{
    RenderSurfaceGLES20* current = m_CurrentTargets.colors[0];
    if (current == nullptr || current->samples <= 1 || !GetGraphicsCaps().gles.hasAppleMSAA)
        return nullptr;
    RenderSurfaceHandle temporary =
        CreateRenderColorSurface(CreateTextureID(), current->width, current->height, 1, 0, TextureDimension::Tex2D,
                                 current->backBuffer ? m_DefaultFramebuffer.colorFormat : current->format, 0);
    if (temporary == nullptr)
        return nullptr;
    ResolveInto(AsSurfaceGLES20(temporary));
    // The resolved copy is read through the framebuffer it was resolved into.
    RenderTargetSetGLES20 set;
    set.colors[0] = AsSurfaceGLES20(temporary);
    set.depth = &m_DummyDepthSurface;
    GLES().BindFramebuffer(GL_FRAMEBUFFER, FramebufferOf(set));
    return AsSurfaceGLES20(temporary);
}

void GfxDeviceGLES20::DestroyTemporarySurface(RenderSurfaceGLES20* surface)
{
    if (surface == nullptr)
        return;
    DeleteTexture(surface->textureID);
    DeleteFramebuffersUsing(surface);
    if (surface->renderbuffer != 0)
        GLES().DeleteRenderbuffers(1, &surface->renderbuffer);
    delete surface;
}

void GfxDeviceGLES20::GrabIntoRenderTexture(RenderSurfaceHandle colorHandle, RenderSurfaceHandle, int x, int y,
                                            int width, int height)
{
    RenderSurfaceGLES20* target = AsSurfaceGLES20(colorHandle);
    if (target == nullptr || target->backBuffer)
        return;
    BindTargetsIfNeeded();
    const GLESDispatch& gl = GLES();
    const GLuint remembered = BoundFramebuffer();
    RenderSurfaceGLES20* current = m_CurrentTargets.colors[0];
    if (current != nullptr && current->samples > 1 && GetGraphicsCaps().gles.hasAppleMSAA && x == 0 && y == 0 &&
        width == current->width && height == current->height)
    {
        ResolveInto(target);
        gl.BindFramebuffer(GL_FRAMEBUFFER, remembered);
        return;
    }
    RenderSurfaceGLES20* temporary = ResolveCurrentIntoTemporary();
    SetTexture(0, 0, 0, target->textureID, TextureDimension::Tex2D, 0.0f);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.CopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
    gl.BindFramebuffer(GL_FRAMEBUFFER, remembered);
    DestroyTemporarySurface(temporary);
}

size_t GfxDeviceGLES20::GetFramebufferCacheSize() const
{
    return m_Framebuffers.size();
}

void GfxDeviceGLES20::ForgetFramebuffers()
{
    m_Framebuffers.clear();
    m_Framebuffers[m_BackBufferTargets] = 0;
    m_CopyFramebuffer = m_ResolveFramebuffer = 0;
}

RenderSurfaceGLES20* GfxDeviceGLES20::CreateShellSurface(RenderSurfaceGLES20* record, bool color, uint32_t textureName,
                                                         uint32_t renderbuffer, int width, int height, int format,
                                                         int samples, bool backBuffer)
{
    RenderSurfaceGLES20* surface = record != nullptr ? record : new RenderSurfaceGLES20();
    if (surface->textureID == 0)
        surface->textureID = CreateTextureID();
    surface->colorSurface = color;
    surface->renderbuffer = renderbuffer;
    surface->width = width;
    surface->height = height;
    surface->format = format;
    surface->samples = std::max(samples, 1);
    surface->backBuffer = backBuffer;
    surface->hasStencil = !color && format == 2 && GetGraphicsCaps().hasStencilInDepthTexture;
    if (textureName != 0)
        RegisterNativeTexture(surface->textureID, textureName);
    return surface;
}

void GfxDeviceGLES20::SetShellSurfacesFramebuffer(RenderSurfaceGLES20* color, RenderSurfaceGLES20* depth,
                                                  uint32_t framebuffer)
{
    RenderTargetSetGLES20 set;
    set.colors[0] = color;
    set.depth = depth;
    m_Framebuffers[set] = framebuffer;
}

void GfxDeviceGLES20::SetBackBufferSurfaces(RenderSurfaceGLES20* color, RenderSurfaceGLES20* depth,
                                            bool markCleared)
{
    const bool wasCurrent = m_CurrentTargets == m_BackBufferTargets;
    m_BackBufferColor = color;
    m_BackBufferDepth = depth;
    m_BackBufferTargets.colors[0] = color;
    m_BackBufferTargets.depth = depth;
    if (wasCurrent)
        m_CurrentTargets = m_BackBufferTargets;
    if (markCleared)
    {
        color->shouldClear = depth->shouldClear = true;
        m_DefaultFramebuffer.read = true;
    }
}

void GfxDeviceGLES20::DestroyShellSurface(RenderSurfaceGLES20* surface)
{
    if (surface == nullptr)
        return;
    for (auto entry = m_Framebuffers.begin(); entry != m_Framebuffers.end();)
        entry = entry->first.Uses(surface) ? m_Framebuffers.erase(entry) : std::next(entry);
    if (m_BackBufferTargets.Uses(surface))
    {
        const bool wasCurrent = m_CurrentTargets == m_BackBufferTargets;
        m_BackBufferTargets.colors[0] = &m_BackBufferColorSurface;
        m_BackBufferTargets.depth = &m_BackBufferDepthSurface;
        m_BackBufferColor = &m_BackBufferColorSurface;
        m_BackBufferDepth = &m_BackBufferDepthSurface;
        m_Framebuffers.try_emplace(m_BackBufferTargets, 0);
        if (wasCurrent)
            m_CurrentTargets = m_BackBufferTargets;
    }
    if (m_CurrentTargets.Uses(surface))
        m_CurrentTargets = m_BackBufferTargets;
    if (m_BoundTargets.Uses(surface))
    {
        m_BoundTargets = RenderTargetSetGLES20();
        m_TargetsBound = false;
    }
    if (surface != &m_BackBufferColorSurface && surface != &m_BackBufferDepthSurface)
        delete surface;
}

RenderSurfaceGLES20* CreateShellColorSurfaceGLES20(GfxDeviceGLES20& device, RenderSurfaceGLES20* record,
                                                   uint32_t textureName, uint32_t renderbuffer, int width, int height,
                                                   bool color32, int samples, bool backBuffer)
{
    return device.CreateShellSurface(record, true, textureName, renderbuffer, width, height, color32 ? 0 : 4, samples,
                                     backBuffer);
}

RenderSurfaceGLES20* CreateShellDepthSurfaceGLES20(GfxDeviceGLES20& device, RenderSurfaceGLES20* record,
                                                   uint32_t textureName, uint32_t renderbuffer, int width, int height,
                                                   bool depth24, int samples, bool backBuffer)
{
    return device.CreateShellSurface(record, false, textureName, renderbuffer, width, height, depth24 ? 2 : 1, samples,
                                     backBuffer);
}

void DeclareHostSurfacesGLES20(GfxDeviceGLES20& device)
{
    int width = 0, height = 0;
    GetBackBufferSizeGLES(width, height);
    uint32_t colorRenderbuffer = 0, depthRenderbuffer = 0;
    GetBackBufferRenderbuffersGLES(colorRenderbuffer, depthRenderbuffer);
    // The host's drawable is an RGBA8 colour and a 24-bit depth-stencil renderbuffer.
    RenderSurfaceGLES20* color = CreateShellColorSurfaceGLES20(device, device.GetBackBufferColorRecord(), 0,
                                                               colorRenderbuffer, width, height, true, 1, true);
    RenderSurfaceGLES20* depth = CreateShellDepthSurfaceGLES20(device, device.GetBackBufferDepthRecord(), 0,
                                                               depthRenderbuffer, width, height, true, 1, true);
    device.SetShellSurfacesFramebuffer(color, depth, GetBackBufferFramebufferGLES());
    device.SetBackBufferSurfaces(color, depth, false);
}
