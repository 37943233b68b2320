#include "Classes/RenderPluginDelegate.h"

#include "Classes/KestoAppController.h"
#include "Classes/KestoShell.h"
#include "Kits/Host/HostApplication.h"

namespace
{
const HostNotification& NotificationOf(const KestoMessageArgument& argument)
{
    static const HostNotification none;
    return argument.pointer != nullptr ? *static_cast<const HostNotification*>(argument.pointer) : none;
}

struct LifeCycleEntry
{
    KestoSelector selector;
    const char* notification;
};

constexpr LifeCycleEntry kLifeCycle[] = {
    {KestoSelector::DidFinishLaunching, kHostApplicationDidFinishLaunchingNotification},
    {KestoSelector::DidBecomeActive, kHostApplicationDidBecomeActiveNotification},
    {KestoSelector::WillResignActive, kHostApplicationWillResignActiveNotification},
    {KestoSelector::DidEnterBackground, kHostApplicationDidEnterBackgroundNotification},
    {KestoSelector::WillEnterForeground, kHostApplicationWillEnterForegroundNotification},
    {KestoSelector::WillTerminate, kHostApplicationWillTerminateNotification},
};
} // namespace

bool KestoSendMessage(ILifeCycleListener& target, KestoSelector selector, const KestoMessageArgument& argument)
{
    auto* render = dynamic_cast<IRenderPluginDelegate*>(&target);
    // The one required hook goes to every render delegate, answered or not.
    const bool required = selector == KestoSelector::MainDisplayInited && render != nullptr;
    if (!required && !target.Answers(selector))
        return false;
    switch (selector)
    {
    case KestoSelector::DidFinishLaunching: target.DidFinishLaunching(NotificationOf(argument)); return true;
    case KestoSelector::DidBecomeActive: target.DidBecomeActive(NotificationOf(argument)); return true;
    case KestoSelector::WillResignActive: target.WillResignActive(NotificationOf(argument)); return true;
    case KestoSelector::DidEnterBackground: target.DidEnterBackground(NotificationOf(argument)); return true;
    case KestoSelector::WillEnterForeground: target.WillEnterForeground(NotificationOf(argument)); return true;
    case KestoSelector::WillTerminate: target.WillTerminate(NotificationOf(argument)); return true;
    default: break;
    }
    if (render == nullptr)
        return false;
    switch (selector)
    {
    case KestoSelector::MainDisplayInited:
        render->MainDisplayInited(static_cast<KestoDisplaySurfaceBase*>(const_cast<void*>(argument.pointer)));
        break;
    case KestoSelector::OnBeforeMainDisplaySurfaceRecreate:
        render->OnBeforeMainDisplaySurfaceRecreate(static_cast<const RenderingSurfaceParams*>(argument.pointer));
        break;
    case KestoSelector::OnAfterMainDisplaySurfaceRecreate: render->OnAfterMainDisplaySurfaceRecreate(); break;
    case KestoSelector::OnOrientationChange: render->OnOrientationChange(argument.integer); break;
    case KestoSelector::OnFrameResolved: render->OnFrameResolved(); break;
    case KestoSelector::OnDidBecomeActive: render->OnDidBecomeActive(); break;
    case KestoSelector::OnWillResignActive: render->OnWillResignActive(); break;
    case KestoSelector::OnDidReceiveMemoryWarning: render->OnDidReceiveMemoryWarning(); break;
    case KestoSelector::OnWillTerminate: render->OnWillTerminate(); break;
    default: return false;
    }
    return true;
}

std::vector<HostNotificationCenter::ObserverId> KestoRegisterLifeCycleListener(HostNotificationCenter& center,
                                                                               ILifeCycleListener& listener)
{
    std::vector<HostNotificationCenter::ObserverId> observers;
    for (const LifeCycleEntry& entry : kLifeCycle)
    {
        if (!listener.Answers(entry.selector))
            continue;
        const KestoSelector selector = entry.selector;
        observers.push_back(center.AddObserver(entry.notification, nullptr, [&listener, selector](const HostNotification& n) {
            KestoSendMessage(listener, selector, KestoMessageArgument::Pointer(&n));
        }));
    }
    return observers;
}

RenderPluginDelegate::~RenderPluginDelegate()
{
    // The centre must not call into a delegate that is gone.
    if (m_Center != nullptr)
        for (HostNotificationCenter::ObserverId id : m_Observers)
            m_Center->RemoveObserver(id);
}

void RenderPluginDelegate::MainDisplayInited(KestoDisplaySurfaceBase* surface)
{
    m_MainDisplaySurface = surface;
    if (m_Center != nullptr)
        return;
    m_Center = &KestoApplicationNotificationCenter();
    m_Observers = KestoRegisterLifeCycleListener(*m_Center, *this);
}

bool RenderPluginArrayDelegate::Answers(KestoSelector selector) const
{
    switch (selector)
    {
    case KestoSelector::MainDisplayInited:
    case KestoSelector::OnBeforeMainDisplaySurfaceRecreate:
    case KestoSelector::OnAfterMainDisplaySurfaceRecreate:
    case KestoSelector::OnOrientationChange:
    case KestoSelector::OnFrameResolved:
    case KestoSelector::OnDidBecomeActive:
    case KestoSelector::OnWillResignActive:
    case KestoSelector::OnDidReceiveMemoryWarning:
    case KestoSelector::OnWillTerminate: return true;
    default: return false;
    }
}

void RenderPluginArrayDelegate::CallSelectorOnArray(KestoSelector selector, const KestoMessageArgument& argument)
{
    // A copy: a hook may change the list.
    const DelegateArray delegates = m_DelegateArray;
    for (const std::shared_ptr<ILifeCycleListener>& element : delegates)
    {
        if (element == nullptr || dynamic_cast<IRenderPluginDelegate*>(element.get()) == nullptr)
        {
            KestoShellAssertionFailure("only render delegates can be added to RenderPluginArrayDelegate");
            return;
        }
        KestoSendMessage(*element, selector, argument);
    }
}

void RenderPluginArrayDelegate::MainDisplayInited(KestoDisplaySurfaceBase* surface)
{
    RenderPluginDelegate::MainDisplayInited(surface);
    CallSelectorOnArray(KestoSelector::MainDisplayInited, KestoMessageArgument::Pointer(surface));
}

void RenderPluginArrayDelegate::OnBeforeMainDisplaySurfaceRecreate(const RenderingSurfaceParams* params)
{
    CallSelectorOnArray(KestoSelector::OnBeforeMainDisplaySurfaceRecreate, KestoMessageArgument::Pointer(params));
}

void RenderPluginArrayDelegate::OnAfterMainDisplaySurfaceRecreate()
{
    CallSelectorOnArray(KestoSelector::OnAfterMainDisplaySurfaceRecreate);
}

void RenderPluginArrayDelegate::OnOrientationChange(int orientation)
{
    CallSelectorOnArray(KestoSelector::OnOrientationChange, KestoMessageArgument::Integer(orientation));
}

void RenderPluginArrayDelegate::OnFrameResolved()
{
    CallSelectorOnArray(KestoSelector::OnFrameResolved);
}

void RenderPluginArrayDelegate::OnDidBecomeActive()
{
    CallSelectorOnArray(KestoSelector::OnDidBecomeActive);
}

void RenderPluginArrayDelegate::OnWillResignActive()
{
    CallSelectorOnArray(KestoSelector::OnWillResignActive);
}

void RenderPluginArrayDelegate::OnDidReceiveMemoryWarning()
{
    CallSelectorOnArray(KestoSelector::OnDidReceiveMemoryWarning);
}

void RenderPluginArrayDelegate::OnWillTerminate()
{
    CallSelectorOnArray(KestoSelector::OnWillTerminate);
}
