#pragma once

#include "Runtime/Objects/ClassType.h"
#include "Runtime/Text/Fonts/Font.h"
#include "Runtime/Text/Fonts/TextMesh.h"

// The font library's classes (Font and TextMesh). Registered after the textures library's; the registration also
// gives the default resources' "Arial.ttf" font, material and glyph texture their content, and
// tells a font's script object when its glyph texture was rebuilt.

template <>
struct ClassType<Font::kClassID>
{
    using type = Font;
};

template <>
struct ClassType<TextMesh::kClassID>
{
    using type = TextMesh;
};

void RegisterFontClasses();

// Where the built-in font's bytes come from: DejaVu Sans from fonts-dejavu-core.
const char* GetBuiltinFontFilePath();
