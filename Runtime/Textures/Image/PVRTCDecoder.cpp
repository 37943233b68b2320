#include "Runtime/Textures/Image/PVRTCDecoder.h"

#include <algorithm>
#include <bit>

namespace
{
// Modulation weights in eighths of the way from colour A to colour B.
constexpr int kPVRTCStandardWeights[4] = {0, 3, 5, 8};
constexpr int kPVRTCPunchThroughWeights[4] = {0, 4, 4, 8};
// In punch-through mode this index also makes the pixel transparent.
constexpr uint32_t kPVRTCPunchThroughIndex = 2;

struct PVRTCBlock
{
    uint32_t modulation = 0;
    uint32_t color = 0;

    bool HasModeBit() const { return (color & 1u) != 0; }
};

uint32_t ReadLittleEndian32(const uint8_t* at)
{
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

// The blocks of one image, addressed by wrapped block coordinates.
struct PVRTCBlockGrid
{
    const uint8_t* source;
    uint32_t countX;
    uint32_t countY;

    PVRTCBlock At(uint32_t column, uint32_t row) const
    {
        const uint8_t* at = source + static_cast<size_t>(GetPVRTCBlockIndex(column, row, countX, countY)) * 8;
        return PVRTCBlock{ReadLittleEndian32(at), ReadLittleEndian32(at + 4)};
    }
};

// Weight of a 2 bpp pixel its block stores: every pixel of a block without the mode bit (one bit
// each), and with the mode bit the pixels whose in-block row and column add up to an even
// number (two bits each, in row order).
int PVRTCStoredWeight2bpp(const PVRTCBlock& block, int column, int row)
{
    if (!block.HasModeBit())
        return (block.modulation >> (row * 8 + column)) & 1u ? 8 : 0;
    return kPVRTCStandardWeights[(block.modulation >> (2 * (row * 4 + column / 2))) & 3u];
}

// Weight of the stored pixel at in-block (column, row) relative to the block at (blockColumn,
// blockRow); the position may lie one pixel outside that block, in a neighbour (wrapping).
int PVRTCNeighbourWeight2bpp(const PVRTCBlockGrid& grid, const PVRTCBlock& own, uint32_t blockColumn,
                             uint32_t blockRow, int column, int row)
{
    if (column >= 0 && column < 8 && row >= 0 && row < 4)
        return PVRTCStoredWeight2bpp(own, column, row);
    if (column < 0)
    {
        column += 8;
        blockColumn = (blockColumn - 1) & (grid.countX - 1);
    }
    else if (column >= 8)
    {
        column -= 8;
        blockColumn = (blockColumn + 1) & (grid.countX - 1);
    }
    if (row < 0)
    {
        row += 4;
        blockRow = (blockRow - 1) & (grid.countY - 1);
    }
    else if (row >= 4)
    {
        row -= 4;
        blockRow = (blockRow + 1) & (grid.countY - 1);
    }
    return PVRTCStoredWeight2bpp(grid.At(blockColumn, blockRow), column, row);
}

int PVRTCWeight2bpp(const PVRTCBlockGrid& grid, const PVRTCBlock& own, uint32_t blockColumn, uint32_t blockRow,
                    int column, int row)
{
    if (!own.HasModeBit() || ((column + row) & 1) == 0)
        return PVRTCStoredWeight2bpp(own, column, row);
    const int sum = PVRTCNeighbourWeight2bpp(grid, own, blockColumn, blockRow, column - 1, row) +
                    PVRTCNeighbourWeight2bpp(grid, own, blockColumn, blockRow, column + 1, row) +
                    PVRTCNeighbourWeight2bpp(grid, own, blockColumn, blockRow, column, row - 1) +
                    PVRTCNeighbourWeight2bpp(grid, own, blockColumn, blockRow, column, row + 1);
    return (sum + 2) / 4;
}

// Colour A and B of a block as channel arrays (r, g, b, a), for the blending loops.
struct PVRTCBlockColors
{
    int a[4];
    int b[4];
};

PVRTCBlockColors UnpackPVRTCBlockColors(const PVRTCBlock& block)
{
    PVRTCColor colorA, colorB;
    PVRTCUnpackColors(block.color, colorA, colorB);
    return PVRTCBlockColors{{colorA.r, colorA.g, colorA.b, colorA.a}, {colorB.r, colorB.g, colorB.b, colorB.a}};
}

// 4-bit components gain their top bit as the fifth.
int WidenPVRTC4To5(uint32_t value)
{
    return static_cast<int>((value << 1) | (value >> 3));
}
} // namespace

uint32_t GetPVRTCBlockIndex(uint32_t column, uint32_t row, uint32_t blockCountX, uint32_t blockCountY)
{
    const uint32_t smaller = std::min(blockCountX, blockCountY);
    const int interleavedBits = std::countr_zero(smaller);
    const uint32_t mask = smaller - 1;
    const uint32_t rest = blockCountX > blockCountY ? column : row;
    return PVRTCTwiddleX(column & mask) | PVRTCTwiddleY(row & mask) | (rest >> interleavedBits)
                                                                          << (2 * interleavedBits);
}

void PVRTCUnpackColors(uint32_t colorWord, PVRTCColor& colorA, PVRTCColor& colorB)
{
    const uint32_t wordB = colorWord >> 16;
    if (wordB & 0x8000u)
        colorB = PVRTCColor{static_cast<int>((wordB >> 10) & 31u), static_cast<int>((wordB >> 5) & 31u),
                            static_cast<int>(wordB & 31u), 15};
    else
        colorB = PVRTCColor{WidenPVRTC4To5((wordB >> 8) & 15u), WidenPVRTC4To5((wordB >> 4) & 15u),
                            WidenPVRTC4To5(wordB & 15u), static_cast<int>((wordB >> 12) & 7u) * 2};

    const uint32_t wordA = colorWord & 0xFFFFu;
    if (wordA & 0x8000u)
        colorA = PVRTCColor{static_cast<int>((wordA >> 10) & 31u), static_cast<int>((wordA >> 5) & 31u),
                            WidenPVRTC4To5((wordA >> 1) & 15u), 15};
    else
    {
        const uint32_t blue = (wordA >> 1) & 7u;
        colorA = PVRTCColor{WidenPVRTC4To5((wordA >> 8) & 15u), WidenPVRTC4To5((wordA >> 4) & 15u),
                            static_cast<int>((blue << 2) | (blue >> 1)), static_cast<int>((wordA >> 12) & 7u) * 2};
    }
}

PVRTCImageShape GetPVRTCImageShape(int width, int height, bool twoBitsPerPixel)
{
    PVRTCImageShape shape;
    shape.blockWidth = twoBitsPerPixel ? 8 : 4;
    shape.blockCountX = std::max(2, width / shape.blockWidth);
    shape.blockCountY = std::max(2, height / 4);
    return shape;
}

size_t GetPVRTCDecodedBytes(int width, int height, bool twoBitsPerPixel)
{
    if (width <= 0 || height <= 0)
        return 0;
    const PVRTCImageShape shape = GetPVRTCImageShape(width, height, twoBitsPerPixel);
    // The wrap at the image's edges is a mask over the blocks, and pixels beyond the last block
    // have no blocks to come from.
    if (!std::has_single_bit(static_cast<uint32_t>(shape.blockCountX)) ||
        !std::has_single_bit(static_cast<uint32_t>(shape.blockCountY)))
        return 0;
    if (width > shape.blockCountX * shape.blockWidth || height > shape.blockCountY * 4)
        return 0;
    return static_cast<size_t>(shape.blockCountX) * static_cast<size_t>(shape.blockCountY) * 8;
}

void DecompressPVRTC(const uint8_t* source, int width, int height, bool twoBitsPerPixel, uint8_t* destination,
                     int destinationWidth)
{
    const PVRTCImageShape shape = GetPVRTCImageShape(width, height, twoBitsPerPixel);
    const PVRTCBlockGrid grid{source, static_cast<uint32_t>(shape.blockCountX),
                              static_cast<uint32_t>(shape.blockCountY)};
    const int blockWidth = shape.blockWidth;
    const int halfBlock = blockWidth / 2;
    const int latticeWidthMask = shape.blockCountX * blockWidth - 1;
    const int latticeHeightMask = shape.blockCountY * 4 - 1;
    // Blends sum to 4 × block width times a 5-bit colour or a 4-bit alpha; these shifts leave
    // the colour in the top 5 bits and the alpha in the top 4 bits of a byte.
    const int colorShift = twoBitsPerPixel ? 2 : 1;
    const int alphaShift = twoBitsPerPixel ? 1 : 0;

    for (uint32_t blockRow = 0; blockRow < grid.countY; ++blockRow)
    {
        const uint32_t nextRow = (blockRow + 1) & (grid.countY - 1);
        // The four blocks whose centres surround the pixels handled: top left, top right, bottom
        // left, bottom right. Moving one block right reuses the right pair as the left one.
        PVRTCBlock blocks[4];
        PVRTCBlockColors colors[4];
        blocks[1] = grid.At(0, blockRow);
        blocks[3] = grid.At(0, nextRow);
        colors[1] = UnpackPVRTCBlockColors(blocks[1]);
        colors[3] = UnpackPVRTCBlockColors(blocks[3]);
        for (uint32_t blockColumn = 0; blockColumn < grid.countX; ++blockColumn)
        {
            const uint32_t nextColumn = (blockColumn + 1) & (grid.countX - 1);
            blocks[0] = blocks[1];
            blocks[2] = blocks[3];
            colors[0] = colors[1];
            colors[2] = colors[3];
            blocks[1] = grid.At(nextColumn, blockRow);
            blocks[3] = grid.At(nextColumn, nextRow);
            colors[1] = UnpackPVRTCBlockColors(blocks[1]);
            colors[3] = UnpackPVRTCBlockColors(blocks[3]);

            for (int fy = 0; fy < 4; ++fy)
            {
                const int y = (static_cast<int>(blockRow) * 4 + 2 + fy) & latticeHeightMask;
                if (y >= height)
                    continue;
                // Vertical blends of the left and right block pairs, in quarters.
                int leftA[4], rightA[4], leftB[4], rightB[4];
                for (int channel = 0; channel < 4; ++channel)
                {
                    leftA[channel] = 4 * colors[0].a[channel] + fy * (colors[2].a[channel] - colors[0].a[channel]);
                    rightA[channel] = 4 * colors[1].a[channel] + fy * (colors[3].a[channel] - colors[1].a[channel]);
                    leftB[channel] = 4 * colors[0].b[channel] + fy * (colors[2].b[channel] - colors[0].b[channel]);
                    rightB[channel] = 4 * colors[1].b[channel] + fy * (colors[3].b[channel] - colors[1].b[channel]);
                }
                const int inBlockRow = (2 + fy) & 3;
                const int lowerPair = fy >= 2 ? 2 : 0;
                const uint32_t ownRow = fy >= 2 ? nextRow : blockRow;
                uint8_t* row = destination + static_cast<size_t>(y) * static_cast<size_t>(destinationWidth) * 4;
                for (int fx = 0; fx < blockWidth; ++fx)
                {
                    const int x = (static_cast<int>(blockColumn) * blockWidth + halfBlock + fx) & latticeWidthMask;
                    if (x >= width)
                        continue;
                    const bool right = fx >= halfBlock;
                    const PVRTCBlock& own = blocks[lowerPair + (right ? 1 : 0)];
                    const int inBlockColumn = (halfBlock + fx) & (blockWidth - 1);
                    int weight;
                    bool transparent = false;
                    if (twoBitsPerPixel)
                        weight = PVRTCWeight2bpp(grid, own, right ? nextColumn : blockColumn, ownRow, inBlockColumn,
                                                 inBlockRow);
                    else
                    {
                        const uint32_t index = (own.modulation >> (2 * (inBlockRow * 4 + inBlockColumn))) & 3u;
                        if (own.HasModeBit())
                        {
                            weight = kPVRTCPunchThroughWeights[index];
                            transparent = index == kPVRTCPunchThroughIndex;
                        }
                        else
                            weight = kPVRTCStandardWeights[index];
                    }
                    uint8_t* pixel = row + static_cast<size_t>(x) * 4;
                    for (int channel = 0; channel < 4; ++channel)
                    {
                        const int shift = channel == 3 ? alphaShift : colorShift;
                        const int widen = channel == 3 ? 4 : 5;
                        int a = (blockWidth * leftA[channel] + fx * (rightA[channel] - leftA[channel])) >> shift;
                        int b = (blockWidth * leftB[channel] + fx * (rightB[channel] - leftB[channel])) >> shift;
                        a += a >> widen;
                        b += b >> widen;
                        pixel[channel] = static_cast<uint8_t>((8 * a + (b - a) * weight) >> 3);
                    }
                    if (transparent)
                        pixel[3] = 0;
                }
            }
        }
    }
}
