#include "Kits/Metal/MetalTexture.h"

#include "Kits/Metal/MetalDebugLayer.h"

#include <algorithm>
#include <cstring>
#include <string>

MTLTextureDescriptor* MTLTextureDescriptor::texture2DDescriptorWithPixelFormat(MTLPixelFormat format, uint32_t width,
                                                                               uint32_t height, bool mipmapped)
{
    MTLTextureDescriptor* descriptor = new MTLTextureDescriptor();
    descriptor->settings.pixelFormat = format;
    descriptor->settings.width = width;
    descriptor->settings.height = height;
    uint32_t levels = 1;
    if (mipmapped)
        for (uint32_t size = std::max(width, height); size > 1; size /= 2)
            ++levels;
    descriptor->settings.mipmapLevelCount = levels;
    return descriptor;
}

MTLTexture::MTLTexture(const MTLTextureSettings& settings) : m_Descriptor(settings)
{
    m_Images.resize(static_cast<size_t>(sliceCount()) * mipmapLevelCount());
    for (uint32_t slice = 0; slice < sliceCount(); ++slice)
        for (uint32_t level = 0; level < mipmapLevelCount(); ++level)
            image(slice, level).assign(MTLPixelFormatImageBytes(pixelFormat(), levelWidth(level), levelHeight(level)) *
                                           levelDepth(level) * sampleCount(),
                                       0);
}

uint32_t MTLTexture::sliceCount() const
{
    return m_Descriptor.textureType == MTLTextureType::TypeCube ? 6 * m_Descriptor.arrayLength : m_Descriptor.arrayLength;
}

uint32_t MTLTexture::levelWidth(uint32_t level) const { return std::max(1u, width() >> level); }
uint32_t MTLTexture::levelHeight(uint32_t level) const { return std::max(1u, height() >> level); }
uint32_t MTLTexture::levelDepth(uint32_t level) const
{
    return textureType() == MTLTextureType::Type3D ? std::max(1u, depth() >> level) : 1u;
}

bool MTLTexture::CheckRegion(const MTLRegion& region, uint32_t level, uint32_t slice, const char* selector) const
{
    std::string problem;
    if (level >= mipmapLevelCount())
        problem = "mipmap level " + std::to_string(level) + " past the texture's " + std::to_string(mipmapLevelCount());
    else if (slice >= sliceCount())
        problem = "slice " + std::to_string(slice) + " past the texture's " + std::to_string(sliceCount());
    else if (uint64_t(region.origin.x) + region.size.width > levelWidth(level) ||
             uint64_t(region.origin.y) + region.size.height > levelHeight(level) ||
             uint64_t(region.origin.z) + region.size.depth > levelDepth(level) || region.size.depth == 0)
        problem = "region " + std::to_string(region.origin.x) + "," + std::to_string(region.origin.y) + " " +
                  std::to_string(region.size.width) + "x" + std::to_string(region.size.height) +
                  " outside level " + std::to_string(level) + " of " + std::to_string(levelWidth(level)) + "x" +
                  std::to_string(levelHeight(level));
    else if (pixelFormat() == MTLPixelFormatInvalid || MTLPixelFormatBytesPerBlock(pixelFormat()) == 0)
        problem = "texture of pixel format " + std::to_string(pixelFormat());
    else if (sampleCount() > 1)
        problem = "multisampled texture";
    if (problem.empty())
        return true;
    MetalReportValidationError(std::string(selector) + ": " + problem);
    return false;
}

void MTLTexture::replaceRegion(const MTLRegion& region, uint32_t level, uint32_t slice, const void* bytes,
                               uint32_t bytesPerRow, uint32_t bytesPerImage)
{
    const char* selector = "replaceRegion:mipmapLevel:slice:withBytes:bytesPerRow:bytesPerImage:";
    if (!CheckRegion(region, level, slice, selector))
        return;
    const MTLPixelFormat format = pixelFormat();
    const uint32_t blockWidth = MTLPixelFormatBlockWidth(format);
    const uint32_t blockHeight = MTLPixelFormatBlockHeight(format);
    const uint32_t blockBytes = MTLPixelFormatBytesPerBlock(format);
    const bool pvrtc = MTLPixelFormatIsPVRTC(format);
    if (pvrtc)
    {
        // Whole images only, given without row or image sizes.
        if (bytesPerRow != 0 || bytesPerImage != 0 || region.origin.x != 0 || region.origin.y != 0 ||
            region.size.width != levelWidth(level) || region.size.height != levelHeight(level))
        {
            MetalReportValidationError(std::string(selector) + ": PVRTC needs whole levels and zero row sizes");
            return;
        }
        std::vector<uint8_t>& target = image(slice, level);
        std::memcpy(target.data(), bytes, target.size());
        ++m_Writes;
        return;
    }
    if (region.origin.x % blockWidth != 0 || region.origin.y % blockHeight != 0)
    {
        MetalReportValidationError(std::string(selector) + ": region not on block boundaries");
        return;
    }
    const uint32_t columns = (region.size.width + blockWidth - 1) / blockWidth;
    const uint32_t rows = (region.size.height + blockHeight - 1) / blockHeight;
    const uint64_t rowBytes = uint64_t(columns) * blockBytes;
    if (bytesPerRow < rowBytes)
    {
        MetalReportValidationError(std::string(selector) + ": bytesPerRow " + std::to_string(bytesPerRow) +
                                   " below the region's row of " + std::to_string(rowBytes));
        return;
    }
    if (region.size.depth > 1 && bytesPerImage < rowBytes * rows)
    {
        MetalReportValidationError(std::string(selector) + ": bytesPerImage below the region's image");
        return;
    }
    std::vector<uint8_t>& target = image(slice, level);
    const uint64_t levelRowBytes = uint64_t((levelWidth(level) + blockWidth - 1) / blockWidth) * blockBytes;
    const uint64_t levelImageBytes = MTLPixelFormatImageBytes(format, levelWidth(level), levelHeight(level));
    const uint8_t* source = static_cast<const uint8_t*>(bytes);
    for (uint32_t z = 0; z < region.size.depth; ++z)
        for (uint32_t row = 0; row < rows; ++row)
        {
            const uint64_t offset = (region.origin.z + z) * levelImageBytes +
                                    (region.origin.y / blockHeight + row) * levelRowBytes +
                                    uint64_t(region.origin.x / blockWidth) * blockBytes;
            std::memcpy(target.data() + offset, source + z * uint64_t(bytesPerImage) + row * uint64_t(bytesPerRow),
                        rowBytes);
        }
    ++m_Writes;
}

void MTLTexture::getBytes(void* bytes, uint32_t bytesPerRow, const MTLRegion& region, uint32_t level,
                          uint32_t slice) const
{
    const char* selector = "getBytes:bytesPerRow:fromRegion:mipmapLevel:";
    if (MTLPixelFormatBlockWidth(pixelFormat()) != 1)
    {
        MetalReportValidationError(std::string(selector) + ": compressed texture");
        return;
    }
    if (level >= mipmapLevelCount() || slice >= sliceCount() ||
        uint64_t(region.origin.x) + region.size.width > levelWidth(level) ||
        uint64_t(region.origin.y) + region.size.height > levelHeight(level))
    {
        MetalReportValidationError(std::string(selector) + ": region outside the texture");
        return;
    }
    const uint32_t pixelBytes = MTLPixelFormatBytesPerBlock(pixelFormat());
    if (bytesPerRow < region.size.width * pixelBytes)
    {
        MetalReportValidationError(std::string(selector) + ": bytesPerRow below the region's row");
        return;
    }
    const std::vector<uint8_t>& source = m_Images[slice * mipmapLevelCount() + level];
    for (uint32_t row = 0; row < region.size.height; ++row)
        std::memcpy(static_cast<uint8_t*>(bytes) + uint64_t(row) * bytesPerRow,
                    source.data() + (uint64_t(region.origin.y + row) * levelWidth(level) + region.origin.x) * pixelBytes,
                    uint64_t(region.size.width) * pixelBytes);
}
