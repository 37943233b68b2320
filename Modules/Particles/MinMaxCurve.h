#pragma once

#include "Modules/Particles/PolynomialCurve.h"
#include "Runtime/Foundation/Math/AnimationCurve.h"
#include "Runtime/Serialize/SerializeTraits.h"

#include <cstdint>

enum class MinMaxCurveMode : int16_t
{
    Scalar = 0,
    Curve = 1,
    TwoCurves = 2,
    TwoScalars = 3,
};

// A particle parameter: a constant, a curve, or a random value between two curves or two
// constants, always times `scalar`. The polynomial forms are caches of the curves and the scalar,
// rebuilt by every read and by the owning module's consistency check.
class MinMaxCurve
{
public:
    // The constant 1; the forms are built from the default curves but not yet marked usable.
    MinMaxCurve();

    // The value at normalised time t for a particle whose random value is r (0..1).
    float Evaluate(float t, float r) const
    {
        switch (minMaxState)
        {
        case MinMaxCurveMode::TwoScalars:
            return (1.0f - r) * (scalar * FirstValue(minCurve)) + r * (scalar * FirstValue(maxCurve));
        case MinMaxCurveMode::Scalar:
            return scalar;
        default:
            if (m_IsOptimized)
                return (1.0f - r) * m_PolyCurves[1].Evaluate(t) + r * m_PolyCurves[0].Evaluate(t);
            return EvaluateSlow(t, r);
        }
    }
    // The curve's own evaluation, for modes 1 and 2 when the curves do not fit the fast form.
    float EvaluateSlow(float t, float r) const;
    // Values for `count` particles at normalised ages `t`, each with its random value for the
    // module with that constant drawn from its seed: one pass without branches per particle when
    // the curve is optimized, so the loop runs several particles per instruction.
    void EvaluateParticles(const float* t, const uint32_t* seeds, uint32_t moduleConstant, float* out,
                           size_t count) const;

    // Rebuilds both two-segment forms times `scalar`; true (and stored) when both curves fit.
    bool BuildOptimizedCurves();
    bool IsOptimized() const { return m_IsOptimized; }
    const OptimizedPolyCurve& GetUpperPolyCurve() const { return m_PolyCurves[0]; }
    const OptimizedPolyCurve& GetLowerPolyCurve() const { return m_PolyCurves[1]; }

    // (lowest, highest) over the keys' span, scalar applied (not re-sorted when it is negative).
    void GetRange(float& lowest, float& highest) const;
    // Lowest and highest of the integral (or double integral) over normalised age 0..1, with 0.
    void GetIntegralRange(float& lowest, float& highest) const;
    void GetDoubleIntegralRange(float& lowest, float& highest) const;
    bool FitsPolynomialCurves() const;
    void BuildPolynomialCurves(PolynomialCurve& upper, PolynomialCurve& lower) const;

    static const char* GetTypeString() { return "MinMaxCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(scalar, "scalar");
        transfer.Transfer(maxCurve, "maxCurve");
        transfer.Transfer(minCurve, "minCurve");
        int16_t state = static_cast<int16_t>(minMaxState);
        transfer.Transfer(state, "minMaxState");
        transfer.Align();
        if constexpr (TransferFunction::kIsReading)
        {
            minMaxState = static_cast<MinMaxCurveMode>(state);
            SortCurveKeys();
            BuildOptimizedCurves();
        }
    }

    float scalar = 1.0f;
    MinMaxCurveMode minMaxState = MinMaxCurveMode::Scalar;
    AnimationCurve maxCurve;
    AnimationCurve minCurve;

private:
    // Keys a file gives out of order (or with times that are not numbers) are put in order, which
    // evaluation and the polynomial forms rely on.
    void SortCurveKeys();

    // Mode 3's constants.
    static float FirstValue(const AnimationCurve& curve)
    {
        return curve.GetKeyCount() > 0 ? curve.GetKey(0).value : 0.0f;
    }

    bool m_IsOptimized = false;
    // Upper, lower.
    OptimizedPolyCurve m_PolyCurves[2];
};

// Maps speeds x..y onto 0..1: value * scale + offset.
struct RangeScaleOffset
{
    float scale;
    float offset;
};
RangeScaleOffset CalculateRangeScaleOffset(float x, float y);
