#pragma once
// An animator's clip from its own lines, compiled into the constant the animator samples by the
// Kinetra clip builder:
//   curve <Class> <field> [on "<object path>"] "<time> <value>"...
//   duration <seconds>
//   looping true|false
// A curve of numbers animates a float field of the component of that class on the animator's
// object (or on the object the path names below it); a curve of resource paths switches an
// object reference that one of the engine's custom bindings serves (a sprite renderer's
// "m_Sprite"). Keys come in rising time; between two keys a number moves linearly and a
// reference holds until the next key. A clip lasts until its last key unless a duration is given.
#include "Tools/ContentBuilder/AssetSources.h"

#include <cstdint>
#include <string>

class AnimationClip;

namespace Content
{
// False with the problem and its line when a line is malformed, a class is no component, a field
// is no float of the class and no custom binding serves it, or a reference names no asset.
bool FillAnimationClip(AnimationClip& clip, const SceneAsset& entry, const AssetFinder& find, std::string& problem,
                       int32_t& line);
} // namespace Content
