#pragma once

#include "Kits/Metal/MetalObject.h"
#include "Kits/Metal/MetalTypes.h"

#include <vector>

// What a texture is made with.
struct MTLTextureSettings
{
    MTLTextureType textureType = MTLTextureType::Type2D;
    MTLPixelFormat pixelFormat = MTLPixelFormatRGBA8Unorm;
    uint32_t width = 1, height = 1, depth = 1;
    uint32_t mipmapLevelCount = 1, arrayLength = 1, sampleCount = 1;
};

class MTLTextureDescriptor final : public MTLObject
{
public:
    const char* className() const override { return "MTLTextureDescriptor"; }
    // A 2D descriptor with the full mip chain when mipmapped.
    static MTLTextureDescriptor* texture2DDescriptorWithPixelFormat(MTLPixelFormat format, uint32_t width,
                                                                   uint32_t height, bool mipmapped);

    void setTextureType(MTLTextureType type) { settings.textureType = type; }
    void setPixelFormat(MTLPixelFormat format) { settings.pixelFormat = format; }
    void setWidth(uint32_t value) { settings.width = value; }
    void setHeight(uint32_t value) { settings.height = value; }
    void setDepth(uint32_t value) { settings.depth = value; }
    void setMipmapLevelCount(uint32_t value) { settings.mipmapLevelCount = value; }
    void setArrayLength(uint32_t value) { settings.arrayLength = value; }
    void setSampleCount(uint32_t value) { settings.sampleCount = value; }

    MTLTextureSettings settings;
};

// A texture over bounds-checked memory: one image per slice and mip level (3D levels hold
// their depth slices, multisampled textures their samples one after the other).
class MTLTexture final : public MTLObject
{
public:
    explicit MTLTexture(const MTLTextureSettings& settings);
    const char* className() const override { return "MTLTexture"; }

    MTLTextureType textureType() const { return m_Descriptor.textureType; }
    MTLPixelFormat pixelFormat() const { return m_Descriptor.pixelFormat; }
    uint32_t width() const { return m_Descriptor.width; }
    uint32_t height() const { return m_Descriptor.height; }
    uint32_t depth() const { return m_Descriptor.depth; }
    uint32_t mipmapLevelCount() const { return m_Descriptor.mipmapLevelCount; }
    uint32_t arrayLength() const { return m_Descriptor.arrayLength; }
    uint32_t sampleCount() const { return m_Descriptor.sampleCount; }
    // Slices of one level: six for cubes, the array length otherwise.
    uint32_t sliceCount() const;
    uint32_t levelWidth(uint32_t level) const;
    uint32_t levelHeight(uint32_t level) const;
    uint32_t levelDepth(uint32_t level) const;

    // Copies the region from bytes; bytesPerRow is 0 for PVRTC formats. Misuse is reported
    // and nothing is written.
    void replaceRegion(const MTLRegion& region, uint32_t level, uint32_t slice, const void* bytes,
                       uint32_t bytesPerRow, uint32_t bytesPerImage);
    void replaceRegion(const MTLRegion& region, uint32_t level, const void* bytes, uint32_t bytesPerRow)
    {
        replaceRegion(region, level, 0, bytes, bytesPerRow, 0);
    }
    // Copies the region out (sample 0).
    void getBytes(void* bytes, uint32_t bytesPerRow, const MTLRegion& region, uint32_t level, uint32_t slice = 0) const;

    // The image of a slice and level (all samples); for the layer's own CPU work.
    std::vector<uint8_t>& image(uint32_t slice, uint32_t level) { return m_Images[slice * mipmapLevelCount() + level]; }
    // The number of replaceRegion calls that wrote, for tests.
    int writeCount() const { return m_Writes; }

private:
    bool CheckRegion(const MTLRegion& region, uint32_t level, uint32_t slice, const char* selector) const;

    MTLTextureSettings m_Descriptor;
    std::vector<std::vector<uint8_t>> m_Images;
    int m_Writes = 0;
};
