#pragma once
// Copying a texture into a render target by drawing a unit quad with a material, and the
// state of the image-filter chain that decides which depth surface such a target gets.
#include "Runtime/Gfx/GfxDeviceTypes.h"

#include <cstdint>

class GfxDevice;
class Material;
class Object;

// While a chain runs, its destination borrows the source's depth surface; saved and restored
// around each chain.
struct ImageFilterState
{
    bool inFilter = false;
    Object* source = nullptr;
    Object* destination = nullptr;
};
ImageFilterState& GetImageFilterState();

// The surfaces to bind for texture (made when it has none); the back buffer's for null.
void GetFilterTargetSurfaces(Object* texture, RenderSurfaceHandle& color, RenderSurfaceHandle& depth);
// flags 2: the active multisampled texture is resolved first.
void SetBlitTarget(Object* texture, uint32_t flags);
// Draws source into destination with every pass of material (pass -1) or one pass.
void Blit(Object* source, Object* destination, Material* material, int32_t pass, bool setTarget);
// A blit with the built-in "Hidden/BlitCopy"; nothing (and looked up again next time) when
// that shader is missing.
void BlitCopy(Object* source, Object* destination);
// Draws a texture over the current target with the blit-copy material; false (nothing drawn)
// without that material.
bool BlitTextureToScreen(Object* texture);
// The quad over [0, 1] at depth 0.1 in immediate mode; flipped reverses v.
void DrawBlitQuad(GfxDevice& device, bool flipped, float uScale, float vScale);
