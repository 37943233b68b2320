#include "Classes/ActivityIndicator.h"

#include "Kits/Host/HostBundle.h"
#include "Kits/Host/HostScreen.h"

#include <limits>

namespace
{
ActivityIndicator* g_Indicator = nullptr;
}

ActivityIndicator::ActivityIndicator(int style) : HostActivityIndicatorView(style)
{
    g_Indicator = this;
}

ActivityIndicator::~ActivityIndicator()
{
    if (g_Indicator == this)
        g_Indicator = nullptr;
}

ActivityIndicator* ActivityIndicator::Instance()
{
    return g_Indicator;
}

void ActivityIndicator::Show(HostView* parent)
{
    m_Parent = parent;
    if (parent != nullptr)
        parent->AddSubview(this);
    StartAnimating();
    LayoutSubviews();
}

void ActivityIndicator::LayoutSubviews()
{
    if (m_Parent != nullptr)
        SetCenter(m_Parent->GetBoundsWidth() / 2.0, m_Parent->GetBoundsHeight() / 2.0);
}

void StartLoadingSpinner(HostView* parent, int style)
{
    if (g_Indicator != nullptr || style < 0)
        return;
    auto* indicator = new ActivityIndicator(style);
    indicator->SetContentScaleFactor(HostMainScreen().GetScale());
    indicator->Show(parent);
}

void StopLoadingSpinner()
{
    if (ActivityIndicator* indicator = g_Indicator)
    {
        indicator->StopAnimating();
        indicator->RemoveFromSuperview();
        delete indicator;
    }
}

int KestoLoadingIndicatorStyle()
{
    const HostPropertyListValue* value = HostMainBundle().GetInfoValue("Kesto_LoadingActivityIndicatorStyle");
    if (value == nullptr)
        return -1;
    if (value->kind == HostPropertyListValue::Kind::Integer)
        return value->integer < std::numeric_limits<int>::min() || value->integer > std::numeric_limits<int>::max()
                   ? -1
                   : static_cast<int>(value->integer);
    if (value->kind == HostPropertyListValue::Kind::Real && value->real > -2147483648.0 && value->real < 2147483648.0)
        return static_cast<int>(value->real);
    return -1;
}
