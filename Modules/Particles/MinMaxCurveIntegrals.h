#pragma once

#include "Modules/Particles/MinMaxCurve.h"
#include "Modules/Particles/PolynomialCurve.h"

// A particle curve's integral and double integral over normalised age from 0, the lower and upper
// curve blended by a particle's random value as its value is: what procedural mode adds up in
// closed form. The two-segment forms are used when the curve has them, else eight-segment forms
// built here; constants integrate exactly.
class MinMaxCurveIntegrals
{
public:
    explicit MinMaxCurveIntegrals(const MinMaxCurve& curve);

    float Integral(float age, float r) const;
    float DoubleIntegral(float age, float r) const;

private:
    enum class Form
    {
        Constant,
        TwoSegments,
        EightSegments,
    };
    Form m_Form;
    float m_Lower = 0.0f;
    float m_Upper = 0.0f;
    // Upper, lower.
    OptimizedPolyCurve m_Short[2];
    OptimizedPolyCurve m_ShortTwice[2];
    PolynomialCurve m_Long[2];
    PolynomialCurve m_LongTwice[2];
};
