#include "Runtime/Foundation/Math/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
// Curves of vectors and quaternions are evaluated component by component.
template<class T>
struct CurveComponents;

template<>
struct CurveComponents<float>
{
    static constexpr int kCount = 1;
    // Whether an infinite slope in any component makes the whole segment a step.
    static constexpr bool kStepsAsWhole = true;
    static float& Get(float& v, int) { return v; }
    static float Get(const float& v, int) { return v; }
};

template<>
struct CurveComponents<Vector3f>
{
    static constexpr int kCount = 3;
    static constexpr bool kStepsAsWhole = false;
    static float& Get(Vector3f& v, int i) { return v[i]; }
    static float Get(const Vector3f& v, int i) { return v[i]; }
};

template<>
struct CurveComponents<Quaternionf>
{
    static constexpr int kCount = 4;
    static constexpr bool kStepsAsWhole = true;
    static float& Get(Quaternionf& v, int i) { return v[i]; }
    static float Get(const Quaternionf& v, int i) { return v[i]; }
};

constexpr float kMinSegmentLength = 0.0001f;
constexpr float kClampCacheLength = 1000.0f;

template<class T>
bool IsStepSegment(const KeyframeTpl<T>& left, const KeyframeTpl<T>& right, int component)
{
    using C = CurveComponents<T>;
    if constexpr (C::kStepsAsWhole)
    {
        for (int i = 0; i < C::kCount; ++i)
        {
            if (C::Get(left.outSlope, i) == kInfinity || C::Get(right.inSlope, i) == kInfinity)
                return true;
        }
        return false;
    }
    else
    {
        return C::Get(left.outSlope, component) == kInfinity || C::Get(right.inSlope, component) == kInfinity;
    }
}

template<class T>
T EvaluateCubic(const typename AnimationCurveTpl<T>::Cache& cache, float time)
{
    using C = CurveComponents<T>;
    const float x = time - cache.time;
    T result = CurveZero<T>();
    for (int i = 0; i < C::kCount; ++i)
    {
        const float a = C::Get(cache.coeff[0], i);
        const float b = C::Get(cache.coeff[1], i);
        const float c = C::Get(cache.coeff[2], i);
        const float d = C::Get(cache.coeff[3], i);
        C::Get(result, i) = d + x * (c + x * (b + x * a));
    }
    return result;
}
}

template<class T>
KeyframeTpl<T>::KeyframeTpl(float inTime, const T& inValue) : time(inTime), value(inValue), inSlope(CurveZero<T>()), outSlope(CurveZero<T>())
{
}

template<class T>
AnimationCurveTpl<T>::AnimationCurveTpl()
{
    InvalidateCache();
}

template<class T>
void AnimationCurveTpl<T>::GetRange(float& first, float& last) const
{
    if (m_Curve.empty())
    {
        first = kInfinity;
        last = -kInfinity;
        return;
    }
    first = m_Curve.front().time;
    last = m_Curve.back().time;
}

template<class T>
void AnimationCurveTpl<T>::FindIndex(const Cache& cache, float time, int& left, int& right) const
{
    const int count = static_cast<int>(m_Curve.size());
    const int last = count - 1;
    int i = cache.index;
    if (i != -1 && i >= 0 && i < count)
    {
        if (time > m_Curve[i].time)
        {
            for (int j = 0; j < 3; ++j)
            {
                if (i + j + 1 < count && time < m_Curve[i + j + 1].time)
                {
                    left = i + j;
                    right = std::min(i + j + 1, last);
                    return;
                }
            }
        }
        else
        {
            for (int j = 0; j < 3; ++j)
            {
                if (i >= 0 && time >= m_Curve[i].time)
                {
                    left = i;
                    right = std::min(i + 1, last);
                    return;
                }
                --i;
            }
        }
    }

    const auto it = std::upper_bound(m_Curve.begin(), m_Curve.end(), time,
                                     [](float t, const KeyframeType& key) { return t < key.time; });
    const int k = static_cast<int>(it - m_Curve.begin());
    left = std::max(k - 1, 0);
    right = std::min(k, last);
}

template<class T>
void AnimationCurveTpl<T>::CalculateCacheData(Cache& cache, int left, int right, float timeOffset) const
{
    using C = CurveComponents<T>;
    const KeyframeType& l = m_Curve[left];
    const KeyframeType& r = m_Curve[right];
    cache.index = left;
    cache.time = l.time + timeOffset;
    cache.timeEnd = r.time + timeOffset;

    const float dx = std::max(r.time - l.time, kMinSegmentLength);
    for (int i = 0; i < C::kCount; ++i)
    {
        const float value = C::Get(l.value, i);
        if (IsStepSegment(l, r, i))
        {
            C::Get(cache.coeff[0], i) = 0.0f;
            C::Get(cache.coeff[1], i) = 0.0f;
            C::Get(cache.coeff[2], i) = 0.0f;
            C::Get(cache.coeff[3], i) = value;
            continue;
        }
        const float dy = C::Get(r.value, i) - value;
        const float m0 = C::Get(l.outSlope, i);
        const float m1 = C::Get(r.inSlope, i);
        C::Get(cache.coeff[0], i) = (m0 * dx + m1 * dx - 2.0f * dy) / (dx * dx * dx);
        C::Get(cache.coeff[1], i) = (3.0f * dy - 2.0f * m0 * dx - m1 * dx) / (dx * dx);
        C::Get(cache.coeff[2], i) = m0;
        C::Get(cache.coeff[3], i) = value;
    }
}

template<class T>
void AnimationCurveTpl<T>::SetConstantCache(Cache& cache, float begin, float end, const T& value) const
{
    cache.time = begin;
    cache.timeEnd = end;
    cache.coeff[0] = CurveZero<T>();
    cache.coeff[1] = CurveZero<T>();
    cache.coeff[2] = CurveZero<T>();
    cache.coeff[3] = value;
}

template<class T>
float AnimationCurveTpl<T>::RepeatTime(float time, float first, float last) const
{
    const float range = last - first;
    const float u = time - first;
    // Rounding may land a hair outside the range; the segment search must stay inside.
    return std::clamp(first + (u - range * std::floor(u / range)), first, last);
}

template<class T>
T AnimationCurveTpl<T>::EvaluateCached(Cache& cache, float time, bool useWrapModes)
{
    if (time >= cache.time && time < cache.timeEnd)
        return EvaluateCubic<T>(cache, time);

    const int count = static_cast<int>(m_Curve.size());
    if (count == 0)
        return CurveZero<T>();
    if (count == 1)
        return m_Curve[0].value;

    const float first = m_Curve.front().time;
    const float last = m_Curve.back().time;
    // Keys that all share one time leave no range to repeat over: they clamp.
    const bool hasRange = last > first;

    if (time >= last || time < first)
    {
        const bool after = time >= last;
        const CurveWrapMode mode = after ? m_PostInfinity : m_PreInfinity;
        if (!useWrapModes || mode == CurveWrapMode::Clamp || !hasRange)
        {
            if (after)
            {
                cache.index = count - 1;
                SetConstantCache(cache, last, kInfinity, m_Curve.back().value);
            }
            else
            {
                cache.index = 0;
                SetConstantCache(cache, time - kClampCacheLength, first, m_Curve.front().value);
            }
        }
        else if (mode == CurveWrapMode::Repeat)
        {
            const float wrapped = RepeatTime(time, first, last);
            int left, right;
            FindIndex(cache, wrapped, left, right);
            CalculateCacheData(cache, left, right, time - wrapped);
        }
        else
        {
            return EvaluateWithoutCache(time);
        }
    }
    else
    {
        int left, right;
        FindIndex(cache, time, left, right);
        CalculateCacheData(cache, left, right, 0.0f);
    }
    return EvaluateCubic<T>(cache, time);
}

template<class T>
T AnimationCurveTpl<T>::Evaluate(float time)
{
    return EvaluateCached(m_EvaluationCache, time, true);
}

template<class T>
T AnimationCurveTpl<T>::EvaluateClamp(float time)
{
    return EvaluateCached(m_ClampCache, time, false);
}

template<class T>
float AnimationCurveTpl<T>::WrapTime(float time) const
{
    if (m_Curve.empty())
        return time;
    const float first = m_Curve.front().time;
    const float last = m_Curve.back().time;

    CurveWrapMode mode;
    if (time < first)
        mode = m_PreInfinity;
    else if (time > last)
        mode = m_PostInfinity;
    else
        return time;

    if (mode == CurveWrapMode::Clamp || !(last > first))
        return time < first ? first : last;

    const float range = last - first;
    const float u = time - first;
    if (mode == CurveWrapMode::PingPong)
        return first + range - std::fabs(u - 2.0f * range * std::floor(u / (2.0f * range)) - range);
    return first + u - range * std::floor(u / range);
}

template<class T>
T AnimationCurveTpl<T>::EvaluateWithoutCache(float time) const
{
    using C = CurveComponents<T>;
    if (m_Curve.empty())
        return CurveZero<T>();
    if (m_Curve.size() == 1)
        return m_Curve[0].value;

    const float wrapped = WrapTime(time);
    int left, right;
    FindIndex(m_EvaluationCache, wrapped, left, right);
    const KeyframeType& l = m_Curve[left];
    const KeyframeType& r = m_Curve[right];

    const float dx = r.time - l.time;
    const float s = dx != 0.0f ? (wrapped - l.time) / dx : 0.0f;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = 3.0f * s2 - 2.0f * s3;
    const float h11 = s3 - s2;

    T result = CurveZero<T>();
    for (int i = 0; i < C::kCount; ++i)
    {
        const float value = C::Get(l.value, i);
        if (IsStepSegment(l, r, i))
        {
            C::Get(result, i) = value;
            continue;
        }
        const float p = dx != 0.0f ? dx * C::Get(l.outSlope, i) : 0.0f;
        const float q = dx != 0.0f ? dx * C::Get(r.inSlope, i) : 0.0f;
        C::Get(result, i) = value * h00 + p * h10 + q * h11 + C::Get(r.value, i) * h01;
    }
    return result;
}

template<class T>
int AnimationCurveTpl<T>::AddKey(const KeyframeType& key)
{
    InvalidateCache();
    const auto it = std::lower_bound(m_Curve.begin(), m_Curve.end(), key.time,
                                     [](const KeyframeType& k, float t) { return k.time < t; });
    if (it != m_Curve.end() && it->time == key.time)
        return -1;
    const int index = static_cast<int>(it - m_Curve.begin());
    m_Curve.insert(it, key);
    return index;
}

template<>
int AnimationCurveTpl<float>::AddKeySmoothed(float time, const float& value)
{
    const int index = AddKey(KeyframeType(time, value));
    if (index < 0)
        return -1;
    if (index > 0)
        SmoothTangents(index - 1, 0.0f);
    SmoothTangents(index, 0.0f);
    if (index + 1 < GetKeyCount())
        SmoothTangents(index + 1, 0.0f);
    return index;
}

template<>
void AnimationCurveTpl<float>::SmoothTangents(int index, float bias)
{
    const int count = GetKeyCount();
    if (count < 2 || index < 0 || index >= count)
        return;
    // Neighbours closer than this count as the same time: no slope towards them.
    constexpr float kMinimumTimeStep = 0.00001f;
    const auto slopeBetween = [this](int a, int b) {
        return (m_Curve[b].value - m_Curve[a].value) / (m_Curve[b].time - m_Curve[a].time);
    };
    float slope;
    if (index == 0)
        slope = slopeBetween(0, 1);
    else if (index == count - 1)
        slope = slopeBetween(index - 1, index);
    else
    {
        const KeyframeType& before = m_Curve[index - 1];
        const KeyframeType& key = m_Curve[index];
        const KeyframeType& after = m_Curve[index + 1];
        const float left = std::fabs(key.time - before.time) > kMinimumTimeStep ? slopeBetween(index - 1, index) : 0.0f;
        const float right = std::fabs(after.time - key.time) > kMinimumTimeStep ? slopeBetween(index, index + 1) : 0.0f;
        slope = (1.0f + bias) * 0.5f * left + (1.0f - bias) * 0.5f * right;
    }
    m_Curve[index].inSlope = slope;
    m_Curve[index].outSlope = slope;
    InvalidateCache();
}

template<class T>
bool AnimationCurveTpl<T>::ScaleTime(float factor)
{
    if (factor == 0.0f || !std::isfinite(factor))
        return false;

    using C = CurveComponents<T>;
    for (KeyframeType& key : m_Curve)
    {
        key.time *= factor;
        for (int i = 0; i < C::kCount; ++i)
        {
            // An infinite slope marks a step, whichever way time is scaled.
            float& in = C::Get(key.inSlope, i);
            float& out = C::Get(key.outSlope, i);
            if (in != kInfinity)
                in /= factor;
            if (out != kInfinity)
                out /= factor;
        }
    }
    if (factor < 0.0f)
    {
        // Time runs backwards: the keys reverse and each key's sides trade places.
        std::reverse(m_Curve.begin(), m_Curve.end());
        for (KeyframeType& key : m_Curve)
            std::swap(key.inSlope, key.outSlope);
    }
    InvalidateCache();
    return true;
}

template<class T>
void AnimationCurveTpl<T>::Assign(const KeyframeType* begin, const KeyframeType* end)
{
    m_Curve.assign(begin, end);
    std::stable_sort(m_Curve.begin(), m_Curve.end(), [](const KeyframeType& a, const KeyframeType& b) { return a.time < b.time; });
    InvalidateCache();
}

template struct KeyframeTpl<float>;
template struct KeyframeTpl<Vector3f>;
template struct KeyframeTpl<Quaternionf>;
template class AnimationCurveTpl<float>;
template class AnimationCurveTpl<Vector3f>;
template class AnimationCurveTpl<Quaternionf>;
