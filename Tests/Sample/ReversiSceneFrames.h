#pragma once
// What the Reversi scene's frame runs look at: the texts that must fit their boxes and the
// pixels of a saved frame.
#include <array>
#include <cstdint>
#include <vector>

namespace ReversiSceneRunTests
{
// Enough frames for a frame run to reach its scenario's last look.
constexpr int kFrameRunFrames = 400;
// Prints "labels measured N" and a "label overflows ..." line per shown text under "UI Root" that
// does not fit its box in its own font and size.
void PrintLabelFit();
// The red, green and blue of the frame's pixel, counted from the top-left.
std::array<int, 3> PixelOf(const std::vector<uint8_t>& rgba, int width, int x, int y);
} // namespace ReversiSceneRunTests
