#include "Platform/iOS/TouchInput.h"

#include "Kits/Host/HostInput.h"
#include "Kits/Host/HostSystem.h"
#include "Platform/iOS/InputManager.h"
#include "Platform/iOS/KeyNames.h"
#include "Platform/iOS/PlatformInput.h"
#include "Platform/iOS/ScreenManagerIPhone.h"
#include "Runtime/Foundation/Threads/RecursiveMutex.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace
{
struct FingerSlot
{
    const void* touch = nullptr;
    // The touch ended; the slot is freed at the next commit.
    bool ended = false;
    // The touch began since the last commit.
    bool begunThisFrame = false;
    // An end that came in the frame the touch began waits one commit, so that scripts see
    // the touch begin in one frame and end in the next.
    bool hasDeferredEnd = false;
    HostInputEvent deferredEnd;
};

struct TouchState
{
    FingerSlot slots[kKestoMaxTouches];
    uint32_t frameCounter = 0;
    std::set<const void*> ignoredViews;
    std::set<const void*> gameCoordinateViews;
};

struct AccelerationState
{
    RecursiveMutex mutex;
    std::vector<AccelerationEvent> events;
    float last[3] = {};
    double lastTimestamp = -1.0;
    uint32_t counterAtLastSample = 0;
};

TouchState g_Touches;
MotionState g_Motion;

AccelerationState& Acceleration()
{
    static AccelerationState s_State;
    return s_State;
}

bool IsEndPhase(KestoTouchPhase phase)
{
    return phase == KestoTouchPhase::Ended || phase == KestoTouchPhase::Canceled;
}

// The slot of a touch that is still open, or a new one for a touch that begins; -1 when the
// touch is unknown or every slot is taken.
int32_t FindOrTakeSlot(const void* touch, KestoTouchPhase phase)
{
    for (int32_t i = 0; i < kKestoMaxTouches; ++i)
    {
        const FingerSlot& slot = g_Touches.slots[i];
        if (slot.touch == touch && !slot.ended && !slot.hasDeferredEnd)
            return i;
    }
    if (phase != KestoTouchPhase::Began)
        return -1;
    for (int32_t i = 0; i < kKestoMaxTouches; ++i)
    {
        if (g_Touches.slots[i].touch == nullptr)
        {
            g_Touches.slots[i].touch = touch;
            g_Touches.slots[i].ended = false;
            return i;
        }
    }
    return -1;
}

HostInputEventKind EventKind(KestoTouchPhase phase)
{
    switch (phase)
    {
    case KestoTouchPhase::Began: return HostInputEventKind::TouchDown;
    case KestoTouchPhase::Ended: return HostInputEventKind::TouchUp;
    case KestoTouchPhase::Canceled: return HostInputEventKind::TouchCancel;
    default: return HostInputEventKind::TouchMove;
    }
}

void ResetFingerSlots()
{
    for (FingerSlot& slot : g_Touches.slots)
        slot = FingerSlot();
}

void SetTriple(float (&target)[3], float x, float y, float z)
{
    target[0] = x;
    target[1] = y;
    target[2] = z;
}
} // namespace

void ViewPointToScreen(float viewWidth, float viewHeight, float x, float y, float& outX, float& outY)
{
    const ScreenManagerIPhone& screen = GetScreenManagerIPhone();
    const float width = static_cast<float>(screen.GetWidth());
    const float height = static_cast<float>(screen.GetHeight());
    if (!(viewWidth > 0.0f) || !(viewHeight > 0.0f))
    {
        outX = x;
        outY = y;
        return;
    }
    outX = width * (x / viewWidth);
    outY = height * (1.0f - y / viewHeight);
}

void ProcessTouchEvents(const void* view, const KestoTouch* touches, int count)
{
    ProcessTouchEvents(view, touches, count, GetHostInput());
}

void ProcessTouchEvents(const void* view, const KestoTouch* touches, int count, HostInput& input)
{
    if (touches == nullptr || count <= 0)
        return;
    for (int i = 0; i < count; ++i)
    {
        const KestoTouch& touch = touches[i];
        const void* touchView = touch.view != nullptr ? touch.view : view;
        if (touch.touch == nullptr || g_Touches.ignoredViews.count(touchView) != 0)
            continue;
        if (touch.phase == KestoTouchPhase::Stationary)
            continue;
        if (!std::isfinite(touch.x) || !std::isfinite(touch.y))
            continue;
        const int32_t finger = FindOrTakeSlot(touch.touch, touch.phase);
        if (finger < 0)
            continue;
        FingerSlot& slot = g_Touches.slots[finger];

        HostInputEvent event;
        event.kind = EventKind(touch.phase);
        event.id = finger;
        ViewPointToScreen(touch.viewWidth, touch.viewHeight, touch.x, touch.y, event.x, event.y);
        event.tapCount = std::max<int32_t>(1, touch.tapCount);
        event.time = std::max(0.0, touch.timestamp);
        if (touch.phase == KestoTouchPhase::Began)
        {
            slot.begunThisFrame = true;
        }
        else if (IsEndPhase(touch.phase) && slot.begunThisFrame)
        {
            slot.hasDeferredEnd = true;
            slot.deferredEnd = event;
            continue;
        }
        else if (IsEndPhase(touch.phase))
        {
            slot.ended = true;
        }
        input.Inject(event);
    }
}

void CommitTouchFrame()
{
    CommitTouchFrame(GetHostInput(), HostMonotonicSeconds());
}

void CommitTouchFrame(HostInput& input, double now)
{
    for (FingerSlot& slot : g_Touches.slots)
    {
        if (slot.ended)
            slot = FingerSlot();
    }
    if (GetInputManagerIfExists() != nullptr)
        FeedPlatformInput(input, now);
    else
        input.BeginFrame(now);
    // Ends held back this frame reach the next one.
    for (FingerSlot& slot : g_Touches.slots)
    {
        slot.begunThisFrame = false;
        if (slot.hasDeferredEnd)
        {
            input.Inject(slot.deferredEnd);
            slot.hasDeferredEnd = false;
            slot.ended = true;
        }
    }
    ++g_Touches.frameCounter;
}

void InitTouchInput()
{
    g_Touches.frameCounter = 1;
    ResetFingerSlots();
    GetHostInput().Clear();
    AccelerationState& acceleration = Acceleration();
    RecursiveMutexAutoLock lock(acceleration.mutex);
    ClearAccelerationEvents();
    // The first sample after the start has no previous one to measure from.
    acceleration.lastTimestamp = -1.0;
}

void ResetTouchInput()
{
    ResetFingerSlots();
    GetHostInput().Clear();
    ClearAccelerationEvents();
}

uint32_t GetTouchFrameCounter()
{
    return g_Touches.frameCounter;
}

int32_t GetTouchFingerId(const void* touch)
{
    for (int32_t i = 0; i < kKestoMaxTouches; ++i)
    {
        if (touch != nullptr && g_Touches.slots[i].touch == touch)
            return i;
    }
    return -1;
}

void SetViewTouchProcessing(const void* view, int32_t mode)
{
    RemoveViewTouchProcessing(view);
    if (mode == kKestoViewTouchesIgnored)
        g_Touches.ignoredViews.insert(view);
    else if (mode == kKestoViewTouchesInGameCoordinates)
        g_Touches.gameCoordinateViews.insert(view);
}

void RemoveViewTouchProcessing(const void* view)
{
    g_Touches.ignoredViews.erase(view);
    g_Touches.gameCoordinateViews.erase(view);
}

void QueueAccelerationEvent(float x, float y, float z, double timestamp)
{
    AccelerationState& state = Acceleration();
    RecursiveMutexAutoLock lock(state.mutex);
    if (state.counterAtLastSample != g_Touches.frameCounter)
        ClearAccelerationEvents();
    AccelerationEvent event;
    event.x = x;
    event.y = y;
    event.z = z;
    event.timeDelta = state.lastTimestamp > 0.0 ? static_cast<float>(timestamp - state.lastTimestamp) : 0.0f;
    state.events.push_back(event);
    SetTriple(state.last, x, y, z);
    state.lastTimestamp = timestamp;
    state.counterAtLastSample = g_Touches.frameCounter;
}

void ClearAccelerationEvents()
{
    AccelerationState& state = Acceleration();
    RecursiveMutexAutoLock lock(state.mutex);
    state.events.clear();
    SetTriple(state.last, 0.0f, 0.0f, 0.0f);
}

std::vector<AccelerationEvent> GetAccelerationEvents()
{
    AccelerationState& state = Acceleration();
    RecursiveMutexAutoLock lock(state.mutex);
    return state.events;
}

const MotionState& GetMotionState()
{
    return g_Motion;
}

extern "C" {
void KestoSetJoystickAxis(int joystick, int axis, float value)
{
    if (InputManager* input = GetInputManagerIfExists())
        input->SetJoystickAxisValue(joystick, axis, value);
}

void KestoSetJoystickButton(int keyCode, bool pressed)
{
    if (InputManager* input = GetInputManagerIfExists())
        input->SetKeyState(keyCode, pressed);
}

int KestoJoystickKeyCode(const char* keyName)
{
    return keyName != nullptr ? KeyCodeFromName(keyName) : 0;
}

void KestoSetGyroRawRotationRate(float x, float y, float z)
{
    SetTriple(g_Motion.rawRotationRate, x, y, z);
}

void KestoSetGyroRotationRate(float x, float y, float z)
{
    SetTriple(g_Motion.rotationRate, x, y, z);
}

void KestoSetGravity(float x, float y, float z)
{
    SetTriple(g_Motion.gravity, x, y, z);
}

void KestoSetUserAcceleration(float x, float y, float z)
{
    SetTriple(g_Motion.userAcceleration, x, y, z);
}

void KestoSetAttitude(float x, float y, float z, float w)
{
    g_Motion.attitude[0] = x;
    g_Motion.attitude[1] = y;
    g_Motion.attitude[2] = z;
    g_Motion.attitude[3] = w;
}

void KestoQueueAcceleration(float x, float y, float z, double timestamp)
{
    QueueAccelerationEvent(x, y, z, timestamp);
}

void KestoSetViewTouchProcessing(const void* view, int mode)
{
    SetViewTouchProcessing(view, mode);
}

void KestoRemoveViewTouchProcessing(const void* view)
{
    RemoveViewTouchProcessing(view);
}

void KestoTouchesBegan(const void* view, const KestoTouch* touches, int count)
{
    ProcessTouchEvents(view, touches, count);
}

void KestoTouchesMoved(const void* view, const KestoTouch* touches, int count)
{
    ProcessTouchEvents(view, touches, count);
}

void KestoTouchesEnded(const void* view, const KestoTouch* touches, int count)
{
    ProcessTouchEvents(view, touches, count);
}

void KestoTouchesCancelled(const void* view, const KestoTouch* touches, int count)
{
    ProcessTouchEvents(view, touches, count);
}
}
