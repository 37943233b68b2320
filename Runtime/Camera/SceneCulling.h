#pragma once

#include "Runtime/Camera/CullResults.h"

namespace occlusion
{
struct CameraDescriptor;
}

// The inner loop of camera culling: for each of the five node lists, the indices of the nodes
// the camera sees. Without occlusion data each box is tested against the camera's planes; with
// it the occlusion kit answers for the static objects and its occlusion buffer for the other
// boxes. Every surviving node then passes IsNodeVisible: layer, renderer, LOD and distance.

// Leaves the visible indices of each list in the results' index lists.
void CullNodeListsByFrustum(const SceneCullingParameters& parameters, CullResults& results);
// The same walk over any node lists into any index lists (shadow casters walk the camera's lists
// with their own planes).
void CullNodeListsByFrustum(const SceneCullingParameters& parameters, const CullingNodeList nodeLists[kCullingNodeListCount],
                            DynamicArray<int32_t> outIndices[kCullingNodeListCount], const uint8_t* lodMasks,
                            size_t lodMaskCount);
// The kit answers for the static list (its object indices are node indices) and its occlusion
// buffer for the boxes of the others. When the kit cannot answer, the results stop claiming
// occlusion data and the frustum walk runs instead.
void CullNodeListsWithOcclusion(SceneCullingParameters& parameters, CullResults& results);
// The camera as the kit sees it: the planes after the first six as extra clip planes, the
// world-to-clip matrix and the position.
void SetupOcclusionCameraDescriptor(const SceneCullingParameters& parameters, occlusion::CameraDescriptor& camera);

// Keeps, in place and in order, the indices whose node is visible.
void FilterNodeList(DynamicArray<int32_t>& indices, const AABB* bounds, const RendererNode* nodes,
                    const SceneCullingParameters& parameters, const uint8_t* lodMasks, size_t lodMaskCount);
// Layer mask, a renderer that is not leaving, the LOD selection and the layer's cull distance,
// in this order.
bool IsNodeVisible(const RendererNode& node, const AABB& bounds, const SceneCullingParameters& parameters,
                   const uint8_t* lodMasks, size_t lodMaskCount);
