#pragma once
// Compiles clips into the constant the animator samples: streamed curves from Hermite keys
// (cubic segments grouped by start time, ended by a group later than any sample time), dense
// curves from evenly spaced samples, constant curves, and the 134 slots naming what each curve
// animates. The reference transforms, the delta pose and each curve's start and stop values are
// sampled from the compiled curves, so they agree with what the animator reads.

#include "Modules/Animation/Kinetra/ClipMuscleConstant.h"

#include <cstdint>
#include <vector>

namespace kinetra::builder
{
struct HermiteKey
{
    float time = 0.0f;
    float value = 0.0f;
    float inSlope = 0.0f;
    float outSlope = 0.0f;
};

struct ClipDescription
{
    // Curves are numbered in this order: streamed, dense, constant.
    std::vector<std::vector<HermiteKey>> streamedCurves;
    // Per dense curve one sample per frame; every curve has the same frame count.
    std::vector<std::vector<float>> denseCurves;
    float denseBeginTime = 0.0f;
    float denseSampleRate = 30.0f;
    std::vector<float> constantCurves;
    // Per slot the curve that animates it, -1 for none.
    std::vector<int32_t> indexArray = std::vector<int32_t>(kMuscleClipIndexCount, -1);

    float startTime = 0.0f;
    float stopTime = 1.0f;
    float cycleOffset = 0.0f;
    float orientationOffsetY = 0.0f;
    float level = 0.0f;
    bool mirror = false;
    bool loopTime = false;
    bool loopBlend = false;
    bool loopBlendOrientation = false;
    bool loopBlendPositionY = false;
    bool loopBlendPositionXZ = false;
    bool keepOriginalOrientation = false;
    bool keepOriginalPositionY = false;
    bool keepOriginalPositionXZ = false;
    bool heightFromFeet = false;
};

// The key stream of the streamed curves, as 32-bit words.
std::vector<uint32_t> BuildStreamedKeys(const std::vector<std::vector<HermiteKey>>& curves);

// Every record and array a separate allocation of the allocator; null when it fails.
ClipMuscleConstant* BuildClipMuscleConstant(const ClipDescription& description, memory::Allocator& allocator);

// A looping clip of one second whose motion walks along z and sways the root, its curves in
// all three forms: the sample application's and the benchmarks' clip.
ClipDescription SampleWalkClipDescription();
} // namespace kinetra::builder
