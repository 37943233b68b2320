#include "Classes/KestoMotionSensors.h"

#include "Classes/KestoAppController.h"
#include "Classes/KestoView.h"
#include "Kits/Host/HostMotionManager.h"
#include "Platform/iOS/ShellInterface.h"
#include "Runtime/Player/PlayerInterface.h"

#include <atomic>
#include <memory>

namespace
{
constexpr int kSensorPortraitUpsideDown = 2;
constexpr int kSensorLandscapeLeft = 3;
constexpr int kSensorLandscapeRight = 4;
constexpr float kHalfSqrt2 = 0.70710677f;

struct SensorState
{
    std::unique_ptr<HostMotionManager> motionManager;
    // Cleared at program start and set by nothing, so only the accelerometer runs.
    bool gyroscopeEnabled = false;
    double gyroscopeUpdateInterval = 0.0;
    bool orientationCompensation = true;
    // Read on the sensor thread.
    std::atomic<int> orientation{1};
};

SensorState g_Sensors;

// Fixed attitude corrections (x, y, z, w) by engine orientation 1 to 4.
constexpr float kOrientationQuaternions[5][4] = {
    {0.0f, 0.0f, 0.0f, 1.0f},
    {0.0f, 0.0f, 0.0f, 1.0f},
    {0.0f, 0.0f, 1.0f, 0.0f},
    {0.0f, 0.0f, kHalfSqrt2, -kHalfSqrt2},
    {0.0f, 0.0f, -kHalfSqrt2, -kHalfSqrt2},
};

void RefreshOrientation()
{
    if (const KestoAppController* controller = GetKestoAppController())
    {
        if (const KestoView* view = controller->GetKestoView())
        {
            if (view->ContentOrientation() != 0)
                g_Sensors.orientation = view->ContentOrientation();
        }
    }
}

void OnAccelerometerSample(const HostAcceleration& sample)
{
    float x = static_cast<float>(sample.x);
    float y = static_cast<float>(sample.y);
    if (g_Sensors.orientationCompensation)
        KestoRemapToOrientation(g_Sensors.orientation.load(), x, y);
    KestoQueueAcceleration(x, y, static_cast<float>(sample.z), sample.timestamp);
}

void SendRemapped(void (*send)(float, float, float), float x, float y, float z)
{
    if (g_Sensors.orientationCompensation)
        KestoRemapToOrientation(g_Sensors.orientation.load(), x, y);
    send(x, y, z);
}
} // namespace

void KestoRemapToOrientation(int orientation, float& x, float& y)
{
    const float inX = x;
    const float inY = y;
    switch (orientation)
    {
    case kSensorPortraitUpsideDown: x = -inX; y = -inY; break;
    case kSensorLandscapeLeft: x = -inY; y = inX; break;
    case kSensorLandscapeRight: x = inY; y = -inX; break;
    default: break;
    }
}

void KestoCorrectAttitude(int orientation, float (&q)[4])
{
    if (orientation < kSensorPortraitUpsideDown || orientation > kSensorLandscapeRight)
        return;
    const float (&r)[4] = kOrientationQuaternions[orientation];
    // The Hamilton product q * r.
    const float x = q[3] * r[0] + q[0] * r[3] + q[1] * r[2] - q[2] * r[1];
    const float y = q[3] * r[1] - q[0] * r[2] + q[1] * r[3] + q[2] * r[0];
    const float z = q[3] * r[2] + q[0] * r[1] - q[1] * r[0] + q[2] * r[3];
    const float w = q[3] * r[3] - q[0] * r[0] - q[1] * r[1] - q[2] * r[2];
    q[0] = x;
    q[1] = y;
    q[2] = z;
    q[3] = w;
}

void KestoSetSensorOrientation(int orientation)
{
    g_Sensors.orientation = orientation;
}

void KestoStartMotionSensors()
{
    RefreshOrientation();
    const bool created = g_Sensors.motionManager == nullptr;
    if (created)
        g_Sensors.motionManager = std::make_unique<HostMotionManager>();
    HostMotionManager& manager = *g_Sensors.motionManager;
    if (g_Sensors.gyroscopeEnabled)
    {
        // Never reached here: nothing sets the switch, and no gyroscope exists.
        g_Sensors.gyroscopeUpdateInterval = 0.0;
    }
    if (!created)
        return;
    const int frequency = KestoAccelerometerFrequency();
    if (manager.IsAccelerometerAvailable() && frequency >= 1)
    {
        manager.SetAccelerometerUpdateInterval(1.0f / static_cast<float>(frequency));
        manager.StartAccelerometerUpdates(OnAccelerometerSample);
    }
}

void KestoStopMotionSensors()
{
    if (g_Sensors.motionManager == nullptr)
        return;
    g_Sensors.motionManager->StopGyroUpdates();
    g_Sensors.motionManager->StopDeviceMotionUpdates();
    g_Sensors.motionManager->StopAccelerometerUpdates();
    g_Sensors.motionManager.reset();
}

void KestoUpdateMotionSensors()
{
    RefreshOrientation();
    // No gyroscope or device motion runs: their readings are zero and the attitude is the
    // identity, turned like real readings would be.
    SendRemapped(KestoSetGyroRawRotationRate, 0.0f, 0.0f, 0.0f);
    SendRemapped(KestoSetGyroRotationRate, 0.0f, 0.0f, 0.0f);
    SendRemapped(KestoSetUserAcceleration, 0.0f, 0.0f, 0.0f);
    SendRemapped(KestoSetGravity, 0.0f, 0.0f, 0.0f);
    float attitude[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    if (g_Sensors.orientationCompensation)
        KestoCorrectAttitude(g_Sensors.orientation.load(), attitude);
    KestoSetAttitude(attitude[0], attitude[1], attitude[2], attitude[3]);
}

HostMotionManager* KestoGetMotionManager()
{
    return g_Sensors.motionManager.get();
}
