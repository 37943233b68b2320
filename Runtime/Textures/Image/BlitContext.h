#pragma once
// What one blit needs, worked out once before its rows run: the channel shifts and masks
// between two layouts, the constant bits, the operation code and the row routine.

#include "Runtime/Textures/Image/PixelFormat.h"

#include <cstdint>

// Operation code bits.
enum BlitOperation : int
{
    kBlitScale = 1,
    kBlitConvert = 2,
    kBlitBilinear = 4,
};

// Moves one channel: ((pixel >> right) << left) & mask. A channel with nothing to move has mask 0.
struct ChannelTransfer
{
    uint32_t left = 0;
    uint32_t right = 0;
    uint32_t mask = 0;

    constexpr uint32_t Apply(uint32_t pixel) const { return ((pixel >> (right & 31)) << (left & 31)) & mask; }
};

// Arguments of one row-routine call.
struct BlitRow
{
    uint8_t* destination = nullptr;
    const uint8_t* source = nullptr;
    const uint8_t* secondSource = nullptr; // bilinear only: the row below
    uint32_t count = 0;                    // destination pixels
    uint32_t x = 0;                        // 16.16 source position of the first pixel
    uint32_t xStep = 0;                    // 16.16
    uint32_t rowFraction = 0;              // 0-65535, weight of the second row
    uint32_t sourceWidth = 0;              // pixels in a source row, which no routine reads past
};

struct BlitContext;
using BlitRowRoutine = void (*)(const BlitContext& context, const BlitRow& row);

struct BlitContext
{
    // Generic conversion into a colour destination: each channel of the source moved onto the
    // destination's mask, most significant bits aligned.
    ChannelTransfer red;
    ChannelTransfer green;
    ChannelTransfer blue;
    ChannelTransfer alpha;
    // Grey destination: each source channel brought to 8 bits (red, green, blue), and the
    // 8-bit grey value moved onto the destination's grey mask.
    ChannelTransfer toEightBits[3];
    ChannelTransfer grey;
    // Generic bilinear: each channel (red, green, blue or grey, alpha) to 8 bits and back.
    ChannelTransfer filterIn[4];
    ChannelTransfer filterOut[4];
    uint32_t constantBits = 0;
    bool greyDestination = false;
    int code = 0;
    BlitRowRoutine routine = nullptr;

    // Zeroes the context and chooses the routine for the code; no routine when a layout is wider
    // than 32 bits or has no whole bytes per pixel.
    static void Prepare(BlitContext& context, const PixelFormat& destination, const PixelFormat& source, int code);

    // One pixel through the generic rule (grey or colour destination as prepared).
    uint32_t ConvertPixel(uint32_t sourcePixel) const;
};
