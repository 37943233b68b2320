#pragma once
// The forward loop's pass selection, sort orders and draw-state comparison; the loop itself is
// CameraRenderLoop::RunForward.
#include "Runtime/Camera/RenderLoopHelpers.h"
#include "Runtime/Foundation/Math/Vector4.h"

#include <cstdint>

struct ForwardObjectLights;
class Material;
class Shader;

// Bits of a forward pass item's pass word.
constexpr uint32_t kForwardPassIndexMask = 0xFFu;
constexpr uint32_t kForwardPassLightModeShift = 8;
constexpr uint32_t kForwardPassFirstBit = 1u << 24;
constexpr uint32_t kForwardPassMultiBit = 1u << 25;

inline uint32_t ForwardPassIndex(uint32_t passWord) { return passWord & kForwardPassIndexMask; }
inline int32_t ForwardPassLightMode(uint32_t passWord)
{
    return static_cast<int32_t>((passWord >> kForwardPassLightModeShift) & 0xFFu);
}

// Whether the forward loop draws a pass: every option the pass requires is enabled, and its light
// mode belongs to the subshader's kind. A vertex-lit fallback draws "ALWAYS" and the vertex pass
// of its lightmap state; a forward subshader draws "ALWAYS" and "FORWARDBASE", and "FORWARDADD"
// only for objects with additive lights.
bool IsForwardPassEnabled(uint32_t enabledOptions, uint32_t requiredOptions, int32_t lightMode, bool lightmapped,
                          bool rgbmLightmaps, bool vertexLitFallback, bool hasAdditiveLights);

// Strict orders of the pass items over their entries: opaque items by state with near objects
// first, transparent items far to near.
bool CompareOpaqueForwardItems(const RenderQueueEntry* entries, const ForwardPassItem& a, const ForwardPassItem& b);
bool CompareTransparentForwardItems(const RenderQueueEntry* entries, const ForwardPassItem& a,
                                    const ForwardPassItem& b);

// What a forward draw sets up; consecutive draws with equal states share one pass set-up and
// one batch.
struct ForwardDrawState
{
    uint8_t rendererKind = 0;
    int32_t transformType = 0;
    float inverseScale = 1.0f;
    float lodFade = 0.0f;
    const Material* material = nullptr;
    const Shader* shader = nullptr;
    int32_t subShader = -1;
    int32_t lightMode = 0;
    int32_t passIndex = 0;
    const ForwardObjectLights* lights = nullptr;
    bool receivesShadows = false;
    int32_t lightmapIndex = -1;
    Vector4f lightmapScaleOffset{1.0f, 1.0f, 0.0f, 0.0f};
    uint32_t propertyHash = 0;

    static bool Equals(const ForwardDrawState& a, const ForwardDrawState& b);
};
