#include "Modules/Animator/Kinetra/ClipSampling.h"

#include "Modules/Animator/Kinetra/RuntimeArrays.h"

#include <cmath>
#include <cstring>
#include <limits>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace kinetra
{
namespace
{
// The stream position is a signed 32-bit byte offset; a longer stream is read up to that.
constexpr uint64_t kLargestStreamBytes = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());

uint64_t StreamBytes(const StreamedClip& streamed)
{
    if (streamed.data.IsNull())
        return 0;
    const uint64_t bytes = static_cast<uint64_t>(streamed.dataSize) * sizeof(uint32_t);
    return bytes < kLargestStreamBytes ? bytes : kLargestStreamBytes;
}

template <class T>
T ReadStreamValue(const uint8_t* bytes, uint64_t position)
{
    T value;
    std::memcpy(&value, bytes + position, sizeof(T));
    return value;
}

void SeekStream(const Clip& clip, ClipMemory& memory, float time)
{
    if (time == memory.m_CachedTime)
        return;
    if (time < memory.m_CachedTime)
    {
        memory.m_StreamPosition = 0;
        memory.m_CachedTime = -std::numeric_limits<float>::infinity();
    }
    const StreamedClip& streamed = clip.m_StreamedClip;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(streamed.data.Get());
    const uint64_t size = StreamBytes(streamed);
    float* cache = memory.m_KeyCache.Get();
    uint64_t position = memory.m_StreamPosition > 0 ? static_cast<uint64_t>(memory.m_StreamPosition) : 0;
    while (position + kStreamedGroupHeaderBytes <= size)
    {
        const float groupTime = ReadStreamValue<float>(bytes, position);
        if (!(groupTime <= time))
            break;
        const int32_t keyCount = ReadStreamValue<int32_t>(bytes, position + 4);
        const uint64_t keyBytesLeft = size - position - kStreamedGroupHeaderBytes;
        // A group whose keys run past the data ends the stream: no later group can be trusted.
        if (keyCount < 0 || static_cast<uint64_t>(keyCount) > keyBytesLeft / kStreamedKeyBytes)
        {
            position = size;
            break;
        }
        uint64_t key = position + kStreamedGroupHeaderBytes;
        for (int32_t k = 0; k < keyCount; ++k, key += kStreamedKeyBytes)
        {
            const int32_t curve = ReadStreamValue<int32_t>(bytes, key);
            if (curve < 0 || static_cast<uint32_t>(curve) >= memory.m_StreamedCurveCount)
                continue;
            float* entry = cache + static_cast<size_t>(curve) * kStreamedKeyFloats;
            entry[0] = groupTime;
            std::memcpy(entry + 1, bytes + key + 4, 4 * sizeof(float));
        }
        position = key;
    }
    memory.m_StreamPosition = static_cast<int32_t>(position);
    memory.m_CachedTime = time;
}

inline float EvaluateSegment(const float* entry, float time)
{
    const float d = time - entry[0];
    return ((entry[1] * d + entry[2]) * d + entry[3]) * d + entry[4];
}

// The two frames and the fraction between them, the time clamped into the frames that exist.
struct DenseFrames
{
    const float* a = nullptr;
    const float* b = nullptr;
    float fraction = 0.0f;
};

bool FindDenseFrames(const DenseClip& dense, float time, DenseFrames& frames)
{
    const uint32_t curveCount = dense.m_CurveCount;
    if (curveCount == 0 || dense.m_FrameCount <= 0 || dense.m_SampleArray.IsNull())
        return false;
    // Frames the sample array really holds, so a short array is never read past its end.
    const uint32_t stored = dense.m_SampleArraySize / curveCount;
    const uint32_t frameCount = static_cast<uint32_t>(dense.m_FrameCount) < stored ? static_cast<uint32_t>(dense.m_FrameCount) : stored;
    if (frameCount == 0)
        return false;
    const float last = static_cast<float>(frameCount - 1);
    float u = (time - dense.m_BeginTime) * dense.m_SampleRate;
    // Clamped before splitting, so a time just before the first frame does not extrapolate
    // toward the second; NaN reads frame 0.
    u = !(u > 0.0f) ? 0.0f : (u > last ? last : u);
    const float whole = std::floor(u);
    const uint32_t a = static_cast<uint32_t>(whole);
    const uint32_t b = a + 1 < frameCount ? a + 1 : a;
    const float* samples = dense.m_SampleArray.Get();
    frames.a = samples + static_cast<size_t>(a) * curveCount;
    frames.b = samples + static_cast<size_t>(b) * curveCount;
    frames.fraction = u - whole;
    return true;
}

// Four curves per vector where the build has them.
void LerpFrames(const float* a, const float* b, float fraction, float* out, uint32_t count)
{
    uint32_t k = 0;
#if defined(__SSE__)
    const __m128 f = _mm_set1_ps(fraction);
    for (; k + 4 <= count; k += 4)
    {
        const __m128 va = _mm_loadu_ps(a + k);
        _mm_storeu_ps(out + k, _mm_add_ps(va, _mm_mul_ps(f, _mm_sub_ps(_mm_loadu_ps(b + k), va))));
    }
#endif
    for (; k < count; ++k)
        out[k] = a[k] + fraction * (b[k] - a[k]);
}

float ConstantValue(const ConstantClip& constants, uint32_t index)
{
    return index < constants.dataSize && !constants.data.IsNull() ? constants.data.Get()[index] : 0.0f;
}

uint32_t StreamedCurvesInCache(const Clip& clip, const ClipMemory& memory)
{
    const uint32_t count = clip.m_StreamedClip.curveCount;
    return count < memory.m_StreamedCurveCount ? count : memory.m_StreamedCurveCount;
}
} // namespace

uint32_t GetClipCurveCount(const Clip& clip)
{
    // Saturated: counts read from a file may add up past 32 bits, and a wrapped sum would let
    // curve indices past the real curves through.
    const uint64_t count = static_cast<uint64_t>(clip.m_StreamedClip.curveCount) + clip.m_DenseClip.m_CurveCount +
                           clip.m_ConstantClip.dataSize;
    return count < std::numeric_limits<uint32_t>::max() ? static_cast<uint32_t>(count)
                                                        : std::numeric_limits<uint32_t>::max();
}

ClipMemory* CreateClipMemory(const Clip& clip, uint32_t totalCurveCount, memory::Allocator& allocator)
{
    ClipMemory* memory = ConstructInBlob<ClipMemory>(allocator);
    if (memory == nullptr)
        return nullptr;
    const uint32_t streamed = clip.m_StreamedClip.curveCount;
    const uint64_t cacheFloats = static_cast<uint64_t>(streamed) * kStreamedKeyFloats;
    // Cleared, so a curve whose first key lies ahead reads 0 rather than stale memory. A count
    // whose cache could not even be sized is refused like a failed allocation.
    if (cacheFloats > std::numeric_limits<uint32_t>::max() ||
        !AssignRuntimeArray(memory->m_KeyCache, static_cast<uint32_t>(cacheFloats), allocator))
    {
        allocator.Deallocate(memory);
        return nullptr;
    }
    memory->m_StreamedCurveCount = streamed;
    memory->m_CachedTime = -std::numeric_limits<float>::infinity();
    memory->m_StreamPosition = 0;
    const uint64_t sampled = static_cast<uint64_t>(streamed) + clip.m_DenseClip.m_CurveCount;
    memory->m_ConstantCurveCount = totalCurveCount > sampled ? static_cast<uint32_t>(totalCurveCount - sampled) : 0;
    return memory;
}

void DestroyClipMemory(ClipMemory* memory, memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    allocator.Deallocate(memory->m_KeyCache.Get());
    allocator.Deallocate(memory);
}

ClipOutput* CreateClipOutput(uint32_t curveCount, memory::Allocator& allocator)
{
    ClipOutput* output = ConstructInBlob<ClipOutput>(allocator);
    if (output == nullptr)
        return nullptr;
    if (!AssignRuntimeArray(output->m_Values, curveCount + kClipOutputRoom, allocator))
    {
        allocator.Deallocate(output);
        return nullptr;
    }
    output->m_Count = curveCount;
    return output;
}

void DestroyClipOutput(ClipOutput* output, memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    allocator.Deallocate(output->m_Values.Get());
    allocator.Deallocate(output);
}

void EvaluateClip(const Clip& clip, float time, ClipMemory& memory, ClipOutput& output)
{
    float* values = output.m_Values.Get();
    const uint32_t capacity = values != nullptr ? output.m_Count : 0;
    uint32_t written = 0;

    const uint32_t streamedCount = clip.m_StreamedClip.curveCount;
    if (streamedCount > 0)
    {
        SeekStream(clip, memory, time);
        const uint32_t cached = StreamedCurvesInCache(clip, memory);
        const uint32_t count = streamedCount < capacity ? streamedCount : capacity;
        const uint32_t evaluated = cached < count ? cached : count;
        const float* cache = memory.m_KeyCache.Get();
        uint32_t i = 0;
#if defined(__SSE__)
        // Four curves per vector: the four cache entries transposed into start times and
        // coefficients, then one Horner chain for all four.
        const __m128 t = _mm_set1_ps(time);
        for (; i + 4 <= evaluated; i += 4)
        {
            const float* entry = cache + static_cast<size_t>(i) * kStreamedKeyFloats;
            __m128 starts = _mm_loadu_ps(entry);
            __m128 c0 = _mm_loadu_ps(entry + kStreamedKeyFloats);
            __m128 c1 = _mm_loadu_ps(entry + 2 * kStreamedKeyFloats);
            __m128 c2 = _mm_loadu_ps(entry + 3 * kStreamedKeyFloats);
            _MM_TRANSPOSE4_PS(starts, c0, c1, c2);
            // After the transpose: starts, c0, c1, c2 of the four curves in that order.
            const __m128 c3 = _mm_set_ps(entry[3 * kStreamedKeyFloats + 4], entry[2 * kStreamedKeyFloats + 4],
                                         entry[kStreamedKeyFloats + 4], entry[4]);
            const __m128 d = _mm_sub_ps(t, starts);
            __m128 v = _mm_add_ps(_mm_mul_ps(c0, d), c1);
            v = _mm_add_ps(_mm_mul_ps(v, d), c2);
            v = _mm_add_ps(_mm_mul_ps(v, d), c3);
            _mm_storeu_ps(values + i, v);
        }
#endif
        for (; i < evaluated; ++i)
            values[i] = EvaluateSegment(cache + static_cast<size_t>(i) * kStreamedKeyFloats, time);
        for (; i < count; ++i)
            values[i] = 0.0f;
        written = count;
    }

    const DenseClip& dense = clip.m_DenseClip;
    if (dense.m_CurveCount > 0 && written < capacity)
    {
        const uint32_t room = capacity - written;
        const uint32_t count = dense.m_CurveCount < room ? dense.m_CurveCount : room;
        float* out = values + written;
        DenseFrames frames;
        if (FindDenseFrames(dense, time, frames))
            LerpFrames(frames.a, frames.b, frames.fraction, out, count);
        else
        {
            for (uint32_t k = 0; k < count; ++k)
                out[k] = 0.0f;
        }
        written += count;
    }

    for (uint32_t c = 0; c < memory.m_ConstantCurveCount && written < capacity; ++c)
        values[written++] = ConstantValue(clip.m_ConstantClip, c);
}

float EvaluateClipCurve(const Clip& clip, ClipMemory& memory, uint32_t curveIndex, float time)
{
    const uint32_t streamedCount = clip.m_StreamedClip.curveCount;
    if (curveIndex < streamedCount)
    {
        SeekStream(clip, memory, time);
        if (curveIndex >= StreamedCurvesInCache(clip, memory))
            return 0.0f;
        return EvaluateSegment(memory.m_KeyCache.Get() + static_cast<size_t>(curveIndex) * kStreamedKeyFloats, time);
    }
    const uint32_t j = curveIndex - streamedCount;
    const DenseClip& dense = clip.m_DenseClip;
    if (j < dense.m_CurveCount)
    {
        DenseFrames frames;
        if (!FindDenseFrames(dense, time, frames))
            return 0.0f;
        return frames.a[j] + frames.fraction * (frames.b[j] - frames.a[j]);
    }
    return ConstantValue(clip.m_ConstantClip, j - dense.m_CurveCount);
}
} // namespace kinetra
