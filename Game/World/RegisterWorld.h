#pragma once

// The world map's classes, and the tween property of a renderer's material colour ("_Color")
// that its tile flashes drive.
namespace Game
{
void RegisterWorld();
} // namespace Game
