#pragma once

#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Gfx/GfxDeviceTypes.h"

#include <cstdint>
#include <new>
#include <utility>

class GfxDevice;

// What a render surface of the OpenGL ES 3.0 device holds its pixels in.
enum class SurfaceKindGLES30 : int32_t
{
    Texture2D = 0,
    TextureCube = 1,
    Renderbuffer = 2,
    RenderbufferCube = 3,
    Dummy = 4,
};

// A render surface of the OpenGL ES 3.0 device. The engine holds the address of the shared
// record; the surface attaches itself to the framebuffer bound at GL_FRAMEBUFFER. The shared
// record's shouldDiscard is the discard-pending mark: the next bind that includes the surface
// invalidates it.
class RenderSurfaceGLES30 : public RenderSurfaceBase
{
public:
    virtual ~RenderSurfaceGLES30() = default;
    virtual void AttachAsColor(int index, int face) = 0;
    virtual void AttachAsDepth(int face) = 0;

    SurfaceKindGLES30 kind;
    uint32_t internalFormat;

    bool IsDummy() const { return kind == SurfaceKindGLES30::Dummy; }

protected:
    RenderSurfaceGLES30(SurfaceKindGLES30 surfaceKind, uint32_t format, int surfaceWidth, int surfaceHeight,
                        int sampleCount);
};

inline RenderSurfaceGLES30* AsSurfaceGLES30(RenderSurfaceHandle surface)
{
    return static_cast<RenderSurfaceGLES30*>(surface);
}

// A 2D texture rendered into; its GL name lives in the device's texture map under its ID.
class RenderTexture2DGLES30 final : public RenderSurfaceGLES30
{
public:
    // Without storage the texture is only wrapped (the shell's own textures).
    RenderTexture2DGLES30(GfxDevice& device, TextureID texture, uint32_t format, int width, int height,
                          bool withoutStorage);
    ~RenderTexture2DGLES30() override;
    void AttachAsColor(int index, int face) override;
    void AttachAsDepth(int face) override;

private:
    GfxDevice& m_Device;
};

// A cube texture rendered into one face at a time. Its texture belongs to the owner of the ID.
class RenderTextureCubeGLES30 final : public RenderSurfaceGLES30
{
public:
    RenderTextureCubeGLES30(GfxDevice& device, TextureID texture, uint32_t format, int width, int height);
    void AttachAsColor(int index, int face) override;
    void AttachAsDepth(int face) override;

private:
    GfxDevice& m_Device;
};

class RenderBufferGLES30 final : public RenderSurfaceGLES30
{
public:
    // A non-zero existing name is wrapped and stays its owner's; otherwise a renderbuffer is made.
    RenderBufferGLES30(uint32_t format, int width, int height, int samples, uint32_t existingName);
    ~RenderBufferGLES30() override;
    void AttachAsColor(int index, int face) override;
    void AttachAsDepth(int face) override;

    uint32_t renderbuffer = 0;
    bool ownsRenderbuffer = false;
};

class RenderBufferCubeGLES30 final : public RenderSurfaceGLES30
{
public:
    RenderBufferCubeGLES30(uint32_t format, int width, int height, int samples);
    ~RenderBufferCubeGLES30() override;
    void AttachAsColor(int index, int face) override;
    void AttachAsDepth(int face) override;

    RenderBufferGLES30* faces[6] = {};
};

// Stands for a surface that is not there (no colour, or the back buffer before the shell
// declares it): never attached, never invalidated.
class DummyRenderSurfaceGLES30 final : public RenderSurfaceGLES30
{
public:
    DummyRenderSurfaceGLES30(int width, int height, bool color);
    void AttachAsColor(int, int) override {}
    void AttachAsDepth(int) override {}
};

// Surfaces are made and freed under the device's memory label.
template <typename Surface, typename... Arguments>
Surface* NewSurfaceGLES30(Arguments&&... arguments)
{
    void* memory = MemoryAllocate(sizeof(Surface), alignof(Surface), kMemGfxDevice, 0, "", __LINE__);
    return memory != nullptr ? new (memory) Surface(std::forward<Arguments>(arguments)...) : nullptr;
}
void DeleteSurfaceGLES30(RenderSurfaceGLES30* surface);

// The GL formats of render surfaces.
uint32_t ColorFormatToGLES30(int renderTextureFormat);
uint32_t DepthTextureFormatToGLES30(int depthFormat);
uint32_t DepthRenderbufferFormatToGLES30(int depthFormat);
struct PixelFormatAndTypeGLES30
{
    uint32_t format = 0;
    uint32_t type = 0;
};
// The pixel format and type the API pairs with a sized internal format; zeros when unknown.
PixelFormatAndTypeGLES30 GetFormatAndTypeGLES30(uint32_t internalFormat);
// The sized colour format of the bound framebuffer, from its bit depths; 0 when none fits.
uint32_t QueryDefaultFramebufferFormatGLES30();
bool IsPackedDepthStencilGLES30(uint32_t internalFormat);

