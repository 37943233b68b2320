#pragma once
// Where an image file's decoder writes: straight into the texture's first image, or, when the
// texture is to be block-compressed, into an RGBA32 buffer with room for the mip chain that
// LoadImage compresses afterwards.

#include "Runtime/Textures/Image/ImageView.h"

#include <cstddef>
#include <cstdint>

class Texture2D;

// The RGBA32 pixels a compressing decode leaves behind; LoadImage releases them.
struct DecodedImageScratch
{
    uint8_t* pixels = nullptr;
    size_t bytes = 0;
    int width = 0;
    int height = 0;

    void Release();
};

// Re-initialises the texture only when its size or format differ from the decoded image (its
// mip-map flag is kept, one image). False when the texture refuses the size or no pixels
// could be had; the texture may then already hold the new size.
bool PrepareDecodedImageTarget(Texture2D& texture, int width, int height, int format, bool compress,
                               DecodedImageScratch& scratch, ImageView& outDestination);
