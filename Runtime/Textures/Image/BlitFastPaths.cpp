#include "Runtime/Textures/Image/BlitFastPaths.h"

#include "Runtime/Textures/Image/PixelWord.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace
{
constexpr int TopBit(uint32_t mask)
{
    return GetChannelMaskBits(mask).topBit;
}

// One channel moved with its most significant bits aligned, as the generic converter does.
template <uint32_t SourceMask, uint32_t DestinationMask>
constexpr uint32_t MoveChannel(uint32_t pixel)
{
    if constexpr (SourceMask == 0 || DestinationMask == 0)
        return 0;
    else
    {
        constexpr int shift = TopBit(DestinationMask) - TopBit(SourceMask);
        if constexpr (shift >= 0)
            return (pixel << shift) & (DestinationMask & (SourceMask << shift));
        else
            return (pixel >> -shift) & (DestinationMask & (SourceMask >> -shift));
    }
}

template <int Source, int Destination>
constexpr uint32_t ConvertFast(uint32_t pixel)
{
    constexpr PixelFormat s = kBuiltinPixelFormats[Source];
    constexpr PixelFormat d = kBuiltinPixelFormats[Destination];
    uint32_t out = MoveChannel<s.redMask, d.redMask>(pixel) | MoveChannel<s.greenMask, d.greenMask>(pixel) |
                   MoveChannel<s.blueMask, d.blueMask>(pixel);
    if constexpr (d.alphaMask != 0)
    {
        if constexpr (s.alphaMask == 0)
            out |= d.alphaMask; // opaque
        else if constexpr (Source == kPixelFormatARGB1555)
            out |= (0u - ((pixel >> 15) & 1)) & d.alphaMask; // one bit fills the whole alpha
        else if constexpr (Source == kPixelFormatARGB4444 && Destination == kPixelFormatARGB8888)
            out |= (pixel & 0xF000) << 16 | (pixel & 0xF000) << 12; // the nibble twice: × 17
        else
            out |= MoveChannel<s.alphaMask, d.alphaMask>(pixel);
    }
    return out;
}

template <int Source, int Destination, bool Scaled>
void ConvertFastRow(const BlitContext&, const BlitRow& row)
{
    constexpr int sourceBytes = kBuiltinPixelFormats[Source].GetBytesPerPixel();
    constexpr int destinationBytes = kBuiltinPixelFormats[Destination].GetBytesPerPixel();
    const uint8_t* source = row.source;
    uint8_t* destination = row.destination;
    uint32_t count = row.count;
    if constexpr (Scaled)
    {
        const uint32_t last = row.sourceWidth - 1;
        uint32_t x = row.x;
        for (size_t i = 0; i < count; ++i, x += row.xStep)
        {
            const uint32_t column = std::min(x >> 16, last);
            StorePixel<destinationBytes>(destination + i * destinationBytes,
                                         ConvertFast<Source, Destination>(LoadPixel<sourceBytes>(source + column * sourceBytes)));
        }
    }
    else if constexpr (sourceBytes == 2 && destinationBytes == 2)
    {
        // Two pixels per 32-bit load and store when both rows can reach 4-byte alignment together.
        const uintptr_t sourceOffset = reinterpret_cast<uintptr_t>(source) & 3;
        if (sourceOffset == (reinterpret_cast<uintptr_t>(destination) & 3))
        {
            if (sourceOffset != 0 && count > 0)
            {
                StorePixel<2>(destination, ConvertFast<Source, Destination>(LoadPixel<2>(source)));
                source += 2;
                destination += 2;
                --count;
            }
            for (; count >= 2; count -= 2, source += 4, destination += 4)
            {
                uint32_t pair;
                std::memcpy(&pair, source, 4);
                const uint32_t out = ConvertFast<Source, Destination>(pair & 0xFFFF) |
                                     ConvertFast<Source, Destination>(pair >> 16) << 16;
                std::memcpy(destination, &out, 4);
            }
            if (count == 1)
                StorePixel<2>(destination, ConvertFast<Source, Destination>(LoadPixel<2>(source)));
            return;
        }
        for (size_t i = 0; i < count; ++i)
            StorePixel<2>(destination + i * 2, ConvertFast<Source, Destination>(LoadPixel<2>(source + i * 2)));
    }
    else
    {
        for (size_t i = 0; i < count; ++i)
            StorePixel<destinationBytes>(destination + i * destinationBytes,
                                         ConvertFast<Source, Destination>(LoadPixel<sourceBytes>(source + i * sourceBytes)));
    }
}

template <int Source, int Destination, bool Scaled>
constexpr BlitRowRoutine FastConvertEntry()
{
    if constexpr (Source == kPixelFormatI8 || Destination == kPixelFormatI8 || Source == Destination)
        return nullptr;
    else
        return &ConvertFastRow<Source, Destination, Scaled>;
}

template <bool Scaled, int... Pair>
constexpr std::array<BlitRowRoutine, sizeof...(Pair)> MakeFastConvertTable(std::integer_sequence<int, Pair...>)
{
    return {FastConvertEntry<Pair / kBuiltinPixelFormatCount, Pair % kBuiltinPixelFormatCount, Scaled>()...};
}

constexpr auto kPairs = std::make_integer_sequence<int, kBuiltinPixelFormatCount * kBuiltinPixelFormatCount>();
constexpr auto kFastConvert = MakeFastConvertTable<false>(kPairs);
constexpr auto kFastConvertScaled = MakeFastConvertTable<true>(kPairs);

// 8-bit channels, two per 32-bit word: (a × (256 − w) + b × w) >> 8 in each byte.
inline uint32_t Lerp8888(uint32_t a, uint32_t b, uint32_t weight)
{
    const uint32_t inverse = 256 - weight;
    const uint32_t redBlue = (((a & 0x00FF00FF) * inverse + (b & 0x00FF00FF) * weight) >> 8) & 0x00FF00FF;
    const uint32_t alphaGreen = (((a >> 8) & 0x00FF00FF) * inverse + ((b >> 8) & 0x00FF00FF) * weight) & 0xFF00FF00;
    return redBlue | alphaGreen;
}

template <int Bytes>
void BilinearEightBitRow(const BlitContext&, const BlitRow& row)
{
    const uint32_t last = row.sourceWidth - 1;
    const uint32_t rowWeight = row.rowFraction >> 8;
    uint32_t x = row.x;
    for (size_t i = 0; i < row.count; ++i, x += row.xStep)
    {
        const uint32_t column = std::min(x >> 16, last);
        const uint32_t right = column < last ? column + 1 : column;
        const uint32_t weight = (x >> 8) & 0xFF;
        const uint32_t top = Lerp8888(LoadPixel<Bytes>(row.source + column * Bytes),
                                      LoadPixel<Bytes>(row.source + right * Bytes), weight);
        const uint32_t bottom = Lerp8888(LoadPixel<Bytes>(row.secondSource + column * Bytes),
                                         LoadPixel<Bytes>(row.secondSource + right * Bytes), weight);
        StorePixel<Bytes>(row.destination + i * Bytes, Lerp8888(top, bottom, rowWeight));
    }
}

template <uint32_t Mask, int WeightBits>
constexpr uint32_t LerpChannel(uint32_t a, uint32_t b, uint32_t weight)
{
    constexpr int low = TopBit(Mask) + 1 - GetChannelMaskBits(Mask).bitCount;
    constexpr uint32_t one = 1u << WeightBits;
    return ((((a & Mask) >> low) * (one - weight) + ((b & Mask) >> low) * weight) >> WeightBits) << low;
}

template <uint32_t Mask, int WeightBits>
constexpr uint32_t FilterChannel(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, uint32_t xWeight,
                                 uint32_t yWeight)
{
    if constexpr (Mask == 0)
        return 0;
    else
        return LerpChannel<Mask, WeightBits>(LerpChannel<Mask, WeightBits>(p00, p10, xWeight),
                                             LerpChannel<Mask, WeightBits>(p01, p11, xWeight), yWeight);
}

// 16-bit layouts with reduced-precision weights (5 bits, or 4 for ARGB4444).
template <int Builtin, int WeightBits, bool FilterAlpha>
void BilinearPacked16Row(const BlitContext&, const BlitRow& row)
{
    constexpr PixelFormat f = kBuiltinPixelFormats[Builtin];
    const uint32_t last = row.sourceWidth - 1;
    const uint32_t yWeight = row.rowFraction >> (16 - WeightBits);
    uint32_t x = row.x;
    for (size_t i = 0; i < row.count; ++i, x += row.xStep)
    {
        const uint32_t column = std::min(x >> 16, last);
        const uint32_t right = column < last ? column + 1 : column;
        const uint32_t xWeight = (x >> (16 - WeightBits)) & ((1u << WeightBits) - 1);
        const uint32_t p00 = LoadPixel<2>(row.source + column * 2);
        const uint32_t p10 = LoadPixel<2>(row.source + right * 2);
        const uint32_t p01 = LoadPixel<2>(row.secondSource + column * 2);
        const uint32_t p11 = LoadPixel<2>(row.secondSource + right * 2);
        uint32_t out = FilterChannel<f.redMask, WeightBits>(p00, p10, p01, p11, xWeight, yWeight) |
                       FilterChannel<f.greenMask, WeightBits>(p00, p10, p01, p11, xWeight, yWeight) |
                       FilterChannel<f.blueMask, WeightBits>(p00, p10, p01, p11, xWeight, yWeight);
        if constexpr (FilterAlpha)
            out |= FilterChannel<f.alphaMask, WeightBits>(p00, p10, p01, p11, xWeight, yWeight);
        else
            out |= p00 & f.alphaMask;
        StorePixel<2>(row.destination + i * 2, out);
    }
}
} // namespace

BlitRowRoutine GetFastConvertRoutine(int sourceBuiltin, int destinationBuiltin, bool scaled)
{
    if (sourceBuiltin < 0 || destinationBuiltin < 0)
        return nullptr;
    const size_t index = static_cast<size_t>(sourceBuiltin * kBuiltinPixelFormatCount + destinationBuiltin);
    return scaled ? kFastConvertScaled[index] : kFastConvert[index];
}

BlitRowRoutine GetFastBilinearRoutine(int builtin)
{
    switch (builtin)
    {
        case kPixelFormatRGB565: return &BilinearPacked16Row<kPixelFormatRGB565, 5, false>;
        case kPixelFormatRGB888: return &BilinearEightBitRow<3>;
        case kPixelFormatARGB1555: return &BilinearPacked16Row<kPixelFormatARGB1555, 5, false>;
        case kPixelFormatARGB4444: return &BilinearPacked16Row<kPixelFormatARGB4444, 4, true>;
        case kPixelFormatARGB8888: return &BilinearEightBitRow<4>;
        default: return nullptr;
    }
}
