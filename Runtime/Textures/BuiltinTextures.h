#pragma once
// The engine's generated textures (white, black, red, grey, grey ramp, flat normal, random
// rotations, radial falloff, attenuation ramp, dither mask and the default textures per
// dimension): made once when graphics start, hidden, never saved, and bound to the built-in
// texture names shaders may sample.

#include "Runtime/Gfx/TextureID.h"

class Texture2D;
class Texture3D;
class Cubemap;

// Makes every built-in texture once (a second call does nothing), then RegisterBuiltinTextures.
void CreateBuiltinTextures();
// Binds the built-in textures to the current device's built-in texture names with their texel
// sizes; the dither mask only where the device has 3D textures.
void RegisterBuiltinTextures();
// Deletes them; the next CreateBuiltinTextures makes them again.
void DestroyBuiltinTextures();

// Resolved by instance ID each time; null before CreateBuiltinTextures.
Texture2D* GetAttenuationRampTexture();
Texture2D* GetRadialFalloffTexture();
Texture2D* GetBuiltinFlatNormalTexture();
Texture2D* GetBuiltinRandomRotationTexture();
Texture2D* GetBuiltinRedTexture();
Texture2D* GetBuiltinGreyTexture();
Texture2D* GetBuiltinGreyRampTexture();
Texture3D* GetBuiltinDitherMaskTexture();
Cubemap* GetBuiltinDefaultCubemap();
TextureID GetBlackTextureID();
// Dimension 2 and 5: the default 2D texture; 3 the default volume (0 without 3D textures);
// 4 the default cube; 0 for any other.
TextureID GetBuiltinDefaultTextureID(TextureDimension dimension);

// The falloff of a light's attenuation ramp at distance d (0 to 1 of its range).
float LightAttenuation(float distance);
