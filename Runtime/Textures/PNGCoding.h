#pragma once
// PNG files to and from texture pixels, over libpng. Texture rows are stored bottom row first,
// so the first file row is the texture's top row both ways.

#include "Runtime/Foundation/Utilities/DynamicArray.h"

#include <cstddef>
#include <cstdint>
#include <string>

class ImageView;
class Texture2D;
struct DecodedImageScratch;

// Decodes into the texture as "ARGB32", or with compress as RGBA32 pixels in the scratch for a
// "DXT5" texture. False, with the library structures gone, on any fault of the bytes.
bool DecodePNGIntoTexture(Texture2D& texture, const uint8_t* data, size_t size, bool compress,
                          DecodedImageScratch& scratch);

// RGB24, RGB565 and BGR24 images give RGB files, every other format RGBA. True when the
// output holds a whole file.
bool EncodePNG(const ImageView& image, DynamicArray<uint8_t>& output);

// EncodePNG, then the whole file written to the path; the write's answer.
bool SavePNGFile(const ImageView& image, const std::string& path);

// Appends bytes to an encoder's output, growing it to at least double its capacity when needed.
bool AppendEncodedBytes(DynamicArray<uint8_t>& output, const uint8_t* bytes, size_t count);
