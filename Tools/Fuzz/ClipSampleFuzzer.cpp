// libFuzzer driver for clip sampling: the bytes are a compiled clip constant's binary stream
// (its streamed key stream, dense and constant data and slot index array, read with the engine's
// own reader), then sampled as an animator plays it: every curve at times forward, backward and
// outside the clip, single curves in and past range, the transform slots, the clip's poses, and
// the root motion of generic and humanoid clips with targets, reverse and mirroring. Nothing may
// read or write outside the clip's data, the key cache or the output.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Modules/Animation/Kinetra/ChainedAllocator.h"
#include "Modules/Animator/Kinetra/ClipMuscle.h"
#include "Modules/Animator/Kinetra/GenericClipMotion.h"
#include "Modules/Animator/Kinetra/HumanClipMotion.h"
#include "Tools/KinetraBuilder/ConstantStreams.h"

#include <cmath>
#include <limits>
#include <vector>

namespace
{
// Small blocks so that values cross block ends.
constexpr uint64_t kBlockSize = 64;
// Clips larger than this are read but not sampled: their records would only measure the
// machine's memory.
constexpr uint32_t kLargestSampledCurveCount = 1u << 16;

void Sample(const kinetra::ClipMuscleConstant& constant, kinetra::memory::ChainedAllocator& allocator)
{
    using namespace kinetra;
    const Clip* clip = constant.m_Clip.Get();
    const uint32_t count = GetClipMuscleCurveCount(constant);
    if (clip == nullptr || count > kLargestSampledCurveCount)
        return;
    ClipMemory* memory = CreateClipMemory(*clip, count, allocator);
    ClipOutput* output = CreateClipOutput(count, allocator);
    if (memory == nullptr || (count > 0 && output == nullptr))
        return;
    const float mid = 0.5f * (constant.m_StartTime + constant.m_StopTime);
    const float times[] = {-1.0f,
                           constant.m_StartTime,
                           mid,
                           constant.m_StopTime,
                           constant.m_StopTime + 0.5f,
                           mid,
                           0.25f,
                           std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(),
                           1e30f};
    float sink = 0.0f;
    for (float time : times)
    {
        if (output != nullptr)
            EvaluateClip(*clip, time, *memory, *output);
        for (uint32_t curve : {0u, count / 2, count - 1, count, count + 1, 0xFFFFFFFFu})
            sink += EvaluateClipCurve(*clip, *memory, curve, time);
        sink += EvaluateClipMotionX(constant, *memory, time).t.x;
        sink += EvaluateClipRootX(constant, *memory, time).q.w;
        sink += EvaluateClipGoalX(constant, *memory, 3, time).t.z;
    }
    HumanPose pose;
    HumanPoseFromClipStart(constant, pose);
    std::vector<float> values(count, 0.0f);
    if (output != nullptr)
        EvaluateClip(*clip, mid, *memory, *output);
    for (uint32_t i = 0; output != nullptr && i < count; ++i)
        values[i] = output->m_Values[i];

    ClipMotionInput inputs[4];
    inputs[0] = {0.5f, 0.2f, 0, 1.0f, false, false, 0.0f};
    inputs[1] = {0.1f, 0.8f, 2, 0.3f, true, true, 0.25f};
    inputs[2] = {2.3f, 2.2f, 5, 4.5f, false, true, -0.5f};
    inputs[3] = {0.3f, 0.3f, 1, 1.0f, true, false, 0.0f};
    for (const ClipMotionInput& input : inputs)
    {
        MotionOutput motion;
        ComputeGenericClipMotion(constant, input, motion, *memory);
        EvaluatePreviousRootAndFeet(constant, input, motion, *memory);
        ComputeHumanClipMotion(constant, input, values.data(), motion, pose, *memory);
        sink += motion.m_DX.t.x + motion.m_TargetX.q.y;
    }
    volatile float kept = sink;
    (void)kept;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    kinetra::memory::ChainedAllocator allocator;
    kinetra::ClipMuscleConstant* constant = kinetra::CreateClipMuscleConstant(allocator);
    if (constant == nullptr)
        return 0;
    if (kinetra::builder::ReadRecordBytes(*constant, allocator, bytes, kBlockSize).end > bytes.size() + 4)
        __builtin_trap();
    Sample(*constant, allocator);
    return 0;
}
