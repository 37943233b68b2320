#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/TimeManager.h"
#include "Tests/Audio/AudioSourceTestSupport.h"

namespace AudioVelocityTests
{
using namespace AudioKit;

namespace
{
// The physics module as far as sources ask it: every body moves at one velocity.
class FixedVelocityPhysics final : public IPhysics
{
public:
    void SetRigidbodyState(Object&, const RigidbodyState&) override {}
    RigidbodyState GetRigidbodyState(Object&) override { return RigidbodyState(); }
    Vector3f GetRigidbodyVelocity(Object&) override { return Vector3f(1.0f, 2.0f, 3.0f); }
    Vector3f GetGravity() override { return Vector3f::zero; }
};

// Sources and listeners over a time manager whose clock the test moves frame by frame.
class AudioVelocityTest : public AudioSourceTest
{
protected:
    void SetUp() override
    {
        AudioSourceTest::SetUp();
        time = static_cast<TimeManager*>(
            ClassRegistry::CreateObject(TimeManager::kClassID, 0, kMemManager, ObjectCreationMode::Default));
        ASSERT_NE(time, nullptr);
        SetGlobalManager(kTimeManagerSlot, time);
        time->SetRealtimeClock(RealtimeClock{&Now, this});
        time->Awaken(AwakeMode::ManagerFromCode);
        time->ResetTime();
        // Two frames settle the start-up steps; every later frame lasts a sixtieth.
        Frame();
        Frame();
        previousPhysics = GetIPhysics();
        SetIPhysics(&physics);
    }
    void TearDown() override
    {
        AudioSourceTest::TearDown();
        SetIPhysics(previousPhysics);
        SetGlobalManager(kTimeManagerSlot, nullptr);
        DeleteObject(time);
    }

    static double Now(void* user) { return static_cast<AudioVelocityTest*>(user)->now; }

    void Frame()
    {
        now += 1.0 / 60.0;
        time->Update();
    }

    static Vector3f KitVelocity(Channel* channel)
    {
        Vector velocity;
        EXPECT_EQ(channel->get3DAttributes(nullptr, &velocity), kOK);
        return Vector3f(velocity.x, velocity.y, velocity.z);
    }

    TimeManager* time = nullptr;
    double now = 10.0;
    FixedVelocityPhysics physics;
    IPhysics* previousPhysics = nullptr;
};
} // namespace

TEST_F(AudioVelocityTest, AListenerMovingHalfAUnitPerFrameAtSixtyFramesReportsThirty)
{
    StartManager();
    AudioListener& listener = MakeListener();
    Transform& transform = *listener.GetGameObject()->GetTransform();
    manager->Update();
    EXPECT_EQ(listener.GetVelocityUpdateMode(), 2);
    for (int frame = 1; frame <= 3; ++frame)
    {
        Frame();
        transform.SetPosition(Vector3f(0.5f * frame, 0.0f, 0.0f));
        manager->Update();
        Vector velocity;
        Vector position;
        manager->GetSystem()->get3DListenerAttributes(0, &position, &velocity, nullptr, nullptr);
        EXPECT_FLOAT_EQ(position.x, 0.5f * frame);
        EXPECT_NEAR(velocity.x, 30.0f, 1e-3f) << frame;
        EXPECT_EQ(velocity.y, 0.0f);
    }
}

TEST_F(AudioVelocityTest, ASourceOnABodyTakesItsVelocityAndOneOnItsChildMovesInTheFixedStep)
{
    StartManager();
    AudioClip& clip = MakeClip(SoundFixtures::Ramp(48000));
    AudioSource& bodySource = MakeSource(Vector3f::zero, "Body");
    GameObject& body = *bodySource.GetGameObject();
    ASSERT_NE(AddComponentByName(body, "Rigidbody", nullptr), nullptr);
    AudioSource& childSource = MakeSource(Vector3f::zero, "Child");
    Transform& child = *childSource.GetGameObject()->GetTransform();
    child.SetParent(body.GetTransform());
    for (AudioSource* source : {&bodySource, &childSource})
    {
        source->SetClip(&clip);
        source->Play();
    }
    manager->Update();
    EXPECT_EQ(bodySource.GetVelocityUpdateMode(), 1);
    EXPECT_EQ(childSource.GetVelocityUpdateMode(), 1);

    Frame();
    child.SetLocalPosition(Vector3f(0.0f, 0.25f, 0.0f));
    // The per-frame pass leaves fixed-step sources alone.
    manager->Update();
    EXPECT_EQ(KitVelocity(childSource.GetMainChannel()).y, 0.0f);
    manager->FixedUpdate();
    const Vector3f bodyVelocity = KitVelocity(bodySource.GetMainChannel());
    EXPECT_EQ(bodyVelocity.x, 1.0f);
    EXPECT_EQ(bodyVelocity.y, 2.0f);
    EXPECT_EQ(bodyVelocity.z, 3.0f);
    EXPECT_NEAR(KitVelocity(childSource.GetMainChannel()).y, 0.25f * time->GetInvDeltaTime(), 1e-3f);
}
} // namespace AudioVelocityTests
