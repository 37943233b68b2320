#pragma once
// The vertex-lit loop's pass selection, sort orders and draw-state comparison; the loop itself is
// CameraRenderLoop::RunVertexLit.
#include "Runtime/Camera/RenderLoopHelpers.h"
#include "Runtime/Foundation/Math/Vector4.h"

#include <cstdint>

struct VertexLitObjectLights;
class Material;
class Shader;

// Bits of a vertex-lit pass item's pass word (no light mode is kept).
constexpr uint32_t kVertexLitPassIndexMask = 0xFFu;
constexpr uint32_t kVertexLitPassFirstBit = 1u << 16;
constexpr uint32_t kVertexLitPassMultiBit = 1u << 17;

// Whether the vertex-lit loop draws a pass: every option the pass requires is enabled and it is
// "ALWAYS" or the vertex pass of the object's lightmap state ("VERTEX" unlightmapped, else
// "VERTEXLMRGBM" or "VERTEXLM" by the device's RGBM support).
bool IsVertexLitPassEnabled(uint32_t enabledOptions, uint32_t requiredOptions, int32_t lightMode, bool lightmapped,
                            bool rgbmLightmaps);

// Strict orders of the pass items: unlike the forward ones, static-batch keys ascend and shaders
// are not compared.
bool CompareOpaqueVertexLitItems(const RenderQueueEntry* entries, const ForwardPassItem& a, const ForwardPassItem& b);
bool CompareTransparentVertexLitItems(const RenderQueueEntry* entries, const ForwardPassItem& a,
                                      const ForwardPassItem& b);

// What a vertex-lit draw sets up.
struct VertexLitDrawState
{
    uint8_t rendererKind = 0;
    int32_t transformType = 0;
    float inverseScale = 1.0f;
    float lodFade = 0.0f;
    const Material* material = nullptr;
    const Shader* shader = nullptr;
    int32_t subShader = -1;
    int32_t passIndex = 0;
    const VertexLitObjectLights* lights = nullptr;
    int32_t lightmapIndex = -1;
    Vector4f lightmapScaleOffset{1.0f, 1.0f, 0.0f, 0.0f};
    uint32_t propertyHash = 0;

    static bool Equals(const VertexLitDrawState& a, const VertexLitDrawState& b);
};
