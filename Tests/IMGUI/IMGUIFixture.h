#pragma once

#include "Runtime/Foundation/Math/ColorRGBA.h"
#include "Tools/Fixtures/MadeObjects.h"

class Font;
class Texture2D;

// The font the GUI tests draw and measure with: the built-in font's bytes at size 16, with a
// glyph texture and a material on the built-in "Font.shader".
Font* MakeGUITestFont(MadeObjects& made);

// The built-in shaders made from their texts, as the default resources hold them; installed
// as the engine's built-in shader lookup (shaders live for the process).
void InstallTestBuiltinShaders();

// A square texture of `size` pixels: a frame `border` pixels wide around a filled middle.
Texture2D* MakeFramedTexture(MadeObjects& made, int size, int border, ColorRGBA frame, ColorRGBA fill);
