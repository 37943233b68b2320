#pragma once

#include "Kits/Host/HostGameKit.h"
#include "Runtime/Mono/ScriptingBackend.h"

#include <optional>

// Textures of players' photos and achievement images, as managed texture objects.

constexpr int kGameCenterPlaceholderSize = 76;

// A new 76 x 76 ARGB32 texture each time.
ScriptingObject CreatePlaceholderTexture();
// A texture of the image's size (cut to whole pixels) with its PNG loaded when the texture
// could be made; the wrapper either way (null when no texture could be made).
ScriptingObject TextureFromImage(const HostImage& image);
// The placeholder when the load failed with no image, else TextureFromImage.
ScriptingObject TextureFromPhoto(const std::optional<HostImage>& photo, const HostGKErrorOrNone& error);
