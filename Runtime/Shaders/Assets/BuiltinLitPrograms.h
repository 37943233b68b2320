#pragma once

#include "Runtime/Shaders/Assets/PortableProgram.h"

#include <vector>

// The programs of the built-in shaders that light or shadow, written once for every device:
// "Diffuse"'s forward, shadow-caster and deferred passes and the deferred path's hidden shaders.
// Each list holds a pass's variants in the order they are listed (fewest keywords first).

// The base pass: the main directional light per pixel (darkened by its map in the
// "SHADOWS_SCREEN" variants), the spherical-harmonics ambient and, with "VERTEXLIGHT_ON", the
// four packed vertex lights per vertex.
std::vector<PortableVariant> ForwardBaseVariants();
// The additive pass: one light per pixel of each light-type keyword ("DIRECTIONAL",
// "DIRECTIONAL_COOKIE", "POINT", "POINT_COOKIE", "SPOT"), with its shadow variants.
std::vector<PortableVariant> ForwardAddVariants();
// Depth for 2D maps and, with "SHADOWS_CUBE", the distance to a point light spread over four bytes.
std::vector<PortableVariant> ShadowCasterVariants();
// The deferred base pass (world normals) and final pass (albedo lit by the light buffer).
std::vector<PortableVariant> PrePassBaseVariants();
std::vector<PortableVariant> PrePassFinalVariants();
// One light into the light buffer, packed as exp2(-light) unless the buffer is HDR.
std::vector<PortableVariant> PrePassLightVariants(bool hdr);
// The main light's shadow per pixel from its map, and the screen passes around it.
std::vector<PortableVariant> CollectShadowsVariants();
std::vector<PortableVariant> CombineDepthNormalsVariants();
std::vector<PortableVariant> ShadowBlurVariants();
// The terrain's splat pass: four layers blended by "_Control"'s channels, each tiled by its
// "_SplatN_ST", lit as the base pass lights Diffuse (main light and ambient). The add pass's
// alpha is 0, since it adds onto the first.
std::vector<PortableVariant> TerrainSplatVariants(bool addPass);
// A terrain's mesh trees: scaled, bent by "_TerrainEngineBendTree", squashed towards
// "_SquashPlaneNormal" by "_SquashAmount", lit by the ambient and the four tree lights the
// terrain sets ("_TerrainTreeLightDirectionsN", "_TerrainTreeLightColorsN"); for the imposter
// the prototype unscaled and unsquashed, opaque.
std::vector<PortableVariant> TerrainTreeVariants(bool imposter);
// Distant trees: quads spread from the tree's foot along the imposter camera's axes, textured
// from the imposter atlas and faded out near the tree distance.
std::vector<PortableVariant> TreeBillboardVariants();
