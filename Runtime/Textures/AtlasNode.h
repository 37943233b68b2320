#pragma once

#include <memory>

// One node of the atlas packing tree: a leaf is free or used; an inner node's area is covered by
// its two children.
struct AtlasNode
{
    std::unique_ptr<AtlasNode> first;
    std::unique_ptr<AtlasNode> second;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool used = false;

    // The node that receives a width × height rectangle with the padding, or null. With align
    // set, splits fall on multiples of 4 so that compressed blocks can be copied whole.
    AtlasNode* Insert(bool align, int rectangleWidth, int rectangleHeight, int padding);
    // Frees the children and marks the node free.
    void Reset();
};
