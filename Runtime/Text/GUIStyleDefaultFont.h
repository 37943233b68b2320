#pragma once

class Object;

// The immediate-mode GUI's default font. Set at the graphics start with no font given, which
// resolves the built-in "Arial.ttf" through the loader the player installs.
namespace GUIDefaultFont
{
// With null: the built-in font (the loader's answer, null when there is no loader or no font).
void SetDefaultFont(Object* font);
Object* GetDefaultFont();
// Loads the built-in "Arial.ttf" font asset.
void SetBuiltinFontLoader(Object* (*loader)());
} // namespace GUIDefaultFont
