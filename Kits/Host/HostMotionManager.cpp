#include "Kits/Host/HostMotionManager.h"

#include "Kits/Host/HostSystem.h"

#include <chrono>

namespace
{
std::mutex g_ReadingMutex;
double g_Reading[3] = {0.0, 0.0, -1.0};
} // namespace

void SetHostAccelerometerReading(double x, double y, double z)
{
    std::lock_guard<std::mutex> lock(g_ReadingMutex);
    g_Reading[0] = x;
    g_Reading[1] = y;
    g_Reading[2] = z;
}

void GetHostAccelerometerReading(double& x, double& y, double& z)
{
    std::lock_guard<std::mutex> lock(g_ReadingMutex);
    x = g_Reading[0];
    y = g_Reading[1];
    z = g_Reading[2];
}

HostMotionManager::~HostMotionManager()
{
    StopAccelerometerUpdates();
}

void HostMotionManager::SetAccelerometerUpdateInterval(double seconds)
{
    // An interval below a millisecond (or none) would spin the thread.
    m_Interval = seconds >= 0.001 ? seconds : 0.001;
}

void HostMotionManager::StartAccelerometerUpdates(AccelerometerHandler handler)
{
    StopAccelerometerUpdates();
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stop = false;
    }
    m_Thread = std::thread([this, handler = std::move(handler)] { Run(handler); });
}

void HostMotionManager::StopAccelerometerUpdates()
{
    if (!m_Thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stop = true;
    }
    m_Wake.notify_all();
    m_Thread.join();
}

void HostMotionManager::Run(AccelerometerHandler handler)
{
    // Samples keep to a fixed schedule from the start, so their timestamps step by the
    // interval however late the thread wakes.
    const double start = HostMonotonicSeconds();
    double next = start;
    std::unique_lock<std::mutex> lock(m_Mutex);
    while (!m_Stop)
    {
        next += m_Interval.load();
        const double wait = next - HostMonotonicSeconds();
        if (wait > 0.0 && m_Wake.wait_for(lock, std::chrono::duration<double>(wait), [this] { return m_Stop; }))
            break;
        HostAcceleration sample;
        GetHostAccelerometerReading(sample.x, sample.y, sample.z);
        sample.timestamp = next;
        lock.unlock();
        if (handler)
            handler(sample);
        lock.lock();
    }
}
