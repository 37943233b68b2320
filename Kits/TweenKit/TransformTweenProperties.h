#pragma once

// The tween kit's own properties: "position" and "scale" of the target's transform and "_Color",
// the colour of a material (the target the material itself, or a game object or any of its
// components, whose renderer's material it drives).
namespace Kits
{
void RegisterTransformTweenProperties();

// Links the kit's classes and registers its properties; called by every program that plays.
void RegisterTweenKit();
} // namespace Kits
