#pragma once

#include <cstdint>

// A square as the game's scripts pass it around: x = row, y = column, as floats. Stands in for
// the scripting API's Vector2 until that value type exists; the layout is the same.
struct ReversiVector2
{
    float x;
    float y;
};
