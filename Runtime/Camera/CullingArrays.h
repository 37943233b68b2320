#pragma once

#include "Runtime/Camera/CullResults.h"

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
    CullingArrays* nextFree = nullptr;

    // Empties every array, keeping the storage.
    void Clear();
};
