#pragma once

#include "Runtime/Gfx/GfxDeviceTypes.h"

#include <cstdint>

class MTLTexture;

// Surface creation flag bits the passes read.
constexpr uint32_t kMetalSurfaceMipmapped = 1u << 1;
constexpr uint32_t kMetalSurfaceNoStorage = 1u << 6;
constexpr uint32_t kMetalSurfaceGenerateMips = 1u << 7;

// Load byte: the contents need not be loaded when the next pass begins.
constexpr uint8_t kMetalLoadDontCare = 2;
// Store byte: the contents need not be stored when the pass ends.
constexpr uint8_t kMetalStoreDontCare = 1;

// A render surface of the Metal device: the shared fields, what the next pass does with its
// contents, and its textures (retained).
struct RenderSurfaceMetal : RenderSurfaceBase
{
    uint8_t loadAction = 0;
    uint8_t storeAction = 0;
    // The render target (the multisampled texture when samples > 1).
    MTLTexture* texture = nullptr;
    // Colour: the single-sample resolve texture of a multisampled surface. Depth: the separate
    // stencil texture.
    MTLTexture* secondTexture = nullptr;
};

// What a surface record is made with besides its flags.
struct RenderSurfaceDescriptionMetal
{
    int width = 0;
    int height = 0;
    int samples = 1;
    int backBuffer = 0;
};
// Fills a record (a new one when none is given), keeping the textures it holds: sample count
// clamped to 1..4. With the no-storage flag the record is storage-less: flags exactly that bit,
// one sample, texture ID 0. The shell makes its drawable's records with it.
RenderSurfaceMetal* InitRenderSurfaceMetal(RenderSurfaceMetal* surface, bool color, TextureID texture, uint32_t flags,
                                           const RenderSurfaceDescriptionMetal& description);
// Releases the record's textures and frees it.
void FreeRenderSurfaceMetal(RenderSurfaceMetal* surface);
bool IsStorageLessSurface(const RenderSurfaceMetal* surface);
