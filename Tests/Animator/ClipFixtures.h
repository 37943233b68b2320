#pragma once
// Clips for the sampling and root-motion tests, compiled by the clip builder from functions of
// time, with the sampling records they play through.

#include "Modules/Animation/Kinetra/ChainedAllocator.h"
#include "Modules/Animator/Kinetra/ClipMuscle.h"
#include "Tools/KinetraBuilder/ClipBuilder.h"

#include <functional>
#include <vector>

namespace clipfixtures
{
using namespace kinetra;

// Hermite keys of f every step from begin to end, slopes by central differences: within about
// 1e-6 of f for the smooth functions the tests use.
inline std::vector<builder::HermiteKey> KeysOf(const std::function<float(float)>& f, float begin, float end, float step)
{
    std::vector<builder::HermiteKey> keys;
    const int count = static_cast<int>((end - begin) / step + 0.5f);
    for (int k = 0; k <= count; ++k)
    {
        const float t = begin + step * k;
        const float h = 1e-3f;
        const float slope = (f(t + h) - f(t - h)) / (2.0f * h);
        keys.push_back({t, f(t), slope, slope});
    }
    return keys;
}

// A compiled clip with a memory and an output of all its curves.
struct PlayedClip
{
    explicit PlayedClip(const builder::ClipDescription& description)
        : constant(builder::BuildClipMuscleConstant(description, allocator))
    {
        const uint32_t count = GetClipMuscleCurveCount(*constant);
        memory = CreateClipMemory(*constant->m_Clip.Get(), count, allocator);
        output = CreateClipOutput(count, allocator);
    }
    const Clip& clip() const { return *constant->m_Clip.Get(); }
    const float* Sample(float time)
    {
        EvaluateClip(clip(), time, *memory, *output);
        return output->m_Values.Get();
    }

    memory::ChainedAllocator allocator;
    ClipMuscleConstant* constant = nullptr;
    ClipMemory* memory = nullptr;
    ClipOutput* output = nullptr;
};
} // namespace clipfixtures
