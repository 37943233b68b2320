#include "Modules/Particles/ParticleSystem.h"
#include "Modules/Particles/ParticleSystemRenderer.h"
#include "Tests/Particles/ParticleFrameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using namespace particle_test;

namespace
{
class ProceduralTest : public ParticleFrameTest
{
protected:
    // A local-space system of constant start values that only the always-on modules move.
    ParticleSystem& AddProceduralSystem(const char* name = "Procedural")
    {
        ParticleSystem& system = AddSystem(name);
        system.GetMainState().moveWithTransform = true;
        system.GetMainState().looping = true;
        system.GetMainState().lengthInSec = 3.0f;
        system.GetShapeModule().enabled = false;
        system.GetEmissionModule().rate.scalar = 50.0f;
        InitialModule& initial = system.GetInitialModule();
        initial.startLifetime.scalar = 1.0f;
        initial.startLifetime.BuildOptimizedCurves();
        initial.startSpeed.scalar = 2.0f;
        initial.gravityModifier = 0.5f;
        system.GetRuntimeState().supportsProcedural = system.CheckSupportsProcedural();
        system.GetRuntimeState().invalidateProcedural = false;
        return system;
    }
    static ParticleSystemRenderer& RendererOf(ParticleSystem& system)
    {
        return *static_cast<ParticleSystemRenderer*>(
            system.GetGameObject()->FindComponentExact(ParticleSystemRenderer::kClassID));
    }
    static MinMaxCurve CurveOfManyKeys()
    {
        MinMaxCurve curve;
        curve.minMaxState = MinMaxCurveMode::Curve;
        for (int i = 0; i < 12; ++i)
            curve.maxCurve.AddKeySmoothed(0.05f + 0.08f * static_cast<float>(i), static_cast<float>(i % 3));
        return curve;
    }
    static void Stop(ParticleSystem& system)
    {
        system.GetRuntimeState().stopEmitting = true;
        system.GetRuntimeState().culled = false;
        system.Clear();
    }
    GravityOnlyPhysics gravity;
};

TEST_F(ProceduralTest, EachConditionOfTheConfigurationTurnsItOff)
{
    struct Case
    {
        const char* name;
        std::function<void(ParticleSystem&)> change;
    };
    const Case cases[] = {
        {"world space", [](ParticleSystem& s) { s.GetMainState().moveWithTransform = false; }},
        {"random lifetime",
         [](ParticleSystem& s) { s.GetInitialModule().startLifetime.minMaxState = MinMaxCurveMode::TwoScalars; }},
        {"distance emission", [](ParticleSystem& s) { s.GetEmissionModule().m_Type = EmissionModule::kTypeDistance; }},
        {"external forces", [](ParticleSystem& s) { s.GetExternalForcesModule().enabled = true; }},
        {"speed limit", [](ParticleSystem& s) { s.GetClampVelocityModule().enabled = true; }},
        {"rotation by speed", [](ParticleSystem& s) { s.GetRotationBySpeedModule().enabled = true; }},
        {"collision", [](ParticleSystem& s) { s.GetCollisionModule().enabled = true; }},
        {"sub-emitters", [](ParticleSystem& s) { s.GetSubModule().enabled = true; }},
        {"rotation curve of many keys",
         [](ParticleSystem& s) {
             s.GetRotationModule().enabled = true;
             s.GetRotationModule().curve = CurveOfManyKeys();
         }},
        {"velocity curve of many keys",
         [](ParticleSystem& s) {
             s.GetVelocityModule().enabled = true;
             s.GetVelocityModule().y = CurveOfManyKeys();
         }},
        {"force curve of many keys",
         [](ParticleSystem& s) {
             s.GetForceModule().enabled = true;
             s.GetForceModule().z = CurveOfManyKeys();
         }},
        {"force drawn every frame",
         [](ParticleSystem& s) {
             s.GetForceModule().enabled = true;
             s.GetForceModule().randomizePerFrame = true;
         }},
    };
    ParticleSystem& reference = AddProceduralSystem("Reference");
    EXPECT_TRUE(reference.CheckSupportsProcedural());
    // Curves that fit and the drawing-only modules keep it.
    reference.GetVelocityModule().enabled = true;
    reference.GetRotationModule().enabled = true;
    reference.GetSizeModule().enabled = true;
    reference.GetColorModule().enabled = true;
    EXPECT_TRUE(reference.CheckSupportsProcedural());
    EXPECT_TRUE(reference.IsProcedural());
    for (const Case& c : cases)
    {
        ParticleSystem& system = AddProceduralSystem(c.name);
        c.change(system);
        EXPECT_FALSE(system.CheckSupportsProcedural()) << c.name;
    }
    // Loading invalidates it until a restart, and a stretched renderer turns it off regardless.
    reference.GetRuntimeState().invalidateProcedural = true;
    EXPECT_FALSE(reference.IsProcedural());
    reference.GetRuntimeState().invalidateProcedural = false;
    RendererOf(reference).m_RenderMode = static_cast<int32_t>(ParticleRenderMode::Stretched);
    EXPECT_FALSE(reference.IsProcedural());
}

TEST_F(ProceduralTest, RebuiltParticlesMatchTheStepByStepSimulation)
{
    SetIPhysics(&gravity);
    ParticleSystem& procedural = AddProceduralSystem("Procedural");
    ParticleSystem& stepped = AddProceduralSystem("Stepped");
    stepped.GetRuntimeState().supportsProcedural = false;
    procedural.Simulate(true, 0.7f);
    stepped.Simulate(true, 0.7f);
    EXPECT_FALSE(procedural.GetRuntimeState().emissionRecords.empty());
    EXPECT_TRUE(stepped.GetRuntimeState().emissionRecords.empty());
    ASSERT_GT(stepped.GetParticleCount(), 20u);
    ASSERT_NEAR(static_cast<double>(procedural.GetParticleCount()), static_cast<double>(stepped.GetParticleCount()),
                1.0);
    // Matched by age: the youngest with the youngest.
    const auto byAge = [](ParticleSystem& system) {
        const ParticleBuffer& p = system.GetParticles();
        std::vector<std::pair<float, Vector3f>> particles;
        for (size_t i = 0; i < p.GetParticleCount(); ++i)
            particles.emplace_back(p.startLifetime[i] - p.lifetime[i], p.position[i]);
        std::sort(particles.begin(), particles.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        return particles;
    };
    const auto a = byAge(procedural);
    const auto b = byAge(stepped);
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
    {
        EXPECT_NEAR(a[i].first, b[i].first, 0.021f) << i;
        // Stepped gravity runs ahead by half a step's worth of speed.
        EXPECT_LE(Magnitude(a[i].second - b[i].second), 0.08f) << i;
    }
    // Under gravity (-5 here) the box reaches down by half a lifetime squared.
    const ParticleSystemRuntimeState& state = procedural.GetRuntimeState();
    EXPECT_LE(state.minAABB.y, -2.5f + 1e-4f);
    EXPECT_GE(state.maxAABB.z, 2.0f);
    Stop(procedural);
    Stop(stepped);
    SetIPhysics(nullptr);
}

TEST_F(ProceduralTest, RecordsWhoseParticlesAllDiedGo)
{
    ParticleSystem& system = AddProceduralSystem();
    ParticleSystemRuntimeState& state = system.GetRuntimeState();
    state.emissionRecords.push_back(EmissionRecord{0.5f, 5.0f, 0.0f, 0.02f, 3, 3});
    state.emissionRecords.push_back(EmissionRecord{1.0f, 0.1f, 0.0f, 0.02f, 4, 4});
    state.emissionRecords.push_back(EmissionRecord{1.5f, 0.905f, 0.0f, 0.02f, 10, 10});
    system.UpdateProcedural(system.GetParticles());
    ASSERT_EQ(state.emissionRecords.size(), 2u);
    // The second keeps all four (the oldest 0.16 s old); of the third those younger than 1 s.
    EXPECT_EQ(system.GetParticleCount(), 4u + 5u);
    // Speed 2 along +z for each particle's own age.
    const ParticleBuffer& p = system.GetParticles();
    for (size_t i = 0; i < p.GetParticleCount(); ++i)
        EXPECT_NEAR(p.position[i].z, 2.0f * (p.startLifetime[i] - p.lifetime[i]), 1e-5f) << i;
    Stop(system);
}

TEST_F(ProceduralTest, AnInvisibleSystemIsCulledAndRestoredForTheTimeThatPassed)
{
    ParticleSystem& system = AddProceduralSystem();
    ParticleSystemRenderer& renderer = RendererOf(system);
    system.GetRuntimeState().needRestart = true;
    system.Play();
    Frame(0.02);
    Frame(0.02);
    ParticleSystemRuntimeState& state = system.GetRuntimeState();
    state.t = 1.0f;
    state.numLoops = 2;
    // Only a renderer the scene knows is culled through its visibility.
    if (renderer.IsInScene())
        renderer.BecameInvisible();
    else
        system.Cull();
    EXPECT_TRUE(state.culled);
    EXPECT_TRUE(state.playing);
    EXPECT_EQ(system.GetManagerIndex(), -1);
    EXPECT_EQ(system.GetParticleCount(), 0u);
    const double culledAt = time->GetCurTime();
    for (int i = 0; i < 40; ++i)
        Frame(0.1);
    const double away = time->GetCurTime() - culledAt;
    ASSERT_GT(away, 3.0);
    EXPECT_EQ(system.GetParticleCount(), 0u);

    renderer.BecameVisible();
    EXPECT_FALSE(state.culled);
    EXPECT_TRUE(state.playing);
    EXPECT_GE(system.GetManagerIndex(), 0);
    // A restart simulation of away + 2 loops of 3 s + 1 s stands where that time leads.
    const float elapsed = static_cast<float>(away + 2.0 * 3.0 + 1.0);
    EXPECT_NEAR(state.t, std::fmod(elapsed, 3.0f), 0.03f);
    EXPECT_GT(system.GetParticleCount(), 30u);
    // It plays on from there.
    const float before = state.t;
    Frame(0.1);
    EXPECT_NEAR(state.t, std::fmod(before + 0.1f, 3.0f), 1e-3f);
    Stop(system);
}

TEST_F(ProceduralTest, PlayWhileCulledCullsAgainAndAStoppedSystemIsNotRestored)
{
    ParticleSystem& system = AddProceduralSystem();
    ParticleSystemRuntimeState& state = system.GetRuntimeState();
    system.Cull();
    state.needRestart = true;
    system.Play();
    EXPECT_TRUE(state.culled);
    EXPECT_TRUE(state.playing);
    EXPECT_EQ(system.GetManagerIndex(), -1);

    // A cycle that ended is not brought back.
    state.stopEmitting = true;
    system.RestoreFromCulling();
    EXPECT_FALSE(state.culled);
    EXPECT_EQ(system.GetParticleCount(), 0u);
    EXPECT_EQ(system.GetManagerIndex(), -1);

    // A system that is not procedural keeps simulating while invisible.
    ParticleSystem& stepped = AddProceduralSystem("Stepped");
    stepped.GetRuntimeState().supportsProcedural = false;
    stepped.CullIfInvisible();
    EXPECT_FALSE(stepped.GetRuntimeState().culled);
    Stop(system);
    Stop(stepped);
}
} // namespace
