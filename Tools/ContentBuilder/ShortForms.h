#pragma once
// The short statements of scene text (camera, light, quad, material, sprite) as the components, assets
// and fields they stand for, so that the builder writes them through the same path as any other
// component or asset.
#include "Tools/ContentBuilder/SceneText.h"

#include <string>
#include <vector>

namespace Content
{
// The settings after "camera" or "light" (pairs of a name and a value), as the component's
// fields; false with the problem for a setting that is none the component takes.
bool ExpandCamera(const std::vector<std::string>& settings, int32_t line, SceneComponent& camera, std::string& problem);
bool ExpandLight(const std::vector<std::string>& settings, int32_t line, SceneComponent& light, std::string& problem);

// The mesh filter of the builder's quad and the renderer drawing it with the material.
std::vector<SceneComponent> ExpandQuad(const std::string& materialPath, int32_t line);

// A sprite of the whole texture, `width` x `height` pixels, centred on its object and
// `pixelsPerUnit` pixels to a world unit.
SceneAsset ExpandSprite(const std::string& path, const std::string& texture, float width, float height,
                        float pixelsPerUnit, int32_t line);

// A material of the named shader drawing the colour over the builder's white texture.
SceneAsset ExpandMaterial(const std::string& path, const std::string& shader, const std::array<float, 4>& color,
                          int32_t line);
} // namespace Content
