#pragma once

#include <cstdint>

// The engine-wide name of one device texture; 0 names no texture. Header-only so that the
// shader system's binding records can carry it without linking the device library.
using TextureID = int32_t;

// Texture dimensions as the device and the shader system number them.
enum class TextureDimension : int32_t
{
    None = 0,
    Tex2D = 2,
    Tex3D = 3,
    Cube = 4,
    Any = 5,
};
