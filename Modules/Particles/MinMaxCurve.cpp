#include "Modules/Particles/MinMaxCurve.h"

#include "Modules/Particles/Rand.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <vector>

MinMaxCurve::MinMaxCurve()
{
    SetCurveConstant(maxCurve, 1.0f);
    SetCurveConstant(minCurve, 0.0f);
    for (AnimationCurve* curve : {&maxCurve, &minCurve})
    {
        curve->SetPreInfinity(CurveWrapMode::Clamp);
        curve->SetPostInfinity(CurveWrapMode::Clamp);
    }
    m_PolyCurves[0].Build(maxCurve, scalar);
    m_PolyCurves[1].Build(maxCurve, scalar);
}

float MinMaxCurve::EvaluateSlow(float t, float r) const
{
    const float upper = maxCurve.EvaluateWithoutCache(t) * scalar;
    if (minMaxState != MinMaxCurveMode::TwoCurves)
        return upper;
    return r * upper + (1.0f - r) * (minCurve.EvaluateWithoutCache(t) * scalar);
}

namespace
{
// `ifSet` where the mask is all ones, `ifClear` where it is zero.
inline float SelectBits(uint32_t mask, float ifSet, float ifClear)
{
    return std::bit_cast<float>((std::bit_cast<uint32_t>(ifSet) & mask) | (std::bit_cast<uint32_t>(ifClear) & ~mask));
}
} // namespace

void MinMaxCurve::EvaluateParticles(const float* t, const uint32_t* seeds, uint32_t moduleConstant, float* out,
                                    size_t count) const
{
    if (!m_IsOptimized || minMaxState == MinMaxCurveMode::Scalar || minMaxState == MinMaxCurveMode::TwoScalars)
    {
        for (size_t i = 0; i < count; ++i)
            out[i] = Evaluate(t[i], Rand::ToFloat(FirstRandOfSeed(seeds[i] + moduleConstant)));
        return;
    }
    const OptimizedPolyCurve& upper = m_PolyCurves[0];
    const OptimizedPolyCurve& lower = m_PolyCurves[1];
    const CubicSegment u0 = upper.segments[0], u1 = upper.segments[1];
    const CubicSegment l0 = lower.segments[0], l1 = lower.segments[1];
    const float upperSplit = upper.splitTime;
    const float lowerSplit = lower.splitTime;
    for (size_t i = 0; i < count; ++i)
    {
        const float r = Rand::ToFloat(FirstRandOfSeed(seeds[i] + moduleConstant));
        const float age = t[i];
        // Bit selects over values computed both ways: no branch and no indexing, so the loop runs
        // several particles per instruction, and each value is exactly the one the form gives.
        const uint32_t upperMask = 0u - static_cast<uint32_t>(age > upperSplit);
        const uint32_t lowerMask = 0u - static_cast<uint32_t>(age > lowerSplit);
        const float ux = SelectBits(upperMask, age - upperSplit, age);
        const float lx = SelectBits(lowerMask, age - lowerSplit, age);
        const float upperValue = ((SelectBits(upperMask, u1.a, u0.a) * ux + SelectBits(upperMask, u1.b, u0.b)) * ux +
                                  SelectBits(upperMask, u1.c, u0.c)) *
                                     ux +
                                 SelectBits(upperMask, u1.d, u0.d);
        const float lowerValue = ((SelectBits(lowerMask, l1.a, l0.a) * lx + SelectBits(lowerMask, l1.b, l0.b)) * lx +
                                  SelectBits(lowerMask, l1.c, l0.c)) *
                                     lx +
                                 SelectBits(lowerMask, l1.d, l0.d);
        out[i] = (1.0f - r) * lowerValue + r * upperValue;
    }
}

bool MinMaxCurve::BuildOptimizedCurves()
{
    const bool twoCurves = minMaxState == MinMaxCurveMode::TwoCurves || minMaxState == MinMaxCurveMode::TwoScalars;
    const bool upperFits = m_PolyCurves[0].Build(maxCurve, scalar);
    const bool lowerFits = m_PolyCurves[1].Build(twoCurves ? minCurve : maxCurve, scalar);
    m_IsOptimized = upperFits && lowerFits;
    return m_IsOptimized;
}

void MinMaxCurve::SortCurveKeys()
{
    for (AnimationCurve* curve : {&maxCurve, &minCurve})
    {
        std::vector<Keyframe>& keys = curve->GetKeysForTransfer();
        std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) {
            return !std::isnan(a.time) && (std::isnan(b.time) || a.time < b.time);
        });
        curve->InvalidateCache();
    }
}

void MinMaxCurve::GetRange(float& lowest, float& highest) const
{
    float low = std::numeric_limits<float>::infinity();
    float high = -std::numeric_limits<float>::infinity();
    CurveValueRange(maxCurve, low, high);
    if (minMaxState == MinMaxCurveMode::TwoCurves || minMaxState == MinMaxCurveMode::TwoScalars)
        CurveValueRange(minCurve, low, high);
    if (low > high)
    {
        // No keys anywhere: the curves evaluate to nothing but 0.
        low = 0.0f;
        high = 0.0f;
    }
    lowest = scalar * low;
    highest = scalar * high;
}

namespace
{
template <class Form>
void IntegratedRange(Form upper, Form lower, bool twice, float& lowest, float& highest)
{
    float upperLow, upperHigh, lowerLow, lowerHigh;
    if (twice)
    {
        upper.DoubleIntegrate();
        lower.DoubleIntegrate();
        upper.FindMinMaxDoubleIntegrated(upperLow, upperHigh);
        lower.FindMinMaxDoubleIntegrated(lowerLow, lowerHigh);
    }
    else
    {
        upper.Integrate();
        lower.Integrate();
        upper.FindMinMaxIntegrated(upperLow, upperHigh);
        lower.FindMinMaxIntegrated(lowerLow, lowerHigh);
    }
    lowest = std::min(upperLow, lowerLow);
    highest = std::max(upperHigh, lowerHigh);
}
} // namespace

void MinMaxCurve::GetIntegralRange(float& lowest, float& highest) const
{
    if (m_IsOptimized)
        return IntegratedRange(m_PolyCurves[0], m_PolyCurves[1], false, lowest, highest);
    PolynomialCurve upper, lower;
    BuildPolynomialCurves(upper, lower);
    IntegratedRange(upper, lower, false, lowest, highest);
}

void MinMaxCurve::GetDoubleIntegralRange(float& lowest, float& highest) const
{
    if (m_IsOptimized)
        return IntegratedRange(m_PolyCurves[0], m_PolyCurves[1], true, lowest, highest);
    PolynomialCurve upper, lower;
    BuildPolynomialCurves(upper, lower);
    IntegratedRange(upper, lower, true, lowest, highest);
}

bool MinMaxCurve::FitsPolynomialCurves() const
{
    const bool twoCurves = minMaxState == MinMaxCurveMode::TwoCurves || minMaxState == MinMaxCurveMode::TwoScalars;
    return PolynomialCurve::Fits(maxCurve) && (!twoCurves || PolynomialCurve::Fits(minCurve));
}

void MinMaxCurve::BuildPolynomialCurves(PolynomialCurve& upper, PolynomialCurve& lower) const
{
    const bool twoCurves = minMaxState == MinMaxCurveMode::TwoCurves || minMaxState == MinMaxCurveMode::TwoScalars;
    upper.Build(maxCurve, scalar);
    lower.Build(twoCurves ? minCurve : maxCurve, scalar);
}

RangeScaleOffset CalculateRangeScaleOffset(float x, float y)
{
    const float scale = 1.0f / (y - x);
    return RangeScaleOffset{scale, -x * scale};
}
