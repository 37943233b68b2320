#include "Kits/Host/HostApplication.h"

#include "Kits/Host/HostNotificationCenter.h"
#include "Kits/Host/HostQuitSignals.h"
#include "Kits/Host/HostRunLoop.h"
#include "Kits/Host/HostURLOpener.h"

#include <cassert>

HostApplication::HostApplication(HostRunLoop& runLoop, HostNotificationCenter& center) : m_RunLoop(&runLoop), m_Center(&center)
{
}

void HostApplication::Announce(const char* name)
{
    m_Center->Post(name, this);
}

int HostApplication::Run(HostApplicationDelegate& delegate, const HostLaunchOptions& options)
{
    if (m_State != HostApplicationState::NotRunning)
        return 1;
    m_Delegate = &delegate;
    m_State = HostApplicationState::Inactive;
    m_EventSourceId = m_RunLoop->AddSource([this] { PumpEvents(); },
                                           [this] {
                                               if (!m_Events.empty() || HostQuitSignalPending())
                                                   return 0.0;
                                               return m_Windowed ? HostRunLoop::kPollNow : HostRunLoop::kNever;
                                           });
    if (!delegate.DidFinishLaunching(*this, options))
    {
        TerminateNow();
        return 1;
    }
    Announce(kHostApplicationDidFinishLaunchingNotification);
    // The launched application becomes active as soon as its run loop turns.
    m_Events.insert(m_Events.begin(), HostApplicationEvent::FocusGained);
    m_RunLoop->Restart();
    m_RunLoop->Run();
    return 0;
}

void HostApplication::PostEvent(HostApplicationEvent event)
{
    m_Events.push_back(event);
}

void HostApplication::PumpEvents()
{
    // Events posted before this turn (the launch's activation first), then the window
    // system's; events posted by the handlers wait for the next turn. The two buffers trade
    // places every turn and keep their capacity, so a turn allocates nothing once warm.
    std::vector<HostApplicationEvent> events = std::move(m_PumpedEvents);
    events.clear();
    events.swap(m_Events);
    for (HostApplicationEvent event : events)
        HandleEvent(event);
    m_PumpedEvents = std::move(events);
    // Ctrl-C or a termination request: the same orderly end as the window system's quit.
    if (HostTakeQuitSignal())
        HandleEvent(HostApplicationEvent::Quit);
    if (m_Windowed)
        HostApplicationPollSDLEvents(*this);
}

void HostApplication::BecomeActive()
{
    m_State = HostApplicationState::Active;
    m_Delegate->DidBecomeActive(*this);
    Announce(kHostApplicationDidBecomeActiveNotification);
}

void HostApplication::ResignActive()
{
    m_State = HostApplicationState::Inactive;
    m_Delegate->WillResignActive(*this);
    Announce(kHostApplicationWillResignActiveNotification);
}

void HostApplication::EnterBackground()
{
    m_State = HostApplicationState::Background;
    m_Delegate->DidEnterBackground(*this);
    Announce(kHostApplicationDidEnterBackgroundNotification);
}

void HostApplication::EnterForeground()
{
    m_State = HostApplicationState::Inactive;
    m_Delegate->WillEnterForeground(*this);
    Announce(kHostApplicationWillEnterForegroundNotification);
}

void HostApplication::TerminateNow()
{
    m_State = HostApplicationState::Terminated;
    if (m_Delegate != nullptr)
    {
        m_Delegate->WillTerminate(*this);
        Announce(kHostApplicationWillTerminateNotification);
    }
    m_Events.clear();
    if (m_EventSourceId != 0)
        m_RunLoop->RemoveSource(m_EventSourceId);
    m_EventSourceId = 0;
    m_RunLoop->Stop();
}

void HostApplication::HandleEvent(HostApplicationEvent event)
{
    if (m_Delegate == nullptr || m_State == HostApplicationState::NotRunning || m_State == HostApplicationState::Terminated)
        return;
    switch (event)
    {
    case HostApplicationEvent::FocusGained:
    case HostApplicationEvent::Restored:
        if (m_State == HostApplicationState::Background)
            EnterForeground();
        // A window restored without focus stays inactive until the focus comes.
        if (m_State == HostApplicationState::Inactive && (event == HostApplicationEvent::FocusGained || m_Windowed == false))
            BecomeActive();
        break;
    case HostApplicationEvent::FocusLost:
        if (m_State == HostApplicationState::Active)
            ResignActive();
        break;
    case HostApplicationEvent::Minimised:
        if (m_State == HostApplicationState::Active)
            ResignActive();
        if (m_State == HostApplicationState::Inactive)
            EnterBackground();
        break;
    case HostApplicationEvent::Quit:
        if (m_State == HostApplicationState::Active)
            ResignActive();
        if (m_State == HostApplicationState::Inactive)
            EnterBackground();
        TerminateNow();
        break;
    case HostApplicationEvent::LowMemory:
        m_Delegate->DidReceiveMemoryWarning(*this);
        Announce(kHostApplicationDidReceiveMemoryWarningNotification);
        break;
    }
}

bool HostApplication::OpenURL(const std::string& url)
{
    return HostOpenURL(url, m_Windowed);
}

void HostApplication::SetIdleTimerDisabled(bool disabled)
{
    m_IdleTimerDisabled = disabled;
    if (m_Windowed)
        HostApplicationApplyIdleTimer(disabled);
}

HostApplication& HostSharedApplication()
{
    static HostApplication s_Application(HostMainRunLoop(), HostDefaultNotificationCenter());
    return s_Application;
}
