#pragma once

#include "Runtime/Objects/ClassType.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/Texture2D.h"

// The textures library's classes: the texture base, the 2D texture and the render texture.
// Registered after the camera library's; the registration also installs what lower layers ask
// of textures (quality targets, the device-loss reload and render-texture release, the loading
// thread's uploads, a material's textures, the render-texture pool's start, ageing and end, and
// what cameras ask of their target textures).

template <>
struct ClassType<Texture::kClassID>
{
    using type = Texture;
};

template <>
struct ClassType<Texture2D::kClassID>
{
    using type = Texture2D;
};

template <>
struct ClassType<RenderTexture::kClassID>
{
    using type = RenderTexture;
};

void RegisterTextureClasses();
