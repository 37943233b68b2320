#pragma once

// The drawn-frame tests of textures show a texture through the fixed-function path: bound to
// unit 0 with an identity texture matrix, on a quad drawn with immediate calls.

#include "Runtime/Gfx/GfxThreadableDevice.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Rect.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

#include <cstring>

inline void BindTextureToFirstUnit(GfxThreadableDevice& device, TextureCombinersHandle* combiners, TextureID texture)
{
    TextureBinding binding{};
    binding.textureID = texture;
    binding.flags = 2 | 0x100;
    std::memcpy(binding.matrix, Matrix4x4f().m_Data, sizeof(binding.matrix));
    const float noColors[4] = {0, 0, 0, 0};
    device.SetTextures(combiners, &binding, noColors);
}

// A white quad from (x0, y0) to (x1, y1) in clip space showing the `uv` part of the texture.
inline void DrawTexturedQuad(GfxDevice& device, float x0, float y0, float x1, float y1,
                             const Rectf& uv = Rectf(0, 0, 1, 1))
{
    const float corners[4][4] = {{x0, y0, uv.x, uv.y},
                                 {x1, y0, uv.x + uv.width, uv.y},
                                 {x1, y1, uv.x + uv.width, uv.y + uv.height},
                                 {x0, y1, uv.x, uv.y + uv.height}};
    device.ImmediateBegin(GfxPrimitiveType::Quads);
    for (const auto& corner : corners)
    {
        device.ImmediateColor(1, 1, 1, 1);
        device.ImmediateTexCoordAll(corner[2], corner[3], 0);
        device.ImmediateVertex(corner[0], corner[1], 0.5f);
    }
    device.ImmediateEnd();
}
