#include "Runtime/Renderers/CompressedAnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr float kTimeStepsPerSecond = 100.0f;
constexpr float kSecondsPerTimeStep = 0.01f;
constexpr int kSlopeBits = 6;
constexpr int kFloatsPerQuaternion = 4;

bool SameSlopes(const Quaternionf& a, const Quaternionf& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// A damaged key time (not finite, or past what 64 bits of steps hold) is pinned to the nearest
// step count the items can hold; converting it unchecked is undefined.
int64_t TimeStepsFromBase(float steps)
{
    constexpr float kMostSteps = 4611686018427387904.0f; // 2^62
    return steps > 0.0f ? static_cast<int64_t>(std::min(steps, kMostSteps)) : 0;
}

CurveWrapMode WrapModeFrom(int32_t stored)
{
    switch (stored)
    {
    case 0: return CurveWrapMode::PingPong;
    case 1: return CurveWrapMode::Repeat;
    default: return CurveWrapMode::Clamp;
    }
}
} // namespace

void CompressQuaternionCurve(CompressedAnimationCurve& out, const AnimationCurveQuat& curve, const std::string& path)
{
    const std::vector<KeyframeTpl<Quaternionf>>& keys = curve.GetKeys();
    const auto count = static_cast<uint32_t>(keys.size());
    float base = 0.0f;
    for (const auto& key : keys)
        base = std::min(base, key.time);
    std::vector<uint32_t> steps(count);
    std::vector<Quaternionf> values(count);
    int64_t previous = 0;
    bool outDiffers = false;
    for (uint32_t k = 0; k < count; ++k)
    {
        const auto d = TimeStepsFromBase((keys[k].time - base) * kTimeStepsPerSecond);
        steps[k] = static_cast<uint32_t>(d - previous);
        previous = d;
        values[k] = keys[k].value;
        outDiffers |= !SameSlopes(keys[k].inSlope, keys[k].outSlope);
    }
    std::vector<Quaternionf> slopes;
    slopes.reserve(outDiffers ? 2 * count : count);
    for (const auto& key : keys)
        slopes.push_back(key.inSlope);
    if (outDiffers)
        for (const auto& key : keys)
            slopes.push_back(key.outSlope);
    out.m_Path = path;
    out.m_Times.PackInts(steps.data(), count);
    out.m_Values.PackQuaternions(values.data(), count);
    out.m_Slopes.PackFloats(reinterpret_cast<const float*>(slopes.data()), 1, sizeof(float),
                            static_cast<int>(slopes.size() * kFloatsPerQuaternion), kSlopeBits, false);
    out.m_PreInfinity = static_cast<int32_t>(curve.GetPreInfinity());
    out.m_PostInfinity = static_cast<int32_t>(curve.GetPostInfinity());
}

bool DecompressQuaternionCurve(const CompressedAnimationCurve& in, AnimationCurveQuat& curve, std::string& path)
{
    curve.Assign(nullptr, nullptr);
    path = in.m_Path;
    curve.SetPreInfinity(WrapModeFrom(in.m_PreInfinity));
    curve.SetPostInfinity(WrapModeFrom(in.m_PostInfinity));
    if (!in.m_Times.IsConsistent() || !in.m_Values.IsConsistent() || !in.m_Slopes.IsConsistent())
        return false;
    // A stream with more values than times (or the other way) gives the keys both describe; keys
    // past the stored slopes get zero slopes.
    const uint32_t timeCount = in.m_Times.m_NumItems;
    const uint32_t count = std::min(timeCount, in.m_Values.m_NumItems);
    if (count == 0)
        return true;
    const uint64_t slopeFloats = in.m_Slopes.m_NumItems;
    const bool inAndOut = slopeFloats == uint64_t(timeCount) * 2 * kFloatsPerQuaternion;
    // Items of 0 bits take no bytes, so their count says nothing about the input's size: such
    // vectors are not unpacked item by item (every time step is 0, every slope the start).
    std::vector<uint32_t> steps(in.m_Times.m_BitSize == 0 ? count : timeCount, 0);
    std::vector<Quaternionf> values(in.m_Values.m_NumItems);
    const bool constantSlopes = in.m_Slopes.m_BitSize == 0;
    std::vector<float> slopes(constantSlopes ? 0 : static_cast<size_t>(slopeFloats));
    if ((in.m_Times.m_BitSize != 0 && !in.m_Times.UnpackInts(steps.data())) ||
        !in.m_Values.UnpackQuaternions(values.data()) ||
        (!slopes.empty() && !in.m_Slopes.UnpackFloats(slopes.data(), 1, sizeof(float))))
        return false;
    const float slopeStart = in.m_Slopes.m_Start;
    const auto slopeAt = [&](uint64_t first) {
        if (first + kFloatsPerQuaternion > slopeFloats)
            return Quaternionf(0.0f, 0.0f, 0.0f, 0.0f);
        if (constantSlopes)
            return Quaternionf(slopeStart, slopeStart, slopeStart, slopeStart);
        return Quaternionf(slopes[first], slopes[first + 1], slopes[first + 2], slopes[first + 3]);
    };
    std::vector<KeyframeTpl<Quaternionf>> keys(count);
    uint64_t sum = 0;
    for (uint32_t k = 0; k < count; ++k)
    {
        sum += steps[k];
        const uint64_t inFirst = uint64_t(k) * kFloatsPerQuaternion;
        keys[k].time = static_cast<float>(sum) * kSecondsPerTimeStep;
        keys[k].value = values[k];
        keys[k].inSlope = slopeAt(inFirst);
        keys[k].outSlope = inAndOut ? slopeAt(uint64_t(timeCount) * kFloatsPerQuaternion + inFirst) : keys[k].inSlope;
    }
    curve.Assign(keys.data(), keys.data() + keys.size());
    return true;
}
