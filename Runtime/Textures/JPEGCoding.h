#pragma once
// JPEG files to and from texture pixels, over libjpeg-turbo. Every library call runs under a
// recovery point: a fault of the library makes the call answer false, never ends the process.

#include "Runtime/Foundation/Utilities/DynamicArray.h"

#include <cstddef>
#include <cstdint>

class ImageView;
class Texture2D;
struct DecodedImageScratch;

// Decodes grey or colour JPEGs into the texture as "RGB24" (grey in all three components), or
// with compress as RGBA32 pixels in the scratch for a "DXT1" texture. Data that ends early is
// completed with an end-of-image marker, with the library's warning.
bool DecodeJPEGIntoTexture(Texture2D& texture, const uint8_t* data, size_t size, bool compress,
                           DecodedImageScratch& scratch);

// Quality 0 to 100 as the library's set-quality call takes it (0 acts as 1). The output arrives
// in 65535-byte pieces, in order.
bool EncodeJPEG(const ImageView& image, DynamicArray<uint8_t>& output, int quality);
