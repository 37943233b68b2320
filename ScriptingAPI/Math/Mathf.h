#pragma once

#include "Kits/Lintra/LintraObject.h"

#include <cstdint>

// The float functions of the scripting API, in single precision with the thresholds and
// rounding games rely on. Stateless.
namespace KestoEngine
{
struct Mathf
{
    static int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }
    static int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }
    static float Min(float a, float b) { return a >= b ? b : a; }
    static float Max(float a, float b) { return a <= b ? b : a; }
    // 0 for an empty array; NaN entries never replace; null raises System.NullReferenceException.
    static float Max(lintra::ArrayOf<float>* values);

    static float Clamp(float value, float min, float max);
    static int32_t Clamp(int32_t value, int32_t min, int32_t max);
    // NaN gives 0.
    static float Clamp01(float value)
    {
        if (!(value >= 0.0f))
            return 0.0f;
        return value > 1.0f ? 1.0f : value;
    }
    static float Lerp(float from, float to, float t) { return from + (to - from) * Clamp01(t); }
    static float InverseLerp(float from, float to, float value);
    static bool Approximately(float a, float b);

    static float Sin(float f);
    static float Cos(float f);
    static float Tan(float f);
    static float Asin(float f);
    static float Acos(float f);
    static float Atan2(float y, float x);
    static float Pow(float f, float p);
    static float Log(float f);
    static float Log(float f, float p);
    static float Sqrt(float f);
    static float Abs(float f);
    // Wraps for the smallest int, as the managed negation does.
    static int32_t Abs(int32_t value);

    // Halves go away from zero in Round.
    static float Ceil(float f);
    static float Floor(float f);
    static float Round(float f);
    // The same, saturating at the int32 limits.
    static int32_t CeilToInt(float f);
    static int32_t FloorToInt(float f);
    static int32_t RoundToInt(float f);

    // 0 and NaN give 1.
    static float Sign(float f) { return f < 0.0f ? -1.0f : 1.0f; }
    static float MoveTowards(float current, float target, float maxDelta);
    static float Repeat(float t, float length) { return t - Floor(t / length) * length; }
    static float DeltaAngle(float current, float target);
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime);

    // Computed natively ("KestoEngine.Mathf::GammaToLinearSpace(System.Single)" and
    // "KestoEngine.Mathf::LinearToGammaSpace(System.Single)").
    static float GammaToLinearSpace(float value);
    static float LinearToGammaSpace(float value);
};
} // namespace KestoEngine
