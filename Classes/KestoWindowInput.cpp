#include "Classes/KestoWindowInput.h"

#include "Classes/KestoAppController.h"
#include "Classes/KestoView.h"
#include "Kits/Host/HostWindowInput.h"
#include "Platform/iOS/ShellInterface.h"

#include <cstdint>

namespace
{
// The view each tracked touch began on: a touch belongs to that view for its whole life.
const void* g_TouchViews[HostTouchTracker::kMaxTouches] = {};
const void* (*g_HitTest)(float x, float y) = nullptr;

// The game view's touch handlers.
void DeliverTouch(const HostWindowTouch& windowTouch, void*)
{
    KestoTouch touch;
    touch.touch = windowTouch.identity;
    touch.phase = static_cast<KestoTouchPhase>(windowTouch.phase);
    touch.x = windowTouch.x;
    touch.y = windowTouch.y;
    touch.previousX = windowTouch.previousX;
    touch.previousY = windowTouch.previousY;
    touch.viewWidth = windowTouch.windowWidth;
    touch.viewHeight = windowTouch.windowHeight;
    touch.tapCount = windowTouch.tapCount;
    touch.timestamp = windowTouch.time;
    if (windowTouch.trackIndex >= 0 && windowTouch.trackIndex < HostTouchTracker::kMaxTouches)
    {
        const void*& view = g_TouchViews[windowTouch.trackIndex];
        if (touch.phase == KestoTouchPhase::Began)
            view = g_HitTest != nullptr ? g_HitTest(touch.x, touch.y) : nullptr;
        touch.view = view;
    }
    const void* const* all = windowTouch.allTouches;
    const int allCount = windowTouch.allTouchCount;
    switch (touch.phase)
    {
    case KestoTouchPhase::Began: KestoTouchesBegan(nullptr, &touch, 1, all, allCount); break;
    case KestoTouchPhase::Ended: KestoTouchesEnded(nullptr, &touch, 1, all, allCount); break;
    case KestoTouchPhase::Canceled: KestoTouchesCancelled(nullptr, &touch, 1, all, allCount); break;
    default: KestoTouchesMoved(nullptr, &touch, 1, all, allCount); break;
    }
}
} // namespace

void SetKestoTouchHitTest(const void* (*hitTest)(float x, float y))
{
    g_HitTest = hitTest;
}

void KestoDeliverInjectedTouches()
{
    int screenWidth = 0;
    int screenHeight = 0;
    KestoGetSystemScreenSize(&screenWidth, &screenHeight);
    float viewWidth = static_cast<float>(screenWidth);
    float viewHeight = static_cast<float>(screenHeight);
    if (const KestoAppController* controller = GetKestoAppController())
    {
        if (const KestoView* view = controller->GetKestoView())
        {
            viewWidth = static_cast<float>(view->GetBoundsWidth());
            viewHeight = static_cast<float>(view->GetBoundsHeight());
        }
    }
    GetHostInput().DispatchTouches(static_cast<float>(screenWidth), static_cast<float>(screenHeight), viewWidth,
                                   viewHeight, DeliverTouch, nullptr);
}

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
    HostDispatchSDLInput(GetHostInput(), DeliverTouch, nullptr);
}
