#include "Kits/Host/HostRunLoop.h"

#include "Kits/Host/HostDisplayLink.h"

#include <algorithm>
#include <cassert>
#include <utility>

HostRunLoop::HostRunLoop(HostClock& clock) : m_Clock(&clock)
{
}

void HostRunLoop::PerformOnNextTurn(Task task)
{
    assert(task);
    m_Tasks.push_back(std::move(task));
}

HostRunLoop::SourceId HostRunLoop::AddSource(std::function<void()> pump, std::function<double()> nextDue)
{
    assert(pump);
    Source source;
    source.id = m_NextId++;
    source.pump = std::move(pump);
    source.nextDue = std::move(nextDue);
    m_Sources.push_back(std::move(source));
    return m_Sources.back().id;
}

void HostRunLoop::RemoveSource(SourceId id)
{
    for (Source& source : m_Sources)
    {
        if (source.id == id)
            source.removed = true;
    }
}

size_t HostRunLoop::GetSourceCount() const
{
    return static_cast<size_t>(std::count_if(m_Sources.begin(), m_Sources.end(), [](const Source& s) { return !s.removed; }));
}

void HostRunLoop::RunOneTurn()
{
    // Only the tasks queued before the turn began: what the sources queue now waits.
    std::vector<Task> tasks;
    tasks.swap(m_Tasks);

    // Pumps may add sources: walk by index over the sources present when the turn began.
    const size_t sourceCount = m_Sources.size();
    for (size_t i = 0; i < sourceCount; ++i)
    {
        if (m_Sources[i].removed)
            continue;
        // Copied: the pump may add sources and move the vector.
        std::function<void()> pump = m_Sources[i].pump;
        pump();
    }
    std::erase_if(m_Sources, [](const Source& s) { return s.removed; });

    for (Task& task : tasks)
        task();
}

void HostRunLoop::WaitForNextTurn()
{
    if (!m_Tasks.empty())
        return;
    const double now = m_Clock->Now();
    double wakeAt = -1.0;
    for (const Source& source : m_Sources)
    {
        if (source.removed)
            continue;
        const double due = source.nextDue ? source.nextDue() : kPollNow;
        const double at = due == kPollNow ? now + kPollInterval : due;
        wakeAt = wakeAt < 0.0 ? at : std::min(wakeAt, at);
    }
    // Nothing due at all: only a pump could change that, so the loop turns again at once.
    if (wakeAt > now && wakeAt < kNever)
        m_Clock->WaitUntil(wakeAt);
}

void HostRunLoop::Run()
{
    while (!m_Stopped)
    {
        RunOneTurn();
        if (m_Stopped)
            break;
        WaitForNextTurn();
    }
}

void HostRunLoop::RunTurns(int maxTurns)
{
    for (int turn = 0; turn < maxTurns && !m_Stopped; ++turn)
    {
        RunOneTurn();
        if (m_Stopped || turn + 1 == maxTurns)
            break;
        WaitForNextTurn();
    }
}

HostRunLoop& HostMainRunLoop()
{
    static HostRunLoop s_Loop(HostSystemClock());
    return s_Loop;
}
