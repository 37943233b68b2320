#pragma once

#include "Platform/iOS/ShellInterface.h"
#include "Runtime/Foundation/Math/Vector2.h"

#include <cstdint>
#include <vector>

// The engine's touch layer between the shell's touch events and the frame's input. Every
// platform touch folds into a fixed table of 128 slots (the slot index is the finger id); once
// per frame the commit settles the frame's phases, copies the slots into a snapshot and
// advances the touch frame counter. Scripts and the touch-to-mouse emulation read only the
// snapshot, so every script of a frame sees the same touches. No memory is allocated per
// touch event. Main thread only, except the acceleration queue, which has a lock of its own.

// What scripts get of one touch.
struct Touch
{
    int32_t m_FingerId = 0;
    // Screen pixels, origin at the bottom left.
    Vector2f m_Position;
    // Points of the view the touch was measured in, origin at the top left, unconverted.
    Vector2f m_RawPosition;
    Vector2f m_PositionDelta;
    // Seconds covered by the touch's events of the frame.
    float m_TimeDelta = 0.0f;
    int32_t m_TapCount = 0;
    KestoTouchPhase m_Phase = KestoTouchPhase::Canceled;
};

// Folds one touch event into the slots: `touches` are the handler's touches, `allTouches`
// every touch object of the event; an open touch missing from `allTouches` is cancelled as
// stale. A touch on an ignored view is skipped; a touch without a free slot is dropped.
void ProcessTouchEvents(const void* view, const KestoTouch* touches, int count, const void* const* allTouches,
                        int allCount);
// Settles the frame's phases, takes the snapshot, advances the counter, then runs the
// touch-to-mouse emulation (with the host's key changes) and the shell's controller poll.
void CommitTouchFrame();
// Frame counter 1, no touches, no acceleration events.
void InitTouchInput();
// No touches, no acceleration events.
void ResetTouchInput();
void ResetTouches();
uint32_t GetTouchFrameCounter();

// Snapshot touches that are neither ended nor cancelled.
uint32_t GetActiveTouchCount();
// Snapshot touches updated in the last committed frame, ended ones included.
uint32_t GetTouchCount();
// The index-th touch counted by GetTouchCount, in slot order; false, with `touch` untouched,
// when there is none.
bool GetTouch(uint32_t index, Touch& touch);

// The shell's game-controller poll, run at the end of every commit; null for none.
void SetGameControllerPoll(void (*poll)());

// Mode kKestoViewTouchesIgnored or kKestoViewTouchesInGameCoordinates; any other mode (or the
// removal) leaves the view in neither set.
void SetViewTouchProcessing(const void* view, int32_t mode);
void RemoveViewTouchProcessing(const void* view);
bool IsViewTouchIgnored(const void* view);

// A view location in the screen manager's pixels: x scaled from the view's width, y scaled
// and flipped from its height.
void ViewPointToScreen(float viewWidth, float viewHeight, float x, float y, float& outX, float& outY);

struct AccelerationEvent
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // Seconds since the previous sample; 0 for the first, never negative.
    float timeDelta = 0.0f;
};

// Any thread. The first sample after a commit starts the frame's list afresh.
void QueueAccelerationEvent(float x, float y, float z, double timestamp);
void ClearAccelerationEvents();
std::vector<AccelerationEvent> GetAccelerationEvents();

// The latest sensor values the shell handed over.
struct MotionState
{
    float rawRotationRate[3] = {};
    float gravity[3] = {};
    float rotationRate[3] = {};
    float userAcceleration[3] = {};
    float attitude[4] = {0.0f, 0.0f, 0.0f, 1.0f};
};
const MotionState& GetMotionState();
