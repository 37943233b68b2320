#pragma once

#include "Kits/ClassLibrary/System/Delegate.h"
#include "Kits/Lintra/LintraCorlib.h"

#include <cstdint>

// The delegate types of the service clients' callbacks and events.
namespace Kits
{
// A callback or event without arguments.
struct ServiceAction : System::MulticastDelegate
{
    LINTRA_OBJECT(ServiceAction, System::MulticastDelegate)
    void Invoke() { System::InvokeDelegate<void>(this); }
};
// An event carrying a text (a location, an error).
struct ServiceTextHandler : System::MulticastDelegate
{
    LINTRA_OBJECT(ServiceTextHandler, System::MulticastDelegate)
    void Invoke(lintra::String* a0) { System::InvokeDelegate<void, lintra::String*>(this, a0); }
};
// An advertising event carrying the location and an error text.
struct AdErrorHandler : System::MulticastDelegate
{
    LINTRA_OBJECT(AdErrorHandler, System::MulticastDelegate)
    void Invoke(lintra::String* a0, lintra::String* a1) { System::InvokeDelegate<void, lintra::String*, lintra::String*>(this, a0, a1); }
};
// An advertising question for the game: may the advert at this location be shown?
struct AdShouldDisplayHandler : System::MulticastDelegate
{
    LINTRA_OBJECT(AdShouldDisplayHandler, System::MulticastDelegate)
    bool Invoke(lintra::String* a0) { return System::InvokeDelegate<bool, lintra::String*>(this, a0); }
};
// A completed rewarded video: the location and the reward.
struct AdRewardHandler : System::MulticastDelegate
{
    LINTRA_OBJECT(AdRewardHandler, System::MulticastDelegate)
    void Invoke(lintra::String* a0, int32_t a1) { System::InvokeDelegate<void, lintra::String*, int32_t>(this, a0, a1); }
};
// The social client's hide callback: whether the game is shown.
struct HideGameDelegate : System::MulticastDelegate
{
    LINTRA_OBJECT(HideGameDelegate, System::MulticastDelegate)
    void Invoke(bool a0) { System::InvokeDelegate<void, bool>(this, a0); }
};
// A received push notification: its message, its extra data (may be null) and whether the game
// was in front.
struct NotificationReceived : System::MulticastDelegate
{
    LINTRA_OBJECT(NotificationReceived, System::MulticastDelegate)
    void Invoke(lintra::String* a0, lintra::Object* a1, bool a2) { System::InvokeDelegate<void, lintra::String*, lintra::Object*, bool>(this, a0, a1, a2); }
};

// Adds or removes an event handler the way an event's accessors do.
template <class D>
void AddHandler(D*& event, D* handler)
{
    event = static_cast<D*>(System::Delegate::Combine(event, handler));
}
template <class D>
void RemoveHandler(D*& event, D* handler)
{
    event = static_cast<D*>(System::Delegate::Remove(event, handler));
}

void LinkServiceDelegates();
} // namespace Kits
