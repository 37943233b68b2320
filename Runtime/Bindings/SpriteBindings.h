#pragma once

// The native side of KestoEngine.Sprite, Sprites.DataUtility and SpriteRenderer: a sprite's
// rectangles, border, texture and texture coordinates, and the renderer's sprite and colour.
void RegisterSpriteBindings();
