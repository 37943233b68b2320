#include "Kits/Host/HostWindow.h"

#include "Kits/Host/HostView.h"
#include "Kits/Host/HostViewController.h"

namespace
{
HostWindow* g_KeyWindow = nullptr;
}

HostWindow::~HostWindow()
{
    if (m_RootView != nullptr && m_RootView->GetWindow() == this)
        m_RootView->SetWindow(nullptr);
    if (g_KeyWindow == this)
        g_KeyWindow = nullptr;
}

void HostWindow::AddSubview(HostView* view)
{
    m_RootView = view;
    if (view != nullptr)
        view->SetWindow(this);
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
