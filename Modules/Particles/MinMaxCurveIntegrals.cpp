#include "Modules/Particles/MinMaxCurveIntegrals.h"

namespace
{
float FirstKeyValue(const AnimationCurve& curve)
{
    return curve.GetKeyCount() > 0 ? curve.GetKey(0).value : 0.0f;
}
} // namespace

MinMaxCurveIntegrals::MinMaxCurveIntegrals(const MinMaxCurve& curve)
{
    if (curve.minMaxState == MinMaxCurveMode::Scalar || curve.minMaxState == MinMaxCurveMode::TwoScalars)
    {
        m_Form = Form::Constant;
        m_Upper = curve.minMaxState == MinMaxCurveMode::Scalar ? curve.scalar : curve.scalar * FirstKeyValue(curve.maxCurve);
        m_Lower = curve.minMaxState == MinMaxCurveMode::Scalar ? curve.scalar : curve.scalar * FirstKeyValue(curve.minCurve);
        return;
    }
    if (curve.IsOptimized())
    {
        m_Form = Form::TwoSegments;
        m_Short[0] = m_ShortTwice[0] = curve.GetUpperPolyCurve();
        m_Short[1] = m_ShortTwice[1] = curve.GetLowerPolyCurve();
        for (int k = 0; k < 2; ++k)
        {
            m_Short[k].Integrate();
            m_ShortTwice[k].DoubleIntegrate();
        }
        return;
    }
    m_Form = Form::EightSegments;
    curve.BuildPolynomialCurves(m_Long[0], m_Long[1]);
    for (int k = 0; k < 2; ++k)
    {
        m_LongTwice[k] = m_Long[k];
        m_Long[k].Integrate();
        m_LongTwice[k].DoubleIntegrate();
    }
}

float MinMaxCurveIntegrals::Integral(float age, float r) const
{
    switch (m_Form)
    {
    case Form::Constant: return ((1.0f - r) * m_Lower + r * m_Upper) * age;
    case Form::TwoSegments:
        return (1.0f - r) * m_Short[1].EvaluateIntegral(age) + r * m_Short[0].EvaluateIntegral(age);
    default: return (1.0f - r) * m_Long[1].EvaluateIntegral(age) + r * m_Long[0].EvaluateIntegral(age);
    }
}

float MinMaxCurveIntegrals::DoubleIntegral(float age, float r) const
{
    switch (m_Form)
    {
    case Form::Constant: return ((1.0f - r) * m_Lower + r * m_Upper) * age * age * 0.5f;
    case Form::TwoSegments:
        return (1.0f - r) * m_ShortTwice[1].EvaluateDoubleIntegral(age) +
               r * m_ShortTwice[0].EvaluateDoubleIntegral(age);
    default:
        return (1.0f - r) * m_LongTwice[1].EvaluateDoubleIntegral(age) +
               r * m_LongTwice[0].EvaluateDoubleIntegral(age);
    }
}
