#pragma once

// Systems simulated through the player's frame on a clock the test moves.
#include "Modules/Particles/ParticleSystem.h"
#include "Modules/Particles/ParticleSystemManager.h"
#include "Runtime/Foundation/Jobs/JobScheduler.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/TimeManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace particle_test
{
// Gravity from a physics module that is not there.
class GravityOnlyPhysics : public IPhysics
{
public:
    void SetRigidbodyState(Object&, const RigidbodyState&) override {}
    RigidbodyState GetRigidbodyState(Object&) override { return {}; }
    Vector3f GetRigidbodyVelocity(Object&) override { return {}; }
    Vector3f GetGravity() override { return Vector3f(0.0f, -10.0f, 0.0f); }
};

// Systems on game objects with the player's managers for time and quality, the frame run
// through the player's loop on a clock the test moves, and the jobs on two workers.
class ParticleFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetPlayerLoopState();
        time = static_cast<TimeManager*>(
            ClassRegistry::CreateObject(TimeManager::kClassID, 0, kMemManager, ObjectCreationMode::Default));
        SetGlobalManager(kTimeManagerSlot, time);
        time->SetRealtimeClock(RealtimeClock{&VirtualNow, this});
        time->Awaken(AwakeMode::ManagerFromCode);
        time->ResetTime();
        quality = static_cast<QualitySettings*>(
            ClassRegistry::CreateObject(QualitySettings::kClassID, 0, kMemManager, ObjectCreationMode::Default));
        quality->Reset();
        SetGlobalManager(kQualitySettingsSlot, quality);
        manager = GetParticleSystemManager();
        ASSERT_NE(manager, nullptr);
        manager->jobScheduler = &scheduler;
        savedPhysics = GetIPhysics();
        SetIPhysics(nullptr);
    }
    void TearDown() override
    {
        for (GameObject* gameObject : objects)
            DestroyObjectChecked(gameObject, true);
        EXPECT_EQ(manager->activeSystems.size(), 0u);
        EXPECT_FALSE(manager->jobsRunning);
        manager->jobScheduler = nullptr;
        manager->jobObserver = nullptr;
        SetPlayerLoopObserver(nullptr);
        SetIPhysics(savedPhysics);
        SetGlobalManager(kQualitySettingsSlot, nullptr);
        DeleteObject(quality);
        SetGlobalManager(kTimeManagerSlot, nullptr);
        DeleteObject(time);
        ResetPlayerLoopState();
    }

    static double VirtualNow(void* user) { return static_cast<ParticleFrameTest*>(user)->now; }
    void Frame(double seconds)
    {
        now += seconds;
        PlayerLoop(true, false);
    }

    // Plays on awake; emission, lifetime and the rest are the test's to set.
    ParticleSystem& AddSystem(const char* name = "Effect")
    {
        GameObject* gameObject = CreateGameObjectWithComponents(name, "Transform", nullptr);
        objects.push_back(gameObject);
        auto* system = static_cast<ParticleSystem*>(AddComponentByName(*gameObject, "ParticleSystem", nullptr));
        EXPECT_NE(system, nullptr);
        return *system;
    }

    void SetRaycastBudget(int32_t budget)
    {
        for (QualitySetting& level : quality->GetLevels())
            level.particleRaycastBudget = budget;
    }

    static void MakeWorldColliding(ParticleSystem& system, int32_t collisionQuality, size_t liveParticles)
    {
        system.GetCollisionModule().enabled = true;
        system.GetCollisionModule().type = 1;
        system.GetCollisionModule().quality = collisionQuality;
        system.GetParticles().SetParticleCount(liveParticles);
    }

    TimeManager* time = nullptr;
    QualitySettings* quality = nullptr;
    ParticleSystemManager* manager = nullptr;
    IPhysics* savedPhysics = nullptr;
    JobScheduler scheduler{2, kJobSchedulerGroupCount, -1};
    double now = 100.0;
    std::vector<GameObject*> objects;
};
// A live particle written straight into a buffer.
inline void PlaceParticle(ParticleBuffer& particles, size_t i, const Vector3f& position, const Vector3f& velocity,
                   float lifetime = 1.0f, float startLifetime = 1.0f)
{
    if (particles.GetParticleCount() <= i)
        particles.SetParticleCount(i + 1);
    particles.position[i] = position;
    particles.velocity[i] = velocity;
    particles.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
    particles.lifetime[i] = lifetime;
    particles.startLifetime[i] = startLifetime;
    particles.size[i] = 1.0f;
    particles.rotation[i] = 0.0f;
    particles.color[i] = ColorRGBA(255, 255, 255, 255);
    particles.randomSeed[i] = static_cast<uint32_t>(i * 7919u + 1u);
    for (int a = 0; a < particles.GetNumEmitAccumulators(); ++a)
        particles.emitAccumulator[a][i] = 0.0f;
}
} // namespace particle_test
