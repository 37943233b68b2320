#include "Classes/KestoViewController.h"

#include "Classes/KestoAppController.h"
#include "Classes/KestoOrientation.h"
#include "Classes/KestoView.h"
#include "Kits/Host/HostBundle.h"
#include "Kits/Host/HostNotificationCenter.h"
#include "Kits/Host/HostView.h"
#include "Platform/iOS/ShellInterface.h"
#include "Runtime/Player/PlayerInterface.h"

#include <optional>

namespace
{
void PostMainViewNotification(const char* name)
{
    KestoAppController* controller = GetKestoAppController();
    HostDefaultNotificationCenter().Post(name, controller != nullptr ? controller->GetRootViewController() : nullptr);
}

struct StatusBarAnswers
{
    bool hidden = true;
    int style = 0;
};

const StatusBarAnswers& StatusBar()
{
    static std::optional<StatusBarAnswers> s_Answers;
    if (!s_Answers)
    {
        StatusBarAnswers answers;
        if (const HostPropertyListValue* hidden = HostMainBundle().GetInfoValue("UIStatusBarHidden");
            hidden != nullptr && hidden->kind == HostPropertyListValue::Kind::Boolean)
            answers.hidden = hidden->boolean;
        const std::string style = HostMainBundle().GetInfoString("UIStatusBarStyle");
        answers.style = style == "UIStatusBarStyleBlackOpaque" || style == "UIStatusBarStyleBlackTranslucent" ? 1 : 0;
        s_Answers = answers;
    }
    return *s_Answers;
}
} // namespace

void KestoViewControllerBase::WillRotateToInterfaceOrientation(int orientation, double duration)
{
    HostSetViewAnimationsEnabled(KestoUseOSAutorotation());
    if (m_KestoView != nullptr)
        m_KestoView->WillRotateTo(KestoOrientationFromInterface(orientation));
    HostViewController::WillRotateToInterfaceOrientation(orientation, duration);
}

void KestoViewControllerBase::DidRotateFromInterfaceOrientation(int orientation)
{
    if (GetView() != nullptr)
        GetView()->LayoutIfNeeded();
    if (m_KestoView != nullptr)
        m_KestoView->DidRotate();
    HostSetViewAnimationsEnabled(true);
    HostViewController::DidRotateFromInterfaceOrientation(orientation);
}

void KestoViewControllerBase::ViewWillAppear(bool animated)
{
    HostViewController::ViewWillAppear(animated);
    PostMainViewNotification(kKestoMainViewWillAppear);
}

void KestoViewControllerBase::ViewDidAppear(bool animated)
{
    HostViewController::ViewDidAppear(animated);
    PostMainViewNotification(kKestoMainViewDidAppear);
}

void KestoViewControllerBase::ViewWillDisappear(bool animated)
{
    HostViewController::ViewWillDisappear(animated);
    PostMainViewNotification(kKestoMainViewWillDisappear);
}

void KestoViewControllerBase::ViewDidDisappear(bool animated)
{
    HostViewController::ViewDidDisappear(animated);
    PostMainViewNotification(kKestoMainViewDidDisappear);
}

bool KestoViewControllerBase::PrefersStatusBarHidden() const
{
    return StatusBar().hidden;
}

int KestoViewControllerBase::PreferredStatusBarStyle() const
{
    return StatusBar().style;
}

void KestoAddMainViewListener(KestoMainViewListener& listener)
{
    HostNotificationCenter& center = HostDefaultNotificationCenter();
    const std::pair<const char*, const std::function<void(const HostNotification&)>*> hooks[] = {
        {kKestoMainViewDidDisappear, &listener.viewDidDisappear},
        {kKestoMainViewWillDisappear, &listener.viewWillDisappear},
        {kKestoMainViewDidAppear, &listener.viewDidAppear},
        {kKestoMainViewWillAppear, &listener.viewWillAppear}};
    for (const auto& [name, hook] : hooks)
        if (*hook)
            listener.observers.push_back(center.AddObserver(name, nullptr, *hook));
}

void KestoRemoveMainViewListener(KestoMainViewListener& listener)
{
    for (uint32_t observer : listener.observers)
        HostDefaultNotificationCenter().RemoveObserver(observer);
    listener.observers.clear();
}

int KestoAutorotatingOrientations()
{
    const int requested = KestoRequestedOrientation();
    if (requested != kAutoRotation)
        return requested >= 1 && requested <= 4 ? InterfaceOrientationMaskBit(requested) : 2;
    int mask = 0;
    const int bits[] = {1, 2, 4, 8};
    const int answers[] = {2, 4, 8, 16};
    for (int i = 0; i < 4; ++i)
        if (KestoIsAutorotationEnabled(bits[i]))
            mask += answers[i];
    return mask;
}

int KestoDefaultViewController::SupportedInterfaceOrientations() const
{
    return KestoAutorotatingOrientations();
}

bool KestoDefaultViewController::ShouldAutorotateToInterfaceOrientation(int interfaceOrientation) const
{
    int bit = 0;
    const int orientation = KestoOrientationFromInterface(interfaceOrientation, &bit);
    const int requested = KestoRequestedOrientation();
    return requested == kAutoRotation ? KestoIsAutorotationEnabled(bit) : orientation == requested;
}
