#pragma once

#include "Runtime/Objects/ClassType.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/Texture2D.h"

// The textures library's classes: the texture base and the 2D texture. Registered after the
// camera library's; the registration also installs what lower layers ask of textures (quality
// targets, the device-loss reload, the loading thread's uploads, a material's textures).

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

void RegisterTextureClasses();
