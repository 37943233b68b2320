#pragma once

// The kit's pixel work: the generators that fill RGBA8 images, the mip chain, and the encoders
// of the output formats (RGBA8, PVRTC 4 bpp with each block's two colours its average, DXT1 and
// DXT5 through libsquish). Everything is integer or single-step float arithmetic, so a run gives
// the same bytes as the one before.

#include "Kits/ProceduralTextures/KitPackage.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace proceduralkit
{
struct GeneratorValues
{
    int32_t seed = 0;
    float time = 0.0f;
    // The image input's pixels as the engine handed them (RGBA8), or null.
    const uint8_t* image = nullptr;
    int imageWidth = 0;
    int imageHeight = 0;
};

// Fills width × height RGBA8 pixels, bottom row first.
void GenerateImage(const LinkedSource& source, const GeneratorValues& values, int width, int height, uint8_t* rgba);

// Levels of a full chain down to 1 × 1.
int FullMipCount(int width, int height);
// Bytes of one level of an output format.
size_t OutputLevelSize(int32_t format, int width, int height);
// Encodes level 0 (RGBA8) and the mips it box-filters from it into destination, which holds
// the sum of OutputLevelSize over the levels.
void EncodeOutput(int32_t format, const uint8_t* rgba, int width, int height, int levels, uint8_t* destination);
// One PVRTC 4 bpp level: every block's colours A and B are the average of its pixels.
void EncodePVRTC4Level(const uint8_t* rgba, int width, int height, uint8_t* destination);
} // namespace proceduralkit
