#pragma once

// The world map's classes. The tile flashes drive the tween kit's "_Color" of a tile's renderer
// material.
namespace Game
{
void RegisterWorld();
} // namespace Game
