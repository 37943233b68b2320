#pragma once
// Small pixel images for the image tests: bytes held in a vector exactly as large as the image,
// so that a read past the last row shows under AddressSanitizer.

#include "Runtime/Textures/Image/ImageView.h"
#include "Runtime/Textures/Image/PixelFormat.h"
#include "Runtime/Textures/Image/TextureFormat.h"

#include <cstdint>
#include <cstring>
#include <vector>

struct TestSurface
{
    std::vector<uint8_t> bytes;
    PixelSurface surface;

    TestSurface(int width, int height, const PixelFormat& format)
        : bytes(static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(format.GetBytesPerPixel()))
    {
        surface.Init(width, height, width * format.GetBytesPerPixel(), format, bytes.data());
    }

    uint32_t Get(int x, int y) const
    {
        uint32_t value = 0;
        std::memcpy(&value, bytes.data() + static_cast<size_t>(y) * surface.pitch + static_cast<size_t>(x) * Bytes(), Bytes());
        return value;
    }
    void Set(int x, int y, uint32_t value)
    {
        std::memcpy(bytes.data() + static_cast<size_t>(y) * surface.pitch + static_cast<size_t>(x) * Bytes(), &value, Bytes());
    }
    size_t Bytes() const { return static_cast<size_t>(surface.format.GetBytesPerPixel()); }
};

struct TestImage
{
    std::vector<uint8_t> bytes;
    ImageView view;

    TestImage(int width, int height, int format, std::vector<uint8_t> pixels = {})
        : bytes(pixels.empty() ? std::vector<uint8_t>(static_cast<size_t>(GetRowBytes(width, format)) * static_cast<size_t>(height))
                               : std::move(pixels))
    {
        view.Init(width, height, GetRowBytes(width, format), format, bytes.data());
    }
};
