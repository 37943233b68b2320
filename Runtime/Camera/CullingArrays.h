#pragma once

#include "Kits/Occlusion/OcclusionQuery.h"
#include "Runtime/Camera/ActiveLights.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/ShadowCulling.h"

class BaseRenderer;

// The storage of one culling. Finished cullings hand theirs back to a pool, so that the arrays
// keep their capacity from frame to frame.
struct CullingArrays
{
    DynamicArray<int32_t> visibleIndices[kCullingNodeListCount] = {
        DynamicArray<int32_t>(kMemCulling), DynamicArray<int32_t>(kMemCulling), DynamicArray<int32_t>(kMemCulling),
        DynamicArray<int32_t>(kMemCulling), DynamicArray<int32_t>(kMemCulling)};
    DynamicArray<VisibleNode> visibleNodes{kMemCulling};
    DynamicArray<uint8_t> lodMasks{kMemCulling};
    DynamicArray<float> lodFades{kMemCulling};
    // Renderers that asked for "OnWillRenderObject", in visible order.
    DynamicArray<BaseRenderer*> willRenderObjects{kMemCulling};
    // The camera's active lights; visible node i is touched by the active lights
    // lightIndices[lightOffsets[i]] up to lightIndices[lightOffsets[i + 1]].
    ActiveLights activeLights;
    DynamicArray<int32_t> lightIndices{kMemCulling};
    DynamicArray<int32_t> lightOffsets{kMemCulling};
    // Indices of the active lights that cast shadows in this camera.
    DynamicArray<int32_t> shadowedLights{kMemCulling};
    ShadowCullContext shadowCullContext;
    // The occlusion kit's visibility record: its object list writes into the static list's
    // indices, its buffer lives in the block below, and it is given the list of regions.
    occlusion::IndexList occlusionObjects;
    occlusion::IndexList occlusionAreas;
    DynamicArray<int32_t> occlusionAreaIndices{kMemCulling};
    DynamicArray<uint8_t, 16> occlusionBuffer{kMemCulling};
    alignas(occlusion::Visibility) unsigned char visibilityStorage[sizeof(occlusion::Visibility)];
    CullingArrays* nextFree = nullptr;

    // Empties every array, keeping the storage.
    void Clear();
};
