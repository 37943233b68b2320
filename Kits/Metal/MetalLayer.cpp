#include "Kits/Metal/MetalLayer.h"

#include "Kits/Metal/MetalDebugLayer.h"
#include "Kits/Metal/MetalDevice.h"
#include "Kits/Metal/MetalTexture.h"

MTLDrawable::MTLDrawable(CAMetalLayer* layer, MTLTexture* texture) : m_Layer(layer), m_Texture(texture)
{
    MetalRetain(m_Layer);
}

MTLDrawable::~MTLDrawable()
{
    MetalRelease(m_Texture);
    MetalRelease(m_Layer);
}

void MTLDrawable::present()
{
    if (m_Presented)
    {
        MetalReportValidationError("drawable presented twice");
        return;
    }
    m_Presented = true;
    m_Layer->CountPresented();
}

CAMetalLayer::CAMetalLayer(MTLDevice* device) : m_Device(device)
{
    MetalRetain(m_Device);
}

CAMetalLayer::~CAMetalLayer()
{
    MetalRelease(m_Device);
}

void CAMetalLayer::setDrawableSize(uint32_t width, uint32_t height)
{
    m_Width = width > 0 ? width : 1;
    m_Height = height > 0 ? height : 1;
}

MTLDrawable* CAMetalLayer::nextDrawable()
{
    if (MetalShouldFail("nextDrawable"))
        return nullptr;
    MTLTextureSettings settings;
    settings.pixelFormat = m_PixelFormat;
    settings.width = m_Width;
    settings.height = m_Height;
    MTLTexture* texture = new MTLTexture(settings);
    texture->setLabel("Drawable");
    return new MTLDrawable(this, texture);
}
