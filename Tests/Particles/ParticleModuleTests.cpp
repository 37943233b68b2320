// The modules that shape live particles: colour, size, rotation, texture sheet, velocity, force,
// wind and the speed limit, and the closed forms procedural mode takes from them.
#include "Modules/Particles/ColorModules.h"
#include "Modules/Particles/ParticleSystem.h"
#include "Modules/Particles/ParticleSystemManager.h"
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/WindZone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr float kPi = 3.14159265f;

// `count` live particles of lifetime `life`, each at age `age` seconds, white, at rest.
void LiveParticles(ParticleBuffer& particles, size_t count, float life, float age)
{
    particles.SetParticleCount(count);
    for (size_t i = 0; i < count; ++i)
    {
        particles.position[i] = Vector3f(0.0f, 0.0f, 0.0f);
        particles.velocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
        particles.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
        particles.color[i] = ColorRGBA(255, 255, 255, 255);
        particles.size[i] = 1.0f;
        particles.rotation[i] = 0.0f;
        particles.startLifetime[i] = life;
        particles.lifetime[i] = life - age;
        particles.randomSeed[i] = 1000u + 7919u * static_cast<uint32_t>(i);
    }
}

void SetKeys(MinMaxCurve& curve, std::initializer_list<Keyframe> keys, float scalar = 1.0f)
{
    curve.minMaxState = MinMaxCurveMode::Curve;
    curve.scalar = scalar;
    curve.maxCurve.Assign(keys.begin(), keys.end());
    curve.BuildOptimizedCurves();
}

// A straight line from `from` at age 0 to `to` at age 1.
void SetLine(MinMaxCurve& curve, float from, float to)
{
    const float slope = to - from;
    SetKeys(curve, {Keyframe(0.0f, from, slope, slope), Keyframe(1.0f, to, slope, slope)});
}

void SetTwoConstants(MinMaxCurve& curve, float lower, float upper)
{
    curve.minMaxState = MinMaxCurveMode::TwoScalars;
    SetCurveConstant(curve.minCurve, lower);
    SetCurveConstant(curve.maxCurve, upper);
    curve.BuildOptimizedCurves();
}

Gradient TwoKeyGradient(ColorRGBA from, ColorRGBA to)
{
    Gradient gradient;
    gradient.m_Keys[0] = from;
    gradient.m_Keys[1] = to;
    gradient.m_ColorTimes[0] = gradient.m_AlphaTimes[0] = 0;
    gradient.m_ColorTimes[1] = gradient.m_AlphaTimes[1] = 65535;
    gradient.m_NumColorKeys = gradient.m_NumAlphaKeys = 2;
    return gradient;
}

bool Near(const Vector3f& a, const Vector3f& b, float tolerance)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}

std::string Text(const Vector3f& v)
{
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// Render copies of a system's particles, with the modules' tint, size and frames applied.
struct RenderCopies
{
    std::vector<ColorRGBA> colors;
    std::vector<float> sizes;
    std::vector<float> frames;
    ParticleRenderData data;

    RenderCopies(const ParticleSystem& system, const ParticleBuffer& particles)
        : colors(particles.GetParticleCount()), sizes(particles.GetParticleCount()), frames(particles.GetParticleCount())
    {
        data.colors = colors.data();
        data.sizes = sizes.data();
        data.sheetFrames = frames.data();
        data.capacity = particles.GetParticleCount();
        system.UpdateModulesForRendering(particles, data, 0, particles.GetParticleCount());
    }
};

class ParticleModuleTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (GameObject* gameObject : objects)
            DestroyObjectChecked(gameObject, true);
        EXPECT_EQ(GetParticleSystemManager()->activeSystems.size(), 0u);
    }
    ParticleSystem& AddSystem()
    {
        GameObject* gameObject = CreateGameObjectWithComponents("Effect", "Transform", nullptr);
        objects.push_back(gameObject);
        auto& system = *static_cast<ParticleSystem*>(AddComponentByName(*gameObject, "ParticleSystem", nullptr));
        system.GetInitialModule().gravityModifier = 0.0f;
        return system;
    }
    GameObject& AddWindZone(const Vector3f& position, int32_t mode, float radius, float pulseMagnitude)
    {
        GameObject* gameObject = CreateGameObjectWithComponents("Wind", "Transform", "WindZone", nullptr);
        objects.push_back(gameObject);
        gameObject->GetTransform()->SetPosition(position);
        auto* zone = static_cast<WindZone*>(gameObject->FindComponentExact(WindZone::kClassID));
        zone->SetMode(mode);
        zone->SetRadius(radius);
        zone->SetWindMain(2.0f);
        zone->SetWindPulseMagnitude(pulseMagnitude);
        zone->SetWindPulseFrequency(0.0f);
        return *gameObject;
    }
    std::vector<GameObject*> objects;
};
} // namespace

TEST_F(ParticleModuleTest, BothColourModulesTintTheDrawnColourAndNeverTheStoredOne)
{
    ParticleSystem& system = AddSystem();
    system.GetColorModule().enabled = true;
    system.GetColorModule().gradient.maxColor = ColorRGBA(64, 64, 64, 255);
    system.GetColorBySpeedModule().enabled = true;
    system.GetColorBySpeedModule().gradient.maxColor = ColorRGBA(64, 64, 64, 255);
    ParticleBuffer particles;
    LiveParticles(particles, 3, 2.0f, 1.0f);
    const RenderCopies drawn(system, particles);
    for (size_t i = 0; i < 3; ++i)
    {
        // (255 * 65) >> 8 = 64, then (64 * 65) >> 8 = 16.
        EXPECT_EQ(drawn.colors[i], ColorRGBA(16, 16, 16, 255));
        EXPECT_EQ(particles.color[i], ColorRGBA(255, 255, 255, 255));
    }

    // A fade of alpha over the life halves the drawn alpha at half life.
    system.GetColorBySpeedModule().enabled = false;
    MinMaxGradient& fade = system.GetColorModule().gradient;
    fade.minMaxState = MinMaxGradientMode::Gradient;
    fade.maxGradient = TwoKeyGradient(ColorRGBA(255, 255, 255, 255), ColorRGBA(255, 255, 255, 0));
    const RenderCopies halfway(system, particles);
    EXPECT_EQ(halfway.colors[0].r, 255);
    EXPECT_NEAR(halfway.colors[0].a, 128, 1);
    EXPECT_EQ(particles.color[0].a, 255);
}

TEST(ColorModules, ByLifeAndBySpeedReadTheirGradientTime)
{
    ParticleBuffer particles;
    LiveParticles(particles, 4, 4.0f, 0.0f);
    // Ages 0, 1, 2, 4 s of 4; speeds 0, 5, 20, 5.
    const float ages[4] = {0.0f, 1.0f, 2.0f, 4.0f};
    const float speeds[4] = {0.0f, 5.0f, 20.0f, 5.0f};
    for (size_t i = 0; i < 4; ++i)
    {
        particles.lifetime[i] = 4.0f - ages[i];
        particles.velocity[i] = Vector3f(speeds[i], 0.0f, 0.0f);
    }
    ColorModule byLife;
    byLife.gradient.minMaxState = MinMaxGradientMode::Gradient;
    byLife.gradient.maxGradient = TwoKeyGradient(ColorRGBA(0, 0, 0, 255), ColorRGBA(255, 255, 255, 255));
    ColorBySpeedModule bySpeed;
    bySpeed.gradient = byLife.gradient;
    bySpeed.range = Vector2f(0.0f, 10.0f);
    std::vector<ColorRGBA> lifeColors(4, ColorRGBA(255, 255, 255, 255));
    std::vector<ColorRGBA> speedColors = lifeColors;
    byLife.Update(particles, lifeColors.data(), 0, 4);
    bySpeed.Update(particles, speedColors.data(), 0, 4);
    const int lifeRed[4] = {0, 64, 128, 255};
    const int speedRed[4] = {0, 128, 255, 128};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(lifeColors[i].r, lifeRed[i], 1) << "age " << ages[i];
        EXPECT_NEAR(speedColors[i].r, speedRed[i], 1) << "speed " << speeds[i];
    }
}

TEST(ColorModules, TwoColourModeKeepsOneTintPerParticleForItsWholeLife)
{
    ColorModule module;
    module.gradient.minMaxState = MinMaxGradientMode::TwoColors;
    module.gradient.minColor = ColorRGBA(0, 0, 0, 255);
    module.gradient.maxColor = ColorRGBA(255, 255, 255, 255);
    std::vector<ColorRGBA> atBirth;
    bool varies = false;
    for (float age : {0.0f, 0.7f, 1.9f})
    {
        ParticleBuffer particles;
        LiveParticles(particles, 16, 2.0f, age);
        particles.randomSeed[15] = particles.randomSeed[3];
        std::vector<ColorRGBA> colors(16, ColorRGBA(255, 255, 255, 255));
        module.Update(particles, colors.data(), 0, 16);
        EXPECT_EQ(colors[15], colors[3]) << "the same seed, the same tint";
        if (atBirth.empty())
            atBirth = colors;
        EXPECT_EQ(colors, atBirth) << "at age " << age;
        for (const ColorRGBA& c : colors)
            varies = varies || !(c == colors[0]);
    }
    EXPECT_TRUE(varies);
}

TEST(ColorModules, TheKeyTableEvaluationIsTheGradientsPackedEvaluation)
{
    Rand rand(3);
    for (int g = 0; g < 40; ++g)
    {
        Gradient gradient;
        gradient.m_NumColorKeys = static_cast<uint8_t>(2 + rand.Get() % 7);
        gradient.m_NumAlphaKeys = static_cast<uint8_t>(2 + rand.Get() % 7);
        for (int k = 0; k < kGradientMaxKeys; ++k)
            gradient.m_Keys[k] = ColorRGBA::FromPacked(rand.Get());
        uint16_t colorTime = 0, alphaTime = 0;
        for (int k = 0; k < kGradientMaxKeys; ++k)
        {
            gradient.m_ColorTimes[k] = colorTime;
            gradient.m_AlphaTimes[k] = alphaTime;
            colorTime = static_cast<uint16_t>(std::min<uint32_t>(65535u, colorTime + rand.Get() % 12000u));
            alphaTime = static_cast<uint16_t>(std::min<uint32_t>(65535u, alphaTime + rand.Get() % 12000u));
        }
        PackedGradient table;
        gradient.BuildPackedTable(table);
        for (int t = 0; t <= 65535; t += 97)
            ASSERT_EQ(EvaluateGradientKeyTable(table, t), ColorRGBA::FromPacked(EvaluatePackedGradient(table, t)))
                << "gradient " << g << " at " << t;
    }
    PackedGradient single{};
    single.count = 1;
    single.color[0] = 0x000000FF;
    EXPECT_EQ(EvaluateGradientKeyTable(single, 100), ColorRGBA(255, 255, 255, 255)) << "fewer than two keys";
}

TEST(SizeAndSheetModules, SizesNeverInvertAndSheetRowsHold)
{
    ParticleBuffer particles;
    LiveParticles(particles, 64, 4.0f, 0.0f);
    for (size_t i = 0; i < 64; ++i)
        particles.lifetime[i] = 4.0f - 4.0f * static_cast<float>(i) / 63.0f;
    SizeModule size;
    SetLine(size.curve, 1.0f, -1.0f);
    std::vector<float> sizes(64, 2.0f);
    size.Update(particles, sizes.data(), 0, 64);
    for (size_t i = 0; i < 64; ++i)
    {
        const float age = static_cast<float>(i) / 63.0f;
        EXPECT_NEAR(sizes[i], 2.0f * std::max(1.0f - 2.0f * age, 0.0f), 1e-4f) << "age " << age;
    }

    // A 3 x 2 sheet, row 1 only: tiles 3 to 5.
    UVModule sheet;
    sheet.tilesX = 3;
    sheet.tilesY = 2;
    sheet.animationType = 1;
    sheet.randomRow = false;
    sheet.rowIndex = 1;
    SetLine(sheet.frameOverTime, 0.0f, 1.0f);
    std::vector<float> frames(64);
    sheet.Update(particles, frames.data(), 0, 64);
    bool sawFirst = false, sawLast = false;
    for (size_t i = 0; i < 64; ++i)
    {
        const int tile = static_cast<int>(frames[i] * 6.0f);
        EXPECT_GE(tile, 3);
        EXPECT_LE(tile, 5);
        sawFirst = sawFirst || tile == 3;
        sawLast = sawLast || tile == 5;
    }
    EXPECT_TRUE(sawFirst && sawLast);

    // A random row stays the particle's row at every age.
    sheet.randomRow = true;
    for (size_t p = 0; p < 8; ++p)
    {
        int row = -1;
        for (float age : {0.0f, 1.3f, 2.6f, 3.9f})
        {
            ParticleBuffer one;
            LiveParticles(one, 1, 4.0f, age);
            one.randomSeed[0] = 31u * static_cast<uint32_t>(p);
            float frame = 0.0f;
            sheet.Update(one, &frame, 0, 1);
            const int thisRow = static_cast<int>(frame * 6.0f) / 3;
            if (row < 0)
                row = thisRow;
            EXPECT_EQ(thisRow, row) << "particle " << p << " at " << age;
        }
    }
}

TEST(ParticleModules, AParticleBornWithoutALifetimeIsAtItsEndInEveryModule)
{
    ParticleBuffer particles;
    LiveParticles(particles, 1, 0.0f, 0.0f);
    particles.SetUsesRotationalSpeed();
    SizeModule size;
    SetLine(size.curve, 1.0f, 0.25f);
    float drawnSize = 1.0f;
    size.Update(particles, &drawnSize, 0, 1);
    EXPECT_FLOAT_EQ(drawnSize, 0.25f);

    ColorModule color;
    color.gradient.minMaxState = MinMaxGradientMode::Gradient;
    color.gradient.maxGradient = TwoKeyGradient(ColorRGBA(255, 255, 255, 255), ColorRGBA(0, 0, 0, 255));
    ColorRGBA drawnColor(255, 255, 255, 255);
    color.Update(particles, &drawnColor, 0, 1);
    EXPECT_EQ(drawnColor, ColorRGBA(0, 0, 0, 255));

    RotationModule rotation;
    SetLine(rotation.curve, 0.0f, 3.0f);
    rotation.Update(ParticleSystemMainState(), ParticleSystemRuntimeState(), particles, 0, 1);
    EXPECT_FLOAT_EQ(particles.rotationalSpeed[0], 3.0f);
    rotation.UpdateProcedural(ParticleSystemRuntimeState(), particles);
    EXPECT_FLOAT_EQ(particles.rotation[0], 0.0f) << "no life, no turn";

    VelocityModule velocity;
    SetLine(velocity.x, 0.0f, 2.0f);
    velocity.Update(ParticleSystemMainState(), ParticleSystemRuntimeState(), particles, 0, 1);
    EXPECT_FLOAT_EQ(particles.animatedVelocity[0].x, 2.0f);

    UVModule sheet;
    sheet.tilesX = 4;
    SetLine(sheet.frameOverTime, 0.0f, 0.5f);
    float frame = -1.0f;
    sheet.Update(particles, &frame, 0, 1);
    EXPECT_FLOAT_EQ(frame, 0.5f);
}

TEST_F(ParticleModuleTest, RotationOverLifetimeTurnsByItsIntegralWhateverTheStepLengths)
{
    for (float step : {0.01f, 0.03f, 0.25f, 2.0f})
    {
        ParticleSystem& system = AddSystem();
        system.GetRotationModule().enabled = true;
        system.GetRotationModule().curve.scalar = 1.5f;
        system.BeginUpdate(false, 0.0f);
        ParticleBuffer& particles = system.GetParticles();
        LiveParticles(particles, 2, 5.0f, 0.0f);
        particles.rotation[1] = 0.5f;
        const int steps = static_cast<int>(std::lround(2.0f / step));
        for (int k = 0; k < steps; ++k)
            system.UpdateParticles(particles, 0, 2.0f / static_cast<float>(steps));
        EXPECT_NEAR(particles.rotation[0], 3.0f, 1e-4f) << "steps of " << step;
        EXPECT_NEAR(particles.rotation[1], 3.5f, 1e-4f) << "steps of " << step;
        particles.SetParticleCount(0);
    }
}

TEST_F(ParticleModuleTest, VelocityAndForceComeInModuleSpaceOrSimulationSpace)
{
    struct Case
    {
        const char* name;
        bool force;
        bool inWorldSpace;
        Vector3f expected;
    };
    // The emitter is turned 90 degrees about y, so its x axis is world -z.
    const Case cases[] = {
        {"velocity in the emitter's space", false, false, {0, 0, -10}},
        {"velocity in world space", false, true, {10, 0, 0}},
        {"force in the emitter's space", true, false, {0, 0, -10}},
        {"force in world space", true, true, {10, 0, 0}},
    };
    for (const Case& c : cases)
    {
        ParticleSystem& system = AddSystem();
        system.GetGameObject()->GetTransform()->SetRotation(
            AxisAngleToQuaternion(Vector3f(0.0f, 1.0f, 0.0f), kPi / 2.0f));
        system.GetMainState().moveWithTransform = false;
        system.BeginUpdate(false, 0.0f);
        VelocityModule& velocity = system.GetVelocityModule();
        ForceModule& force = system.GetForceModule();
        (c.force ? static_cast<ParticleSystemModule&>(force) : velocity).enabled = true;
        velocity.x.scalar = force.x.scalar = 10.0f;
        velocity.y.scalar = velocity.z.scalar = force.y.scalar = force.z.scalar = 0.0f;
        velocity.inWorldSpace = force.inWorldSpace = c.inWorldSpace;
        ParticleBuffer& particles = system.GetParticles();
        LiveParticles(particles, 1, 5.0f, 1.0f);
        system.UpdateModulesPreSimulation(particles, 0, 1, 0.1f);
        // A force is an acceleration over the step, a velocity is added as it is.
        const Vector3f got = c.force ? particles.velocity[0] / 0.1f : particles.animatedVelocity[0];
        EXPECT_TRUE(Near(got, c.expected, 1e-3f)) << c.name << ": " << Text(got);
        particles.SetParticleCount(0);
    }
}

TEST(ForceModule, PerFrameRandomnessChangesTheForceInEveryStep)
{
    for (bool perFrame : {false, true})
    {
        ForceModule force;
        SetTwoConstants(force.x, 0.0f, 10.0f);
        force.randomizePerFrame = perFrame;
        ParticleBuffer particles;
        LiveParticles(particles, 4, 5.0f, 0.0f);
        std::vector<float> firstStep;
        bool changed = false;
        for (int step = 0; step < 4; ++step)
        {
            for (size_t i = 0; i < 4; ++i)
                particles.velocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
            force.Update(ParticleSystemMainState(), ParticleSystemRuntimeState(), particles, 0, 4, 1.0f);
            for (size_t i = 0; i < 4; ++i)
            {
                if (step == 0)
                    firstStep.push_back(particles.velocity[i].x);
                else
                    changed = changed || particles.velocity[i].x != firstStep[i];
            }
        }
        EXPECT_EQ(changed, perFrame);
        EXPECT_NE(firstStep[0], firstStep[1]) << "each particle has its own force";
    }
}

TEST_F(ParticleModuleTest, WindZonesPushAndPullByTheirModeWithAPulsingStrength)
{
    struct Case
    {
        const char* name;
        int32_t mode;
        float pulse;
        Vector3f zone;
        Vector3f expected;
    };
    // Strength 2 times the pulse 1 + m * 3 * 0.333, times the multiplier 0.5, over 1 s.
    const Case cases[] = {
        {"directional along the zone's z", 0, 0.0f, {0, 0, 0}, {0, 0, 1}},
        {"directional with pulse 0.5 at frequency 0", 0, 0.5f, {0, 0, 0}, {0, 0, 1.4995f}},
        {"spherical of radius 5, 4 units away", 1, 0.0f, {4, 0, 0}, {0.36f, 0, 0}},
        {"spherical out of reach", 1, 0.0f, {40, 0, 0}, {0, 0, 0}},
        {"another mode", 7, 0.0f, {4, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        ParticleSystem& system = AddSystem();
        GameObject& zone = AddWindZone(c.zone, c.mode, 5.0f, c.pulse);
        ExternalForcesModule& wind = system.GetExternalForcesModule();
        wind.enabled = true;
        wind.multiplier = 0.5f;
        system.BeginUpdate(false, 0.0f);
        ASSERT_EQ(system.GetRuntimeState().windZoneCount, 1);
        EXPECT_NEAR(system.GetRuntimeState().windZones[0].strength, 2.0f * (1.0f + c.pulse * 0.999f), 1e-5f) << c.name;
        ParticleBuffer& particles = system.GetParticles();
        LiveParticles(particles, 1, 5.0f, 1.0f);
        system.UpdateBounds(particles);
        wind.Update(system.GetMainState(), system.GetRuntimeState(), particles, 0, 1, 1.0f);
        EXPECT_TRUE(Near(particles.velocity[0], c.expected, 1e-4f)) << c.name << ": " << Text(particles.velocity[0]);
        system.EndUpdate();
        EXPECT_EQ(system.GetRuntimeState().windZones, nullptr);
        particles.SetParticleCount(0);
        DestroyObjectChecked(&zone, true);
        objects.erase(std::find(objects.begin(), objects.end(), &zone));
    }
}

TEST(ClampVelocityModule, LimitsTheTotalVelocityByMagnitudeOrPerAxis)
{
    struct Case
    {
        const char* name;
        bool separateAxis;
        float limit;
        float dampen;
        Vector3f velocity;
        Vector3f animated;
        Vector3f expected;
    };
    const Case cases[] = {
        {"by magnitude, dampen 0.25", false, 1.0f, 0.25f, {3, 0, 0}, {0, 0, 0}, {2.5f, 0, 0}},
        {"by magnitude, under the limit", false, 5.0f, 1.0f, {0, 3, 0}, {0, 0, 0}, {0, 3, 0}},
        {"per axis", true, 2.0f, 1.0f, {5, -1, 3}, {0, 0, 0}, {2, -1, 2}},
        {"the animated velocity counts inside the limit", false, 2.0f, 1.0f, {1, 0, 0}, {4, 0, 0}, {-2, 0, 0}},
        {"limited to rest", false, 0.0f, 1.0f, {0, 0, 0}, {0, 3, 0}, {0, -3, 0}},
    };
    for (const Case& c : cases)
    {
        ClampVelocityModule clamp;
        clamp.separateAxis = c.separateAxis;
        clamp.magnitude.scalar = c.limit;
        clamp.x.scalar = clamp.y.scalar = clamp.z.scalar = c.limit;
        clamp.dampen = c.dampen;
        ParticleBuffer particles;
        LiveParticles(particles, 1, 5.0f, 1.0f);
        particles.velocity[0] = c.velocity;
        particles.animatedVelocity[0] = c.animated;
        clamp.Update(ParticleSystemMainState(), ParticleSystemRuntimeState(), particles, 0, 1);
        EXPECT_TRUE(Near(particles.velocity[0], c.expected, 1e-5f)) << c.name << ": " << Text(particles.velocity[0]);
    }
}

// The closed forms against a particle simulated in small steps through its life.
TEST(ProceduralModules, ClosedFormsAgreeWithStepByStepSimulation)
{
    struct Case
    {
        const char* name;
        // Keys of a curve that fits the two-segment form, or five keys that do not.
        bool twoSegments;
    };
    const Case cases[] = {{"two-segment forms", true}, {"eight-segment forms", false}};
    for (const Case& c : cases)
    {
        const auto curve = [&c](MinMaxCurve& out, float scale) {
            if (c.twoSegments)
                SetKeys(out, {Keyframe(0.0f, 1.0f, 0.0f, 0.0f), Keyframe(0.5f, 3.0f, 0.0f, 0.0f),
                              Keyframe(1.0f, -1.0f, -2.0f, -2.0f)},
                        scale);
            else
                SetKeys(out, {Keyframe(0.0f, 1.0f, 0.0f, 0.0f), Keyframe(0.2f, 2.0f, 1.0f, 1.0f),
                              Keyframe(0.5f, -1.0f, 0.0f, 0.0f), Keyframe(0.8f, 0.5f, 0.0f, 0.0f),
                              Keyframe(1.0f, 2.0f, 0.0f, 0.0f)},
                        scale);
        };
        RotationModule rotation;
        curve(rotation.curve, 1.0f);
        VelocityModule velocity;
        curve(velocity.x, 1.0f);
        curve(velocity.y, -2.0f);
        velocity.z.scalar = 0.5f;
        ForceModule force;
        curve(force.x, 2.0f);
        SetTwoConstants(force.y, -1.0f, 3.0f);
        curve(force.z, 0.5f);
        ASSERT_EQ(rotation.curve.IsOptimized(), c.twoSegments);

        const float life = 2.0f;
        const float dt = 1e-4f;
        ParticleSystemMainState main;
        ParticleSystemRuntimeState state;
        ParticleBuffer stepped;
        LiveParticles(stepped, 3, life, 0.0f);
        stepped.SetUsesRotationalSpeed();
        Vector3f velocityLow, velocityHigh, forceLow, forceHigh;
        velocity.CalculateProceduralBounds(velocityLow, velocityHigh, Matrix4x4f(), life);
        force.CalculateProceduralBounds(forceLow, forceHigh, Matrix4x4f(), life);
        std::vector<Vector3f> byVelocity(3, Vector3f(0, 0, 0));
        for (float age = 0.0f; age < 1.5f - dt * 0.5f; age += dt)
        {
            for (size_t i = 0; i < 3; ++i)
            {
                stepped.animatedVelocity[i] = Vector3f(0, 0, 0);
                stepped.rotationalSpeed[i] = 0.0f;
            }
            // The midpoint of the step, so that the sum converges on the integral quickly.
            for (size_t i = 0; i < 3; ++i)
                stepped.lifetime[i] = life - (age + dt * 0.5f);
            rotation.Update(main, state, stepped, 0, 3);
            velocity.Update(main, state, stepped, 0, 3);
            const std::vector<Vector3f> before(stepped.velocity.begin(), stepped.velocity.end());
            force.Update(main, state, stepped, 0, 3, dt);
            for (size_t i = 0; i < 3; ++i)
            {
                // The force's velocity at the step's middle moves the particle over the step.
                stepped.position[i] += (before[i] + stepped.velocity[i]) * (0.5f * dt);
                byVelocity[i] += stepped.animatedVelocity[i] * dt;
                stepped.rotation[i] += stepped.rotationalSpeed[i] * dt;
                const Vector3f p = byVelocity[i];
                const Vector3f q = stepped.position[i];
                ASSERT_TRUE(p.x >= velocityLow.x - 1e-3f && p.x <= velocityHigh.x + 1e-3f && p.y >= velocityLow.y - 1e-3f &&
                            p.y <= velocityHigh.y + 1e-3f)
                    << c.name << ": velocity bounds " << Text(p);
                ASSERT_TRUE(q.x >= forceLow.x - 1e-3f && q.x <= forceHigh.x + 1e-3f && q.z >= forceLow.z - 1e-3f &&
                            q.z <= forceHigh.z + 1e-3f)
                    << c.name << ": force bounds " << Text(q);
            }
        }
        ParticleBuffer closed;
        LiveParticles(closed, 3, life, 1.5f);
        rotation.UpdateProcedural(state, closed);
        force.UpdateProcedural(main, state, closed);
        for (size_t i = 0; i < 3; ++i)
        {
            EXPECT_NEAR(closed.rotation[i], stepped.rotation[i], 2e-3f) << c.name << " rotation " << i;
            EXPECT_TRUE(Near(closed.velocity[i], stepped.velocity[i], 2e-3f))
                << c.name << " force velocity " << Text(closed.velocity[i]) << " against " << Text(stepped.velocity[i]);
            EXPECT_TRUE(Near(closed.position[i], stepped.position[i], 2e-3f))
                << c.name << " force position " << Text(closed.position[i]) << " against " << Text(stepped.position[i]);
        }
        ParticleBuffer moved;
        LiveParticles(moved, 3, life, 1.5f);
        velocity.UpdateProcedural(main, state, moved);
        for (size_t i = 0; i < 3; ++i)
        {
            EXPECT_TRUE(Near(moved.position[i], byVelocity[i], 2e-3f))
                << c.name << " velocity displacement " << Text(moved.position[i]) << " against " << Text(byVelocity[i]);
            EXPECT_TRUE(Near(moved.animatedVelocity[i], stepped.animatedVelocity[i], 2e-2f)) << c.name;
        }
    }
}
