#include "Runtime/Textures/AtlasNode.h"

#include <cmath>

namespace
{
int RoundUpToMultipleOf4(int value)
{
    return (value + 3) & ~3;
}
} // namespace

AtlasNode* AtlasNode::Insert(bool align, int rectangleWidth, int rectangleHeight, int padding)
{
    if (first != nullptr)
    {
        if (AtlasNode* placed = first->Insert(align, rectangleWidth, rectangleHeight, padding))
            return placed;
        return second->Insert(align, rectangleWidth, rectangleHeight, padding);
    }
    const auto w = static_cast<float>(rectangleWidth);
    const auto h = static_cast<float>(rectangleHeight);
    const auto pad = static_cast<float>(padding);
    if (used || width - pad + 0.5f < w || height - pad + 0.5f < h)
        return nullptr;
    const float spareWidth = width - w;
    const float spareHeight = height - h;
    if ((spareWidth <= 2.0f * pad && spareHeight <= 2.0f * pad) || (align && spareWidth < 4.0f && spareHeight < 4.0f))
    {
        used = true;
        return this;
    }
    first = std::make_unique<AtlasNode>();
    second = std::make_unique<AtlasNode>();
    if (spareWidth > spareHeight)
    {
        int split = static_cast<int>(w + pad);
        if (align)
            split = RoundUpToMultipleOf4(split);
        *first = AtlasNode{nullptr, nullptr, x, y, w + pad, height, false};
        *second = AtlasNode{nullptr, nullptr, x + static_cast<float>(split), y, width - static_cast<float>(split), height,
                            false};
    }
    else
    {
        int split = static_cast<int>(h + pad);
        if (align)
            split = RoundUpToMultipleOf4(split);
        *first = AtlasNode{nullptr, nullptr, x, y, width, h + pad, false};
        *second = AtlasNode{nullptr, nullptr, x, y + static_cast<float>(split), width, height - static_cast<float>(split),
                            false};
    }
    return first->Insert(align, rectangleWidth, rectangleHeight, padding);
}

void AtlasNode::Reset()
{
    first.reset();
    second.reset();
    used = false;
}
