// Each curve-driven module's update over 100,000 particles: with its curve in the two-segment
// polynomial form the modules evaluate, against the same keys evaluated as a keyed curve, in the
// same run. The polynomial form is to be at least 3x faster. The colour tint pass over a gradient
// is to allocate nothing ("allocations" counts engine allocations per pass).
#include "Modules/Particles/ColorModules.h"
#include "Modules/Particles/ParticleBuffer.h"
#include "Modules/Particles/ParticleSystemMainState.h"
#include "Modules/Particles/ParticleSystemRuntimeState.h"
#include "Modules/Particles/RotationModules.h"
#include "Modules/Particles/SizeModules.h"
#include "Modules/Particles/UVModule.h"
#include "Modules/Particles/VelocityModules.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
constexpr size_t kParticles = 100000;

int64_t s_Allocations = 0;

void CountAllocation(size_t, MemoryLabel)
{
    ++s_Allocations;
}

void FillParticles(ParticleBuffer& particles)
{
    particles.SetUsesRotationalSpeed();
    particles.SetParticleCount(kParticles);
    Rand rand(11);
    for (size_t i = 0; i < kParticles; ++i)
    {
        const float life = 1.0f + 4.0f * rand.GetFloat();
        particles.startLifetime[i] = life;
        particles.lifetime[i] = life * rand.GetFloat();
        particles.randomSeed[i] = rand.Get();
        particles.position[i] = Vector3f(0.0f, 0.0f, 0.0f);
        particles.velocity[i] = Vector3f(rand.GetFloat() * 4.0f, rand.GetFloat(), -rand.GetFloat());
        particles.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
        particles.rotationalSpeed[i] = 0.0f;
        particles.color[i] = ColorRGBA(255, 255, 255, 255);
        particles.size[i] = 1.0f;
    }
}

// Random between two curves of three and two keys; evaluated through the two-segment form only
// when `polynomial` builds it, otherwise by the keys.
MinMaxCurve ShapedCurve(bool polynomial)
{
    MinMaxCurve curve;
    curve.minMaxState = MinMaxCurveMode::TwoCurves;
    curve.scalar = 0.8f;
    const Keyframe upper[3] = {Keyframe(0.0f, 0.2f, 0.0f, 2.0f), Keyframe(0.4f, 1.0f, 0.0f, 0.0f),
                               Keyframe(1.0f, 0.1f, -1.0f, 0.0f)};
    const Keyframe lower[2] = {Keyframe(0.0f, 0.0f, 0.0f, 1.0f), Keyframe(1.0f, 0.5f, 0.0f, 0.0f)};
    curve.maxCurve.Assign(upper, upper + 3);
    curve.minCurve.Assign(lower, lower + 2);
    if (polynomial && !curve.BuildOptimizedCurves())
        return MinMaxCurve();
    return curve;
}

enum class Module
{
    Size,
    SizeBySpeed,
    Rotation,
    RotationBySpeed,
    Velocity,
    Force,
    ClampVelocity,
    TextureSheet,
};

void BM_ModuleUpdate(benchmark::State& state, Module module, bool polynomial)
{
    ParticleBuffer particles;
    FillParticles(particles);
    std::vector<float> out(kParticles, 1.0f);
    const ParticleSystemMainState main;
    const ParticleSystemRuntimeState runtime;
    SizeModule size;
    SizeBySpeedModule sizeBySpeed;
    RotationModule rotation;
    RotationBySpeedModule rotationBySpeed;
    VelocityModule velocity;
    ForceModule force;
    ClampVelocityModule clamp;
    UVModule sheet;
    size.curve = sizeBySpeed.curve = rotation.curve = rotationBySpeed.curve = ShapedCurve(polynomial);
    velocity.x = velocity.y = velocity.z = force.x = force.y = force.z = ShapedCurve(polynomial);
    clamp.magnitude = sheet.frameOverTime = ShapedCurve(polynomial);
    sizeBySpeed.range = rotationBySpeed.range = Vector2f(0.0f, 4.0f);
    clamp.dampen = 0.5f;
    sheet.tilesX = sheet.tilesY = 4;
    for (auto _ : state)
    {
        switch (module)
        {
        case Module::Size: size.Update(particles, out.data(), 0, kParticles); break;
        case Module::SizeBySpeed: sizeBySpeed.Update(particles, out.data(), 0, kParticles); break;
        case Module::Rotation: rotation.Update(main, runtime, particles, 0, kParticles); break;
        case Module::RotationBySpeed: rotationBySpeed.Update(main, runtime, particles, 0, kParticles); break;
        case Module::Velocity: velocity.Update(main, runtime, particles, 0, kParticles); break;
        case Module::Force: force.Update(main, runtime, particles, 0, kParticles, 0.01f); break;
        case Module::ClampVelocity: clamp.Update(main, runtime, particles, 0, kParticles); break;
        case Module::TextureSheet: sheet.Update(particles, out.data(), 0, kParticles); break;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::DoNotOptimize(particles.velocity.begin());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kParticles));
}

// Each module twice, polynomial first, so the two runs of one module sit side by side.
const bool s_ModuleBenchmarks = [] {
    const struct
    {
        const char* name;
        Module module;
    } modules[] = {
        {"size", Module::Size},
        {"size_by_speed", Module::SizeBySpeed},
        {"rotation", Module::Rotation},
        {"rotation_by_speed", Module::RotationBySpeed},
        {"velocity", Module::Velocity},
        {"force", Module::Force},
        {"clamp_velocity", Module::ClampVelocity},
        {"texture_sheet", Module::TextureSheet},
    };
    for (const auto& entry : modules)
    {
        for (bool polynomial : {true, false})
        {
            const std::string name =
                std::string("BM_ModuleUpdate/") + entry.name + (polynomial ? "_polynomial" : "_keyed");
            benchmark::RegisterBenchmark(name.c_str(), BM_ModuleUpdate, entry.module, polynomial)
                ->Unit(benchmark::kMicrosecond);
        }
    }
    return true;
}();

void BM_ColorTintPass(benchmark::State& state, MinMaxGradientMode mode)
{
    ParticleBuffer particles;
    FillParticles(particles);
    std::vector<ColorRGBA> colors(kParticles, ColorRGBA(255, 255, 255, 255));
    ColorModule color;
    color.gradient.minMaxState = mode;
    for (Gradient* gradient : {&color.gradient.maxGradient, &color.gradient.minGradient})
    {
        gradient->m_NumColorKeys = 3;
        gradient->m_NumAlphaKeys = 2;
        gradient->m_Keys[0] = ColorRGBA(255, 40, 0, 255);
        gradient->m_Keys[1] = ColorRGBA(40, 255, 90, 0);
        gradient->m_Keys[2] = ColorRGBA(0, 60, 255, 255);
        gradient->m_ColorTimes[0] = 0;
        gradient->m_ColorTimes[1] = 30000;
        gradient->m_ColorTimes[2] = 65535;
        gradient->m_AlphaTimes[0] = 0;
        gradient->m_AlphaTimes[1] = 65535;
    }
    s_Allocations = 0;
    SetAllocationObserver(&CountAllocation);
    for (auto _ : state)
    {
        color.Update(particles, colors.data(), 0, kParticles);
        benchmark::DoNotOptimize(colors.data());
    }
    SetAllocationObserver(nullptr);
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(s_Allocations), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kParticles));
}
BENCHMARK_CAPTURE(BM_ColorTintPass, gradient, MinMaxGradientMode::Gradient)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ColorTintPass, two_gradients, MinMaxGradientMode::TwoGradients)->Unit(benchmark::kMicrosecond);
} // namespace
