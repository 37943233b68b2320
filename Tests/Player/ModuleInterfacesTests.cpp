#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/PlayerLoop.h"

#include <gtest/gtest.h>

namespace
{
class CountingAudio : public IAudio
{
public:
    void SetPause(bool paused) override { this->paused = paused; }
    void FixedUpdate() override {}
    void Update() override { ++updates; }
    void StopVideoTextures() override {}
    void UpdateVideoTextures() override {}
    void PauseVideoTextures() override {}
    AudioClip* CreateAudioClip(WWW*, bool, bool, bool, int) override { return nullptr; }
    AudioClip* CreateCompressedAudioClip(WWW*) override { return nullptr; }
    bool IsSupportedAudioPath(const char*) override { return false; }
    AudioKit::DSP* GetOrCreateCustomFilterDSP(AudioCustomFilter*) override { return nullptr; }
    AudioCustomFilter* CreateCustomFilter(MonoBehaviour*) override { return nullptr; }
    AudioKit::DSP* GetCustomFilterDSP(AudioCustomFilter*) override { return nullptr; }
    void SetDSPBypass(AudioKit::DSP*, bool) override {}
    void AwakenAudioManager(AwakeMode) override {}
    bool paused = false;
    int updates = 0;
};

RaycastSegment Segment(const Vector3f& start, const Vector3f& end)
{
    RaycastSegment segment;
    segment.tag = 99;
    segment.start = start;
    segment.end = end;
    return segment;
}
} // namespace

TEST(ModuleInterfaces, GettersAnswerNullUntilAModulePublishes)
{
    // The audio module publishes itself when the classes are registered, the physics module its
    // two while its manager's class starts, the terrain module its manager as the terrain data
    // class starts and the animator module its bone mapping as the Animator class starts, as this
    // binary's start-up has done.
    IAudio* const published = GetIAudio();
    EXPECT_NE(published, nullptr);
    EXPECT_NE(GetIPhysics(), nullptr);
    EXPECT_NE(GetIRaycast(), nullptr);
    EXPECT_NE(GetITerrainManager(), nullptr);
    EXPECT_NE(GetIAnimation(), nullptr);
    EXPECT_NE(GetAnimationStateNetworkProvider(), nullptr) << "the Animation class publishes it as it starts";

    CountingAudio audio;
    SetIAudio(&audio);
    ASSERT_EQ(GetIAudio(), &audio);
    GetIAudio()->Update();
    GetIAudio()->SetPause(true);
    EXPECT_EQ(audio.updates, 1);
    EXPECT_TRUE(audio.paused);
    // The frame's audio slots reach whatever is published.
    InstallIAudioLoopHooks();
    GetPlayerLoopHooks().audioUpdate();
    GetPlayerLoopHooks().audioSetPaused(false);
    EXPECT_EQ(audio.updates, 2);
    EXPECT_FALSE(audio.paused);
    SetIAudio(nullptr);
    EXPECT_EQ(GetIAudio(), nullptr);
    GetPlayerLoopHooks().audioUpdate();
    SetIAudio(published);
}

TEST(ModuleInterfaces, SegmentBoxesAgainstBoxes)
{
    const AABB boxes[] = {AABB(Vector3f(10.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f)),
                          AABB(Vector3f(0.0f, 5.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f))};
    EXPECT_TRUE(SegmentBoundsOverlapAny(Segment(Vector3f(0, 0, 0), Vector3f(0, 4, 0)), boxes, 2));
    EXPECT_FALSE(SegmentBoundsOverlapAny(Segment(Vector3f(0, 0, 0), Vector3f(0, 3.9f, 0)), boxes, 2));
    // A point segment touching a box face still overlaps.
    EXPECT_TRUE(SegmentBoundsOverlapAny(Segment(Vector3f(9, 0, 0), Vector3f(9, 0, 0)), boxes, 2));
    EXPECT_FALSE(SegmentBoundsOverlapAny(Segment(Vector3f(9, 0, 0), Vector3f(9, 0, 0)), boxes, 0));

    const RaycastSegment segments[] = {Segment(Vector3f(1, -2, 3), Vector3f(-1, 2, 0)),
                                       Segment(Vector3f(5, 0, -4), Vector3f(0, 0, 0))};
    const MinMaxAABB bounds = ComputeSegmentsBounds(segments, 2);
    EXPECT_EQ(bounds.m_Min.x, -1.0f);
    EXPECT_EQ(bounds.m_Min.y, -2.0f);
    EXPECT_EQ(bounds.m_Min.z, -4.0f);
    EXPECT_EQ(bounds.m_Max.x, 5.0f);
    EXPECT_EQ(bounds.m_Max.y, 2.0f);
    EXPECT_EQ(bounds.m_Max.z, 3.0f);
    const MinMaxAABB empty = ComputeSegmentsBounds(segments, 0);
    EXPECT_GT(empty.m_Min.x, empty.m_Max.x);
}
