#pragma once

#include "Runtime/Foundation/Math/AnimationCurve.h"

#include <cstdint>

// One cubic ((a x + b) x + c) x + d.
struct CubicSegment
{
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 0.0f;

    float Evaluate(float x) const { return ((a * x + b) * x + c) * x + d; }
};

// The cubic of the curve between keys left and right, in x measured from the left key's time, as
// the curve itself evaluates that span.
CubicSegment CurveSegmentCubic(const AnimationCurve& curve, int left, int right);

// A particle curve of up to three keys from 0 to 1 as two cubics split at the middle key: one
// comparison and one cubic per evaluation, no key search and no cache.
struct OptimizedPolyCurve
{
    CubicSegment segments[2];
    float splitTime = 1.0f;
    float integralAtSplit = 0.0f;

    static bool Fits(const AnimationCurve& curve);
    // False (and the form unchanged) when the curve does not fit.
    bool Build(const AnimationCurve& curve, float scale);

    float Evaluate(float t) const
    {
        return t > splitTime ? segments[1].Evaluate(t - splitTime) : segments[0].Evaluate(t);
    }

    // After Integrate, EvaluateIntegral(t) is the integral from 0 to t; after DoubleIntegrate,
    // EvaluateDoubleIntegral(t) the double integral.
    void Integrate();
    void DoubleIntegrate();
    float EvaluateIntegral(float t) const;
    float EvaluateDoubleIntegral(float t) const;
    // Over normalised time 0 to 1, both including 0; on an integrated (or double-integrated) form.
    void FindMinMaxIntegrated(float& lowest, float& highest) const;
    void FindMinMaxDoubleIntegrated(float& lowest, float& highest) const;
};

// Up to eight cubic segments over 0 to 1.01, for the closed-form integrals of procedural mode and
// for conservative bounds.
struct PolynomialCurve
{
    static constexpr int kMaxSegments = 8;

    CubicSegment segments[kMaxSegments];
    float integralCache[kMaxSegments] = {};
    float doubleIntegralCache[kMaxSegments] = {};
    float endTimes[kMaxSegments] = {};
    int32_t segmentCount = 1;

    static bool Fits(const AnimationCurve& curve);
    // False (and the form unchanged) when the curve needs more than eight segments.
    bool Build(const AnimationCurve& curve, float scale);

    float SegmentStart(int index) const { return index == 0 ? 0.0f : endTimes[index - 1]; }
    int FindSegment(float t) const;
    float Evaluate(float t) const;

    void Integrate();
    void DoubleIntegrate();
    float EvaluateIntegral(float t) const;
    float EvaluateDoubleIntegral(float t) const;
    void FindMinMaxIntegrated(float& lowest, float& highest) const;
    void FindMinMaxDoubleIntegrated(float& lowest, float& highest) const;
};

// The real roots of a x^3 + b x^2 + c x + d: their number (0 to 3) and the roots in `roots`.
int SolveCubic(float a, float b, float c, float d, float roots[3]);

// The lowest and highest value the curve takes over its keys' time span: the keys' values and the
// cubics' turning points. Nothing is added for a curve without keys.
void CurveValueRange(const AnimationCurve& curve, float& lowest, float& highest);

// A curve of two keys (0, value) and (1, value) with zero slopes.
void SetCurveConstant(AnimationCurve& curve, float value);
