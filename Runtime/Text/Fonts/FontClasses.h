#pragma once

#include "Runtime/Objects/ClassType.h"
#include "Runtime/Text/Fonts/Font.h"

// The font library's classes. Registered after the textures library's; the registration also
// gives the default resources' "Arial.ttf" font, material and glyph texture their content, and
// tells a font's script object when its glyph texture was rebuilt.

template <>
struct ClassType<Font::kClassID>
{
    using type = Font;
};

void RegisterFontClasses();

// Where the built-in font's bytes come from: DejaVu Sans from fonts-dejavu-core.
const char* GetBuiltinFontFilePath();
