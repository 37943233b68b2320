#include "Runtime/Player/DeferredScriptEvents.h"

namespace
{
bool s_DisplaysUpdated = false;
void (*s_DisplaysUpdatedReceiver)() = nullptr;
}

void QueueDisplaysUpdatedEvent()
{
    s_DisplaysUpdated = true;
}

bool IsDisplaysUpdatedEventQueued()
{
    return s_DisplaysUpdated;
}

void SetDisplaysUpdatedReceiver(void (*receiver)())
{
    s_DisplaysUpdatedReceiver = receiver;
}

void DeliverDeferredScriptEvents()
{
    if (!s_DisplaysUpdated)
        return;
    if (s_DisplaysUpdatedReceiver != nullptr)
        s_DisplaysUpdatedReceiver();
    s_DisplaysUpdated = false;
}
