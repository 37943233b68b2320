// The shell's motion sensors: the accelerometer's schedule and single start, the turn of the
// readings to the game view's orientation and the attitude's corrections.
#include "Classes/KestoMotionSensors.h"
#include "Kits/Host/HostMotionManager.h"
#include "Platform/iOS/TouchInput.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/PlayerSettings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace
{
TEST(ShellMotionSensors, ReadingsTurnWithTheOrientationAndZNeverChanges)
{
    struct Case
    {
        int orientation;
        float x, y;
    };
    // (0.5, -0.25) from the device, per engine orientation.
    const Case cases[] = {{1, 0.5f, -0.25f}, {2, -0.5f, 0.25f}, {3, 0.25f, 0.5f}, {4, -0.25f, -0.5f}, {0, 0.5f, -0.25f}};
    for (const Case& test : cases)
    {
        float x = 0.5f;
        float y = -0.25f;
        KestoRemapToOrientation(test.orientation, x, y);
        EXPECT_FLOAT_EQ(x, test.x) << test.orientation;
        EXPECT_FLOAT_EQ(y, test.y) << test.orientation;
    }
}

TEST(ShellMotionSensors, TheAttitudeIsCorrectedOnlyAwayFromPortrait)
{
    struct Case
    {
        int orientation;
        float expected[4];
    };
    const Case cases[] = {
        {1, {0.0f, 0.0f, 0.0f, 1.0f}},
        {2, {0.0f, 0.0f, 1.0f, 0.0f}},
        {3, {0.0f, 0.0f, 0.70710677f, -0.70710677f}},
        {4, {0.0f, 0.0f, -0.70710677f, -0.70710677f}},
    };
    for (const Case& test : cases)
    {
        float q[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        KestoCorrectAttitude(test.orientation, q);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(q[i], test.expected[i]) << test.orientation << " " << i;
    }
    // A real rotation composes: a half turn about z twice is the full turn (-1 in w).
    float q[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    KestoCorrectAttitude(2, q);
    EXPECT_FLOAT_EQ(q[3], -1.0f);

    KestoSetSensorOrientation(1);
    KestoUpdateMotionSensors();
    const MotionState& motion = GetMotionState();
    EXPECT_EQ(motion.attitude[3], 1.0f);
    EXPECT_EQ(motion.gravity[2], 0.0f);
}

// Samples as the engine receives them, collected from the sensor thread.
struct SampleLog
{
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<HostAcceleration> samples;
};

TEST(ShellMotionSensors, TheGraphicsStartRunsTheAccelerometerAtThePlayersFrequencyOnce)
{
    struct Case
    {
        int32_t frequency;
        bool runs;
    };
    const Case cases[] = {{60, true}, {1, true}, {0, false}, {-5, false}};
    for (const Case& test : cases)
    {
        auto* player = static_cast<PlayerSettings*>(
            ClassRegistry::CreateObject(PlayerSettings::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        player->accelerometerFrequency = test.frequency;
        Object* previous = GetPlayerSettingsIfExists();
        SetGlobalManager(kPlayerSettingsSlot, player);
        KestoStartMotionSensors();
        HostMotionManager* manager = KestoGetMotionManager();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->IsAccelerometerActive(), test.runs) << test.frequency;
        if (test.runs)
        {
            EXPECT_DOUBLE_EQ(manager->GetAccelerometerUpdateInterval(), 1.0f / static_cast<float>(test.frequency));
            // A second start keeps the running accelerometer and its schedule.
            player->accelerometerFrequency = 2;
            KestoStartMotionSensors();
            EXPECT_EQ(KestoGetMotionManager(), manager);
            EXPECT_DOUBLE_EQ(manager->GetAccelerometerUpdateInterval(), 1.0f / static_cast<float>(test.frequency));
        }
        KestoStopMotionSensors();
        EXPECT_EQ(KestoGetMotionManager(), nullptr);
        SetGlobalManager(kPlayerSettingsSlot, previous);
        DeleteObject(player);
    }
}

TEST(ShellMotionSensors, TheAccelerometerSamplesOnItsOwnScheduleAndTurnsItsReadings)
{
    SampleLog log;
    HostMotionManager manager;
    manager.SetAccelerometerUpdateInterval(1.0f / 60.0f);
    SetHostAccelerometerReading(0.5, -0.25, -1.0);
    manager.StartAccelerometerUpdates([&log](const HostAcceleration& sample) {
        std::lock_guard<std::mutex> lock(log.mutex);
        log.samples.push_back(sample);
        log.arrived.notify_all();
    });
    {
        std::unique_lock<std::mutex> lock(log.mutex);
        ASSERT_TRUE(log.arrived.wait_for(lock, std::chrono::seconds(10), [&log] { return log.samples.size() >= 3; }));
    }
    manager.StopAccelerometerUpdates();
    EXPECT_FALSE(manager.IsAccelerometerActive());
    SetHostAccelerometerReading(0.0, 0.0, -1.0);
    for (size_t i = 1; i < 3; ++i)
        EXPECT_NEAR(log.samples[i].timestamp - log.samples[i - 1].timestamp, 1.0 / 60.0, 1e-6) << i;

    // The shell turns a sample to the view's orientation before the engine queues it, and the
    // first sample after the start has no time delta.
    InitTouchInput();
    KestoSetSensorOrientation(4);
    float x = static_cast<float>(log.samples[0].x);
    float y = static_cast<float>(log.samples[0].y);
    KestoRemapToOrientation(4, x, y);
    QueueAccelerationEvent(x, y, static_cast<float>(log.samples[0].z), log.samples[0].timestamp);
    QueueAccelerationEvent(x, y, static_cast<float>(log.samples[1].z), log.samples[0].timestamp - 1.0);
    const std::vector<AccelerationEvent> events = GetAccelerationEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_FLOAT_EQ(events[0].x, -0.25f);
    EXPECT_FLOAT_EQ(events[0].y, -0.5f);
    EXPECT_FLOAT_EQ(events[0].z, -1.0f);
    EXPECT_EQ(events[0].timeDelta, 0.0f);
    EXPECT_EQ(events[1].timeDelta, 0.0f) << "a sample from the past adds no time";
    KestoSetSensorOrientation(1);
    ResetTouchInput();
}
} // namespace
