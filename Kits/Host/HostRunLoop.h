#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class HostClock;

// The main thread's run loop: each turn pumps every source once, then runs the tasks that
// were queued for "the next turn" before the turn began (tasks queued while the turn runs
// wait for the following one). Between turns the loop waits on its clock until the earliest
// due time a source announces, or for a short poll interval when a source cannot tell.
class HostRunLoop
{
public:
    using Task = std::function<void()>;
    using SourceId = uint32_t;

    // A source that cannot say when it next has work answers this from its due function.
    static constexpr double kPollNow = -1.0;
    // A source with no work until something else happens (a task or another source) answers this.
    static constexpr double kNever = 1e300;
    // How long the loop waits at most while a source only polls.
    static constexpr double kPollInterval = 0.004;

    explicit HostRunLoop(HostClock& clock);

    HostClock& GetClock() const { return *m_Clock; }

    // Queues a task for the next turn (the delay-0 perform of the platform).
    void PerformOnNextTurn(Task task);
    size_t GetPendingTaskCount() const { return m_Tasks.size(); }

    // Adds a pump called once per turn. nextDue, when given, answers the clock time at which
    // the source next has work (kPollNow: "ask me again soon"); without it the loop polls.
    SourceId AddSource(std::function<void()> pump, std::function<double()> nextDue = {});
    // Safe to call from inside a pump; the removed source is not pumped again.
    void RemoveSource(SourceId id);
    size_t GetSourceCount() const;

    // One turn: sources, then the tasks queued before it.
    void RunOneTurn();
    // Turns until Stop, waiting between them; returns at once when already stopped.
    void Run();
    // Turns until Stop or maxTurns; for tests and fixed-length runs.
    void RunTurns(int maxTurns);
    void Stop() { m_Stopped = true; }
    bool IsStopped() const { return m_Stopped; }
    // Clears the stop so that Run can be called again.
    void Restart() { m_Stopped = false; }

private:
    struct Source
    {
        SourceId id = 0;
        std::function<void()> pump;
        std::function<double()> nextDue;
        bool removed = false;
    };

    void WaitForNextTurn();

    HostClock* m_Clock;
    std::vector<Source> m_Sources;
    std::vector<Task> m_Tasks;
    SourceId m_NextId = 1;
    bool m_Stopped = false;
};

// The process's main run loop, on the system clock.
HostRunLoop& HostMainRunLoop();
