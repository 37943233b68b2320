#include "Kits/Host/HostView.h"

#include "Kits/Host/HostGLLayer.h"

HostView::HostView(double width, double height, bool glLayer) : m_Width(width), m_Height(height)
{
    if (glLayer)
    {
        m_Layer = std::make_unique<HostGLLayer>();
        m_Layer->SetBounds(width, height);
    }
}

HostView::~HostView() = default;

void HostView::SetBounds(double width, double height)
{
    if (width == m_Width && height == m_Height)
        return;
    m_Width = width;
    m_Height = height;
    if (m_Layer)
        m_Layer->SetBounds(width, height);
    m_NeedsLayout = true;
}

void HostView::SetContentScaleFactor(double scale)
{
    m_Scale = scale;
    if (m_Layer)
        m_Layer->SetContentsScale(scale);
}

void HostView::LayoutIfNeeded()
{
    if (!m_NeedsLayout)
        return;
    m_NeedsLayout = false;
    LayoutSubviews();
}
