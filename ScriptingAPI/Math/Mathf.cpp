#include "ScriptingAPI/Math/Mathf.h"

#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Math/ValueTypeSupport.h"

#include <cmath>
#include <limits>

namespace KestoEngine
{
// clang-format off
LINTRA_STRUCT(Mathf, "KestoEngine.dll", "KestoEngine", "Mathf", lintra::kClassPublic)
LINTRA_STRUCT_END()
// clang-format on

float Mathf::Max(lintra::ArrayOf<float>* values)
{
    if (values == nullptr)
        lintra::RaiseNullReference();
    const int32_t count = values->Length();
    if (count == 0)
        return 0.0f;
    float largest = values->Elements()[0];
    for (int32_t i = 1; i < count; ++i)
    {
        if (values->Elements()[i] > largest)
            largest = values->Elements()[i];
    }
    return largest;
}

float Mathf::Clamp(float value, float min, float max)
{
    // Written so that a NaN value falls to the minimum.
    if (!(value >= min))
        return min;
    if (value > max)
        return max;
    return value;
}

int32_t Mathf::Clamp(int32_t value, int32_t min, int32_t max)
{
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}

float Mathf::InverseLerp(float from, float to, float value)
{
    if (from < to)
    {
        if (value < from)
            return 0.0f;
        if (value > to)
            return 1.0f;
        return (value - from) / (to - from);
    }
    if (from > to)
    {
        if (value < to)
            return 1.0f;
        if (value > from)
            return 0.0f;
        return 1.0f - (value - to) / (from - to);
    }
    return 0.0f;
}

bool Mathf::Approximately(float a, float b)
{
    const float scaled = 1e-6f * Max(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < Max(scaled, kSmallestNormalFloat * 8.0f);
}

float Mathf::Sin(float f)
{
    return static_cast<float>(std::sin(static_cast<double>(f)));
}

float Mathf::Cos(float f)
{
    return static_cast<float>(std::cos(static_cast<double>(f)));
}

float Mathf::Tan(float f)
{
    return static_cast<float>(std::tan(static_cast<double>(f)));
}

float Mathf::Asin(float f)
{
    return static_cast<float>(std::asin(static_cast<double>(f)));
}

float Mathf::Acos(float f)
{
    return static_cast<float>(std::acos(static_cast<double>(f)));
}

float Mathf::Atan2(float y, float x)
{
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}

float Mathf::Pow(float f, float p)
{
    return static_cast<float>(std::pow(static_cast<double>(f), static_cast<double>(p)));
}

float Mathf::Log(float f)
{
    return static_cast<float>(std::log(static_cast<double>(f)));
}

float Mathf::Log(float f, float p)
{
    // The class library's Math.Log(a, newBase), with its special bases.
    const double a = f;
    const double base = p;
    if (std::isnan(a) || std::isnan(base))
        return std::numeric_limits<float>::quiet_NaN();
    if (base == 1.0 || (a != 1.0 && (base == 0.0 || std::isinf(base))))
        return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(std::log(a) / std::log(base));
}

float Mathf::Sqrt(float f)
{
    return std::sqrt(f);
}

float Mathf::Abs(float f)
{
    return std::fabs(f);
}

int32_t Mathf::Abs(int32_t value)
{
    return value < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(value)) : value;
}

float Mathf::Ceil(float f)
{
    return std::ceil(f);
}

float Mathf::Floor(float f)
{
    return std::floor(f);
}

float Mathf::Round(float f)
{
    return std::round(f);
}

namespace
{
int32_t SaturateToInt(float integral)
{
    if (integral != integral)
        return 0;
    if (integral >= 2147483648.0f)
        return std::numeric_limits<int32_t>::max();
    if (integral <= -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(integral);
}
} // namespace

int32_t Mathf::CeilToInt(float f)
{
    return SaturateToInt(Ceil(f));
}

int32_t Mathf::FloorToInt(float f)
{
    return SaturateToInt(Floor(f));
}

int32_t Mathf::RoundToInt(float f)
{
    return SaturateToInt(Round(f));
}

float Mathf::MoveTowards(float current, float target, float maxDelta)
{
    if (std::fabs(target - current) <= maxDelta)
        return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::DeltaAngle(float current, float target)
{
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f)
        delta -= 360.0f;
    return delta;
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime)
{
    smoothTime = smoothTime < 0.0001f ? 0.0001f : smoothTime;
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float k = 1.0f / (((x + 1.0f) + x * (x * 0.48f)) + x * (x * (x * 0.235f)));
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    const float originalTarget = target;
    target = current - change;
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * k;
    float output = target + (change + temp) * k;
    // Overshooting the original target stops there.
    if ((originalTarget - current > 0.0f) == (output > originalTarget))
    {
        output = originalTarget;
        currentVelocity = (output - originalTarget) / deltaTime;
    }
    return output;
}

float Mathf::GammaToLinearSpace(float value)
{
    using Function = float (*)(float);
    static Function s_Function = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Mathf::GammaToLinearSpace(System.Single)")(value);
}

float Mathf::LinearToGammaSpace(float value)
{
    using Function = float (*)(float);
    static Function s_Function = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Mathf::LinearToGammaSpace(System.Single)")(value);
}
} // namespace KestoEngine
