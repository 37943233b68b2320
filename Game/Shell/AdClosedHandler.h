#pragma once

#include "Kits/ClassLibrary/System/Delegate.h"
#include "Kits/Lintra/LintraCorlib.h"

// What runs when the interstitial advert now showing closes (the loading scene goes on).
namespace Game
{
struct AdClosedHandler : System::MulticastDelegate
{
    LINTRA_OBJECT(AdClosedHandler, System::MulticastDelegate)
    void Invoke() { System::InvokeDelegate<void>(this); }
};

// Names the file that registers the class, so that programs link it.
void LinkAdClosedHandler();
} // namespace Game
