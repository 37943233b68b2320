#pragma once
// Single pixels, bilinear samples and small rectangles of an image read and written in its
// stored texture format. Coordinates outside the image are clamped (clamp non-zero) or repeated
// (clamp 0); DXT images are read by decoding the blocks under the pixels.

#include "Runtime/Foundation/Math/ColorRGBA.h"
#include "Runtime/Textures/Image/ImageView.h"

#include <cstdint>

// Writes Alpha8, RGB24, RGBA32, ARGB32 and RGB565 images; other formats log an error.
void SetImagePixel(const ImageView& view, int x, int y, int clamp, const ColorRGBAf& colour);
// The pixel as a ColorRGBA packed in 32 bits; 0xFFFFFFFF (with an error) for unsupported formats.
uint32_t GetImagePixel32(const uint8_t* pixels, int width, int height, int format, int clamp, int x, int y);
// Bilinear sample at normalised (u, v) with no half-pixel offset: u = 0 is the first pixel.
ColorRGBAf GetImagePixelBilinear(const uint8_t* pixels, int width, int height, int format, int clamp, float u, float v);
// blockWidth × blockHeight colours from (x, y), row by row; false (with an error) for a
// rectangle outside the image, a size below 1 or an unsupported format.
bool GetImagePixels(const uint8_t* pixels, int width, int height, int format, int x, int y, int blockWidth,
                    int blockHeight, ColorRGBAf* out);

// Where a coordinate outside 0 … size − 1 lands: clamped to the edge or repeated.
int WrapImageCoordinate(int coordinate, int size, int clamp);
