#pragma once

#include <cstdint>
#include <string>

// Writes RGBA8 pixels (rows from the top) as an 8-bit RGBA PNG file; false with a reason in
// error when the size is empty, the file cannot be written or libpng fails.
bool HostWritePNG(const std::string& path, int width, int height, const uint8_t* rgba, std::string& error);
