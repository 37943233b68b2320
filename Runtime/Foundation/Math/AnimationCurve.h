#pragma once
// Keyframed curves: sorted keys joined by cubic Hermite segments, with wrap modes before
// the first and after the last key. Two small caches (one for wrapped evaluation, one for
// clamped) keep the current segment's cubic, so repeated evaluation near the same time
// costs one range test. The caches are written on evaluation: a curve is not evaluated
// from two threads at once.

#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Foundation/Math/Vector3.h"

#include <cstdint>
#include <limits>
#include <vector>

// The zero of a curve value: all components 0 (for quaternions too, unlike their
// identity default).
template<class T>
constexpr T CurveZero()
{
    return T();
}

template<>
constexpr Quaternionf CurveZero<Quaternionf>()
{
    return Quaternionf(0.0f, 0.0f, 0.0f, 0.0f);
}

template<class T>
struct KeyframeTpl
{
    float time = 0.0f;
    T value = CurveZero<T>();
    T inSlope = CurveZero<T>();
    T outSlope = CurveZero<T>();

    KeyframeTpl() = default;
    // Slopes 0.
    KeyframeTpl(float inTime, const T& inValue);
    KeyframeTpl(float inTime, const T& inValue, const T& in, const T& out) : time(inTime), value(inValue), inSlope(in), outSlope(out) {}
};

using Keyframe = KeyframeTpl<float>;

enum class CurveWrapMode : int32_t
{
    PingPong = 0,
    Repeat = 1,
    Clamp = 2,
};

template<class T>
class AnimationCurveTpl
{
public:
    using KeyframeType = KeyframeTpl<T>;

    // One segment's cubic: the value at t in [time, timeEnd) is
    // d + x (c + x (b + x a)) with x = t - time.
    struct Cache
    {
        int32_t index;
        float time;
        float timeEnd;
        T coeff[4];
    };

    AnimationCurveTpl();

    // Inline: a read resets the caches of every curve it fills.
    void InvalidateCache()
    {
        ResetCache(m_EvaluationCache);
        ResetCache(m_ClampCache);
    }

    T Evaluate(float time);
    // Ignores the wrap modes: constant before the first and after the last key.
    T EvaluateClamp(float time);
    T EvaluateWithoutCache(float time) const;

    // The segment (left, right) holding time, using the cache's index as a hint.
    void FindIndex(const Cache& cache, float time, int& left, int& right) const;
    void CalculateCacheData(Cache& cache, int left, int right, float timeOffset) const;
    float WrapTime(float time) const;

    // (first key time, last key time); (+infinity, -infinity) with no keys.
    void GetRange(float& first, float& last) const;

    // The index of the inserted key, or -1 (and no change) when a key has the same time.
    int AddKey(const KeyframeType& key);
    // Times multiplied and slopes divided by the factor. A factor of 0 or one that is
    // not finite would collapse the curve: it is refused (false, nothing changes).
    bool ScaleTime(float factor);

    // Replaces all keys (which must be sorted by time).
    void Assign(const KeyframeType* begin, const KeyframeType* end);
    // The key storage itself, for the transfers that read a curve in place; the caller
    // invalidates the caches afterwards.
    std::vector<KeyframeType>& GetKeysForTransfer() { return m_Curve; }

    // Float curves only (defined for AnimationCurve alone). Inserts a key with slopes smoothed
    // over it and its neighbours (bias 0); the index, or -1 (and no change) when a key has that time.
    int AddKeySmoothed(float time, const T& value);
    // Float curves only. Both slopes of the key become the bias-weighted mean of the slopes to
    // its neighbours (the one-sided slope at either end); nothing with fewer than two keys.
    void SmoothTangents(int index, float bias);
    int GetKeyCount() const { return static_cast<int>(m_Curve.size()); }
    const KeyframeType& GetKey(int index) const { return m_Curve[index]; }
    const std::vector<KeyframeType>& GetKeys() const { return m_Curve; }

    CurveWrapMode GetPreInfinity() const { return m_PreInfinity; }
    CurveWrapMode GetPostInfinity() const { return m_PostInfinity; }
    void SetPreInfinity(CurveWrapMode mode) { m_PreInfinity = mode; InvalidateCache(); }
    void SetPostInfinity(CurveWrapMode mode) { m_PostInfinity = mode; InvalidateCache(); }
    // Both modes with one reset of the caches, as a read that has just replaced the keys needs.
    void SetWrapModes(CurveWrapMode pre, CurveWrapMode post)
    {
        m_PreInfinity = pre;
        m_PostInfinity = post;
        InvalidateCache();
    }

    const Cache& GetEvaluationCache() const { return m_EvaluationCache; }
    const Cache& GetClampCache() const { return m_ClampCache; }

private:
    static void ResetCache(Cache& cache)
    {
        cache.index = 0;
        cache.time = std::numeric_limits<float>::infinity();
        cache.timeEnd = std::numeric_limits<float>::infinity();
        for (T& c : cache.coeff)
            c = CurveZero<T>();
    }
    T EvaluateCached(Cache& cache, float time, bool useWrapModes);
    void SetConstantCache(Cache& cache, float begin, float end, const T& value) const;
    float RepeatTime(float time, float first, float last) const;

    Cache m_EvaluationCache;
    Cache m_ClampCache;
    std::vector<KeyframeType> m_Curve;
    CurveWrapMode m_PreInfinity = CurveWrapMode::Clamp;
    CurveWrapMode m_PostInfinity = CurveWrapMode::Clamp;
};

using AnimationCurve = AnimationCurveTpl<float>;
template<>
int AnimationCurveTpl<float>::AddKeySmoothed(float time, const float& value);
template<>
void AnimationCurveTpl<float>::SmoothTangents(int index, float bias);
using AnimationCurveVec3 = AnimationCurveTpl<Vector3f>;
using AnimationCurveQuat = AnimationCurveTpl<Quaternionf>;

extern template struct KeyframeTpl<float>;
extern template struct KeyframeTpl<Vector3f>;
extern template struct KeyframeTpl<Quaternionf>;
extern template class AnimationCurveTpl<float>;
extern template class AnimationCurveTpl<Vector3f>;
extern template class AnimationCurveTpl<Quaternionf>;

static_assert(sizeof(Keyframe) == 16 && sizeof(KeyframeTpl<Vector3f>) == 40 && sizeof(KeyframeTpl<Quaternionf>) == 52);
static_assert(sizeof(AnimationCurve::Cache) == 28 && sizeof(AnimationCurveVec3::Cache) == 60 && sizeof(AnimationCurveQuat::Cache) == 76);
