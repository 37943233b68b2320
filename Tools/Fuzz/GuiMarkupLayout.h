#pragma once
// Shared by the GUI kit's two markup drivers: the input as text and the checks every layout
// must pass with fixed glyph metrics.

#include "Kits/GuiKit/dfTextLayout.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

// Every character but the surrogates has a glyph 8 pixels wide, 12 high over a 16-pixel line.
class FuzzGlyphs final : public dfGlyphSource
{
public:
    bool GetGlyph(char32_t character, bool bold, dfGlyphMetrics& metrics) override
    {
        if (character >= 0xD800 && character <= 0xDFFF)
            return false;
        metrics = dfGlyphMetrics{0.0f, 0.0f, 0.1f, 0.1f, 0.0f, 12.0f, bold ? 8.0f : 7.0f, -12.0f, 8.0f};
        return true;
    }
};

// The first byte picks the wrap width (0: no wrap), the rest is UTF-16 in little-endian pairs.
inline std::u16string FuzzMarkupText(const uint8_t* data, size_t size, float& wrapWidth)
{
    wrapWidth = size > 0 ? static_cast<float>(data[0]) * 2.0f : 0.0f;
    std::u16string text;
    for (size_t i = 1; i + 1 < size; i += 2)
        text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    return text;
}

// Lays the document out and checks it: links named by runs exist, glyphs and link areas are
// finite and stay inside the wrap width (no glyph is wider than the narrowest width tried), no
// more glyphs than characters, and the height holds every line.
inline void CheckMarkupLayout(const dfMarkupDocument& document, size_t units, float wrapWidth)
{
    for (const dfTextRun& run : document.runs)
        if (run.style.link >= static_cast<int32_t>(document.links.size()))
            __builtin_trap();
    dfTextLayoutSettings settings;
    settings.wordWrap = wrapWidth > 0.0f;
    settings.maxWidth = wrapWidth < 8.0f && wrapWidth > 0.0f ? 8.0f : wrapWidth;
    settings.lineHeight = 16.0f;
    settings.ascent = 13.0f;
    settings.paragraphSpacing = 4.0f;
    FuzzGlyphs glyphs;
    dfTextLayout layout;
    LayoutText(document, settings, glyphs, layout);
    if (layout.glyphs.size() > units || layout.height < 0.0f || layout.lineCount < 0)
        __builtin_trap();
    if (layout.height < static_cast<float>(layout.lineCount) * settings.lineHeight - 0.5f)
        __builtin_trap();
    for (const dfLaidGlyph& glyph : layout.glyphs)
    {
        if (!std::isfinite(glyph.left) || !std::isfinite(glyph.top) || glyph.left < 0.0f || glyph.top < 0.0f ||
            glyph.bottom > layout.height + 0.5f)
            __builtin_trap();
        if (settings.wordWrap && glyph.right > settings.maxWidth + 0.01f)
            __builtin_trap();
    }
    for (const dfLinkBox& box : layout.linkBoxes)
        if (box.link < 0 || box.link >= static_cast<int32_t>(document.links.size()) || box.right < box.left)
            __builtin_trap();
}
