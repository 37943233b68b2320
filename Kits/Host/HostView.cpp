#include "Kits/Host/HostView.h"

#include "Kits/Host/HostGLLayer.h"
#include "Kits/Host/HostMetalLayer.h"
#include "Kits/Host/HostWindow.h"

HostView::HostView(double width, double height, bool glLayer) : m_Width(width), m_Height(height)
{
    if (glLayer)
    {
        m_Layer = std::make_unique<HostGLLayer>();
        m_Layer->SetBounds(width, height);
    }
}

void HostView::UseMetalLayer()
{
    m_Layer.reset();
    if (m_MetalLayer == nullptr)
        m_MetalLayer = std::make_unique<HostMetalLayer>();
}

HostView::~HostView()
{
    RemoveFromSuperview();
    if (m_Window != nullptr)
        m_Window->RemoveView(this);
    for (HostView* subview : m_Subviews)
        subview->m_Superview = nullptr;
}

void HostView::SetFrame(double x, double y, double width, double height)
{
    m_X = x;
    m_Y = y;
    SetBounds(width, height);
}

void HostView::SetCenter(double x, double y)
{
    m_X = x - m_Width / 2.0;
    m_Y = y - m_Height / 2.0;
}

void HostView::AddSubview(HostView* view)
{
    if (view == nullptr || view == this)
        return;
    view->RemoveFromSuperview();
    view->m_Superview = this;
    m_Subviews.push_back(view);
    view->SetNeedsLayout();
}

void HostView::RemoveFromSuperview()
{
    // A view the window shows directly leaves the window.
    if (m_Superview == nullptr && m_Window != nullptr)
    {
        m_Window->RemoveView(this);
        return;
    }
    if (m_Superview == nullptr)
        return;
    std::vector<HostView*>& siblings = m_Superview->m_Subviews;
    for (auto it = siblings.begin(); it != siblings.end(); ++it)
        if (*it == this)
        {
            siblings.erase(it);
            break;
        }
    m_Superview = nullptr;
}

void HostView::BringSubviewToFront(HostView* view)
{
    for (auto it = m_Subviews.begin(); it != m_Subviews.end(); ++it)
        if (*it == view)
        {
            m_Subviews.erase(it);
            m_Subviews.push_back(view);
            return;
        }
}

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
