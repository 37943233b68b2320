#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// The device's motion sensors: only an accelerometer exists here. It samples on a thread of
// its own at the update interval, reading the process's accelerometer source (a device lying
// flat, (0, 0, -1), until a script or test sets another reading). The gyroscope and device
// motion are never available, so their readings stay zero and the attitude the identity.
struct HostAcceleration
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    // Seconds on the host's monotonic clock when the sample was taken.
    double timestamp = 0.0;
};

class HostMotionManager
{
public:
    using AccelerometerHandler = std::function<void(const HostAcceleration&)>;

    HostMotionManager() = default;
    ~HostMotionManager();
    HostMotionManager(const HostMotionManager&) = delete;
    HostMotionManager& operator=(const HostMotionManager&) = delete;

    bool IsAccelerometerAvailable() const { return true; }
    bool IsGyroAvailable() const { return false; }
    bool IsDeviceMotionAvailable() const { return false; }

    // Starts the sampling thread (a running one is stopped first); the handler runs on it.
    void StartAccelerometerUpdates(AccelerometerHandler handler);
    // Seconds between samples; takes effect at the next sample.
    void SetAccelerometerUpdateInterval(double seconds);
    double GetAccelerometerUpdateInterval() const { return m_Interval.load(); }
    bool IsAccelerometerActive() const { return m_Thread.joinable(); }
    void StopAccelerometerUpdates();
    // Gyroscope and device motion never run here.
    void StopGyroUpdates() {}
    void StopDeviceMotionUpdates() {}

private:
    void Run(AccelerometerHandler handler);

    std::atomic<double> m_Interval{0.1};
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    bool m_Stop = false;
    std::thread m_Thread;
};

// What every accelerometer reads next; any thread.
void SetHostAccelerometerReading(double x, double y, double z);
void GetHostAccelerometerReading(double& x, double& y, double& z);
