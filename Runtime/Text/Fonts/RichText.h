#pragma once

#include "Runtime/Foundation/Math/ColorRGBA.h"

#include <cstdint>
#include <vector>

// How one UTF-16 unit of a text is drawn: markup units are hidden; the others take the size,
// style and colour of the tags around them.
struct RichTextCharacter
{
    int32_t size = 0;
    int32_t style = 0;
    ColorRGBA color;
    bool hidden = false;
};

// Reads the markup <b>, <i>, <size=n> and <color=#rrggbb> or <color=#rrggbbaa>, each with its
// closing tag. A tag is markup only when it is well formed and closed later in the text (and a
// closing tag only when it closes the innermost open one); anything else is drawn as text.
// Without rich text every unit is drawn with the base values.
void ParseRichText(const char16_t* text, int length, bool richText, const RichTextCharacter& base,
                   std::vector<RichTextCharacter>& characters);
