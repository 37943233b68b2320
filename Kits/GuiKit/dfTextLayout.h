#pragma once

#include "Kits/GuiKit/dfMarkup.h"

#include <cstdint>
#include <vector>

// Lays a markup document out in lines: word wrap at a width, "\n" and <br> line breaks,
// paragraphs with their spacing, glyph quads from a font's metrics and the rectangles of links.
// Coordinates are GUI pixels from the text's top-left corner with y down. Plain data: the fuzz
// drivers run it with made-up metrics.

// A glyph as the font gives it: its texture rectangle (normalised) and its quad around the pen
// on the baseline (y up, a negative height reaching below the top), and the pen's advance.
struct dfGlyphMetrics
{
    float uvX = 0.0f, uvY = 0.0f, uvWidth = 0.0f, uvHeight = 0.0f;
    float vertX = 0.0f, vertY = 0.0f, vertWidth = 0.0f, vertHeight = 0.0f;
    float advance = 0.0f;
};

// Answers false for a character the font lacks (it then takes no room and draws nothing).
struct dfGlyphSource
{
    virtual ~dfGlyphSource() = default;
    virtual bool GetGlyph(char32_t character, bool bold, dfGlyphMetrics& metrics) = 0;
};

struct dfTextLayoutSettings
{
    // Lines wrap at this width when wordWrap is set (and it is above zero).
    float maxWidth = 0.0f;
    bool wordWrap = false;
    float lineHeight = 0.0f;
    // From a line's top to its baseline.
    float ascent = 0.0f;
    float paragraphSpacing = 0.0f;
};

struct dfLaidGlyph
{
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    // Texture coordinates at the top-left and bottom-right corners.
    float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f;
    dfTextStyle style;
};

// The part of a link on one line.
struct dfLinkBox
{
    int32_t link = -1;
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
};

struct dfTextLayout
{
    std::vector<dfLaidGlyph> glyphs;
    std::vector<dfLinkBox> linkBoxes;
    // The widest line and the bottom of the last one.
    float width = 0.0f;
    float height = 0.0f;
    int32_t lineCount = 0;

    void Clear()
    {
        glyphs.clear();
        linkBoxes.clear();
        width = height = 0.0f;
        lineCount = 0;
    }
};

void LayoutText(const dfMarkupDocument& document, const dfTextLayoutSettings& settings, dfGlyphSource& font,
                dfTextLayout& layout);
