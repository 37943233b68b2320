#pragma once
// Slides read back as a viewer would: decoded by libjpeg itself (not the engine's reader the
// stand-in's encoder shares code with), and measured for how much of them is stained.
#include <cstdint>
#include <string>
#include <vector>

namespace StandInTests
{
struct DecodedImage
{
    int width = 0;
    int height = 0;
    // RGB8, rows from the top; empty when the bytes did not decode.
    std::vector<uint8_t> rgb;
};

DecodedImage DecodeJPEG(const std::string& bytes);
DecodedImage DecodeJPEG(const std::vector<uint8_t>& bytes);

// How saturated the stain of a hue is: the 90th percentile of the HSV saturation (0 to 1) of the
// pixels within `width` degrees of the hue that are more saturated than the pale pink stroma; 0
// when fewer than a hundred pixels show it.
double StainSaturation(const DecodedImage& image, double hue, double width);
// The mean absolute difference of two images of one size, per channel value (0 to 255).
double MeanDifference(const DecodedImage& a, const DecodedImage& b);
} // namespace StandInTests
