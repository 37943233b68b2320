#pragma once

#include <cstdint>
#include <functional>

class HostRunLoop;

// Time as the run loop and the display link see it, in seconds. The system clock sleeps for
// real; the manual clock jumps to the time waited for, so headless runs and tests go through
// frames without waiting.
class HostClock
{
public:
    virtual ~HostClock() = default;
    virtual double Now() const = 0;
    // Returns at or after the given time (at once when it has passed).
    virtual void WaitUntil(double time) = 0;
};

// The monotonic clock of the host.
HostClock& HostSystemClock();

class HostManualClock : public HostClock
{
public:
    explicit HostManualClock(double start = 0.0) : m_Now(start) {}
    double Now() const override { return m_Now; }
    void WaitUntil(double time) override;
    void Advance(double seconds);

private:
    double m_Now;
};

// A timer tied to the screen's refresh: the screen refreshes at a fixed rate (60 Hz), and the
// link calls its target on every frameInterval-th refresh. Refreshes missed while the main
// thread was busy are dropped, not caught up.
class HostDisplayLink
{
public:
    static constexpr double kRefreshRate = 60.0;

    HostDisplayLink(HostClock& clock, std::function<void()> target);
    ~HostDisplayLink();
    HostDisplayLink(const HostDisplayLink&) = delete;
    HostDisplayLink& operator=(const HostDisplayLink&) = delete;

    // Refreshes per call; values below 1 are the caller's error and are raised to 1 here.
    void SetFrameInterval(int interval);
    int GetFrameInterval() const { return m_FrameInterval; }

    // Adds the link to the run loop as a source; the first call comes one interval later.
    void AddToRunLoop(HostRunLoop& runLoop);
    // Takes the link off its run loop for good.
    void Invalidate();
    bool IsValid() const { return m_RunLoop != nullptr; }

    void SetPaused(bool paused) { m_Paused = paused; }
    bool IsPaused() const { return m_Paused; }

    // Clock time of the next call.
    double GetNextFireTime() const { return m_NextFire; }
    // Clock time of the refresh that the last call belonged to.
    double GetTimestamp() const { return m_Timestamp; }
    uint64_t GetFireCount() const { return m_FireCount; }

    // Calls the target when its time has come; the run loop calls this every turn.
    void Pump();

private:
    double IntervalSeconds() const { return m_FrameInterval / kRefreshRate; }

    HostClock* m_Clock;
    std::function<void()> m_Target;
    HostRunLoop* m_RunLoop = nullptr;
    uint32_t m_SourceId = 0;
    int m_FrameInterval = 1;
    double m_NextFire = 0.0;
    double m_Timestamp = 0.0;
    uint64_t m_FireCount = 0;
    bool m_Paused = false;
};
