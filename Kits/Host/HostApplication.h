#pragma once

#include <vector>
#include <string>

class HostNotificationCenter;
class HostRunLoop;
class HostApplication;

// Where the application stands in its life cycle.
enum class HostApplicationState
{
    NotRunning,
    // Launched or back in the foreground, but without the user's attention.
    Inactive,
    Active,
    Background,
    Terminated,
};

// What the window system (or a test) tells the application.
enum class HostApplicationEvent
{
    FocusGained,
    FocusLost,
    Minimised,
    Restored,
    Quit,
    LowMemory,
};

// The application's life-cycle names, posted on the notification centre after the delegate
// has been called.
constexpr const char* kHostApplicationDidFinishLaunchingNotification = "UIApplicationDidFinishLaunchingNotification";
constexpr const char* kHostApplicationDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";
constexpr const char* kHostApplicationWillResignActiveNotification = "UIApplicationWillResignActiveNotification";
constexpr const char* kHostApplicationDidEnterBackgroundNotification = "UIApplicationDidEnterBackgroundNotification";
constexpr const char* kHostApplicationWillEnterForegroundNotification = "UIApplicationWillEnterForegroundNotification";
constexpr const char* kHostApplicationWillTerminateNotification = "UIApplicationWillTerminateNotification";
constexpr const char* kHostApplicationDidReceiveMemoryWarningNotification = "UIApplicationDidReceiveMemoryWarningNotification";

// What the application was launched with: notifications it was started for (opaque to this
// layer) and an address it was asked to open.
struct HostLaunchOptions
{
    const void* localNotification = nullptr;
    const void* remoteNotification = nullptr;
    std::string url;
};

// The object the application drives through its life cycle, always on the main thread.
class HostApplicationDelegate
{
public:
    virtual ~HostApplicationDelegate() = default;
    virtual bool DidFinishLaunching(HostApplication&, const HostLaunchOptions&) { return true; }
    virtual void DidBecomeActive(HostApplication&) {}
    virtual void WillResignActive(HostApplication&) {}
    virtual void DidEnterBackground(HostApplication&) {}
    virtual void WillEnterForeground(HostApplication&) {}
    virtual void WillTerminate(HostApplication&) {}
    virtual void DidReceiveMemoryWarning(HostApplication&) {}
};

// The application: turns window-system events into the delegate's life-cycle calls in the
// platform's order (resign active before the background, the foreground before becoming
// active, resign and background before terminating), and owns the process-wide application
// settings (idle timer, windowed or headless).
class HostApplication
{
public:
    HostApplication(HostRunLoop& runLoop, HostNotificationCenter& center);

    HostRunLoop& GetRunLoop() const { return *m_RunLoop; }
    HostNotificationCenter& GetNotificationCenter() const { return *m_Center; }
    HostApplicationDelegate* GetDelegate() const { return m_Delegate; }
    HostApplicationState GetState() const { return m_State; }

    // A windowed application takes its events from SDL (when SDL's video is up) and opens
    // addresses with the desktop; a headless one takes events only from PostEvent.
    void SetWindowed(bool windowed) { m_Windowed = windowed; }
    bool IsWindowed() const { return m_Windowed; }

    // Launches (delegate DidFinishLaunching), queues the first activation and runs the run
    // loop until the application terminates. Returns 0; 1 when the delegate refused to launch
    // or the application was already running.
    int Run(HostApplicationDelegate& delegate, const HostLaunchOptions& options = HostLaunchOptions());

    // Queues an event for the next run-loop turn (the injected queue of headless runs).
    void PostEvent(HostApplicationEvent event);
    // Handles an event at once.
    void HandleEvent(HostApplicationEvent event);
    // The same as a Quit event.
    void Terminate() { HandleEvent(HostApplicationEvent::Quit); }

    // Records the address and, when windowed, opens http, https and mailto addresses with the
    // desktop opener; a malformed address does nothing. True when the opener was started.
    bool OpenURL(const std::string& url);

    void SetIdleTimerDisabled(bool disabled);
    bool IsIdleTimerDisabled() const { return m_IdleTimerDisabled; }

private:
    void PumpEvents();
    void BecomeActive();
    void ResignActive();
    void EnterBackground();
    void EnterForeground();
    void TerminateNow();
    void Announce(const char* name);

    HostRunLoop* m_RunLoop;
    HostNotificationCenter* m_Center;
    HostApplicationDelegate* m_Delegate = nullptr;
    HostApplicationState m_State = HostApplicationState::NotRunning;
    std::vector<HostApplicationEvent> m_Events;
    // The events of the turn being handled; kept between turns for its storage.
    std::vector<HostApplicationEvent> m_PumpedEvents;
    unsigned m_EventSourceId = 0;
    bool m_Windowed = false;
    bool m_IdleTimerDisabled = false;
};

// The process's application, on the main run loop and the default notification centre.
HostApplication& HostSharedApplication();

// Takes the window-system events that concern the application from SDL's queue (quit, focus,
// minimise, restore, low memory), leaving input events for the input layer, and hands each to
// the application. Does nothing while SDL's event loop is not started.
void HostApplicationPollSDLEvents(HostApplication& application);
// Puts an event in SDL's queue as the window system would (starting SDL's event loop when
// needed), for runs that replay window events; false when SDL refuses it.
bool HostApplicationQueueSDLEvent(HostApplicationEvent event);
// Lets the screen saver run or keeps it off in a window.
void HostApplicationApplyIdleTimer(bool disabled);
