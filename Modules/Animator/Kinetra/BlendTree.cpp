#include "Modules/Animator/Kinetra/BlendTree.h"

#include <algorithm>
#include <vector>

namespace kinetra
{
uint32_t GetMaxBlendedClipCount(const BlendTreeConstant& tree)
{
    const uint32_t nodeCount = tree.m_NodeCount;
    if (nodeCount == 0)
        return 0;
    const OffsetPtr<BlendTreeNodeConstant>* nodes = tree.m_NodeArray.Get();
    // Children come after their parents, so one walk from the last node up has every child's
    // count ready when its parent is reached.
    std::vector<uint32_t> counts(nodeCount, 0);
    for (uint32_t n = nodeCount; n-- > 0;)
    {
        const BlendTreeNodeConstant* node = nodes[n].Get();
        if (node == nullptr)
            continue;
        uint32_t count = node->m_ClipID != kNoIndex ? 1 : 0;
        const uint32_t* children = node->m_ChildIndices.Get();
        auto childCount = [&](uint32_t l) -> uint32_t {
            const uint32_t child = children[l];
            return child > n && child < nodeCount ? counts[child] : 0;
        };
        if (node->m_BlendType == kBlend1d)
        {
            uint32_t best = 0;
            for (uint32_t l = 0; l < node->m_ChildCount; ++l)
                best = std::max(best, (l > 0 ? childCount(l - 1) : 0) + childCount(l));
            count += best;
        }
        else if (node->m_BlendType <= kBlend2dFreeformCartesian)
        {
            for (uint32_t l = 0; l < node->m_ChildCount; ++l)
                count += childCount(l);
        }
        counts[n] = count;
    }
    return counts[0];
}
} // namespace kinetra
