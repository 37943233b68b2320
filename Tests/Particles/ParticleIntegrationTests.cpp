#include "Modules/Particles/InitialModule.h"
#include "Modules/Particles/ParticleBuffer.h"
#include "Modules/Particles/ParticleIntegration.h"
#include "Modules/Particles/ParticleSystem.h"
#include "Tests/Particles/ParticleFrameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace particle_test;

namespace
{
// A reproducible spread of values, with some exact zeros of either sign among them.
struct Values
{
    uint32_t state;

    float Next(float low, float high)
    {
        state = state * 1664525u + 1013904223u;
        const uint32_t bits = state >> 8;
        if (bits % 13 == 0)
            return (bits & 1u) != 0 ? -0.0f : 0.0f;
        return low + (high - low) * static_cast<float>(bits) / static_cast<float>(1u << 24);
    }
    Vector3f NextVector(float range) { return Vector3f(Next(-range, range), Next(-range, range), Next(-range, range)); }
};

// Lifetimes near the step's length, so that about a third of the particles die, some of them side
// by side and some at the end.
void FillParticles(ParticleBuffer& particles, size_t count, bool rotationalSpeeds, uint32_t seed)
{
    if (rotationalSpeeds)
        particles.SetUsesRotationalSpeed();
    particles.SetParticleCount(count);
    Values values{seed};
    for (size_t i = 0; i < count; ++i)
    {
        particles.position[i] = values.NextVector(50.0f);
        particles.velocity[i] = values.NextVector(5.0f);
        particles.animatedVelocity[i] = values.NextVector(1.0f);
        particles.rotation[i] = values.Next(-3.0f, 3.0f);
        if (rotationalSpeeds)
            particles.rotationalSpeed[i] = values.Next(-2.0f, 2.0f);
        particles.size[i] = values.Next(0.1f, 2.0f);
        particles.color[i] = ColorRGBA(static_cast<uint8_t>(i), 10, 20, 255);
        particles.randomSeed[i] = static_cast<uint32_t>(i * 7919u);
        particles.lifetime[i] = values.Next(-0.01f, 0.06f);
        particles.startLifetime[i] = static_cast<float>(i);
        // Runs of particles with their accumulators already clear, one of them holding a -0.
        if (i / 8 % 3 == 0)
            particles.animatedVelocity[i] = Vector3f(0.0f, i % 24 == 5 ? -0.0f : 0.0f, 0.0f);
        if (i % 7 == 3)
        {
            // Resting on the origin: what the sum of zeros of either sign gives shows.
            particles.position[i] = Vector3f(-0.0f, -0.0f, 0.0f);
            particles.velocity[i] = Vector3f(-0.0f, 0.0f, -0.0f);
        }
    }
}

template <class T>
bool SameBits(const DynamicArray<T>& a, const DynamicArray<T>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

std::string Differences(const ParticleBuffer& a, const ParticleBuffer& b)
{
    std::string differing;
    const auto check = [&](const char* name, bool same) {
        if (!same)
            differing += std::string(" ") + name;
    };
    check("position", SameBits(a.position, b.position));
    check("velocity", SameBits(a.velocity, b.velocity));
    check("animatedVelocity", SameBits(a.animatedVelocity, b.animatedVelocity));
    check("rotation", SameBits(a.rotation, b.rotation));
    check("rotationalSpeed", SameBits(a.rotationalSpeed, b.rotationalSpeed));
    check("size", SameBits(a.size, b.size));
    check("color", SameBits(a.color, b.color));
    check("randomSeed", SameBits(a.randomSeed, b.randomSeed));
    check("lifetime", SameBits(a.lifetime, b.lifetime));
    check("startLifetime", SameBits(a.startLifetime, b.startLifetime));
    return differing;
}
} // namespace

TEST_F(ParticleFrameTest, OneSweepLeavesEveryParticleAsTheModuleAgeingAndMovePassesDo)
{
    ParticleSystem& system = AddSystem();
    struct Case
    {
        size_t count;
        size_t from;
        Vector3f gravity;
        bool rotationalSpeeds;
    };
    const Vector3f down(0.0f, -9.81f, 0.0f);
    // Gravity too weak to count over a step is not applied at all.
    const Vector3f faint(0.0f, -1e-3f, 0.0f);
    const Case cases[] = {
        {0, 0, down, false},   {1, 0, down, false},    {3, 0, {}, true},       {4, 0, down, true},
        {5, 0, faint, false},  {9, 2, down, false},    {17, 5, {}, false},     {64, 0, down, true},
        {203, 0, down, false}, {203, 11, faint, true}, {500, 0, {}, false},    {500, 3, {1, 2, 3}, true},
    };
    const float dt = 0.02f;
    for (const Case& c : cases)
    {
        for (uint32_t seed : {1u, 77u, 4242u})
        {
            ParticleBuffer passes;
            ParticleBuffer sweep;
            FillParticles(passes, c.count, c.rotationalSpeeds, seed);
            FillParticles(sweep, c.count, c.rotationalSpeeds, seed);
            system.UpdateModulesPreSimulation(passes, c.from, passes.GetParticleCount(), dt, c.gravity);
            system.IntegrateParticles(passes, c.from, dt);
            const Vector3f delta = c.gravity * dt;
            AgeAndMoveParticles(sweep, c.from, dt, delta, InitialModule::CountsAsGravityStep(delta));
            EXPECT_EQ(Differences(passes, sweep), "")
                << c.count << " particles from " << c.from << ", seed " << seed;
            if (c.count >= 64)
            {
                EXPECT_LT(sweep.GetParticleCount(), c.count) << "the case kills no particle";
            }
        }
    }
}

TEST(ParticlePositionBounds, FourAtATimeGiveTheBoxOfComparingOneByOne)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const auto oneByOne = [](const std::vector<Vector3f>& p, Vector3f& low, Vector3f& high) {
        low = p[0];
        high = p[0];
        for (size_t i = 1; i < p.size(); ++i)
        {
            low = Vector3f(std::min(low.x, p[i].x), std::min(low.y, p[i].y), std::min(low.z, p[i].z));
            high = Vector3f(std::max(high.x, p[i].x), std::max(high.y, p[i].y), std::max(high.z, p[i].z));
        }
    };
    std::vector<std::vector<Vector3f>> lists = {
        {{1, 2, 3}},
        {{1, 2, 3}, {-1, 5, 0}, {4, -2, 8}, {0, 0, 0}, {2, 2, 2}},
        // The extremes in the last group's tail and in the first group.
        {{0, 0, 0}, {9, -9, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {-7, 8, -6}},
        // A NaN after the first position is passed over, in the groups and in the tail.
        {{0, 0, 0}, {nan, 1, 2}, {3, nan, -4}, {-5, 6, nan}, {1, 1, 1}, {2, 2, 2}, {nan, nan, nan}},
    };
    Values values{9u};
    for (size_t count : {6u, 13u, 100u, 501u})
    {
        std::vector<Vector3f> p(count);
        for (Vector3f& v : p)
            v = values.NextVector(100.0f);
        lists.push_back(p);
    }
    for (const std::vector<Vector3f>& p : lists)
    {
        Vector3f low;
        Vector3f high;
        Vector3f expectedLow;
        Vector3f expectedHigh;
        PositionBounds(p.data(), p.size(), low, high);
        oneByOne(p, expectedLow, expectedHigh);
        EXPECT_EQ(low, expectedLow) << p.size() << " positions";
        EXPECT_EQ(high, expectedHigh) << p.size() << " positions";
    }
    // A NaN first position stays, as nothing compares below or above it.
    const std::vector<Vector3f> nanFirst = {{nan, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}, {5, 5, 5}};
    Vector3f low;
    Vector3f high;
    PositionBounds(nanFirst.data(), nanFirst.size(), low, high);
    EXPECT_TRUE(std::isnan(low.x) && std::isnan(high.x));
    EXPECT_EQ(low.y, 0.0f);
    EXPECT_EQ(high.z, 5.0f);
}
