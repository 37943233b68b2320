#pragma once

// The tween kit's own properties: "position" and "scale" of the target's transform and "_Color",
// the colour of its renderer's material (the target a game object or any of its components).
namespace Kits
{
void RegisterTransformTweenProperties();

// Links the kit's classes and registers its properties; called by every program that plays.
void RegisterTweenKit();
} // namespace Kits
