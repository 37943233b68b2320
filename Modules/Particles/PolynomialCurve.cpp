#include "Modules/Particles/PolynomialCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

CubicSegment CurveSegmentCubic(const AnimationCurve& curve, int left, int right)
{
    AnimationCurve::Cache cache{};
    curve.CalculateCacheData(cache, left, right, 0.0f);
    return CubicSegment{cache.coeff[0], cache.coeff[1], cache.coeff[2], cache.coeff[3]};
}

namespace
{
void Scale(CubicSegment& segment, float scale)
{
    segment.a *= scale;
    segment.b *= scale;
    segment.c *= scale;
    segment.d *= scale;
}

// The integral of a segment as built, from 0 to length.
float IntegralOver(const CubicSegment& s, float length)
{
    return length * (s.d + length * (s.c / 2.0f + length * (s.b / 3.0f + length * s.a / 4.0f)));
}

void ToIntegral(CubicSegment& s)
{
    s.a /= 4.0f;
    s.b /= 3.0f;
    s.c /= 2.0f;
}

void ToDoubleIntegral(CubicSegment& s)
{
    s.a /= 20.0f;
    s.b /= 12.0f;
    s.c /= 6.0f;
    s.d /= 2.0f;
}

void Widen(float value, float& lowest, float& highest)
{
    lowest = std::min(lowest, value);
    highest = std::max(highest, value);
}

// The turning points of an integrated segment lie at the roots of the cubic it was built from
// (its derivative); those inside [start, end), and the value at the end, widen the range.
template <class Form>
void WidenBySegment(const Form& form, const CubicSegment& integrated, float start, float end, float& lowest,
                    float& highest)
{
    float roots[3];
    const int count = SolveCubic(4.0f * integrated.a, 3.0f * integrated.b, 2.0f * integrated.c, integrated.d, roots);
    for (int i = 0; i < count; ++i)
    {
        const float t = start + roots[i];
        if (start <= t && t < end)
            Widen(form.EvaluateIntegral(t), lowest, highest);
    }
    Widen(form.EvaluateIntegral(end), lowest, highest);
}

template <class Form>
void DoubleIntegralSamples(const Form& form, float& lowest, float& highest)
{
    lowest = 0.0f;
    highest = 0.0f;
    for (int i = 1; i <= 20; ++i)
        Widen(form.EvaluateDoubleIntegral(static_cast<float>(i) * 0.05f), lowest, highest);
}
} // namespace

bool OptimizedPolyCurve::Fits(const AnimationCurve& curve)
{
    const int count = curve.GetKeyCount();
    if (count < 2)
        return true;
    if (count > 3)
        return false;
    return std::fabs(curve.GetKey(0).time) <= 1e-4f && std::fabs(curve.GetKey(count - 1).time - 1.0f) <= 1e-4f;
}

bool OptimizedPolyCurve::Build(const AnimationCurve& curve, float scale)
{
    if (!Fits(curve))
        return false;
    *this = OptimizedPolyCurve{};
    const int count = curve.GetKeyCount();
    if (count == 0)
        return true;
    if (count == 1)
    {
        segments[0].d = curve.GetKey(0).value * scale;
        segments[1].d = segments[0].d;
        return true;
    }
    float startTimes[2] = {0.0f, 1.0f};
    for (int i = 0; i < 2; ++i)
    {
        if (i + 1 < count)
        {
            segments[i] = CurveSegmentCubic(curve, i, i + 1);
            startTimes[i] = curve.GetKey(i).time;
        }
        else
        {
            segments[i] = segments[i - 1];
            startTimes[i] = 1.0f;
        }
    }
    Scale(segments[0], scale);
    Scale(segments[1], scale);
    splitTime = startTimes[1];
    return true;
}

void OptimizedPolyCurve::Integrate()
{
    ToIntegral(segments[0]);
    ToIntegral(segments[1]);
}

void OptimizedPolyCurve::DoubleIntegrate()
{
    integralAtSplit = IntegralOver(segments[0], splitTime);
    ToDoubleIntegral(segments[0]);
    ToDoubleIntegral(segments[1]);
}

float OptimizedPolyCurve::EvaluateIntegral(float t) const
{
    const float first = std::min(t, splitTime);
    const float second = std::max(t - splitTime, 0.0f);
    return first * segments[0].Evaluate(first) + second * segments[1].Evaluate(second);
}

float OptimizedPolyCurve::EvaluateDoubleIntegral(float t) const
{
    const float first = std::min(t, splitTime);
    const float second = std::max(t - splitTime, 0.0f);
    return first * first * segments[0].Evaluate(first) + second * second * segments[1].Evaluate(second) +
           second * integralAtSplit;
}

void OptimizedPolyCurve::FindMinMaxIntegrated(float& lowest, float& highest) const
{
    lowest = 0.0f;
    highest = 0.0f;
    WidenBySegment(*this, segments[0], 0.0f, splitTime, lowest, highest);
    WidenBySegment(*this, segments[1], splitTime, 1.0f, lowest, highest);
}

void OptimizedPolyCurve::FindMinMaxDoubleIntegrated(float& lowest, float& highest) const
{
    DoubleIntegralSamples(*this, lowest, highest);
}

bool PolynomialCurve::Fits(const AnimationCurve& curve)
{
    const int count = curve.GetKeyCount();
    if (count == 0)
        return true;
    int segmentsNeeded = count - 1;
    if (curve.GetKey(0).time != 0.0f)
        ++segmentsNeeded;
    if (curve.GetKey(count - 1).time != 1.0f)
        ++segmentsNeeded;
    return segmentsNeeded <= kMaxSegments;
}

bool PolynomialCurve::Build(const AnimationCurve& curve, float scale)
{
    if (!Fits(curve))
        return false;
    *this = PolynomialCurve{};
    segmentCount = 1;
    endTimes[0] = 1.01f;
    const int count = curve.GetKeyCount();
    if (count == 0)
        return true;
    if (count == 1)
    {
        segments[0].d = curve.GetKey(0).value * scale;
        return true;
    }
    int index = 0;
    const Keyframe& first = curve.GetKey(0);
    if (first.time != 0.0f)
    {
        segments[index] = CubicSegment{0.0f, 0.0f, 0.0f, first.value};
        endTimes[index] = first.time;
        ++index;
    }
    for (int key = 0; key + 1 < count; ++key, ++index)
    {
        segments[index] = CurveSegmentCubic(curve, key, key + 1);
        endTimes[index] = curve.GetKey(key + 1).time;
    }
    const Keyframe& last = curve.GetKey(count - 1);
    if (last.time != 1.0f)
    {
        segments[index] = CubicSegment{0.0f, 0.0f, 0.0f, last.value};
        ++index;
    }
    segmentCount = index;
    endTimes[segmentCount - 1] = 1.01f;
    for (int i = 0; i < segmentCount; ++i)
        Scale(segments[i], scale);
    return true;
}

int PolynomialCurve::FindSegment(float t) const
{
    for (int i = 0; i < segmentCount; ++i)
    {
        if (endTimes[i] >= t)
            return i;
    }
    return segmentCount - 1;
}

float PolynomialCurve::Evaluate(float t) const
{
    const int i = FindSegment(t);
    return segments[i].Evaluate(t - SegmentStart(i));
}

void PolynomialCurve::Integrate()
{
    integralCache[0] = 0.0f;
    for (int i = 1; i < segmentCount; ++i)
        integralCache[i] = integralCache[i - 1] + IntegralOver(segments[i - 1], endTimes[i - 1] - SegmentStart(i - 1));
    for (int i = 0; i < segmentCount; ++i)
        ToIntegral(segments[i]);
}

void PolynomialCurve::DoubleIntegrate()
{
    integralCache[0] = 0.0f;
    for (int i = 1; i < segmentCount; ++i)
        integralCache[i] = integralCache[i - 1] + IntegralOver(segments[i - 1], endTimes[i - 1] - SegmentStart(i - 1));
    for (int i = 0; i < segmentCount; ++i)
        ToDoubleIntegral(segments[i]);
    doubleIntegralCache[0] = 0.0f;
    for (int i = 1; i < segmentCount; ++i)
    {
        const float length = std::max(endTimes[i - 1] - SegmentStart(i - 1), 0.0f);
        doubleIntegralCache[i] = doubleIntegralCache[i - 1] + length * integralCache[i - 1] +
                                 length * length * segments[i - 1].Evaluate(length);
    }
}

float PolynomialCurve::EvaluateIntegral(float t) const
{
    const int i = FindSegment(t);
    const float x = t - SegmentStart(i);
    return integralCache[i] + x * segments[i].Evaluate(x);
}

float PolynomialCurve::EvaluateDoubleIntegral(float t) const
{
    const int i = FindSegment(t);
    const float x = t - SegmentStart(i);
    return doubleIntegralCache[i] + x * integralCache[i] + x * x * segments[i].Evaluate(x);
}

void PolynomialCurve::FindMinMaxIntegrated(float& lowest, float& highest) const
{
    lowest = 0.0f;
    highest = 0.0f;
    for (int i = 0; i < segmentCount; ++i)
        WidenBySegment(*this, segments[i], SegmentStart(i), endTimes[i], lowest, highest);
}

void PolynomialCurve::FindMinMaxDoubleIntegrated(float& lowest, float& highest) const
{
    DoubleIntegralSamples(*this, lowest, highest);
}

int SolveCubic(float a, float b, float c, float d, float roots[3])
{
    if (std::fabs(a) < 1e-4f)
    {
        if (std::fabs(b) < 1e-5f)
        {
            if (std::fabs(c) > 1e-5f)
            {
                roots[0] = -d / c;
                return 1;
            }
            return 0;
        }
        const float discriminant = c * c - 4.0f * b * d;
        if (discriminant < 0.0f)
            return 0;
        const float root = std::sqrt(discriminant);
        roots[0] = (-c + root) / (2.0f * b);
        roots[1] = (-c - root) / (2.0f * b);
        return 2;
    }

    // One real root by Cardano's method on the depressed cubic t^3 + p t + q (x = t - B / 3).
    const double B = static_cast<double>(b) / a;
    const double C = static_cast<double>(c) / a;
    const double D = static_cast<double>(d) / a;
    const double p = C - B * B / 3.0;
    const double q = 2.0 * B * B * B / 27.0 - B * C / 3.0 + D;
    const double discriminant = q * q / 4.0 + p * p * p / 27.0;
    double t;
    if (discriminant >= 0.0)
    {
        const double root = std::sqrt(discriminant);
        t = std::cbrt(-q / 2.0 + root) + std::cbrt(-q / 2.0 - root);
    }
    else
    {
        // Three real roots: the trigonometric form (p is negative here).
        const double cosine = std::clamp(3.0 * q / (2.0 * p) * std::sqrt(-3.0 / p), -1.0, 1.0);
        t = 2.0 * std::sqrt(-p / 3.0) * std::cos(std::acos(cosine) / 3.0);
    }
    const double root = t - B / 3.0;
    int count = 0;
    roots[count++] = static_cast<float>(root);

    // What is left after dividing the root out.
    const double qa = a;
    const double qb = root * a + b;
    const double qc = root * b + c + root * root * a;
    if (std::fabs(qa) < 1e-5)
    {
        if (std::fabs(qb) > 1e-5)
            roots[count++] = static_cast<float>(-qc / qb);
        return count;
    }
    const double rest = qb * qb - 4.0 * qa * qc;
    if (rest < 0.0)
        return count;
    const double restRoot = std::sqrt(rest);
    roots[count++] = static_cast<float>((-qb + restRoot) / (2.0 * qa));
    roots[count++] = static_cast<float>((-qb - restRoot) / (2.0 * qa));
    return count;
}

void CurveValueRange(const AnimationCurve& curve, float& lowest, float& highest)
{
    const int count = curve.GetKeyCount();
    if (count == 0)
        return;
    Widen(curve.GetKey(0).value, lowest, highest);
    for (int i = 0; i + 1 < count; ++i)
    {
        const CubicSegment s = CurveSegmentCubic(curve, i, i + 1);
        const float start = curve.GetKey(i).time;
        const float end = curve.GetKey(i + 1).time;
        // Turning points: the roots of 3a x^2 + 2b x + c.
        const float qa = 3.0f * s.a;
        const float qb = 2.0f * s.b;
        float turns[2];
        int turnCount = 0;
        if (std::fabs(qa) < 1e-5f)
        {
            if (std::fabs(qb) > 1e-5f)
                turns[turnCount++] = -s.c / qb;
        }
        else
        {
            const float discriminant = qb * qb - 4.0f * qa * s.c;
            if (discriminant >= 0.0f)
            {
                const float root = std::sqrt(discriminant);
                turns[turnCount++] = (-qb + root) / (2.0f * qa);
                turns[turnCount++] = (-qb - root) / (2.0f * qa);
            }
        }
        for (int k = 0; k < turnCount; ++k)
        {
            if (turns[k] >= 0.0f && start + turns[k] < end)
                Widen(s.Evaluate(turns[k]), lowest, highest);
        }
        Widen(s.Evaluate(end - start), lowest, highest);
    }
}

void SetCurveConstant(AnimationCurve& curve, float value)
{
    const Keyframe keys[2] = {Keyframe(0.0f, value), Keyframe(1.0f, value)};
    curve.Assign(keys, keys + 2);
    curve.InvalidateCache();
}
