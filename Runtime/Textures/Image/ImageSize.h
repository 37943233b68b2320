#pragma once
// Byte sizes of images and mip chains of every texture format. Block-compressed formats are
// counted in whole blocks, as their decoders read them and the data tool writes them; sizes
// too large to count saturate instead of wrapping.

#include <cstddef>

// The grid of a block format stored block row by block row: blocks of width × height pixels,
// each bytes long. All zero for pixel formats and for those not stored in rows (PVRTC, ATF).
struct CompressedBlockLayout
{
    int width = 0;
    int height = 0;
    int bytes = 0;
};
CompressedBlockLayout GetCompressedBlockLayout(int format);

size_t GetTextureImageSize(int width, int height, int format);
// As GetTextureImageSize, with 24-bit images stored as 32-bit ones, as devices keep them.
size_t GetDeviceImageSize(int width, int height, int format);
// floor(log2(max(width, height, depth))) + 1; sizes below 1 count as 1.
int CalculateMipMapCount3D(int width, int height, int depth);
size_t GetMipChainSize(int width, int height, int format, int mipCount);
size_t GetFullMipChainSize(int width, int height, int format);
