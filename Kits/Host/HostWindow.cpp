#include "Kits/Host/HostWindow.h"

#include "Kits/Host/HostView.h"
#include "Kits/Host/HostViewController.h"

namespace
{
HostWindow* g_KeyWindow = nullptr;
}

HostWindow::~HostWindow()
{
    AddSubview(nullptr);
    if (g_KeyWindow == this)
        g_KeyWindow = nullptr;
}

void HostWindow::AddSubview(HostView* view)
{
    if (view == nullptr)
    {
        for (HostView* shown : m_Views)
            if (shown->GetWindow() == this)
                shown->SetWindow(nullptr);
        m_Views.clear();
        return;
    }
    view->RemoveFromSuperview();
    RemoveView(view);
    m_Views.push_back(view);
    view->SetWindow(this);
}

void HostWindow::RemoveView(HostView* view)
{
    for (auto it = m_Views.begin(); it != m_Views.end(); ++it)
        if (*it == view)
        {
            m_Views.erase(it);
            if (view->GetWindow() == this)
                view->SetWindow(nullptr);
            return;
        }
}

void HostWindow::BringSubviewToFront(HostView* view)
{
    for (auto it = m_Views.begin(); it != m_Views.end(); ++it)
        if (*it == view)
        {
            m_Views.erase(it);
            m_Views.push_back(view);
            return;
        }
}

void HostWindow::SetRootViewController(HostViewController* controller)
{
    m_RootViewController = controller;
    if (controller != nullptr && controller->GetView() != nullptr)
        AddSubview(controller->GetView());
}

void HostWindow::MakeKeyAndVisible()
{
    m_Hidden = false;
    g_KeyWindow = this;
}

HostWindow* HostWindow::GetKeyWindow()
{
    return g_KeyWindow;
}
