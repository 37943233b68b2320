#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Compares a read-back RGBA frame with a golden PNG: every channel within `tolerance`. With
// KESTO_WRITE_GOLDEN set the frame first replaces the golden file, after a deliberate change
// (read the diff). Failures are reported through GoogleTest.
void ExpectMatchesGoldenFrame(const std::string& goldenPath, int width, int height, const std::vector<uint8_t>& rgba,
                              int tolerance = 2);
