#include "Tools/KinetraBuilder/ClipBuilder.h"

#include "Modules/Animation/Kinetra/ChainedAllocator.h"
#include "Modules/Animator/Kinetra/ClipMuscle.h"
#include "Modules/Animator/Kinetra/HumanPoseOps.h"
#include "Tools/KinetraBuilder/BuilderArrays.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

namespace kinetra::builder
{
namespace
{
struct Segment
{
    float time = 0.0f;
    int32_t curve = 0;
    float coefficients[4] = {};
};

// The cubic in d = t - from.time through both keys with their slopes.
Segment HermiteSegment(int32_t curve, const HermiteKey& from, const HermiteKey& to)
{
    Segment segment;
    segment.time = from.time;
    segment.curve = curve;
    const float span = to.time - from.time;
    const float m0 = from.outSlope;
    const float m1 = to.inSlope;
    const float rise = to.value - from.value;
    if (span > 0.0f)
    {
        segment.coefficients[0] = (m0 + m1 - 2.0f * rise / span) / (span * span);
        segment.coefficients[1] = (3.0f * rise / span - 2.0f * m0 - m1) / span;
    }
    segment.coefficients[2] = m0;
    segment.coefficients[3] = from.value;
    return segment;
}

template <class T>
void AppendWord(std::vector<uint32_t>& words, T value)
{
    static_assert(sizeof(T) == sizeof(uint32_t));
    uint32_t word;
    std::memcpy(&word, &value, sizeof(word));
    words.push_back(word);
}

void WriteSlotReferences(ClipMuscleConstant& constant)
{
    Clip& clip = *constant.m_Clip.Get();
    const uint32_t curveCount = GetClipCurveCount(clip);
    memory::ChainedAllocator scratch;
    ClipMemory* memory = CreateClipMemory(clip, curveCount, scratch);
    ClipOutput* start = CreateClipOutput(curveCount, scratch);
    ClipOutput* stop = CreateClipOutput(curveCount, scratch);
    if (memory == nullptr || (curveCount > 0 && (start == nullptr || stop == nullptr)))
        return;
    if (curveCount > 0)
    {
        EvaluateClip(clip, constant.m_StartTime, *memory, *start);
        EvaluateClip(clip, constant.m_StopTime, *memory, *stop);
        ValueDelta* deltas = constant.m_ValueArrayDelta.Get();
        for (uint32_t i = 0; deltas != nullptr && i < curveCount; ++i)
            deltas[i] = {start->m_Values[i], stop->m_Values[i]};
    }
    constant.m_MotionStartX = EvaluateClipMotionX(constant, *memory, constant.m_StartTime);
    constant.m_MotionStopX = EvaluateClipMotionX(constant, *memory, constant.m_StopTime);
    constant.m_StartX = EvaluateClipRootX(constant, *memory, constant.m_StartTime);
    constant.m_LeftFootStartX = EvaluateClipGoalX(constant, *memory, 0, constant.m_StartTime);
    constant.m_RightFootStartX = EvaluateClipGoalX(constant, *memory, 1, constant.m_StartTime);
    if (curveCount == 0)
        return;
    // The difference that carries the stop pose back onto the start pose.
    HumanPose startPose, stopPose;
    HumanPoseFromClipValues(constant, start->m_Values.Get(), startPose);
    HumanPoseFromClipValues(constant, stop->m_Values.Get(), stopPose);
    HumanPoseSubtract(constant.m_DeltaPose, startPose, stopPose);
}
} // namespace

std::vector<uint32_t> BuildStreamedKeys(const std::vector<std::vector<HermiteKey>>& curves)
{
    std::vector<Segment> segments;
    for (size_t c = 0; c < curves.size(); ++c)
    {
        const std::vector<HermiteKey>& keys = curves[c];
        const int32_t curve = static_cast<int32_t>(c);
        for (size_t k = 0; k + 1 < keys.size(); ++k)
            segments.push_back(HermiteSegment(curve, keys[k], keys[k + 1]));
        // The last key holds its value from then on.
        if (!keys.empty())
            segments.push_back(HermiteSegment(curve, keys.back(), {keys.back().time, keys.back().value, 0.0f, 0.0f}));
    }
    std::stable_sort(segments.begin(), segments.end(),
                     [](const Segment& a, const Segment& b) { return a.time < b.time; });
    std::vector<uint32_t> words;
    for (size_t first = 0; first < segments.size();)
    {
        size_t end = first;
        while (end < segments.size() && segments[end].time == segments[first].time)
            ++end;
        AppendWord(words, segments[first].time);
        AppendWord(words, static_cast<int32_t>(end - first));
        for (size_t s = first; s < end; ++s)
        {
            AppendWord(words, segments[s].curve);
            for (float coefficient : segments[s].coefficients)
                AppendWord(words, coefficient);
        }
        first = end;
    }
    // Later than any time the clip is sampled at, so reading never runs off the stream.
    AppendWord(words, std::numeric_limits<float>::infinity());
    AppendWord(words, int32_t{0});
    return words;
}

ClipMuscleConstant* BuildClipMuscleConstant(const ClipDescription& description, memory::Allocator& allocator)
{
    ClipMuscleConstant* constant = CreateClipMuscleConstant(allocator);
    Clip* clip = AllocateRecords<Clip>(1, allocator);
    if (constant == nullptr || clip == nullptr)
        return nullptr;
    constant->m_Clip.Set(clip);

    AssignArray(clip->m_StreamedClip.data, clip->m_StreamedClip.dataSize, BuildStreamedKeys(description.streamedCurves),
                allocator);
    clip->m_StreamedClip.curveCount = static_cast<uint32_t>(description.streamedCurves.size());

    DenseClip& dense = clip->m_DenseClip;
    const size_t frameCount = description.denseCurves.empty() ? 0 : description.denseCurves[0].size();
    std::vector<float> samples(frameCount * description.denseCurves.size(), 0.0f);
    for (size_t k = 0; k < description.denseCurves.size(); ++k)
        for (size_t f = 0; f < frameCount && f < description.denseCurves[k].size(); ++f)
            samples[f * description.denseCurves.size() + k] = description.denseCurves[k][f];
    dense.m_FrameCount = static_cast<int32_t>(frameCount);
    dense.m_CurveCount = static_cast<uint32_t>(description.denseCurves.size());
    dense.m_SampleRate = description.denseSampleRate;
    dense.m_BeginTime = description.denseBeginTime;
    AssignArray(dense.m_SampleArray, dense.m_SampleArraySize, samples, allocator);
    AssignArray(clip->m_ConstantClip.data, clip->m_ConstantClip.dataSize, description.constantCurves, allocator);

    for (int slot = 0; slot < kMuscleClipIndexCount; ++slot)
        constant->m_IndexArray[slot] =
            slot < static_cast<int>(description.indexArray.size()) ? description.indexArray[slot] : -1;
    constant->m_StartTime = description.startTime;
    constant->m_StopTime = description.stopTime;
    constant->m_CycleOffset = description.cycleOffset;
    constant->m_OrientationOffsetY = description.orientationOffsetY;
    constant->m_Level = description.level;
    constant->m_Mirror = description.mirror;
    constant->m_LoopTime = description.loopTime;
    constant->m_LoopBlend = description.loopBlend;
    constant->m_LoopBlendOrientation = description.loopBlendOrientation;
    constant->m_LoopBlendPositionY = description.loopBlendPositionY;
    constant->m_LoopBlendPositionXZ = description.loopBlendPositionXZ;
    constant->m_KeepOriginalOrientation = description.keepOriginalOrientation;
    constant->m_KeepOriginalPositionY = description.keepOriginalPositionY;
    constant->m_KeepOriginalPositionXZ = description.keepOriginalPositionXZ;
    constant->m_HeightFromFeet = description.heightFromFeet;

    const uint32_t curveCount = GetClipCurveCount(*clip);
    constant->m_ValueArrayDelta.Set(AllocateRecords<ValueDelta>(curveCount, allocator));
    constant->m_ValueArrayDeltaCount = constant->m_ValueArrayDelta.IsNull() ? 0 : curveCount;
    WriteSlotReferences(*constant);
    return constant;
}

ClipDescription SampleWalkClipDescription()
{
    constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
    constexpr float kSway = 0.05f;
    ClipDescription description;
    description.loopTime = true;
    // Streamed: the motion and the root walk forward at 1 unit per second; the root sways.
    const std::vector<HermiteKey> forward = {{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
    std::vector<HermiteKey> sway;
    for (int k = 0; k <= 8; ++k)
    {
        const float t = k / 8.0f;
        const float slope = kSway * kTwoPi * std::cos(kTwoPi * t);
        sway.push_back({t, kSway * std::sin(kTwoPi * t), slope, slope});
    }
    description.streamedCurves = {forward, forward, sway};
    // Dense: the root bobs twice per step cycle.
    std::vector<float> bob;
    for (int f = 0; f <= 30; ++f)
        bob.push_back(1.0f + 0.02f * std::cos(2.0f * kTwoPi * f / 30.0f));
    description.denseCurves = {bob};
    description.denseSampleRate = 30.0f;
    // Constant: both rotations' w, a slight forward lean of the spine and the motion's x (root
    // motion is read only from clips that animate "MotionT.x").
    description.constantCurves = {1.0f, 1.0f, 0.1f, 0.0f};
    description.indexArray[0] = 7;  // MotionT.x
    description.indexArray[2] = 0;  // MotionT.z
    description.indexArray[9] = 1;  // RootT.z
    description.indexArray[7] = 2;  // RootT.x
    description.indexArray[8] = 3;  // RootT.y
    description.indexArray[6] = 4;  // MotionQ.w
    description.indexArray[13] = 5; // RootQ.w
    description.indexArray[42] = 6; // Spine Front-Back
    return description;
}
} // namespace kinetra::builder
