#pragma once
// What native rendering plug-ins hear of the main display: its surface once it exists, each
// rebuild with its parameters, each rotation and each resolved frame, plus the application's
// life cycle. The application controller holds one render delegate; hooks it does not answer
// are skipped.

#include "Kits/Host/HostNotificationCenter.h"

#include <cstdint>
#include <memory>
#include <vector>

struct KestoDisplaySurfaceBase;
struct RenderingSurfaceParams;

// Every message a plug-in object may answer.
enum class KestoSelector : uint8_t
{
    DidFinishLaunching,
    DidBecomeActive,
    WillResignActive,
    DidEnterBackground,
    WillEnterForeground,
    WillTerminate,
    MainDisplayInited,
    OnBeforeMainDisplaySurfaceRecreate,
    OnAfterMainDisplaySurfaceRecreate,
    OnOrientationChange,
    OnFrameResolved,
    // Sent on by the array delegate only; the shell never sends them.
    OnDidBecomeActive,
    OnWillResignActive,
    OnDidReceiveMemoryWarning,
    OnWillTerminate,
};

// The one argument of a message, passed on unchanged: a pointer or an integer.
struct KestoMessageArgument
{
    const void* pointer = nullptr;
    int integer = 0;

    static KestoMessageArgument Pointer(const void* value) { return {value, 0}; }
    static KestoMessageArgument Integer(int value) { return {nullptr, value}; }
};

// The life-cycle hooks, all optional: an object names those it answers, and only those are
// registered or sent.
class ILifeCycleListener
{
public:
    virtual ~ILifeCycleListener() = default;
    virtual bool Answers(KestoSelector /*selector*/) const { return false; }

    virtual void DidFinishLaunching(const HostNotification& /*notification*/) {}
    virtual void DidBecomeActive(const HostNotification& /*notification*/) {}
    virtual void WillResignActive(const HostNotification& /*notification*/) {}
    virtual void DidEnterBackground(const HostNotification& /*notification*/) {}
    virtual void WillEnterForeground(const HostNotification& /*notification*/) {}
    virtual void WillTerminate(const HostNotification& /*notification*/) {}
};

// The render hooks: MainDisplayInited is required (always sent), the others optional.
class IRenderPluginDelegate : public ILifeCycleListener
{
public:
    virtual void MainDisplayInited(KestoDisplaySurfaceBase* surface) = 0;
    virtual void OnBeforeMainDisplaySurfaceRecreate(const RenderingSurfaceParams* /*params*/) {}
    virtual void OnAfterMainDisplaySurfaceRecreate() {}
    virtual void OnOrientationChange(int /*orientation*/) {}
    virtual void OnFrameResolved() {}
    virtual void OnDidBecomeActive() {}
    virtual void OnWillResignActive() {}
    virtual void OnDidReceiveMemoryWarning() {}
    virtual void OnWillTerminate() {}
};

// Sends the message when the object answers it (MainDisplayInited to any render delegate);
// true when it was sent.
bool KestoSendMessage(ILifeCycleListener& target, KestoSelector selector,
                      const KestoMessageArgument& argument = KestoMessageArgument());

// Registers the hooks the listener answers as observers of the application's notifications
// (no object filter); answers the observers' ids.
std::vector<HostNotificationCenter::ObserverId> KestoRegisterLifeCycleListener(HostNotificationCenter& center,
                                                                               ILifeCycleListener& listener);

// The base a plug-in derives from: keeps the main surface and, from then on, hears the
// application's life cycle.
class RenderPluginDelegate : public IRenderPluginDelegate
{
public:
    RenderPluginDelegate() = default;
    ~RenderPluginDelegate() override;
    RenderPluginDelegate(const RenderPluginDelegate&) = delete;
    RenderPluginDelegate& operator=(const RenderPluginDelegate&) = delete;

    bool Answers(KestoSelector selector) const override { return selector == KestoSelector::MainDisplayInited; }
    // Stores the surface and registers the object as life-cycle listener on the application's
    // notification centre.
    void MainDisplayInited(KestoDisplaySurfaceBase* surface) override;
    KestoDisplaySurfaceBase* GetMainDisplaySurface() const { return m_MainDisplaySurface; }

private:
    KestoDisplaySurfaceBase* m_MainDisplaySurface = nullptr;
    HostNotificationCenter* m_Center = nullptr;
    std::vector<HostNotificationCenter::ObserverId> m_Observers;
};

// Fans every render hook out to a list of delegates, in order, each only with the hooks it
// answers. A member that is not a render delegate stops the program at the next hook.
class RenderPluginArrayDelegate : public RenderPluginDelegate
{
public:
    using DelegateArray = std::vector<std::shared_ptr<ILifeCycleListener>>;

    const DelegateArray& GetDelegateArray() const { return m_DelegateArray; }
    void SetDelegateArray(DelegateArray delegates) { m_DelegateArray = std::move(delegates); }

    bool Answers(KestoSelector selector) const override;
    void MainDisplayInited(KestoDisplaySurfaceBase* surface) override;
    void OnBeforeMainDisplaySurfaceRecreate(const RenderingSurfaceParams* params) override;
    void OnAfterMainDisplaySurfaceRecreate() override;
    void OnOrientationChange(int orientation) override;
    void OnFrameResolved() override;
    void OnDidBecomeActive() override;
    void OnWillResignActive() override;
    void OnDidReceiveMemoryWarning() override;
    void OnWillTerminate() override;

    void CallSelectorOnArray(KestoSelector selector, const KestoMessageArgument& argument = KestoMessageArgument());

private:
    DelegateArray m_DelegateArray;
};
