#pragma once

#include "Runtime/Foundation/Math/ColorRGBA.h"

#include <cmath>

// One sRGB channel in linear space, as lights, ambient, fog and clear colours are converted
// when the player renders in linear colour space.
inline float LinearChannelFromSRGB(float value)
{
    if (value <= 0.04045f)
        return value / 12.92f;
    if (value < 1.0f)
        return std::pow((value + 0.055f) / 1.055f, 2.4f);
    return std::pow(value, 2.4f);
}

// The colour in linear space; alpha is never converted.
inline ColorRGBAf LinearColorFromSRGB(const ColorRGBAf& color)
{
    return ColorRGBAf(LinearChannelFromSRGB(color.r), LinearChannelFromSRGB(color.g), LinearChannelFromSRGB(color.b),
                      color.a);
}
