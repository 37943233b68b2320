#pragma once

#include "Runtime/Text/Fonts/Font.h"
#include "Runtime/Text/Fonts/FontClasses.h"
#include "Runtime/Textures/Texture2D.h"
#include "Tools/Fixtures/MadeObjects.h"

#include <fstream>
#include <iterator>
#include <vector>

// The bytes of the font the built-in font is made from.
inline const std::vector<uint8_t>& BuiltinFontBytes()
{
    static const std::vector<uint8_t> bytes = [] {
        std::ifstream file(GetBuiltinFontFilePath(), std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }();
    return bytes;
}

// A dynamic font over the built-in font's bytes at size 16 with a glyph texture of its own.
inline Font* MakeDynamicFont(MadeObjects& made, int size = 16)
{
    Font* font = made.Make<Font>();
    font->SetName("Test Font");
    Texture2D* texture = made.Make<Texture2D>();
    font->SetTexture(texture);
    font->SetDynamicFontData(BuiltinFontBytes().data(), BuiltinFontBytes().size(), size);
    return font;
}

// A font that is not dynamic: two fixed glyphs, "A" and "B", at its own size `size`, as a bitmap
// font carries them.
inline Font* MakeFixedFont(MadeObjects& made, int size = 12)
{
    Font* font = made.Make<Font>();
    std::vector<FontCharacterInfo> glyphs;
    for (char character : {'A', 'B'})
    {
        FontCharacterInfo glyph;
        glyph.index = character;
        glyph.uv = Rectf(0.0f, 0.0f, 0.5f, 0.5f);
        glyph.vert = Rectf(0.0f, 10.0f, 8.0f, -10.0f);
        glyph.width = 9.0f;
        glyphs.push_back(glyph);
    }
    font->SetCharacterRects(glyphs, size);
    return font;
}

// A font that is not dynamic whose every printable ASCII character is a glyph `size` wide at
// its own size `size`, so that a text of that size lays each character out `size` units apart.
inline Font* MakeEvenFont(MadeObjects& made, int size = 10)
{
    Font* font = made.Make<Font>();
    std::vector<FontCharacterInfo> glyphs;
    for (int character = 32; character < 127; ++character)
    {
        FontCharacterInfo glyph;
        glyph.index = character;
        glyph.uv = Rectf(0.0f, 0.0f, 0.1f, 0.1f);
        glyph.vert = Rectf(0.0f, 0.0f, static_cast<float>(size), static_cast<float>(-size));
        glyph.width = static_cast<float>(size);
        glyphs.push_back(glyph);
    }
    font->SetCharacterRects(glyphs, size);
    return font;
}
