#pragma once

#include "Runtime/Gfx/GfxDeviceTypes.h"

#include <cstdint>

// Creation flags of render surfaces.
enum RenderSurfaceFlagsGLES : uint32_t
{
    kSurfaceHasMipMaps = 1u << 1,
    kSurfaceSRGB = 1u << 2,
    kSurfaceShadowCompare = 1u << 3,
    kSurfaceAutoGenerateMips = 1u << 7,
};

// What the OpenGL ES 2.0 device adds to a render surface: its renderbuffer (0 when the surface
// is a texture or has no storage), its format and, for colour surfaces, the dimension; depth
// surfaces say whether they carry stencil.
struct RenderSurfaceGLES20 : RenderSurfaceBase
{
    uint32_t renderbuffer = 0;
    int32_t format = 0; // colour: render-texture format; depth: 0 none, 1 16-bit, 2 24-bit
    int32_t dimension = 2;
    bool hasStencil = false;
};

inline RenderSurfaceGLES20* AsSurfaceGLES20(RenderSurfaceHandle surface)
{
    return static_cast<RenderSurfaceGLES20*>(surface);
}

// The surfaces one framebuffer renders to. Sets order by their colour surfaces, then depth,
// count, mip level and cube face.
struct RenderTargetSetGLES20
{
    RenderSurfaceGLES20* colors[4] = {nullptr, nullptr, nullptr, nullptr};
    RenderSurfaceGLES20* depth = nullptr;
    int32_t colorCount = 1;
    int32_t mipLevel = 0;
    int32_t cubeFace = -1;

    bool Uses(const RenderSurfaceGLES20* surface) const
    {
        for (const RenderSurfaceGLES20* color : colors)
            if (color == surface)
                return true;
        return depth == surface;
    }
    friend bool operator==(const RenderTargetSetGLES20&, const RenderTargetSetGLES20&) = default;
};

struct RenderTargetSetOrderGLES20
{
    bool operator()(const RenderTargetSetGLES20& a, const RenderTargetSetGLES20& b) const;
};

// The render-texture formats' GL internal format, format and type; false for formats with
// none (depth-only formats among them).
struct RenderTextureFormatGLES
{
    uint32_t internalFormat = 0;
    uint32_t format = 0;
    uint32_t type = 0;
};
bool GetRenderTextureFormatGLES(int format, bool srgb, uint32_t halfFloatType, RenderTextureFormatGLES& out);
bool IsDepthOnlyRenderTextureFormat(int format);
