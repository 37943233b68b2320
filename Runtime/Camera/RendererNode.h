#pragma once

#include <cstdint>

class BaseRenderer;

// A renderer's culling record: what the culling walk reads of it without calling into the
// renderer. The scene registry, the intermediate-renderer lists and the terrain hand culling
// arrays of these, each beside an array of world boxes of the same count.
struct RendererNode
{
    // Null in an empty static slot.
    BaseRenderer* renderer = nullptr;
    int32_t layer = 0;
    // Index of the node's object in the occlusion data; -1 for dynamic nodes.
    int32_t occlusionObjectIndex = -1;
    // The renderer's group in the LOD group registry; 0 for none or a disabled group.
    int32_t lodGroupIndex = 0;
    // Bit i: the renderer belongs to LOD i of its group; 0 when it is in no group.
    uint32_t lodMask = 0;
    uint8_t willRender = 0;
    uint8_t boundsDirty = 0;
    uint8_t pendingRemoval = 0;
};
