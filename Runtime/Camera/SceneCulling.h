#pragma once

#include "Runtime/Camera/CullResults.h"

// The inner loop of camera culling: for each of the five node lists, the indices of the nodes
// the camera sees. Without occlusion data each box is tested against the camera's planes; with
// it the occlusion kit answers for the static objects and its occlusion buffer for the other
// boxes. Every surviving node then passes IsNodeVisible: layer, renderer, LOD and distance.

// Leaves the visible indices of each list in the results' index lists.
void CullNodeListsByFrustum(const SceneCullingParameters& parameters, CullResults& results);

// Keeps, in place and in order, the indices whose node is visible.
void FilterNodeList(DynamicArray<int32_t>& indices, const AABB* bounds, const RendererNode* nodes,
                    const SceneCullingParameters& parameters, const uint8_t* lodMasks, size_t lodMaskCount);
// Layer mask, a renderer that is not leaving, the LOD selection and the layer's cull distance,
// in this order.
bool IsNodeVisible(const RendererNode& node, const AABB& bounds, const SceneCullingParameters& parameters,
                   const uint8_t* lodMasks, size_t lodMaskCount);
