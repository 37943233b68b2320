#include "Modules/Particles/EmissionModule.h"
#include "Modules/Particles/ParticleSystem.h"
#include "Modules/Particles/ParticleSystemManager.h"
#include "Modules/Particles/ParticleSystemRenderer.h"
#include "Modules/Particles/PolynomialCurve.h"
#include "Runtime/Foundation/Jobs/JobScheduler.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Player/LevelLoadingHooks.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Particles/ParticleFrameFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace particle_test;

namespace
{
EmissionModule ConstantRateEmission(float rate)
{
    EmissionModule emission;
    emission.rate.scalar = rate;
    return emission;
}

// What the loop and the jobs saw, shared with the observers (plain functions).
struct FrameTrace
{
    std::thread::id mainThread;
    std::atomic<int> mainStep{-1};
    std::atomic<int> jobsStarted{0};
    std::atomic<int> stepAtJob{-1};
    std::thread::id jobThread;
    int preparedAt = -1;
};
FrameTrace* s_Trace = nullptr;

void TraceStep(PlayerLoopStep step)
{
    s_Trace->mainStep.store(static_cast<int>(step));
    if (step == PlayerLoopStep::ParticlesStartFrame)
        s_Trace->jobsStarted.store(0);
    if (step == PlayerLoopStep::LateBehaviourUpdate)
    {
        // The job is the workers' while the late update runs: wait until one has taken it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (s_Trace->jobsStarted.load() == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
    }
}

void TraceJob(ParticleSystem&)
{
    s_Trace->jobThread = std::this_thread::get_id();
    s_Trace->stepAtJob.store(s_Trace->mainStep.load());
    s_Trace->jobsStarted.fetch_add(1);
}
} // namespace

TEST(EmissionModuleEmit, HalfAParticlePerStepEmitsEveryOtherStep)
{
    const EmissionModule emission = ConstantRateEmission(5.0f);
    ParticleEmissionState state;
    const uint64_t expected[] = {0, 1, 0, 1};
    for (int step = 0; step < 4; ++step)
    {
        const float before = 0.1f * static_cast<float>(step);
        const EmissionCounts counts =
            emission.Emit(state, Vector3f(0.0f, 0.0f, 0.0f), before, before + 0.1f, 0.1f, 5.0f);
        EXPECT_EQ(counts.total, expected[step]) << "step " << step;
        EXPECT_EQ(counts.rate, expected[step]);
        EXPECT_FLOAT_EQ(state.emissionGap, 2.0f);
    }
}

TEST(EmissionModuleEmit, OneIntervalPerCase)
{
    struct Case
    {
        const char* name;
        int32_t type;
        float lowerRate;
        float upperRate;
        uint8_t burstCount;
        float burstTime;
        float before;
        float after;
        float dt;
        float duration;
        Vector3f velocity;
        uint64_t total;
        uint64_t rate;
    };
    const Vector3f still(0.0f, 0.0f, 0.0f);
    const Vector3f moving(3.0f, 4.0f, 0.0f); // 5 units a second
    const Case cases[] = {
        {"random constants use the upper one", 0, 5.0f, 20.0f, 0, 0.0f, 0.0f, 1.0f, 1.0f, 5.0f, still, 20, 20},
        {"reversed constants too", 0, 20.0f, 5.0f, 0, 0.0f, 0.0f, 1.0f, 1.0f, 5.0f, still, 5, 5},
        {"burst at 0 in the first step", 0, 0.0f, 0.0f, 1, 0.0f, 0.0f, 0.02f, 0.02f, 2.0f, still, 30, 0},
        {"burst at 0 in the step across the loop's end", 0, 0.0f, 0.0f, 1, 0.0f, 1.99f, 0.01f, 0.02f, 2.0f, still,
         30, 0},
        {"burst at 0 not in a later step", 0, 0.0f, 0.0f, 1, 0.0f, 0.5f, 0.52f, 0.02f, 2.0f, still, 0, 0},
        {"burst at the duration only when wrapping", 0, 0.0f, 0.0f, 1, 2.0f, 1.98f, 2.0f, 0.02f, 2.0f, still, 0, 0},
        {"burst at the duration in the wrapping step", 0, 0.0f, 0.0f, 1, 2.0f, 1.99f, 0.01f, 0.02f, 2.0f, still, 30,
         0},
        {"burst beyond the duration never fires", 0, 0.0f, 0.0f, 1, 1.5f, 0.99f, 0.01f, 0.02f, 1.0f, still, 0, 0},
        {"no burst is used", 0, 0.0f, 0.0f, 0, 0.0f, 0.0f, 0.02f, 0.02f, 2.0f, still, 0, 0},
        {"distance: speed times rate times time, no bursts", 1, 2.0f, 2.0f, 1, 0.0f, 0.0f, 0.1f, 0.1f, 2.0f, moving,
         1, 1},
        {"distance with the emitter standing", 1, 2.0f, 2.0f, 1, 0.0f, 0.0f, 0.1f, 0.1f, 2.0f, still, 0, 0},
        {"another type is time mode", 2, 10.0f, 10.0f, 0, 0.0f, 0.0f, 0.5f, 0.5f, 2.0f, moving, 5, 5},
    };
    for (const Case& c : cases)
    {
        EmissionModule emission;
        emission.m_Type = c.type;
        emission.rate.minMaxState = MinMaxCurveMode::TwoScalars;
        SetCurveConstant(emission.rate.minCurve, c.lowerRate);
        SetCurveConstant(emission.rate.maxCurve, c.upperRate);
        emission.m_BurstCount = c.burstCount;
        emission.burstTime[0] = c.burstTime;
        ParticleEmissionState state;
        const EmissionCounts counts = emission.Emit(state, c.velocity, c.before, c.after, c.dt, c.duration);
        EXPECT_EQ(counts.total, c.total) << c.name;
        EXPECT_EQ(counts.rate, c.rate) << c.name;
    }
}

TEST(EmissionModuleEmit, AbsurdRatesEmitACappedCount)
{
    ParticleEmissionState state;
    const EmissionModule huge = ConstantRateEmission(3.0e38f);
    EXPECT_LE(huge.Emit(state, Vector3f(0.0f, 0.0f, 0.0f), 0.0f, 1.0f, 1.0f, 5.0f).total, 1ull << 31);
    const EmissionModule notANumber = ConstantRateEmission(std::nanf(""));
    state = ParticleEmissionState{};
    EXPECT_EQ(notANumber.Emit(state, Vector3f(0.0f, 0.0f, 0.0f), 0.0f, 1.0f, 1.0f, 5.0f).total, 0u);
}

TEST_F(ParticleFrameTest, AFrameIsCutIntoEqualStepsOfAtMostThirtyMilliseconds)
{
    ParticleSystem& system = AddSystem();
    // One particle per step, each born at its step's end with its full lifetime.
    system.GetEmissionModule().rate.scalar = 3.0f / 0.07f;
    system.GetInitialModule().startLifetime.scalar = 10.0f;
    system.GetInitialModule().startLifetime.BuildOptimizedCurves();
    EXPECT_FLOAT_EQ(ParticleSystem::GetStepLength(false, 0.07f), 0.07f / 3.0f);
    EXPECT_FLOAT_EQ(ParticleSystem::GetStepLength(false, 0.02f), 0.02f);
    system.Update(system.GetParticles(), false, 0, 0.07f);
    const ParticleSystemRuntimeState& state = system.GetRuntimeState();
    EXPECT_NEAR(state.t, 0.07f, 1e-6f);
    EXPECT_NEAR(state.accumulatedDt, 0.0f, 1e-6f);
    ASSERT_EQ(system.GetParticleCount(), 3u);
    // The first step's particle has lived two steps since.
    float oldest = 10.0f;
    for (float lifetime : system.GetParticles().lifetime)
        oldest = std::min(oldest, lifetime);
    EXPECT_NEAR(oldest, 10.0f - 2.0f * 0.07f / 3.0f, 1e-4f);

    // With the fixed timestep every step is that long and the rest waits for the next frame.
    time->SetFixedDeltaTime(0.02f);
    system.Update(system.GetParticles(), true, 0, 0.05f);
    EXPECT_NEAR(state.t, 0.11f, 1e-5f);
    EXPECT_NEAR(state.accumulatedDt, 0.01f, 1e-5f);
}

TEST_F(ParticleFrameTest, SpeedZeroFreezesAndTheStartDelayIsWaitedOutFirst)
{
    ParticleSystem& frozen = AddSystem("Frozen");
    frozen.GetEmissionModule().rate.scalar = 100.0f;
    frozen.Update(frozen.GetParticles(), false, 0, 0.1f);
    const size_t count = frozen.GetParticleCount();
    ASSERT_GT(count, 0u);
    const float t = frozen.GetRuntimeState().t;
    const Vector3f maxCorner = frozen.GetRuntimeState().maxAABB;
    const Vector3f firstPosition = frozen.GetParticles().position[0];
    frozen.GetMainState().speed = 0.0f;
    frozen.Update(frozen.GetParticles(), false, 0, 0.1f);
    EXPECT_EQ(frozen.GetParticleCount(), count);
    EXPECT_EQ(frozen.GetRuntimeState().t, t);
    EXPECT_EQ(frozen.GetRuntimeState().maxAABB, maxCorner);
    EXPECT_EQ(frozen.GetParticles().position[0], firstPosition);

    ParticleSystem& delayed = AddSystem("Delayed");
    delayed.GetMainState().startDelay = 1.0f;
    delayed.GetRuntimeState().needRestart = true;
    delayed.Play();
    // The third frame has 0.2 s past the delay; a rounding rest of a step waits for the next.
    const float expectedTime[] = {0.0f, 0.0f, 0.2f};
    for (float expected : expectedTime)
    {
        delayed.Update(delayed.GetParticles(), false, 0, 0.4f);
        const ParticleSystemRuntimeState& state = delayed.GetRuntimeState();
        EXPECT_NEAR(state.t + state.accumulatedDt, expected, 1e-5f);
        EXPECT_LT(state.accumulatedDt, 0.4f / 14.0f + 1e-6f);
    }
}

TEST_F(ParticleFrameTest, TheCountNeverPassesTheCapAndALowerCapCutsAtTheNextEmission)
{
    ParticleSystem& system = AddSystem();
    system.GetEmissionModule().rate.scalar = 1000.0f;
    system.GetInitialModule().maxNumParticles = 25;
    for (int frame = 0; frame < 5; ++frame)
    {
        system.Update(system.GetParticles(), false, 0, 0.03f);
        EXPECT_LE(system.GetParticleCount(), 25u);
    }
    EXPECT_EQ(system.GetParticleCount(), 25u);
    system.GetInitialModule().maxNumParticles = 10;
    system.Update(system.GetParticles(), false, 0, 0.03f);
    EXPECT_EQ(system.GetParticleCount(), 10u);
}

TEST_F(ParticleFrameTest, LifetimeSizeAndRotationShareOneFactorAndTwoPlaysRepeatTheirStartValues)
{
    ParticleSystem& system = AddSystem();
    system.GetMainState().randomSeed = 1234;
    InitialModule& initial = system.GetInitialModule();
    for (MinMaxCurve* curve : {&initial.startLifetime, &initial.startSize, &initial.startRotation})
    {
        curve->minMaxState = MinMaxCurveMode::TwoScalars;
        SetCurveConstant(curve->minCurve, 1.0f);
        SetCurveConstant(curve->maxCurve, 3.0f);
    }
    initial.startColor.minMaxState = MinMaxGradientMode::TwoColors;
    initial.startColor.minColor = ColorRGBA(0, 0, 0, 0);
    initial.startColor.maxColor = ColorRGBA(255, 255, 255, 255);
    system.GetEmissionModule().rate.scalar = 0.0f;
    system.GetEmissionModule().m_BurstCount = 1;
    system.GetEmissionModule().burstTime[0] = 0.0f;

    const auto playOnce = [&] {
        system.GetRuntimeState().stopEmitting = true;
        system.Clear();
        system.GetInitialModule().ResetSeed(system.GetMainState());
        system.GetRuntimeState().needRestart = true;
        system.Play();
        system.Update(system.GetParticles(), false, 0, 0.02f);
        const ParticleBuffer& p = system.GetParticles();
        return std::vector<std::vector<float>>{{p.startLifetime.begin(), p.startLifetime.end()},
                                               {p.size.begin(), p.size.end()},
                                               {p.rotation.begin(), p.rotation.end()}};
    };
    const auto first = playOnce();
    const std::vector<uint32_t> firstSeeds(system.GetParticles().randomSeed.begin(),
                                           system.GetParticles().randomSeed.end());
    const std::vector<ColorRGBA> firstColors(system.GetParticles().color.begin(), system.GetParticles().color.end());
    ASSERT_EQ(first[0].size(), 30u);
    // Burst particles are born at the step's end: the values are the start values.
    for (size_t i = 0; i < first[0].size(); ++i)
    {
        EXPECT_FLOAT_EQ(first[1][i], first[0][i]) << i;
        EXPECT_FLOAT_EQ(first[2][i], first[0][i]) << i;
    }
    EXPECT_EQ(playOnce(), first);
    EXPECT_EQ(std::vector<uint32_t>(system.GetParticles().randomSeed.begin(), system.GetParticles().randomSeed.end()),
              firstSeeds);
    EXPECT_EQ(std::vector<ColorRGBA>(system.GetParticles().color.begin(), system.GetParticles().color.end()),
              firstColors);
}

TEST_F(ParticleFrameTest, GravityComesFromThePhysicsModuleIntoTheEmittersSpace)
{
    ParticleSystem& system = AddSystem();
    system.GetInitialModule().gravityModifier = 0.5f;
    const ParticleSystemMainState& main = system.GetMainState();
    const ParticleSystemRuntimeState& state = system.GetRuntimeState();
    EXPECT_EQ(system.GetInitialModule().GetGravity(main, state), Vector3f(0.0f, 0.0f, 0.0f));

    GravityOnlyPhysics physics;
    SetIPhysics(&physics);
    system.GetGameObject()->GetTransform()->SetRotation(AxisAngleToQuaternion(Vector3f(0.0f, 0.0f, 1.0f), 3.14159265f));
    system.BeginUpdate(false, 0.02f);
    // Turned half round about z: down in the world is up in the emitter.
    const Vector3f local = system.GetInitialModule().GetGravity(main, state);
    EXPECT_NEAR(local.y, 5.0f, 1e-4f);
    system.GetMainState().moveWithTransform = false;
    EXPECT_NEAR(system.GetInitialModule().GetGravity(main, state).y, -5.0f, 1e-6f);

    system.GetParticles().SetParticleCount(1);
    system.GetParticles().velocity[0] = Vector3f(0.0f, 0.0f, 0.0f);
    system.GetParticles().animatedVelocity[0] = Vector3f(1.0f, 1.0f, 1.0f);
    system.GetInitialModule().Update(main, state, system.GetParticles(), 0, 1, 0.1f);
    EXPECT_NEAR(system.GetParticles().velocity[0].y, -0.5f, 1e-6f);
    EXPECT_EQ(system.GetParticles().animatedVelocity[0], Vector3f(0.0f, 0.0f, 0.0f));
    SetIPhysics(nullptr);
}

TEST_F(ParticleFrameTest, ThroughThePlayersLoopTheJobRunsOnAWorkerDuringLateUpdate)
{
    ParticleSystem& system = AddSystem();
    system.GetEmissionModule().rate.scalar = 50.0f;
    FrameTrace trace;
    trace.mainThread = std::this_thread::get_id();
    s_Trace = &trace;
    manager->jobObserver = &TraceJob;
    SetPlayerLoopObserver(&TraceStep);
    Frame(0.05);
    Frame(0.05);
    SetPlayerLoopObserver(nullptr);
    manager->jobObserver = nullptr;
    s_Trace = nullptr;
    ASSERT_GE(trace.jobsStarted.load(), 1);
    EXPECT_NE(trace.jobThread, trace.mainThread);
    // Submitted at the particle step, run before the completion ahead of the renderers' update.
    EXPECT_GE(trace.stepAtJob.load(), static_cast<int>(PlayerLoopStep::ParticlesStartFrame));
    EXPECT_LT(trace.stepAtJob.load(), static_cast<int>(PlayerLoopStep::ParticlesCompleteFrame));
    EXPECT_FALSE(manager->jobsRunning);
    EXPECT_GT(system.GetParticleCount(), 0u);
    EXPECT_GT(system.GetRuntimeState().t, 0.0f);
}

TEST_F(ParticleFrameTest, AFrameBelowATenthOfAMillisecondSubmitsNothing)
{
    ParticleSystem& system = AddSystem();
    Frame(0.05);
    Frame(0.05);
    const float t = system.GetRuntimeState().t;
    int jobs = 0;
    static int* s_Jobs = nullptr;
    s_Jobs = &jobs;
    manager->jobObserver = [](ParticleSystem&) { ++*s_Jobs; };
    Frame(0.00005);
    ASSERT_LT(time->GetDeltaTime(), ParticleSystem::kMinFrameDeltaTime);
    EXPECT_EQ(jobs, 0);
    EXPECT_FALSE(manager->jobsRunning);
    EXPECT_EQ(system.GetRuntimeState().t, t);
    manager->jobObserver = nullptr;
}

TEST_F(ParticleFrameTest, AWaitCompletesEachSystemOnceAFrame)
{
    ParticleSystem& system = AddSystem();
    time->Update();
    now += 0.05;
    time->Update();
    ParticleSystem::StartFrameSimulation();
    EXPECT_TRUE(manager->jobsRunning);
    // A binding waits first; what a later wait would merge stays staged.
    ParticleSystem::WaitForJobs();
    EXPECT_FALSE(manager->jobsRunning);
    const size_t count = system.GetParticleCount();
    system.GetStagingParticles().SetParticleCount(1);
    ParticleSystem::WaitForJobs();
    PrepareRenderersForFrame(); // the cameras wait too
    ParticleSystem::CompleteFrameSimulation();
    EXPECT_EQ(system.GetParticleCount(), count);
    EXPECT_EQ(system.GetStagingParticles().GetParticleCount(), 1u);
    system.GetStagingParticles().SetParticleCount(0);
}

// Many small systems go to the workers in runs, so a frame costs far fewer jobs than systems;
// each system is still simulated once, and those that raycast before the frame start returns.
// The runs of systems that neither raycast nor take part in sub-emission start while the others
// are still being prepared.
TEST_F(ParticleFrameTest, ManySystemsShareFewerJobsEachSimulatedOnceAFrame)
{
    SetRaycastBudget(100);
    constexpr int kPlain = 60;
    std::vector<ParticleSystem*> plain;
    for (int i = 0; i < kPlain; ++i)
    {
        plain.push_back(&AddSystem("Plain"));
        plain.back()->GetParticles().SetParticleCount(i % 2 == 0 ? 20 : 400);
    }
    ParticleSystem& colliding = AddSystem("Colliding");
    MakeWorldColliding(colliding, 1, 50);
    ParticleSystem& every = AddSystem("Every");
    MakeWorldColliding(every, 0, 30);
    ParticleSystem& parent = AddSystem("Parent");
    ParticleSystem& child = AddSystem("Child");
    parent.GetSubModule().enabled = true;
    parent.GetSubModule().subEmitters[SubModule::kDeath][0] = &child;

    static std::mutex s_Mutex;
    static std::map<const ParticleSystem*, int>* s_Runs = nullptr;
    std::map<const ParticleSystem*, int> runs;
    s_Runs = &runs;
    manager->jobObserver = [](ParticleSystem& system) {
        std::lock_guard<std::mutex> lock(s_Mutex);
        ++(*s_Runs)[&system];
    };
    time->Update();
    now += 0.02;
    time->Update();
    ParticleSystem::StartFrameSimulation();
    {
        std::lock_guard<std::mutex> lock(s_Mutex);
        EXPECT_EQ(runs[&colliding], 1);
        EXPECT_EQ(runs[&every], 1);
    }
    const int32_t otherJobs = scheduler.GetGroup(manager->otherJobGroup).jobCount.load();
    EXPECT_GE(otherJobs, 2);
    EXPECT_LT(otherJobs, kPlain / 4);
    EXPECT_GE(manager->preparationBatchCount, 1);
    for (const ParticleSystem* system : plain)
        EXPECT_TRUE(system->jobStartedDuringPreparation);
    for (const ParticleSystem* system : {&colliding, &every, &parent, &child})
        EXPECT_FALSE(system->jobStartedDuringPreparation) << system->GetGameObject()->GetName();
    ParticleSystem::CompleteFrameSimulation();
    manager->jobObserver = nullptr;
    s_Runs = nullptr;
    EXPECT_EQ(runs.size(), plain.size() + 4);
    for (const auto& [system, count] : runs)
        EXPECT_EQ(count, 1);
    for (ParticleSystem* system : manager->activeSystems)
        system->GetParticles().SetParticleCount(0);
}

// Systems that neither collide nor sub-emit are prepared by the jobs that simulate them (or by
// other jobs), and the main thread completes those of finished runs while others still run. Each
// is prepared before the frame start returns, so a script that moves it afterwards changes only
// its renderer's box, taken at the completion, and the frames come out exactly as when the main
// thread does all of the work.
TEST_F(ParticleFrameTest, SystemsPreparedByTheirJobsSimulateExactlyAsOnTheMainThread)
{
    constexpr int kSystems = 24;
    std::vector<ParticleSystem*> systems;
    for (int i = 0; i < kSystems; ++i)
    {
        ParticleSystem& system = AddSystem("Moving");
        // Its scheduling fields keep to a cache line of their own only in storage aligned for it.
        ASSERT_EQ(reinterpret_cast<uintptr_t>(&system) % alignof(ParticleSystem), 0u);
        system.GetMainState().randomSeed = 100u + static_cast<uint32_t>(i);
        // In world space the emitter's motion shows in every particle born.
        system.GetMainState().moveWithTransform = false;
        system.GetEmissionModule().rate.scalar = 300.0f;
        systems.push_back(&system);
    }
    const auto transformOf = [&](int i) { return systems[static_cast<size_t>(i)]->GetGameObject()->GetTransform(); };
    const auto frame = [&](int index, bool checkPrepared) {
        for (int i = 0; i < kSystems; ++i)
            transformOf(i)->SetPosition(Vector3f(static_cast<float>(i), static_cast<float>(index), 0.0f));
        time->Update();
        now += 0.02;
        time->Update();
        ParticleSystem::StartFrameSimulation();
        for (int i = 0; checkPrepared && i < kSystems; ++i)
            EXPECT_EQ(systems[static_cast<size_t>(i)]->GetRuntimeState().localToWorld.GetPosition(),
                      transformOf(i)->GetPosition())
                << i;
        // A late script moves every effect away while the jobs run.
        for (int i = 0; i < kSystems; ++i)
            transformOf(i)->SetPosition(Vector3f(-100.0f, 0.0f, 0.0f));
        ParticleSystem::CompleteFrameSimulation();
    };
    const auto run = [&](JobScheduler& jobs) {
        manager->jobScheduler = &jobs;
        // Two frames at rest, so that every run starts from an emitter standing still there.
        frame(0, false);
        frame(0, false);
        for (ParticleSystem* system : systems)
        {
            system->GetRuntimeState().stopEmitting = true;
            system->Clear();
            system->GetInitialModule().ResetSeed(system->GetMainState());
            system->GetShapeModule().ResetSeed(system->GetMainState());
            system->GetRuntimeState().needRestart = true;
            system->Play();
        }
        for (int index = 1; index <= 4; ++index)
            frame(index, true);
        std::vector<std::vector<Vector3f>> particles;
        for (ParticleSystem* system : systems)
        {
            const ParticleBuffer& buffer = system->GetParticles();
            particles.emplace_back(buffer.position.begin(), buffer.position.end());
            particles.emplace_back(buffer.velocity.begin(), buffer.velocity.end());
            // The renderer's box, taken in at the completion from the moved transform.
            const auto* renderer = static_cast<const ParticleSystemRenderer*>(
                system->GetGameObject()->FindComponentExact(ParticleSystem::kRendererClassID));
            particles.push_back({renderer->GetLocalBounds().m_Center, renderer->GetLocalBounds().m_Extent});
        }
        return particles;
    };
    JobScheduler mainThreadOnly{0, kJobSchedulerGroupCount, -1};
    const auto withWorkers = run(scheduler);
    for (const ParticleSystem* system : systems)
        EXPECT_TRUE(system->preparedInJob);
    const auto alone = run(mainThreadOnly);
    for (const ParticleSystem* system : systems)
        EXPECT_FALSE(system->preparedInJob);
    ASSERT_GT(withWorkers[0].size(), 20u);
    ASSERT_EQ(withWorkers.size(), alone.size());
    for (size_t i = 0; i < withWorkers.size(); ++i)
    {
        ASSERT_EQ(withWorkers[i].size(), alone[i].size()) << i;
        for (size_t k = 0; k < withWorkers[i].size(); ++k)
            ASSERT_EQ(withWorkers[i][k], alone[i][k]) << "system " << i / 3 << " record " << i % 3 << " entry " << k;
    }
    manager->jobScheduler = &scheduler;
}

TEST_F(ParticleFrameTest, TheRaycastBudgetIsSharedByQuality)
{
    SetRaycastBudget(100);
    ParticleSystem& many = AddSystem("Many");
    ParticleSystem& few = AddSystem("Few");
    ParticleSystem& every = AddSystem("Every");
    ParticleSystem& plain = AddSystem("Plain");
    MakeWorldColliding(many, 1, 300);
    MakeWorldColliding(few, 1, 20);
    MakeWorldColliding(every, 0, 7);
    plain.GetParticles().SetParticleCount(5);
    ParticleSystem::ShareRaycastBudget();
    EXPECT_EQ(many.raycastCount, 80);
    EXPECT_EQ(few.raycastCount, 20);
    EXPECT_EQ(every.raycastCount, 7);
    EXPECT_EQ(plain.raycastCount, 0);

    // Quality 2: the frame of the switch and three more go without, then one frame in five.
    many.GetCollisionModule().quality = 2;
    std::string frames;
    for (int frame = 0; frame < 11; ++frame)
    {
        ParticleSystem::ShareRaycastBudget();
        frames += many.raycastCount > 0 ? 'x' : '.';
    }
    EXPECT_EQ(frames, "....x....x.");
    // A level change starts the countdown over: four frames without again, not three.
    GetLevelLoadingHooks().levelWillChange.Invoke();
    frames.clear();
    for (int frame = 0; frame < 5; ++frame)
    {
        ParticleSystem::ShareRaycastBudget();
        frames += many.raycastCount > 0 ? 'x' : '.';
    }
    EXPECT_EQ(frames, "....x");
    for (ParticleSystem* system : {&many, &few, &every, &plain})
        system->GetParticles().SetParticleCount(0);
}

TEST_F(ParticleFrameTest, ANonLoopingSystemStopsEmittingThenLeavesTheListWhenItsLastParticleDies)
{
    ParticleSystem& system = AddSystem();
    system.GetMainState().looping = false;
    system.GetMainState().lengthInSec = 0.2f;
    system.GetEmissionModule().rate.scalar = 100.0f;
    system.GetInitialModule().startLifetime.scalar = 0.3f;
    system.GetInitialModule().startLifetime.BuildOptimizedCurves();
    system.GetRuntimeState().needRestart = true;
    system.Play();
    size_t peak = 0;
    int frames = 0;
    while (system.GetManagerIndex() >= 0 && frames < 100)
    {
        Frame(0.05);
        ++frames;
        const ParticleSystemRuntimeState& state = system.GetRuntimeState();
        if (state.t >= 0.2f)
        {
            EXPECT_TRUE(state.stopEmitting);
            EXPECT_LE(system.GetParticleCount(), peak == 0 ? 1000u : peak);
        }
        peak = std::max(peak, system.GetParticleCount());
    }
    EXPECT_GT(peak, 0u);
    EXPECT_EQ(system.GetManagerIndex(), -1);
    EXPECT_EQ(system.GetParticleCount(), 0u);
    EXPECT_FALSE(system.GetRuntimeState().playing);
    EXPECT_FALSE(system.IsAlive());
    // The cycle took its 0.2 s and the last particles their 0.3 s more.
    EXPECT_GE(frames, 10);
    EXPECT_LE(frames, 13);
}

TEST_F(ParticleFrameTest, APrewarmedSystemPlaysWithItsLifetimeWindowAlreadySimulated)
{
    time->SetFixedDeltaTime(0.02f);
    ParticleSystem& system = AddSystem();
    system.GetMainState().prewarm = true;
    system.GetMainState().startDelay = 3.0f;
    system.GetMainState().lengthInSec = 1.0f;
    system.GetInitialModule().startLifetime.scalar = 2.0f;
    system.GetInitialModule().startLifetime.BuildOptimizedCurves();
    system.GetEmissionModule().rate.scalar = 10.0f;
    system.GetRuntimeState().stopEmitting = true;
    system.Clear();
    system.GetRuntimeState().needRestart = true;
    system.Play();
    const ParticleSystemRuntimeState& state = system.GetRuntimeState();
    // Two seconds of 10 a second, all still alive; the cycle starts at 0 without its delay.
    EXPECT_NEAR(static_cast<double>(system.GetParticleCount()), 20.0, 1.0);
    EXPECT_EQ(state.t, 0.0f);
    EXPECT_EQ(state.delayT, 0.0f);
    EXPECT_TRUE(state.playing);
    EXPECT_GE(system.GetManagerIndex(), 0);
    float oldest = 2.0f;
    for (float lifetime : system.GetParticles().lifetime)
        oldest = std::min(oldest, lifetime);
    EXPECT_LT(oldest, 0.1f);
    // A second play changes nothing but the flags.
    const size_t count = system.GetParticleCount();
    system.Play();
    EXPECT_EQ(system.GetParticleCount(), count);
}

TEST_F(ParticleFrameTest, APrewarmBeyondFloatPrecisionWarnsAndLeavesTheSystemEmpty)
{
    time->SetFixedDeltaTime(0.001f);
    ParticleSystem& system = AddSystem();
    system.GetMainState().prewarm = true;
    system.GetInitialModule().startLifetime.scalar = 100000.0f;
    system.GetInitialModule().startLifetime.BuildOptimizedCurves();
    system.GetRuntimeState().needRestart = true;
    ConsoleCapture capture;
    system.Play();
    EXPECT_TRUE(capture.Contains("Precision issue while prewarming particle system - 'Duration' or 'Start Lifetime' "
                                 "is likely a too large value."));
    EXPECT_EQ(system.GetParticleCount(), 0u);
    // Play goes on with an empty system; the failed warm-up had ended the cycle.
    ParticleSystem& failed = AddSystem("Failed");
    failed.GetMainState().prewarm = true;
    failed.GetInitialModule().startLifetime.scalar = 100000.0f;
    failed.GetInitialModule().startLifetime.BuildOptimizedCurves();
    ConsoleCapture quiet;
    failed.Simulate(true, 0.0f);
    EXPECT_EQ(failed.GetParticleCount(), 0u);
    EXPECT_TRUE(failed.GetRuntimeState().needRestart);
    EXPECT_TRUE(failed.GetRuntimeState().stopEmitting);
}

TEST_F(ParticleFrameTest, SubEmitterChainsLeadingBackAreCutWhenThePrewarmTimeIsComputed)
{
    time->SetFixedDeltaTime(0.02f);
    ParticleSystem& a = AddSystem("A");
    ParticleSystem& b = AddSystem("B");
    for (ParticleSystem* system : {&a, &b})
    {
        system->GetMainState().prewarm = true;
        system->GetInitialModule().startLifetime.scalar = 1.0f;
        system->GetSubModule().enabled = true;
    }
    b.GetInitialModule().startLifetime.scalar = 2.0f;
    a.GetSubModule().subEmitters[SubModule::kDeath][0] = &b;
    b.GetSubModule().subEmitters[SubModule::kBirth][0] = &a;
    b.GetSubModule().subEmitters[SubModule::kBirth][1] = &b;
    float prewarmTime = 0.0f;
    ASSERT_TRUE(a.ComputePrewarmTime(prewarmTime, 10.0f));
    // a's lifetime, then b's: the way back to a is cut.
    EXPECT_NEAR(prewarmTime, 3.0f, 0.02f);
}
