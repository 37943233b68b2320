#pragma once

#include <cstdint>

// The enumerations of text layout as scripts see them: font styles, anchors, alignments and wrap
// modes.
namespace KestoEngine
{
enum class FontStyle : int32_t
{
    Normal = 0,
    Bold = 1,
    Italic = 2,
    BoldAndItalic = 3,
};

enum class TextAnchor : int32_t
{
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

// How the lines of a text mesh line up.
enum class TextAlignment : int32_t
{
    Left = 0,
    Center = 1,
    Right = 2,
};

enum class HorizontalWrapMode : int32_t
{
    Wrap = 0,
    Overflow = 1,
};

enum class VerticalWrapMode : int32_t
{
    Truncate = 0,
    Overflow = 1,
};

void LinkTextEnumClasses();
} // namespace KestoEngine
