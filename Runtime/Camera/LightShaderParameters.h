#pragma once

#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Rect.h"
#include "Runtime/Gfx/GfxDeviceTypes.h"

#include <cstdint>

struct ActiveLight;
struct ForwardObjectLights;
class GfxDevice;
class Light;

// The light decisions of the render loops turned into the device's built-in shader values, the
// light-type keywords and the fixed-function lights, just before a pass is applied.

// Interns "_LightTexture0" and registers "VERTEXLIGHT_ON"; part of the camera library's start.
void InitializeLightShaderParameters();
// The bit of "VERTEXLIGHT_ON" in the global keyword set.
int GetVertexLightKeyword();

// The seven vectors "kesto_SHAr" .. "kesto_SHC" from 27 coefficients (3·i + channel).
void SetSHConstants(const float* sh, GfxDevice& device);
// The base pass: SH, the four packed vertex lights ("VERTEXLIGHT_ON" when there are any; the
// packed values stay as they were when there are none) and the main directional light.
void SetupForwardBaseLights(const ForwardObjectLights& lights, GfxDevice& device);
// One additive pass's light, its intensity scaled by fade.
void SetupForwardAddLight(const Light& light, float fade, GfxDevice& device);
// Up to the device's maximum of the lights as fixed-function lights; the device keeps that many.
void SetupVertexLights(int32_t count, const ActiveLight* const* lights, GfxDevice& device);

// "_LightColor0" = the final colour x fade; the light's texture bound as "_LightTexture0".
void SetLightColorAndCookie(const Light& light, float fade, GfxDevice& device);
// Clears the light-type keywords and sets the light's own.
void SetLightKeyword(const Light& light);
// The light texture's projection of world space for the light's texture kind; a directional
// light without cookie leaves out untouched. True when out was written.
bool ComputeLightMatrix(const Light& light, const Matrix4x4f& worldToLight, float out[16]);
// The light as a fixed-function light; a light of an unknown type logs an error and carries
// only colour, range and type.
GfxVertexLight ComputeVertexLightRecord(const Light& light);
// Device light `index` from the light's cached record, its colour scaled by fade.
void SetVertexLight(Light& light, int32_t index, float fade, GfxDevice& device);

// The device scissor from a light's viewport rectangle inside the camera's pixel rectangle,
// rounded to whole pixels and turned to the target's origin.
void SetLightScissor(const Rectf& lightRect, const Rectf& cameraPixelRect, GfxDevice& device);
// Back to the scissor that was in force before: the remembered rectangle, or none.
void RestoreScissor(bool wasEnabled, const int32_t rect[4], GfxDevice& device);
