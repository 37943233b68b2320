#pragma once
// Sampling a clip's curves at a time: the streamed cubic segments through a per-clip key cache
// that remembers how far the key stream has been read, the dense samples by linear
// interpolation, then the constants. Curves are numbered streamed first, then dense, then
// constant. Nothing here allocates once the memory and output exist.

#include "Modules/Animation/Kinetra/ClipMuscleConstant.h"

#include <cstdint>

namespace kinetra
{
// Per clip and animator: the current segment of every streamed curve and the stream position.
struct ClipMemory
{
    // Five floats per streamed curve: segment start time, c0, c1, c2, c3.
    OffsetPtr<float> m_KeyCache;
    uint32_t m_StreamedCurveCount = 0;
    float m_CachedTime = 0.0f;
    // Byte offset of the next unread group.
    int32_t m_StreamPosition = 0;
    uint32_t m_ConstantCurveCount = 0;
};

// Past its m_Count curves, an output made by CreateClipOutput holds kClipOutputRoom floats of 0,
// so the curves of a vector value are read in one four-float load from any curve index.
constexpr uint32_t kClipOutputRoom = 3;

struct ClipOutput
{
    uint32_t m_Count = 0;
    OffsetPtr<float> m_Values;
};

constexpr uint32_t kStreamedKeyFloats = 5;
// A group starts with its time and key count; each key is a curve index and four coefficients.
constexpr uint32_t kStreamedGroupHeaderBytes = 8;
constexpr uint32_t kStreamedKeyBytes = 20;

uint32_t GetClipCurveCount(const Clip& clip);

// totalCurveCount is the clip's curve count (streamed + dense + constant). Null when the
// allocator fails.
ClipMemory* CreateClipMemory(const Clip& clip, uint32_t totalCurveCount, memory::Allocator& allocator);
void DestroyClipMemory(ClipMemory* memory, memory::Allocator& allocator);
ClipOutput* CreateClipOutput(uint32_t curveCount, memory::Allocator& allocator);
void DestroyClipOutput(ClipOutput* output, memory::Allocator& allocator);

// Every curve's value at time, in curve order; writes at most the output's count.
void EvaluateClip(const Clip& clip, float time, ClipMemory& memory, ClipOutput& output);
// One curve's value; 0 for an index past the clip's curves.
float EvaluateClipCurve(const Clip& clip, ClipMemory& memory, uint32_t curveIndex, float time);
} // namespace kinetra
