#pragma once

#include "Kits/Metal/MetalObject.h"
#include "Kits/Metal/MetalTypes.h"

#include <atomic>

class MTLDevice;
class MTLTexture;
class CAMetalLayer;

// One image of the layer to draw into; presented when the command buffer that asked for it
// completes.
class MTLDrawable final : public MTLObject
{
public:
    MTLDrawable(CAMetalLayer* layer, MTLTexture* texture);
    ~MTLDrawable() override;
    const char* className() const override { return "CAMetalDrawable"; }
    MTLTexture* texture() const { return m_Texture; }
    void present();
    bool presented() const { return m_Presented; }

private:
    CAMetalLayer* m_Layer;
    MTLTexture* m_Texture;
    bool m_Presented = false;
};

// The surface a view shows: hands out drawables of its size and pixel format.
class CAMetalLayer final : public MTLObject
{
public:
    explicit CAMetalLayer(MTLDevice* device);
    ~CAMetalLayer() override;
    const char* className() const override { return "CAMetalLayer"; }

    void setPixelFormat(MTLPixelFormat format) { m_PixelFormat = format; }
    MTLPixelFormat pixelFormat() const { return m_PixelFormat; }
    void setDrawableSize(uint32_t width, uint32_t height);
    uint32_t drawableWidth() const { return m_Width; }
    uint32_t drawableHeight() const { return m_Height; }
    MTLDevice* device() const { return m_Device; }
    // A retained drawable; null when a failure was injected ("nextDrawable").
    MTLDrawable* nextDrawable();
    // Drawables presented so far.
    uint64_t presentedCount() const { return m_Presented.load(); }
    // Drawables present on the timeline's thread.
    void CountPresented() { m_Presented.fetch_add(1); }

private:
    MTLDevice* m_Device;
    MTLPixelFormat m_PixelFormat = MTLPixelFormatBGRA8Unorm;
    uint32_t m_Width = 1, m_Height = 1;
    std::atomic<uint64_t> m_Presented{0};
};
