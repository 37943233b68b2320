#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A decoded picture for image views: RGBA8 pixels, rows from the top, and the scale it was
// made for (pixels per point).
struct HostPicture
{
    int width = 0;
    int height = 0;
    double scale = 1.0;
    std::vector<uint8_t> rgba;
};

// The largest side an image file may have; a larger one is refused before its pixels are read.
constexpr int kHostPictureMaxSide = 8192;

// Decodes PNG bytes (any colour type and depth, converted to RGBA8); null with a reason in error
// when the bytes are not a PNG file, are damaged or the picture is larger than allowed.
std::shared_ptr<HostPicture> HostDecodePNGPicture(const uint8_t* bytes, size_t size, std::string& error);
// The file at path; null when it is missing or cannot be decoded.
std::shared_ptr<HostPicture> HostLoadPNGPicture(const std::string& path, std::string& error);
