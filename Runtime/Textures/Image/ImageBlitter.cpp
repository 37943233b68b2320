#include "Runtime/Textures/Image/ImageBlitter.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Textures/Image/BlitContext.h"
#include "Runtime/Textures/Image/LuminanceTable.h"
#include "Runtime/Textures/Image/PixelWord.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace
{
void ReportBlitError(const char* message)
{
    ReportLogMessage(message, 0, "", 0, kLogModeError, 0);
}

uint8_t* RowAt(const PixelSurface& surface, uint32_t row)
{
    return surface.pixels + static_cast<ptrdiff_t>(row) * surface.pitch;
}

bool IsEmpty(const PixelSurface& surface)
{
    return surface.width <= 0 || surface.height <= 0 || surface.pixels == nullptr;
}

// 16.16 start and step of one scaled axis.
struct AxisSteps
{
    uint32_t start;
    uint32_t step;
};

AxisSteps NearestSteps(uint32_t sourceSize, uint32_t destinationSize)
{
    const uint32_t step = (sourceSize << 16) / destinationSize;
    return {step / 2, step};
}

AxisSteps BilinearSteps(uint32_t sourceSize, uint32_t destinationSize)
{
    if (destinationSize < sourceSize)
    {
        // Shrinking samples the centre of each source span.
        const uint32_t step = (sourceSize << 16) / destinationSize;
        return {step / 2 - 32768, step};
    }
    // Enlarging puts the first and last destination pixels on the first and last source pixels.
    const uint32_t intervals = destinationSize > 1 ? destinationSize - 1 : 1;
    return {0, ((sourceSize << 16) - 65536) / intervals};
}

template <int Bytes>
void ClearRows(const PixelSurface& surface, uint32_t value, uint32_t writeMask)
{
    const uint32_t kept = ~writeMask;
    const uint32_t written = value & writeMask;
    for (int32_t y = 0; y < surface.height; ++y)
    {
        uint8_t* row = RowAt(surface, static_cast<uint32_t>(y));
        for (int32_t x = 0; x < surface.width; ++x)
        {
            uint8_t* at = row + static_cast<ptrdiff_t>(x) * Bytes;
            StorePixel<Bytes>(at, written | (LoadPixel<Bytes>(at) & kept));
        }
    }
}
} // namespace

void BlitSurface(const PixelSurface& destination, const PixelSurface& source, int mode)
{
    if (IsEmpty(destination) || IsEmpty(source))
        return;
    const bool same = destination.format.Equals(source.format);
    const bool resized = destination.width != source.width || destination.height != source.height;
    int code = (same ? 0 : kBlitConvert) | (mode == kBlitModeNearest && resized ? kBlitScale : 0) |
               (mode == kBlitModeBilinear && resized ? kBlitScale | kBlitBilinear : 0);

    const uint32_t rows = static_cast<uint32_t>(std::min(destination.height, source.height));
    const uint32_t columns = static_cast<uint32_t>(std::min(destination.width, source.width));
    if (code == 0)
    {
        const size_t rowBytes = static_cast<size_t>(columns) * static_cast<size_t>(destination.format.GetBytesPerPixel());
        if (destination.pitch == source.pitch && static_cast<size_t>(source.pitch) == rowBytes)
        {
            // Rows that follow one another without gaps move as one block.
            std::memmove(destination.pixels, source.pixels, rowBytes * rows);
            return;
        }
        for (uint32_t y = 0; y < rows; ++y)
            std::memmove(RowAt(destination, y), RowAt(source, y), rowBytes);
        return;
    }

    if (!destination.format.IsInteger() || !source.format.IsInteger())
    {
        ReportBlitError("Float blitting is not supported in the standalone player");
        return;
    }
    if (!same)
        code &= ~kBlitBilinear; // conversions never filter
    BlitContext context;
    BlitContext::Prepare(context, destination.format, source.format, code);
    if (context.routine == nullptr)
        return;

    BlitRow row;
    row.sourceWidth = static_cast<uint32_t>(source.width);
    if ((code & kBlitScale) == 0)
    {
        row.count = columns;
        for (uint32_t y = 0; y < rows; ++y)
        {
            row.destination = RowAt(destination, y);
            row.source = RowAt(source, y);
            context.routine(context, row);
        }
        return;
    }

    const uint32_t sourceWidth = static_cast<uint32_t>(source.width);
    const uint32_t sourceHeight = static_cast<uint32_t>(source.height);
    const uint32_t destinationWidth = static_cast<uint32_t>(destination.width);
    const uint32_t destinationHeight = static_cast<uint32_t>(destination.height);
    const bool bilinear = (code & kBlitBilinear) != 0;
    const AxisSteps xs = bilinear ? BilinearSteps(sourceWidth, destinationWidth) : NearestSteps(sourceWidth, destinationWidth);
    const AxisSteps ys = bilinear ? BilinearSteps(sourceHeight, destinationHeight) : NearestSteps(sourceHeight, destinationHeight);
    row.count = destinationWidth;
    row.x = xs.start;
    row.xStep = xs.step;
    uint32_t y = ys.start;
    for (uint32_t line = 0; line < destinationHeight; ++line, y += ys.step)
    {
        const uint32_t sourceRow = std::min(y >> 16, sourceHeight - 1);
        row.destination = RowAt(destination, line);
        row.source = RowAt(source, sourceRow);
        row.secondSource = sourceRow + 1 < sourceHeight ? RowAt(source, sourceRow + 1) : row.source;
        row.rowFraction = y & 0xFFFF;
        context.routine(context, row);
    }
}

void ClearSurface(const PixelSurface& surface, uint32_t colour, int channels)
{
    if (!surface.format.IsInteger())
    {
        ReportBlitError("Clearing float images not supported in player");
        return;
    }
    if (IsEmpty(surface))
        return;
    BlitContext context;
    BlitContext::Prepare(context, surface.format, kBuiltinPixelFormats[kPixelFormatARGB8888], kBlitConvert);
    if (context.routine == nullptr)
        return;
    const uint32_t value = context.ConvertPixel(colour);
    const PixelFormat& format = surface.format;
    const uint32_t colourMask = format.redMask | format.greenMask | format.blueMask;
    const uint32_t writeMask = ((channels & kClearColour) ? colourMask : 0) | ((channels & kClearAlpha) ? format.alphaMask : 0);
    switch (format.GetBytesPerPixel())
    {
        case 1: ClearRows<1>(surface, value, writeMask); break;
        case 2: ClearRows<2>(surface, value, writeMask); break;
        case 3: ClearRows<3>(surface, value, writeMask); break;
        case 4: ClearRows<4>(surface, value, writeMask); break;
        default: break;
    }
}

void FlipSurfaceY(const PixelSurface& surface)
{
    if (IsEmpty(surface))
        return;
    const PixelFormat& format = surface.format;
    const int bytesPerPixel = format.GetBytesPerPixel();
    const bool floats = (format.type & (PixelFormat::kHalfFloatChannels | PixelFormat::kFloatChannels)) != 0;
    const bool integer = format.IsInteger() && bytesPerPixel >= 1 && bytesPerPixel <= 4;
    if (!floats && !integer)
        return;
    if (static_cast<int64_t>(surface.pitch) * (surface.height - 1) < 1)
        return;
    const size_t rowBytes = static_cast<size_t>(surface.width) * static_cast<size_t>(bytesPerPixel);
    for (int32_t upper = 0, lower = surface.height - 1; upper < lower; ++upper, --lower)
    {
        uint8_t* a = RowAt(surface, static_cast<uint32_t>(upper));
        uint8_t* b = RowAt(surface, static_cast<uint32_t>(lower));
        std::swap_ranges(a, a + rowBytes, b);
    }
}

void BlitSurfaceAt(const PixelSurface& destination, int x, int y, const PixelSurface& source)
{
    PixelRect whole, placed, overlap;
    whole.Init(0, 0, destination.width, destination.height);
    placed.Init(x, y, source.width, source.height);
    if (!IntersectPixelRects(overlap, whole, placed))
        return;
    const PixelFormat& format = destination.format;
    PixelSurface destinationPart, sourcePart;
    destinationPart.Init(overlap.width, overlap.height, destination.pitch, format,
                         RowAt(destination, static_cast<uint32_t>(overlap.y)) +
                             static_cast<ptrdiff_t>(overlap.x) * format.GetBytesPerPixel());
    sourcePart.Init(overlap.width, overlap.height, source.pitch, source.format,
                    RowAt(source, static_cast<uint32_t>(overlap.y - y)) +
                        static_cast<ptrdiff_t>(overlap.x - x) * source.format.GetBytesPerPixel());
    BlitSurface(destinationPart, sourcePart, kBlitModeCopy);
}

bool IntersectPixelRects(PixelRect& out, const PixelRect& a, const PixelRect& b)
{
    // Edges in 64 bits, so that rectangles near the ends of the int range cannot wrap.
    const int64_t aRight = static_cast<int64_t>(a.x) + a.width - 1;
    const int64_t aBottom = static_cast<int64_t>(a.y) + a.height - 1;
    const int64_t bRight = static_cast<int64_t>(b.x) + b.width - 1;
    const int64_t bBottom = static_cast<int64_t>(b.y) + b.height - 1;
    if (!(aRight + 1 > b.x && aBottom + 1 > b.y && a.x <= bRight && a.y <= bBottom))
        return false;
    const int64_t x = std::max(a.x, b.x);
    const int64_t y = std::max(a.y, b.y);
    const int64_t right = std::min(bRight, aRight);
    const int64_t bottom = std::min(bBottom, aBottom);
    if (right < x || bottom < y)
        return false;
    out.Init(static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(right + 1 - x),
             static_cast<int32_t>(bottom + 1 - y));
    return true;
}
