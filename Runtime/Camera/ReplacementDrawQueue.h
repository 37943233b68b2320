#pragma once

#include "Runtime/Camera/CameraRenderLoop.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Foundation/Utilities/DynamicArray.h"

#include <cstdint>
#include <string>

class GfxDevice;
class Material;
class Shader;

// One object and material slot drawn with a replacement shader's subshader.
struct ReplacementDrawRecord
{
    // Sort value, larger first (nearer objects have larger values).
    float distance = 0.0f;
    int32_t subShader = 0;
    Material* material = nullptr;
    const VisibleNode* node = nullptr;
    Shader* shader = nullptr;
    int32_t materialIndex = 0;
    int16_t sortingLayer = 0;
    int16_t sortingOrder = 0;
    uint16_t secondaryKey = 0;
};

// Draws objects with the subshader of the replacement shader whose tag value matches the value
// the object's own shader has for tagName (every object takes subshader 0 when tagName is
// empty); slots without a match are skipped. Records are drawn by sorting layer, sorting order,
// subshader, then nearest first, each with every pass of its subshader.
void DrawNodesWithReplacement(const DynamicArray<VisibleNode>& nodes, Shader& shader, const std::string& tagName);
void DrawQueueWithReplacement(const RenderQueue& queue, Shader& shader, const std::string& tagName);

// The order of the draw: true when a is drawn before b.
bool ReplacementRecordLess(const ReplacementDrawRecord& a, const ReplacementDrawRecord& b);

// Per object before it is drawn: the inverse scale, and the LOD-fade value (0, 0, fade,
// inverseScale) in the device's scale vector; "ENABLE_LOD_FADE" is off exactly at fade 0.999.
void SetLODFadeAndInverseScale(GfxDevice& device, float fade, float inverseScale);
