#include "Kits/Host/HostMetalLayer.h"

#include "Kits/Metal/MetalDevice.h"
#include "Kits/Metal/MetalLayer.h"

HostMetalLayer::HostMetalLayer() = default;

HostMetalLayer::~HostMetalLayer()
{
    MetalRelease(m_Layer);
    MetalRelease(m_Device);
}

void HostMetalLayer::SetDevice(MTLDevice* device)
{
    if (device == m_Device)
        return;
    MetalRelease(m_Layer);
    m_Layer = device != nullptr ? new CAMetalLayer(device) : nullptr;
    MetalAssign(m_Device, device);
}

void HostMetalLayer::SetDrawableSize(uint32_t width, uint32_t height)
{
    m_DrawableWidth = width;
    m_DrawableHeight = height;
}

MTLDrawable* HostMetalLayer::NextDrawable()
{
    if (m_Layer == nullptr || !m_DrawablesAvailable)
        return nullptr;
    m_Layer->setPixelFormat(m_PixelFormat);
    m_Layer->setDrawableSize(m_DrawableWidth, m_DrawableHeight);
    return m_Layer->nextDrawable();
}

uint64_t HostMetalLayer::PresentedCount() const
{
    return m_Layer != nullptr ? m_Layer->presentedCount() : 0;
}
