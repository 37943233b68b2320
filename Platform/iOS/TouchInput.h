#pragma once

#include "Platform/iOS/ShellInterface.h"

#include <cstdint>
#include <vector>

class HostInput;

// The engine's touch layer between the shell's touch events and the frame's input. Each
// platform touch gets the lowest free finger id of 0..127 for its life; its events become the
// host input's touch events in screen pixels (origin bottom-left), and the commit before each
// frame hands the frame's touches, keys and controllers to the input manager. A touch that
// begins and ends between two commits is seen beginning in one frame and ending in the next.
// A finger id freed by an ended touch is given out again only after the next commit. Main
// thread only, except the acceleration queue, which has a lock of its own.

void ProcessTouchEvents(const void* view, const KestoTouch* touches, int count);
void ProcessTouchEvents(const void* view, const KestoTouch* touches, int count, HostInput& input);
// Frees the finger ids of ended touches, feeds the host input into the input manager (at the
// host's monotonic clock) and advances the touch frame counter.
void CommitTouchFrame();
void CommitTouchFrame(HostInput& input, double now);
// Frame counter 1, no touches, no acceleration events.
void InitTouchInput();
// No touches, no acceleration events.
void ResetTouchInput();
uint32_t GetTouchFrameCounter();
// The finger id a platform touch holds; -1 when it holds none.
int32_t GetTouchFingerId(const void* touch);

// Mode kKestoViewTouchesIgnored or kKestoViewTouchesInGameCoordinates; any other mode (or the
// removal) leaves the view in neither set.
void SetViewTouchProcessing(const void* view, int32_t mode);
void RemoveViewTouchProcessing(const void* view);

// A view location in the screen manager's pixels: x scaled from the view's width, y scaled
// and flipped from its height.
void ViewPointToScreen(float viewWidth, float viewHeight, float x, float y, float& outX, float& outY);

struct AccelerationEvent
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // Seconds since the previous sample; 0 for the first.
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
