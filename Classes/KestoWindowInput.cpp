#include "Classes/KestoWindowInput.h"

#include "Classes/KestoAppController.h"
#include "Kits/Host/HostWindowInput.h"
#include "Platform/iOS/ShellInterface.h"

#include <cstdint>

namespace
{
// The game view's touch handlers: the platform's touch identity is the host's touch number,
// offset so that none is null.
void DeliverTouch(const HostWindowTouch& windowTouch)
{
    KestoTouch touch;
    touch.touch = reinterpret_cast<const void*>(static_cast<uintptr_t>(windowTouch.touchId + 1));
    touch.phase = static_cast<KestoTouchPhase>(windowTouch.phase);
    touch.x = windowTouch.x;
    touch.y = windowTouch.y;
    touch.viewWidth = windowTouch.windowWidth;
    touch.viewHeight = windowTouch.windowHeight;
    touch.tapCount = windowTouch.tapCount;
    touch.timestamp = windowTouch.time;
    switch (touch.phase)
    {
    case KestoTouchPhase::Began: KestoTouchesBegan(nullptr, &touch, 1); break;
    case KestoTouchPhase::Ended: KestoTouchesEnded(nullptr, &touch, 1); break;
    case KestoTouchPhase::Canceled: KestoTouchesCancelled(nullptr, &touch, 1); break;
    default: KestoTouchesMoved(nullptr, &touch, 1); break;
    }
}
} // namespace

void KestoPumpWindowInput()
{
    if (!HostWatchWindowResize())
        return;
    int width = 0;
    int height = 0;
    // The game view follows the window; its layout pass before the next frame rebuilds the
    // surface at the new size.
    if (HostTakeWindowResize(width, height))
        if (KestoAppController* controller = GetKestoAppController())
            controller->FollowWindowSize();
    HostDispatchSDLInput(GetHostInput(), DeliverTouch);
}
