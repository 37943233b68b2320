#pragma once

#include "Kits/GuiKit/dfTextLayout.h"
#include "ScriptingAPI/Math/Color32.h"

#include <cstdint>

struct dfControl;
struct dfDynamicFont;
struct dfRenderData;

enum class dfTextAlignment : int32_t
{
    Left = 0,
    Center = 1,
    Right = 2,
};

enum class dfVerticalAlignment : int32_t
{
    Top = 0,
    Middle = 1,
    Bottom = 2,
};

// Where and how text is drawn inside a control, in GUI pixels from its corner (y down).
struct dfTextBox
{
    float left = 0.0f, top = 0.0f, width = 0.0f, height = 0.0f;
    bool wordWrap = false;
    dfTextAlignment alignment = dfTextAlignment::Left;
    dfVerticalAlignment verticalAlignment = dfVerticalAlignment::Top;
    float paragraphSpacing = 0.0f;
};

struct dfTextColors
{
    // Runs without a colour of their own take the base colour; coloured runs keep the base's alpha.
    KestoEngine::Color32 base;
    bool shadow = false;
    KestoEngine::Color32 shadowColor;
    // Down the tree, multiplied into every alpha.
    float opacity = 1.0f;
};

// Asks the font for the document's glyphs, lays it out in the box and adds its quads (a shadow
// one pixel right and down first) to the data with the font's material. False when the font
// or its material is missing; the layout is left in `layout` for link rectangles and sizes.
bool BuildTextRenderData(dfDynamicFont* font, int32_t fontSize, const dfMarkupDocument& document, const dfTextBox& box,
                         const dfTextColors& colors, dfRenderData* data, dfTextLayout& layout);
