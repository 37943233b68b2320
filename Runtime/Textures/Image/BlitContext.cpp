#include "Runtime/Textures/Image/BlitContext.h"

#include "Runtime/Textures/Image/BlitFastPaths.h"
#include "Runtime/Textures/Image/LuminanceTable.h"
#include "Runtime/Textures/Image/PixelWord.h"

#include <algorithm>
#include <array>
#include <utility>

namespace
{
// Moves a channel so that the highest bits of both masks line up; narrowing drops low bits,
// widening leaves the new low bits zero.
ChannelTransfer MakeTransfer(uint32_t sourceMask, uint32_t destinationMask)
{
    ChannelTransfer transfer;
    if (sourceMask == 0 || destinationMask == 0)
        return transfer;
    const int shift = GetChannelMaskBits(destinationMask).topBit - GetChannelMaskBits(sourceMask).topBit;
    if (shift >= 0)
    {
        transfer.left = static_cast<uint32_t>(shift);
        transfer.mask = destinationMask & (sourceMask << shift);
    }
    else
    {
        transfer.right = static_cast<uint32_t>(-shift);
        transfer.mask = destinationMask & (sourceMask >> -shift);
    }
    return transfer;
}

constexpr uint32_t kEightBits = 0xFF;

template <int Bytes>
void CopyNearestRow(const BlitContext&, const BlitRow& row)
{
    const uint32_t last = row.sourceWidth - 1;
    uint32_t x = row.x;
    for (size_t i = 0; i < row.count; ++i, x += row.xStep)
        StorePixel<Bytes>(row.destination + i * Bytes, LoadPixel<Bytes>(row.source + std::min(x >> 16, last) * Bytes));
}

template <bool Grey>
inline uint32_t ConvertGeneric(const BlitContext& context, uint32_t pixel)
{
    if constexpr (Grey)
    {
        const uint32_t value = Luminance(context.toEightBits[0].Apply(pixel), context.toEightBits[1].Apply(pixel),
                                         context.toEightBits[2].Apply(pixel));
        return context.grey.Apply(value) | context.alpha.Apply(pixel) | context.constantBits;
    }
    else
        return context.red.Apply(pixel) | context.green.Apply(pixel) | context.blue.Apply(pixel) |
               context.alpha.Apply(pixel) | context.constantBits;
}

template <int SourceBytes, int DestinationBytes, bool Grey, bool Scaled>
void ConvertGenericRow(const BlitContext& context, const BlitRow& row)
{
    const uint32_t last = row.sourceWidth - 1;
    uint32_t x = row.x;
    for (size_t i = 0; i < row.count; ++i)
    {
        const uint32_t column = Scaled ? std::min(x >> 16, last) : i;
        const uint32_t pixel = LoadPixel<SourceBytes>(row.source + column * SourceBytes);
        StorePixel<DestinationBytes>(row.destination + i * DestinationBytes, ConvertGeneric<Grey>(context, pixel));
        if constexpr (Scaled)
            x += row.xStep;
    }
}

inline uint32_t Lerp16(uint32_t a, uint32_t b, uint32_t weight)
{
    return (a * (65536 - weight) + b * weight) >> 16;
}

// Any integer layout: each channel brought to 8 bits, filtered with 16-bit weights, moved back.
template <int Bytes>
void BilinearGenericRow(const BlitContext& context, const BlitRow& row)
{
    const uint32_t last = row.sourceWidth - 1;
    const uint32_t yWeight = row.rowFraction;
    uint32_t x = row.x;
    for (size_t i = 0; i < row.count; ++i, x += row.xStep)
    {
        const uint32_t column = std::min(x >> 16, last);
        const uint32_t right = column < last ? column + 1 : column;
        const uint32_t xWeight = x & 0xFFFF;
        const uint32_t p00 = LoadPixel<Bytes>(row.source + column * Bytes);
        const uint32_t p10 = LoadPixel<Bytes>(row.source + right * Bytes);
        const uint32_t p01 = LoadPixel<Bytes>(row.secondSource + column * Bytes);
        const uint32_t p11 = LoadPixel<Bytes>(row.secondSource + right * Bytes);
        uint32_t out = 0;
        for (int channel = 0; channel < 4; ++channel)
        {
            const ChannelTransfer& in = context.filterIn[channel];
            if (in.mask == 0)
                continue;
            const uint32_t top = Lerp16(in.Apply(p00), in.Apply(p10), xWeight);
            const uint32_t bottom = Lerp16(in.Apply(p01), in.Apply(p11), xWeight);
            out |= context.filterOut[channel].Apply(Lerp16(top, bottom, yWeight));
        }
        StorePixel<Bytes>(row.destination + i * Bytes, out);
    }
}

template <bool Grey, bool Scaled, int... Pair>
constexpr std::array<BlitRowRoutine, sizeof...(Pair)> MakeGenericTable(std::integer_sequence<int, Pair...>)
{
    return {&ConvertGenericRow<Pair / 4 + 1, Pair % 4 + 1, Grey, Scaled>...};
}

constexpr auto kByteSizePairs = std::make_integer_sequence<int, 16>();
// Indexed by (source bytes − 1) × 4 + destination bytes − 1.
constexpr std::array<std::array<BlitRowRoutine, 16>, 4> kGenericConverters = {
    MakeGenericTable<false, false>(kByteSizePairs), MakeGenericTable<false, true>(kByteSizePairs),
    MakeGenericTable<true, false>(kByteSizePairs), MakeGenericTable<true, true>(kByteSizePairs)};

constexpr BlitRowRoutine kCopyNearest[4] = {&CopyNearestRow<1>, &CopyNearestRow<2>, &CopyNearestRow<3>, &CopyNearestRow<4>};
constexpr BlitRowRoutine kBilinearGeneric[4] = {&BilinearGenericRow<1>, &BilinearGenericRow<2>, &BilinearGenericRow<3>,
                                                &BilinearGenericRow<4>};

bool HasWholeBytesUpTo32Bits(const PixelFormat& format)
{
    const int bits = format.GetBitsPerPixel();
    return bits >= 8 && bits <= 32 && bits % 8 == 0;
}

// The colour channels of a layout as the converters see them: a grey layout offers its grey
// channel as red, green and blue.
void SourceColourMasks(const PixelFormat& source, uint32_t (&masks)[3])
{
    masks[0] = source.IsGrey() ? source.blueMask : source.redMask;
    masks[1] = source.IsGrey() ? source.blueMask : source.greenMask;
    masks[2] = source.blueMask;
}
} // namespace

void BlitContext::Prepare(BlitContext& context, const PixelFormat& destination, const PixelFormat& source, int code)
{
    context = BlitContext();
    context.code = code;
    if (!HasWholeBytesUpTo32Bits(destination) || !HasWholeBytesUpTo32Bits(source))
        return;

    uint32_t sourceColour[3];
    SourceColourMasks(source, sourceColour);
    context.greyDestination = destination.IsGrey();
    context.red = MakeTransfer(sourceColour[0], destination.redMask);
    context.green = MakeTransfer(sourceColour[1], destination.greenMask);
    context.blue = MakeTransfer(sourceColour[2], destination.blueMask);
    context.alpha = MakeTransfer(source.alphaMask, destination.alphaMask);
    for (int i = 0; i < 3; ++i)
        context.toEightBits[i] = MakeTransfer(sourceColour[i], kEightBits);
    context.grey = MakeTransfer(kEightBits, destination.IsGrey() ? destination.blueMask : 0);
    context.constantBits = source.alphaMask == 0 ? destination.alphaMask : 0;
    const uint32_t filterMasks[4] = {source.redMask, source.greenMask, source.blueMask, source.alphaMask};
    for (int i = 0; i < 4; ++i)
    {
        context.filterIn[i] = MakeTransfer(filterMasks[i], kEightBits);
        context.filterOut[i] = MakeTransfer(kEightBits, filterMasks[i]);
    }

    const int sourceBytes = source.GetBytesPerPixel();
    const int destinationBytes = destination.GetBytesPerPixel();
    const int sourceBuiltin = FindBuiltinPixelFormat(source);
    const int destinationBuiltin = FindBuiltinPixelFormat(destination);
    switch (code)
    {
        case kBlitScale:
            context.routine = kCopyNearest[sourceBytes - 1];
            break;
        case kBlitConvert:
        case kBlitConvert | kBlitScale:
        {
            const bool scaled = (code & kBlitScale) != 0;
            context.routine = GetFastConvertRoutine(sourceBuiltin, destinationBuiltin, scaled);
            if (context.routine == nullptr)
            {
                const size_t variant = (context.greyDestination ? 2u : 0u) + (scaled ? 1u : 0u);
                context.routine =
                    kGenericConverters[variant][static_cast<size_t>((sourceBytes - 1) * 4 + destinationBytes - 1)];
            }
            break;
        }
        case kBlitScale | kBlitBilinear:
            context.routine = GetFastBilinearRoutine(sourceBuiltin);
            if (context.routine == nullptr)
                context.routine = kBilinearGeneric[sourceBytes - 1];
            break;
        default:
            break;
    }
}

uint32_t BlitContext::ConvertPixel(uint32_t sourcePixel) const
{
    return greyDestination ? ConvertGeneric<true>(*this, sourcePixel) : ConvertGeneric<false>(*this, sourcePixel);
}
