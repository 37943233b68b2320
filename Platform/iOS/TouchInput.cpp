#include "Platform/iOS/TouchInput.h"

#include "Kits/Host/HostInput.h"
#include "Kits/Host/HostSystem.h"
#include "Platform/iOS/InputManager.h"
#include "Platform/iOS/KeyNames.h"
#include "Platform/iOS/PlatformInput.h"
#include "Platform/iOS/ScreenManagerIPhone.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Threads/RecursiveMutex.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace
{
constexpr int32_t kNoDeferredEnd = 0;

// A touch as scripts see it, followed by what the layer tracks of its platform touch.
struct TouchSlot : Touch
{
    // The platform touch the slot tracks (not owned); null when the slot is free.
    const void* touchObject = nullptr;
    // The frame counter at the slot's last update.
    uint32_t frame = 0;
    // Seconds of the slot's last event, never negative.
    float timestamp = 0.0f;
    // An end phase that arrived in the frame the touch began, applied at the next commit.
    int32_t deferredEndPhase = kNoDeferredEnd;
};

struct TouchState
{
    TouchState()
    {
        for (int32_t i = 0; i < kKestoMaxTouches; ++i)
            live[i].m_FingerId = i;
    }

    TouchSlot live[kKestoMaxTouches];
    // 1 + the highest slot in use: a high-water mark that bounds every scan.
    uint32_t liveCount = 0;
    TouchSlot snapshot[kKestoMaxTouches];
    uint32_t snapshotCount = 0;
    uint32_t frameCounter = 0;
    // Registration happens when views come and go, never per event.
    std::set<const void*> ignoredViews;
    std::set<const void*> gameCoordinateViews;
    void (*controllerPoll)() = nullptr;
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

bool IsEndPhase(int32_t phase)
{
    return phase == static_cast<int32_t>(KestoTouchPhase::Ended) || phase == static_cast<int32_t>(KestoTouchPhase::Canceled);
}

bool IsEndPhase(KestoTouchPhase phase)
{
    return IsEndPhase(static_cast<int32_t>(phase));
}

// An earlier frame's slot stays open unless an end waits in it; a slot updated in this frame
// is open while neither its phase nor a waiting end has ended it. A platform touch that ended
// earlier in the frame therefore never re-enters its old slot.
bool IsOpenFor(const TouchSlot& slot, uint32_t frame)
{
    if (slot.frame < frame)
        return !IsEndPhase(slot.deferredEndPhase);
    return !IsEndPhase(slot.m_Phase) && !IsEndPhase(slot.deferredEndPhase);
}

void FreeEndedSlots(uint32_t frame)
{
    for (uint32_t i = 0; i < g_Touches.liveCount; ++i)
    {
        TouchSlot& slot = g_Touches.live[i];
        if (slot.frame < frame && (slot.touchObject == nullptr || IsEndPhase(slot.m_Phase)))
            slot.touchObject = nullptr;
    }
    uint32_t count = g_Touches.liveCount;
    while (count > 0 && g_Touches.live[count - 1].touchObject == nullptr)
        --count;
    g_Touches.liveCount = count;
}

// The slot of the touch, or a free one taken for it; null when all are taken.
TouchSlot* SlotFor(const void* touchObject, uint32_t frame)
{
    for (uint32_t i = 0; i < g_Touches.liveCount; ++i)
    {
        TouchSlot& slot = g_Touches.live[i];
        if (slot.touchObject == touchObject && IsOpenFor(slot, frame))
            return &slot;
    }
    for (uint32_t i = 0; i < static_cast<uint32_t>(kKestoMaxTouches); ++i)
    {
        TouchSlot& slot = g_Touches.live[i];
        if (slot.touchObject == nullptr)
        {
            slot.touchObject = touchObject;
            g_Touches.liveCount = std::max(g_Touches.liveCount, i + 1);
            return &slot;
        }
    }
    return nullptr;
}

void StartSlotFrame(TouchSlot& slot, KestoTouchPhase phase)
{
    slot.m_PositionDelta = Vector2f(0.0f, 0.0f);
    slot.m_TimeDelta = 0.0f;
    slot.m_TapCount = 0;
    slot.m_Phase = phase;
    slot.deferredEndPhase = kNoDeferredEnd;
}

// Within one frame an end always wins, except over Began, whose end waits for the next frame
// so that scripts see the touch begin; Moved wins over Stationary and nothing else changes.
void MergePhase(TouchSlot& slot, KestoTouchPhase phase)
{
    if (IsEndPhase(phase) && slot.m_Phase == KestoTouchPhase::Began)
        slot.deferredEndPhase = static_cast<int32_t>(phase);
    else if (IsEndPhase(phase))
        slot.m_Phase = phase;
    else if (phase == KestoTouchPhase::Moved && slot.m_Phase == KestoTouchPhase::Stationary)
        slot.m_Phase = KestoTouchPhase::Moved;
}

void FoldTouch(TouchSlot& slot, const KestoTouch& touch, uint32_t frame)
{
    if (touch.phase == KestoTouchPhase::Began)
    {
        slot.timestamp = static_cast<float>(touch.timestamp);
        StartSlotFrame(slot, touch.phase);
    }
    else if (slot.frame < frame)
        StartSlotFrame(slot, touch.phase);
    else
        MergePhase(slot, touch.phase);

    float x = 0.0f;
    float y = 0.0f;
    float previousX = 0.0f;
    float previousY = 0.0f;
    ViewPointToScreen(touch.viewWidth, touch.viewHeight, touch.x, touch.y, x, y);
    ViewPointToScreen(touch.viewWidth, touch.viewHeight, touch.previousX, touch.previousY, previousX, previousY);
    slot.m_Position = Vector2f(x, y);
    slot.m_RawPosition = Vector2f(touch.x, touch.y);
    slot.m_PositionDelta = Vector2f(slot.m_PositionDelta.x + x - previousX, slot.m_PositionDelta.y + y - previousY);
    slot.m_TapCount = touch.tapCount;

    // Clock jumps and reordered events never make time run backwards.
    const float timestamp = static_cast<float>(touch.timestamp);
    slot.m_TimeDelta = std::max(0.0f, slot.m_TimeDelta + std::max(0.0f, timestamp - slot.timestamp));
    slot.frame = frame;
    slot.timestamp = std::max(0.0f, timestamp);
}

bool Contains(const void* const* touches, int count, const void* touch)
{
    for (int i = 0; i < count; ++i)
    {
        if (touches[i] == touch)
            return true;
    }
    return false;
}

// The platform forgot a touch without ending it (a lost event): it is cancelled, and counted
// in this frame so that scripts see it end.
void CancelStaleTouches(const void* const* allTouches, int allCount, uint32_t frame)
{
    for (uint32_t i = 0; i < g_Touches.liveCount; ++i)
    {
        TouchSlot& slot = g_Touches.live[i];
        if (slot.touchObject == nullptr || IsEndPhase(slot.m_Phase) || IsEndPhase(slot.deferredEndPhase))
            continue;
        if (allTouches == nullptr || !Contains(allTouches, allCount, slot.touchObject))
        {
            slot.m_Phase = KestoTouchPhase::Canceled;
            if (slot.frame < frame)
                slot.m_PositionDelta = Vector2f(0.0f, 0.0f);
            slot.frame = frame;
            ReportLogMessage("Stale touch detected!", 0, __FILE__, __LINE__, kLogModeError, 0);
        }
    }
}

bool IsCountedTouch(const TouchSlot& slot, uint32_t frame)
{
    return slot.touchObject != nullptr && slot.frame == frame;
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
    // A view without a size has nothing to scale from: its points are taken as pixels.
    if (!(viewWidth > 0.0f) || !(viewHeight > 0.0f))
    {
        outX = x;
        outY = y;
        return;
    }
    outX = width * (x / viewWidth);
    outY = height * (1.0f - y / viewHeight);
}

void ProcessTouchEvents(const void* view, const KestoTouch* touches, int count, const void* const* allTouches,
                        int allCount)
{
    const uint32_t frame = g_Touches.frameCounter;
    FreeEndedSlots(frame);
    for (int i = 0; touches != nullptr && i < count; ++i)
    {
        const KestoTouch& touch = touches[i];
        const void* touchView = touch.view != nullptr ? touch.view : view;
        if (touch.touch == nullptr || IsViewTouchIgnored(touchView))
            continue;
        if (!std::isfinite(touch.x) || !std::isfinite(touch.y) || !std::isfinite(touch.previousX) ||
            !std::isfinite(touch.previousY))
            continue;
        TouchSlot* slot = SlotFor(touch.touch, frame);
        if (slot == nullptr)
            continue;
        FoldTouch(*slot, touch, frame);
    }
    CancelStaleTouches(allTouches, allCount, frame);
}

void CommitTouchFrame()
{
    const uint32_t frame = g_Touches.frameCounter;
    for (uint32_t i = 0; i < g_Touches.liveCount; ++i)
    {
        TouchSlot& slot = g_Touches.live[i];
        if (slot.frame < frame && slot.touchObject != nullptr && !IsEndPhase(slot.m_Phase) &&
            IsEndPhase(slot.deferredEndPhase))
        {
            slot.m_Phase = static_cast<KestoTouchPhase>(slot.deferredEndPhase);
            slot.deferredEndPhase = kNoDeferredEnd;
            slot.m_PositionDelta = Vector2f(0.0f, 0.0f);
            slot.frame = frame;
        }
    }
    // A touch without events this frame held still; its time delta keeps its last value.
    for (uint32_t i = 0; i < g_Touches.liveCount; ++i)
    {
        TouchSlot& slot = g_Touches.live[i];
        if (slot.frame < frame && slot.touchObject != nullptr && !IsEndPhase(slot.m_Phase))
        {
            slot.m_Phase = KestoTouchPhase::Stationary;
            slot.m_PositionDelta = Vector2f(0.0f, 0.0f);
            slot.frame = frame;
        }
    }
    g_Touches.snapshotCount = g_Touches.liveCount;
    std::copy(g_Touches.live, g_Touches.live + g_Touches.liveCount, g_Touches.snapshot);
    g_Touches.frameCounter = frame + 1;

    HostInput& host = GetHostInput();
    if (GetInputManagerIfExists() != nullptr)
        FeedPlatformInput(host, HostMonotonicSeconds());
    else
        host.BeginFrame(HostMonotonicSeconds());
    if (g_Touches.controllerPoll != nullptr)
        g_Touches.controllerPoll();
}

void ResetTouches()
{
    g_Touches.liveCount = 0;
    g_Touches.snapshotCount = 0;
    for (int32_t i = 0; i < kKestoMaxTouches; ++i)
    {
        TouchSlot& slot = g_Touches.live[i];
        slot.m_FingerId = i;
        slot.touchObject = nullptr;
        slot.frame = 0;
        slot.m_Phase = KestoTouchPhase::Canceled;
        slot.deferredEndPhase = kNoDeferredEnd;
    }
}

void InitTouchInput()
{
    g_Touches.frameCounter = 1;
    ResetTouches();
    GetHostInput().Clear();
    AccelerationState& acceleration = Acceleration();
    RecursiveMutexAutoLock lock(acceleration.mutex);
    ClearAccelerationEvents();
    // The first sample after the start has no previous one to measure from.
    acceleration.lastTimestamp = -1.0;
}

void ResetTouchInput()
{
    ResetTouches();
    GetHostInput().Clear();
    ClearAccelerationEvents();
}

uint32_t GetTouchFrameCounter()
{
    return g_Touches.frameCounter;
}

uint32_t GetActiveTouchCount()
{
    uint32_t count = 0;
    for (uint32_t i = 0; i < g_Touches.snapshotCount; ++i)
    {
        const TouchSlot& slot = g_Touches.snapshot[i];
        if (slot.touchObject != nullptr && !IsEndPhase(slot.m_Phase))
            ++count;
    }
    return count;
}

uint32_t GetTouchCount()
{
    const uint32_t lastFrame = g_Touches.frameCounter - 1;
    uint32_t count = 0;
    for (uint32_t i = 0; i < g_Touches.snapshotCount; ++i)
    {
        if (IsCountedTouch(g_Touches.snapshot[i], lastFrame))
            ++count;
    }
    return count;
}

bool GetTouch(uint32_t index, Touch& touch)
{
    const uint32_t lastFrame = g_Touches.frameCounter - 1;
    for (uint32_t i = 0; i < g_Touches.snapshotCount; ++i)
    {
        const TouchSlot& slot = g_Touches.snapshot[i];
        if (!IsCountedTouch(slot, lastFrame))
            continue;
        if (index == 0)
        {
            touch = slot;
            return true;
        }
        --index;
    }
    return false;
}

void SetGameControllerPoll(void (*poll)())
{
    g_Touches.controllerPoll = poll;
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

bool IsViewTouchIgnored(const void* view)
{
    return view != nullptr && g_Touches.ignoredViews.count(view) != 0;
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
    event.timeDelta =
        state.lastTimestamp > 0.0 ? std::max(0.0f, static_cast<float>(timestamp - state.lastTimestamp)) : 0.0f;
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

void KestoTouchesBegan(const void* view, const KestoTouch* touches, int count, const void* const* allTouches,
                       int allCount)
{
    ProcessTouchEvents(view, touches, count, allTouches, allCount);
}

void KestoTouchesMoved(const void* view, const KestoTouch* touches, int count, const void* const* allTouches,
                       int allCount)
{
    ProcessTouchEvents(view, touches, count, allTouches, allCount);
}

void KestoTouchesEnded(const void* view, const KestoTouch* touches, int count, const void* const* allTouches,
                       int allCount)
{
    ProcessTouchEvents(view, touches, count, allTouches, allCount);
}

void KestoTouchesCancelled(const void* view, const KestoTouch* touches, int count, const void* const* allTouches,
                           int allCount)
{
    ProcessTouchEvents(view, touches, count, allTouches, allCount);
}
}
