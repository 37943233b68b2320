#pragma once
// The profiling context a crowd update reports its stages to: timers named by label numbers,
// started and stopped only while the timer byte is set. The navigation manager hands the crowd a
// profiler derived from it.

#include <cstdint>

// The crowd's timer labels.
constexpr int kCrowdTimerGrid = 4; // filling the agent grid
constexpr int kCrowdTimerRequests = 6; // move requests, the path queue and the path optimisation

class dtContext
{
public:
    virtual ~dtContext() = default;

    void resetTimers()
    {
        if (timerEnabled != 0)
            doResetTimers();
    }
    void startTimer(int label)
    {
        if (timerEnabled != 0)
            doStartTimer(label);
    }
    void stopTimer(int label)
    {
        if (timerEnabled != 0)
            doStopTimer(label);
    }
    // -1 when timers are off or not kept.
    float accumulatedTime(int label) const { return timerEnabled != 0 ? doAccumulatedTime(label) : -1.0f; }

    uint8_t logEnabled = 1;
    uint8_t timerEnabled = 1;

protected:
    virtual void doResetTimers() {}
    virtual void doStartTimer(int) {}
    virtual void doStopTimer(int) {}
    virtual float doAccumulatedTime(int) const { return -1.0f; }
};
