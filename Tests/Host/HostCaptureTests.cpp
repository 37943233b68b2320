#include "Kits/Host/HostCapture.h"
#include "Kits/Host/HostDisplayLink.h"
#include "Kits/Host/HostRunLoop.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A session of the default back camera at 30 frames a second, its frames' indices collected.
struct CaptureRig
{
    explicit CaptureRig(HostRunLoop& loop) : session(&loop)
    {
        device = HostCaptureDevices().front();
        device->SetActiveVideoMinFrameDuration(HostCaptureFrameRateRange{2.0, 30.0}.MinFrameDuration());
        input = HostCaptureDeviceInput::Create(device);
        output.SetSampleBufferDelegate([this](const HostSampleBuffer& sample) { frames.push_back(sample.frameIndex); });
        session.AddInput(input.get());
        session.AddOutput(&output);
        session.SetSessionPreset(kHostCapturePreset352x288);
    }
    ~CaptureRig() { HostResetCaptureDevices(); }

    HostCaptureDevice* device = nullptr;
    std::unique_ptr<HostCaptureDeviceInput> input;
    HostCaptureVideoDataOutput output;
    HostCaptureSession session;
    std::vector<uint64_t> frames;
};

TEST(HostCaptureSession, OnTheRunLoopsClockTheFirstFrameComesAtOnceAndTheNextOneAFrameLater)
{
    HostManualClock clock;
    HostRunLoop loop(clock);
    CaptureRig rig(loop);
    rig.session.StartRunning();
    loop.RunOneTurn();
    EXPECT_EQ(rig.frames, (std::vector<uint64_t>{0}));
    clock.Advance(0.02);
    loop.RunOneTurn();
    EXPECT_EQ(rig.frames, (std::vector<uint64_t>{0}));
    clock.Advance(0.02);
    loop.RunOneTurn();
    EXPECT_EQ(rig.frames, (std::vector<uint64_t>{0, 1}));
    rig.session.StopRunning();
    clock.Advance(1.0);
    loop.RunOneTurn();
    EXPECT_EQ(rig.frames, (std::vector<uint64_t>{0, 1}));
}

// A session on a frame clock of its own leaves the run loop alone: its owner hands the frames
// over, only those due by that clock, and a late one only once.
TEST(HostCaptureSession, OnAFrameClockOfItsOwnFramesComeOnlyWhenTheOwnerAsksAndTheyAreDue)
{
    HostManualClock loopClock;
    HostRunLoop loop(loopClock);
    CaptureRig rig(loop);
    HostManualClock frameClock(5.0);
    rig.session.SetFrameClock(&frameClock);
    rig.session.StartRunning();
    EXPECT_EQ(loop.GetSourceCount(), 0u);
    loopClock.Advance(1.0);
    loop.RunOneTurn();
    EXPECT_TRUE(rig.frames.empty());

    EXPECT_TRUE(rig.session.DeliverDueFrame());
    EXPECT_FALSE(rig.session.DeliverDueFrame());
    frameClock.Advance(0.03);
    EXPECT_FALSE(rig.session.DeliverDueFrame());
    frameClock.Advance(0.01);
    EXPECT_TRUE(rig.session.DeliverDueFrame());
    // A quarter of a second late: one frame now, the next a whole frame after it.
    frameClock.Advance(0.25);
    EXPECT_TRUE(rig.session.DeliverDueFrame());
    EXPECT_FALSE(rig.session.DeliverDueFrame());
    EXPECT_EQ(rig.frames, (std::vector<uint64_t>{0, 1, 2}));

    rig.session.StopRunning();
    frameClock.Advance(1.0);
    EXPECT_FALSE(rig.session.DeliverDueFrame());
    EXPECT_EQ(rig.frames.size(), 3u);
}
} // namespace
