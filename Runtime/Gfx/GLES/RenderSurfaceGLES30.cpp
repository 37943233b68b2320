#include "Runtime/Gfx/GLES/RenderSurfaceGLES30.h"

#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GfxDevice.h"

#include <GLES3/gl3.h>

#include <algorithm>

namespace
{
GLenum CubeFaceTarget(int face)
{
    return GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(std::clamp(face, 0, 5));
}

GLenum ColorAttachment(int index)
{
    return GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(index);
}

// Ensures the texture ID has a GL texture and binds it on unit 0.
GLuint BindSurfaceTexture(GfxDevice& device, TextureID texture, TextureDimension dimension)
{
    GLuint name = static_cast<GLuint>(device.GetNativeTextureID(texture));
    if (name == 0)
    {
        GLES().GenTextures(1, &name);
        device.RegisterNativeTexture(texture, name);
    }
    device.SetTexture(0, 0, 0, texture, dimension, 0.0f);
    return name;
}

GLuint TextureName(GfxDevice& device, TextureID texture)
{
    return static_cast<GLuint>(device.GetNativeTextureID(texture));
}

void AttachTextureAsDepth(GLenum target, GLuint texture, uint32_t format)
{
    const GLESDispatch& gl = GLES();
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, target, texture, 0);
    if (IsPackedDepthStencilGLES30(format))
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, target, texture, 0);
}
} // namespace

RenderSurfaceGLES30::RenderSurfaceGLES30(SurfaceKindGLES30 surfaceKind, uint32_t format, int surfaceWidth,
                                         int surfaceHeight, int sampleCount)
    : kind(surfaceKind), internalFormat(format)
{
    width = surfaceWidth;
    height = surfaceHeight;
    samples = sampleCount;
}

bool IsPackedDepthStencilGLES30(uint32_t internalFormat)
{
    return internalFormat == GL_DEPTH24_STENCIL8 || internalFormat == GL_DEPTH32F_STENCIL8;
}

RenderTexture2DGLES30::RenderTexture2DGLES30(GfxDevice& device, TextureID texture, uint32_t format, int width,
                                             int height, bool withoutStorage)
    : RenderSurfaceGLES30(SurfaceKindGLES30::Texture2D, format, width, height, 1), m_Device(device)
{
    textureID = texture;
    if (withoutStorage)
        return;
    BindSurfaceTexture(device, texture, TextureDimension::Tex2D);
    const PixelFormatAndTypeGLES30 pixel = GetFormatAndTypeGLES30(format);
    GLES().TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, pixel.format, pixel.type,
                      nullptr);
}

RenderTexture2DGLES30::~RenderTexture2DGLES30()
{
    m_Device.DeleteTexture(textureID);
}

void RenderTexture2DGLES30::AttachAsColor(int index, int)
{
    GLES().FramebufferTexture2D(GL_FRAMEBUFFER, ColorAttachment(index), GL_TEXTURE_2D,
                                TextureName(m_Device, textureID), 0);
}

void RenderTexture2DGLES30::AttachAsDepth(int)
{
    AttachTextureAsDepth(GL_TEXTURE_2D, TextureName(m_Device, textureID), internalFormat);
}

RenderTextureCubeGLES30::RenderTextureCubeGLES30(GfxDevice& device, TextureID texture, uint32_t format, int width,
                                                 int height)
    : RenderSurfaceGLES30(SurfaceKindGLES30::TextureCube, format, width, height, 1), m_Device(device)
{
    textureID = texture;
    BindSurfaceTexture(device, texture, TextureDimension::Cube);
    const PixelFormatAndTypeGLES30 pixel = GetFormatAndTypeGLES30(format);
    for (int face = 0; face < 6; ++face)
        GLES().TexImage2D(CubeFaceTarget(face), 0, static_cast<GLint>(format), width, height, 0, pixel.format,
                          pixel.type, nullptr);
}

void RenderTextureCubeGLES30::AttachAsColor(int index, int face)
{
    GLES().FramebufferTexture2D(GL_FRAMEBUFFER, ColorAttachment(index), CubeFaceTarget(face),
                                TextureName(m_Device, textureID), 0);
}

void RenderTextureCubeGLES30::AttachAsDepth(int face)
{
    AttachTextureAsDepth(CubeFaceTarget(face), TextureName(m_Device, textureID), internalFormat);
}

RenderBufferGLES30::RenderBufferGLES30(uint32_t format, int width, int height, int samples, uint32_t existingName)
    : RenderSurfaceGLES30(SurfaceKindGLES30::Renderbuffer, format, width, height, std::max(samples, 1))
{
    if (existingName != 0)
    {
        renderbuffer = existingName;
        return;
    }
    const GLESDispatch& gl = GLES();
    ownsRenderbuffer = true;
    gl.GenRenderbuffers(1, &renderbuffer);
    gl.BindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    if (samples < 2)
        gl.RenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    else
        gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
}

RenderBufferGLES30::~RenderBufferGLES30()
{
    // A wrapped renderbuffer is deleted by the shell that made it, which may still present it.
    if (renderbuffer != 0 && ownsRenderbuffer)
        GLES().DeleteRenderbuffers(1, &renderbuffer);
}

void RenderBufferGLES30::AttachAsColor(int index, int)
{
    GLES().FramebufferRenderbuffer(GL_FRAMEBUFFER, ColorAttachment(index), GL_RENDERBUFFER, renderbuffer);
}

void RenderBufferGLES30::AttachAsDepth(int)
{
    const GLESDispatch& gl = GLES();
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffer);
    if (IsPackedDepthStencilGLES30(internalFormat))
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, renderbuffer);
}

RenderBufferCubeGLES30::RenderBufferCubeGLES30(uint32_t format, int width, int height, int samples)
    : RenderSurfaceGLES30(SurfaceKindGLES30::RenderbufferCube, format, width, height, std::max(samples, 1))
{
    for (RenderBufferGLES30*& face : faces)
        face = NewSurfaceGLES30<RenderBufferGLES30>(format, width, height, samples, 0u);
}

RenderBufferCubeGLES30::~RenderBufferCubeGLES30()
{
    for (RenderBufferGLES30* face : faces)
        DeleteSurfaceGLES30(face);
}

void RenderBufferCubeGLES30::AttachAsColor(int index, int face)
{
    faces[std::clamp(face, 0, 5)]->AttachAsColor(index, face);
}

void RenderBufferCubeGLES30::AttachAsDepth(int face)
{
    faces[std::clamp(face, 0, 5)]->AttachAsDepth(face);
}

DummyRenderSurfaceGLES30::DummyRenderSurfaceGLES30(int width, int height, bool color)
    : RenderSurfaceGLES30(SurfaceKindGLES30::Dummy, 0, width, height, 1)
{
    colorSurface = color;
}

void DeleteSurfaceGLES30(RenderSurfaceGLES30* surface)
{
    if (surface == nullptr)
        return;
    surface->~RenderSurfaceGLES30();
    MemoryFree(surface, kMemGfxDevice);
}

uint32_t ColorFormatToGLES30(int renderTextureFormat)
{
    static constexpr uint32_t kFormats[20] = {
        GL_RGBA8,   0,        GL_RGBA16F, 0,          GL_RGB565,   GL_RGBA4,    GL_RGB5_A1,
        GL_RGBA8,   GL_RGB10_A2, GL_R11F_G11F_B10F, GL_RGBA8, GL_RGBA32F, GL_RG32F, GL_RG16F,
        GL_R32F,    GL_R16F,  GL_R8,      GL_RGBA32I, GL_RG32I,    GL_R32I};
    if (renderTextureFormat < 0 || renderTextureFormat > 19)
        return GL_RGBA8;
    return kFormats[renderTextureFormat];
}

uint32_t DepthTextureFormatToGLES30(int depthFormat)
{
    switch (depthFormat)
    {
    case 1: return GL_DEPTH_COMPONENT16;
    case 2: return GL_DEPTH_COMPONENT24;
    default: return 0;
    }
}

uint32_t DepthRenderbufferFormatToGLES30(int depthFormat)
{
    switch (depthFormat)
    {
    case 0: return GL_STENCIL_INDEX8;
    case 1:
    case 2: return GL_DEPTH24_STENCIL8;
    default: return 0;
    }
}

PixelFormatAndTypeGLES30 GetFormatAndTypeGLES30(uint32_t internalFormat)
{
    switch (internalFormat)
    {
    case GL_R8:
    case GL_SRGB8: return {internalFormat == GL_R8 ? GLenum(GL_RED) : GLenum(GL_RGB), GL_UNSIGNED_BYTE};
    case GL_R8_SNORM: return {GL_RED, GL_BYTE};
    case GL_RG8: return {GL_RG, GL_UNSIGNED_BYTE};
    case GL_RG8_SNORM: return {GL_RG, GL_BYTE};
    case GL_RGB8: return {GL_RGB, GL_UNSIGNED_BYTE};
    case GL_RGB8_SNORM: return {GL_RGB, GL_BYTE};
    case GL_RGBA8:
    case GL_SRGB8_ALPHA8: return {GL_RGBA, GL_UNSIGNED_BYTE};
    case GL_RGBA8_SNORM: return {GL_RGBA, GL_BYTE};
    case GL_RGBA4: return {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4};
    case GL_RGB5_A1: return {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1};
    case GL_RGB565: return {GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    case GL_RGB10_A2: return {GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV};
    case GL_RGB10_A2UI: return {GL_RGBA_INTEGER, GL_UNSIGNED_INT_2_10_10_10_REV};
    case GL_R11F_G11F_B10F: return {GL_RGB, GL_UNSIGNED_INT_10F_11F_11F_REV};
    case GL_RGB9_E5: return {GL_RGB, GL_UNSIGNED_INT_5_9_9_9_REV};
    case GL_R16F: return {GL_RED, GL_HALF_FLOAT};
    case GL_RG16F: return {GL_RG, GL_HALF_FLOAT};
    case GL_RGB16F: return {GL_RGB, GL_HALF_FLOAT};
    case GL_RGBA16F: return {GL_RGBA, GL_HALF_FLOAT};
    case GL_R32F: return {GL_RED, GL_FLOAT};
    case GL_RG32F: return {GL_RG, GL_FLOAT};
    case GL_RGB32F: return {GL_RGB, GL_FLOAT};
    case GL_RGBA32F: return {GL_RGBA, GL_FLOAT};
    case GL_R8I: return {GL_RED_INTEGER, GL_BYTE};
    case GL_R8UI: return {GL_RED_INTEGER, GL_UNSIGNED_BYTE};
    case GL_R16I: return {GL_RED_INTEGER, GL_SHORT};
    case GL_R16UI: return {GL_RED_INTEGER, GL_UNSIGNED_SHORT};
    case GL_R32I: return {GL_RED_INTEGER, GL_INT};
    case GL_R32UI: return {GL_RED_INTEGER, GL_UNSIGNED_INT};
    case GL_RG8I: return {GL_RG_INTEGER, GL_BYTE};
    case GL_RG8UI: return {GL_RG_INTEGER, GL_UNSIGNED_BYTE};
    case GL_RG16I: return {GL_RG_INTEGER, GL_SHORT};
    case GL_RG16UI: return {GL_RG_INTEGER, GL_UNSIGNED_SHORT};
    case GL_RG32I: return {GL_RG_INTEGER, GL_INT};
    case GL_RG32UI: return {GL_RG_INTEGER, GL_UNSIGNED_INT};
    case GL_RGBA8I: return {GL_RGBA_INTEGER, GL_BYTE};
    case GL_RGBA8UI: return {GL_RGBA_INTEGER, GL_UNSIGNED_BYTE};
    case GL_RGBA16I: return {GL_RGBA_INTEGER, GL_SHORT};
    case GL_RGBA16UI: return {GL_RGBA_INTEGER, GL_UNSIGNED_SHORT};
    case GL_RGBA32I: return {GL_RGBA_INTEGER, GL_INT};
    case GL_RGBA32UI: return {GL_RGBA_INTEGER, GL_UNSIGNED_INT};
    case GL_DEPTH_COMPONENT16: return {GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT};
    case GL_DEPTH_COMPONENT24: return {GL_DEPTH_COMPONENT, GL_UNSIGNED_INT};
    case GL_DEPTH_COMPONENT32F: return {GL_DEPTH_COMPONENT, GL_FLOAT};
    case GL_DEPTH24_STENCIL8: return {GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8};
    case GL_DEPTH32F_STENCIL8: return {GL_DEPTH_STENCIL, GL_FLOAT_32_UNSIGNED_INT_24_8_REV};
    default: return {};
    }
}

uint32_t QueryDefaultFramebufferFormatGLES30()
{
    const GLESDispatch& gl = GLES();
    GLint bits[4] = {0, 0, 0, 0};
    gl.GetIntegerv(GL_RED_BITS, &bits[0]);
    gl.GetIntegerv(GL_GREEN_BITS, &bits[1]);
    gl.GetIntegerv(GL_BLUE_BITS, &bits[2]);
    gl.GetIntegerv(GL_ALPHA_BITS, &bits[3]);
    const auto is = [&](int r, int g, int b, int a) { return bits[0] == r && bits[1] == g && bits[2] == b && bits[3] == a; };
    if (is(4, 4, 4, 4))
        return GL_RGBA4;
    if (is(5, 5, 5, 1))
        return GL_RGB5_A1;
    if (is(5, 6, 5, 0))
        return GL_RGB565;
    if (is(8, 8, 8, 0))
        return GL_RGB8;
    if (is(8, 8, 8, 8))
        return GL_RGBA8;
    return 0;
}
