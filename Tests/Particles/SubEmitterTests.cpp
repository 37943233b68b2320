#include "Modules/Particles/ParticleSystem.h"
#include "Runtime/Objects/Transform.h"
#include "Tests/Particles/ParticleFrameFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace particle_test;

namespace
{
class SubEmitterTest : public ParticleFrameTest
{
protected:
    // A stopped system that emits nothing of its own.
    ParticleSystem& AddQuietSystem(const char* name)
    {
        ParticleSystem& system = AddSystem(name);
        system.GetEmissionModule().rate.scalar = 0.0f;
        system.GetShapeModule().enabled = false;
        system.GetRuntimeState().playing = false;
        system.RemoveFromManager();
        return system;
    }
    static void BurstAtZero(ParticleSystem& child, uint16_t count)
    {
        EmissionModule& emission = child.GetEmissionModule();
        emission.rate.scalar = 0.0f;
        emission.m_BurstCount = 1;
        emission.burstTime[0] = 0.0f;
        emission.burstParticleCount[0] = count;
    }
    static void ClearAll(std::initializer_list<ParticleSystem*> systems)
    {
        for (ParticleSystem* system : systems)
        {
            system->GetRuntimeState().stopEmitting = true;
            system->Clear();
        }
    }
};

TEST_F(SubEmitterTest, ADyingParticleGivesItsDeathChildTheBurstAtItsPlaceAlongItsVelocity)
{
    ParticleSystem& parent = AddQuietSystem("Parent");
    ParticleSystem& child = AddQuietSystem("Child");
    parent.GetMainState().moveWithTransform = false;
    child.GetMainState().moveWithTransform = false;
    BurstAtZero(child, 5);
    parent.GetSubModule().enabled = true;
    parent.GetSubModule().subEmitters[SubModule::kDeath][1] = &child;

    // Simulated on the main thread, the trigger writes the child's staging buffer at once.
    parent.GetRuntimeState().queueSubEmits = false;
    parent.BeginUpdate(true, 0.02f);
    ASSERT_EQ(parent.GetRuntimeState().deathSubEmitterCount, 1);
    EXPECT_TRUE(child.GetRuntimeState().isSubEmitter);
    EXPECT_TRUE(child.GetRuntimeState().stopEmitting);
    const Vector3f where(1.0f, 2.0f, 3.0f);
    const Vector3f velocity(3.0f, 0.0f, 4.0f);
    PlaceParticle(parent.GetParticles(), 0, where, velocity, 0.5f, 1.0f);
    parent.KillParticle(parent.GetParticles(), 0);
    EXPECT_EQ(parent.GetParticleCount(), 0u);

    const ParticleBuffer& staged = child.GetStagingParticles();
    ASSERT_EQ(staged.GetParticleCount(), 5u);
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_NEAR(Magnitude(staged.position[i] - where), 0.0f, 1e-5f) << i;
        // The child's own start speed of 1 along its +z, turned onto the parent's velocity.
        EXPECT_NEAR(Magnitude(staged.velocity[i] - velocity / 5.0f), 0.0f, 1e-5f) << i;
    }
    // Its first particles start the child, which never emits by time.
    EXPECT_TRUE(child.GetRuntimeState().playing);
    EXPECT_GE(child.GetManagerIndex(), 0);
    parent.EndUpdate();
    EXPECT_EQ(parent.GetRuntimeState().deathSubEmitters, nullptr);
    EXPECT_EQ(child.GetParticleCount(), 0u);
    child.MergeStagingParticles();
    EXPECT_EQ(child.GetParticleCount(), 5u);
    ClearAll({&parent, &child});
}

TEST_F(SubEmitterTest, TheListsSkipMissingReferencesAndKeepTheFieldOrder)
{
    ParticleSystem& parent = AddQuietSystem("Parent");
    ParticleSystem& a = AddQuietSystem("A");
    ParticleSystem& b = AddQuietSystem("B");
    SubModule& sub = parent.GetSubModule();
    sub.subEmitters[SubModule::kDeath][1] = &a;
    sub.subEmitters[SubModule::kBirth][0] = &b;
    sub.subEmitters[SubModule::kBirth][1] = &a;
    ParticleSystem* death[SubModule::kSubEmittersPerKind] = {};
    ASSERT_EQ(sub.GetDeathEmitters(death), 1);
    EXPECT_EQ(death[0], &a);
    ParticleSystem* all[SubModule::kMaxSubEmitters] = {};
    ASSERT_EQ(sub.GetSubEmitters(all), 3);
    EXPECT_EQ(all[0], &b);
    EXPECT_EQ(all[1], &a);
    EXPECT_EQ(all[2], &a);
    EXPECT_EQ(sub.GetSubEmitterCount(SubModule::kCollision), 0);
    EXPECT_EQ(sub.GetSubEmitterCount(3), 0);
    // A disabled module builds no records.
    EXPECT_EQ(parent.SetupSubEmitters(), 0);
    sub.enabled = true;
    EXPECT_EQ(parent.SetupSubEmitters(), 3);
    parent.FreeSubEmitterRecords();
}

TEST_F(SubEmitterTest, ABirthChildEmitsOnlyWithinItsDelayAndDuration)
{
    ParticleSystem& parent = AddQuietSystem("Parent");
    ParticleSystem& child = AddQuietSystem("Child");
    child.GetMainState().looping = false;
    child.GetMainState().startDelay = 0.25f;
    child.GetMainState().lengthInSec = 0.5f;
    child.GetEmissionModule().rate.scalar = 100.0f;
    parent.GetSubModule().enabled = true;
    parent.GetSubModule().subEmitters[SubModule::kBirth][0] = &child;
    parent.GetRuntimeState().queueSubEmits = false;
    parent.BeginUpdate(true, 0.02f);
    ASSERT_EQ(parent.GetParticles().GetNumEmitAccumulators(), 1);

    constexpr float kStep = 0.05f;
    struct Case
    {
        float ageAtStepStart;
        bool emits;
    };
    const Case cases[] = {{0.1f, false}, {0.2f, false}, {0.26f, true}, {0.5f, true}, {0.7f, true}, {0.76f, false},
                          {1.5f, false}};
    for (const Case& c : cases)
    {
        child.GetStagingParticles().SetParticleCount(0);
        PlaceParticle(parent.GetParticles(), 0, Vector3f(0, 0, 0), Vector3f(0, 0, 1), 2.0f - c.ageAtStepStart - kStep,
                      2.0f);
        parent.GetSubModule().Update(parent, parent.GetParticles(), 0, 1, kStep);
        // 100 a second over a step of 0.05: five, give or take the carried fraction.
        if (c.emits)
            EXPECT_GE(child.GetStagingParticles().GetParticleCount(), 4u) << c.ageAtStepStart;
        else
            EXPECT_EQ(child.GetStagingParticles().GetParticleCount(), 0u) << c.ageAtStepStart;
    }
    parent.EndUpdate();
    ClearAll({&parent, &child});
}

TEST_F(SubEmitterTest, AParentRunAsAJobQueuesItsTriggersAndTheChildCatchesTheirAgeUpInFixedSteps)
{
    ParticleSystem& parent = AddQuietSystem("Parent");
    ParticleSystem& child = AddQuietSystem("Child");
    parent.GetMainState().moveWithTransform = false;
    child.GetMainState().moveWithTransform = false;
    BurstAtZero(child, 3);
    parent.GetSubModule().enabled = true;
    parent.GetSubModule().subEmitters[SubModule::kDeath][0] = &child;
    parent.GetRuntimeState().needRestart = true;
    parent.Play();
    // Dies in the second of the second frame's four steps of 0.025 s: the request waits two more.
    // The clock's first two frames are of a set length; from the third it runs as the test says.
    Frame(0.02);
    Frame(0.02);
    PlaceParticle(parent.GetParticles(), 0, Vector3f(0, 0, 0), Vector3f(0, 0, 0), 0.04f, 1.0f);
    bool queuedInJob = false;
    static ParticleSystem* s_Parent = nullptr;
    static bool* s_Queued = nullptr;
    s_Parent = &parent;
    s_Queued = &queuedInJob;
    manager->jobObserver = [](ParticleSystem& system) {
        if (&system == s_Parent)
            *s_Queued = system.GetRuntimeState().queueSubEmits && system.GetRuntimeState().subEmitQueueCapacity > 0;
    };
    Frame(0.1);
    EXPECT_TRUE(queuedInJob);
    ASSERT_EQ(child.GetParticleCount(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        // Two fixed steps of 0.02 s caught up of the 0.05 s the request waited.
        EXPECT_NEAR(child.GetParticles().startLifetime[i] - child.GetParticles().lifetime[i], 0.04f, 1e-5f);
        EXPECT_NEAR(child.GetParticles().position[i].z, 0.04f, 1e-5f);
    }
    EXPECT_GE(child.GetManagerIndex(), 0);
    ClearAll({&parent, &child});
}

TEST_F(SubEmitterTest, TriggersBeyondAFullQueueAreDropped)
{
    ParticleSystem& parent = AddQuietSystem("Parent");
    ParticleSystem& child = AddQuietSystem("Child");
    BurstAtZero(child, 1);
    child.GetInitialModule().maxNumParticles = 5000;
    parent.GetInitialModule().maxNumParticles = 5000;
    parent.GetSubModule().enabled = true;
    parent.GetSubModule().subEmitters[SubModule::kDeath][0] = &child;
    parent.GetRuntimeState().needRestart = true;
    parent.Play();
    for (size_t i = 0; i < 2000; ++i)
        PlaceParticle(parent.GetParticles(), i, Vector3f(0, 0, 0), Vector3f(0, 1, 0), 0.01f, 1.0f);
    Frame(0.02);
    EXPECT_EQ(parent.GetParticleCount(), 0u);
    EXPECT_EQ(child.GetParticleCount(), static_cast<size_t>(kMaxSubEmitQueueSize));
    ClearAll({&parent, &child});
}
} // namespace
