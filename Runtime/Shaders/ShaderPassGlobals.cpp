#include "Runtime/Shaders/ShaderPassGlobals.h"

#include <cmath>

namespace
{
FogMode g_GlobalFogMode = FogMode::Disabled;
bool g_ShaderPassStencilEnabled = true;
bool g_LinearColorSpace = false;
} // namespace

FogMode GetGlobalFogMode() { return g_GlobalFogMode; }
void SetGlobalFogMode(FogMode mode) { g_GlobalFogMode = mode; }
bool GetShaderPassStencilEnabled() { return g_ShaderPassStencilEnabled; }
void SetShaderPassStencilEnabled(bool enabled) { g_ShaderPassStencilEnabled = enabled; }
bool IsLinearColorSpace() { return g_LinearColorSpace; }
void SetLinearColorSpace(bool linear) { g_LinearColorSpace = linear; }

// The sRGB transfer curves.
float GammaToLinearSpace(float value)
{
    if (value <= 0.04045f)
        return value / 12.92f;
    if (value < 1.0f)
        return std::pow((value + 0.055f) / 1.055f, 2.4f);
    return std::pow(value, 2.2f);
}

float LinearToGammaSpace(float value)
{
    if (value <= 0.0f)
        return 0.0f;
    if (value <= 0.0031308f)
        return 12.92f * value;
    if (value < 1.0f)
        return 1.055f * std::pow(value, 0.4166667f) - 0.055f;
    return std::pow(value, 0.45454545f);
}
