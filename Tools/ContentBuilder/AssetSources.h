#pragma once
// What an asset is made from before its fields are set: a built-in shape or a mesh's own lines,
// an image file for a texture, a sound file for a clip, a text file for a text asset or a
// shader, and an animator controller's states and transitions, built into its constant by the
// Kinetra builder.
#include "Tools/ContentBuilder/SceneText.h"

#include <cstdint>
#include <functional>
#include <string>

class Object;

namespace Content
{
// Names an asset of the build by its path for a controller's clips; null when there is none.
using AssetFinder = std::function<Object*(const std::string& path)>;

// Fills the newly made asset from its source words and statements. False with the problem and the
// line it belongs to (the asset's own, or its statement's) when the source does not fit the class,
// a file cannot be read or does not decode, or a statement is malformed.
bool FillAssetFromSource(Object& asset, const SceneAsset& entry, const std::string& dataFolder, const AssetFinder& find,
                         std::string& problem, int32_t& line);
} // namespace Content
