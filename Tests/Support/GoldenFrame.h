#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Compares a read-back RGBA frame with a golden PNG: every channel within `tolerance`. With
// KESTO_WRITE_GOLDEN set the frame first replaces the golden file, after a deliberate change
// (read the diff). Failures are reported through GoogleTest.
void ExpectMatchesGoldenFrame(const std::string& goldenPath, int width, int height, const std::vector<uint8_t>& rgba,
                              int tolerance = 2);

// A PNG file (a saved frame or a golden) as RGBA rows from the top; false when it does not read.
bool ReadFramePNG(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height);

using RGBAPixel = std::array<int, 4>;

// One pixel of a read-back RGBA frame `width` pixels wide.
RGBAPixel FramePixel(const std::vector<uint8_t>& rgba, int width, int x, int y);

// Every channel of `actual` within `tolerance` of `expected`; `what` names the pixel in failures.
void ExpectPixelNear(const RGBAPixel& actual, const RGBAPixel& expected, int tolerance, const char* what);
