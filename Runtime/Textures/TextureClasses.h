#pragma once

#include "Runtime/Objects/ClassType.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/SparseTexture.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/Texture3D.h"
#include "Runtime/Textures/ProceduralMaterial.h"
#include "Runtime/Textures/ProceduralTexture.h"
#include "Runtime/Textures/SubstanceArchive.h"

// The textures library's classes: the texture base, the 2D texture, the render texture, the cube
// map, the volume, the sparse texture, the sprite, and the procedural package, material and
// texture. Registered after the camera library's; the
// registration also installs what lower layers ask of textures (quality targets, the device-loss
// reload and render-texture release, the loading thread's uploads, a material's textures and
// default textures, the render-texture pool's start, ageing and end, what cameras ask of their
// target textures, and the screenshot capture).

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

template <>
struct ClassType<Cubemap::kClassID>
{
    using type = Cubemap;
};

template <>
struct ClassType<Texture3D::kClassID>
{
    using type = Texture3D;
};

template <>
struct ClassType<SparseTexture::kClassID>
{
    using type = SparseTexture;
};

template <>
struct ClassType<Sprite::kClassID>
{
    using type = Sprite;
};

template <>
struct ClassType<SubstanceArchive::kClassID>
{
    using type = SubstanceArchive;
};

template <>
struct ClassType<ProceduralMaterial::kClassID>
{
    using type = ProceduralMaterial;
};

template <>
struct ClassType<ProceduralTexture::kClassID>
{
    using type = ProceduralTexture;
};

void RegisterTextureClasses();
