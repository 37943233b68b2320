#include "Kits/Host/HostDisplayLink.h"

#include "Kits/Host/HostRunLoop.h"
#include "Kits/Host/HostSystem.h"

#include <cassert>
#include <cmath>
#include <ctime>
#include <utility>

namespace
{
class SystemClock : public HostClock
{
public:
    double Now() const override { return HostMonotonicSeconds(); }
    void WaitUntil(double time) override
    {
        const double wait = time - Now();
        if (wait <= 0.0)
            return;
        timespec span;
        span.tv_sec = static_cast<time_t>(wait);
        span.tv_nsec = static_cast<long>((wait - static_cast<double>(span.tv_sec)) * 1e9);
        while (nanosleep(&span, &span) != 0)
        {
        }
    }
};
}

HostClock& HostSystemClock()
{
    static SystemClock s_Clock;
    return s_Clock;
}

void HostManualClock::WaitUntil(double time)
{
    if (time > m_Now)
        m_Now = time;
}

void HostManualClock::Advance(double seconds)
{
    assert(seconds >= 0.0);
    m_Now += seconds;
}

HostDisplayLink::HostDisplayLink(HostClock& clock, std::function<void()> target)
    : m_Clock(&clock), m_Target(std::move(target))
{
    assert(m_Target);
}

HostDisplayLink::~HostDisplayLink()
{
    Invalidate();
}

void HostDisplayLink::SetFrameInterval(int interval)
{
    m_FrameInterval = interval < 1 ? 1 : interval;
    if (m_RunLoop != nullptr)
        m_NextFire = m_Timestamp + IntervalSeconds();
}

void HostDisplayLink::AddToRunLoop(HostRunLoop& runLoop)
{
    Invalidate();
    m_RunLoop = &runLoop;
    m_Timestamp = m_Clock->Now();
    m_NextFire = m_Timestamp + IntervalSeconds();
    m_SourceId = runLoop.AddSource([this] { Pump(); },
                                   [this] { return m_Paused ? m_Clock->Now() + 1.0 : m_NextFire; });
}

void HostDisplayLink::Invalidate()
{
    if (m_RunLoop == nullptr)
        return;
    m_RunLoop->RemoveSource(m_SourceId);
    m_RunLoop = nullptr;
    m_SourceId = 0;
}

void HostDisplayLink::Pump()
{
    const double now = m_Clock->Now();
    if (m_Paused || now < m_NextFire)
        return;
    // The refresh this call belongs to is the last whole interval step that has passed.
    const double interval = IntervalSeconds();
    const double missed = std::floor((now - m_NextFire) / interval);
    m_Timestamp = m_NextFire + missed * interval;
    m_NextFire = m_Timestamp + interval;
    ++m_FireCount;
    m_Target();
}
