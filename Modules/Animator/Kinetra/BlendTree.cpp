#include "Modules/Animator/Kinetra/BlendTree.h"

#include "Modules/Animator/Kinetra/RuntimeArrays.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kinetra
{
namespace
{
// A blend parameter the controller does not define reads as 0, so the node's children are
// weighted afresh instead of taking whatever the scratch holds from another node.
float ReadBlendParameter(const BlendTreeInput& input, uint32_t id)
{
    const uint32_t definition = FindValueIndex(input.m_Definitions, id);
    if (definition == kNoIndex || input.m_Values == nullptr)
        return 0.0f;
    const uint32_t index = input.m_Definitions->m_ValueArray[definition].m_Index;
    return index < input.m_Values->m_FloatCount ? input.m_Values->m_FloatValues.Get()[index] : 0.0f;
}
} // namespace

float GetClipLength(const ClipList& clips, uint32_t position)
{
    if (clips.clips == nullptr || position >= clips.count)
        return 0.0f;
    const ClipMuscleConstant* clip = clips.clips[position].m_Clip.Get();
    return clip != nullptr ? clip->m_StopTime - clip->m_StartTime : 0.0f;
}

BlendTreeInput* CreateBlendTreeInput(memory::Allocator& allocator)
{
    return ConstructInBlob<BlendTreeInput>(allocator);
}

void DestroyBlendTreeInput(BlendTreeInput* input, memory::Allocator& allocator)
{
    if (input != nullptr)
        allocator.Deallocate(input);
}

BlendTreeOutput* CreateBlendTreeOutput(uint32_t capacity, memory::Allocator& allocator)
{
    BlendTreeOutput* output = ConstructInBlob<BlendTreeOutput>(allocator);
    if (output == nullptr)
        return nullptr;
    if (!AssignRuntimeArray(output->m_Leaves, capacity, allocator))
    {
        DestroyBlendTreeOutput(output, allocator);
        return nullptr;
    }
    output->m_Capacity = capacity;
    return output;
}

void DestroyBlendTreeOutput(BlendTreeOutput* output, memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    allocator.Deallocate(output->m_Leaves.Get());
    allocator.Deallocate(output);
}

BlendTreeWorkspace* CreateBlendTreeWorkspace(uint32_t nodeCount, memory::Allocator& allocator)
{
    BlendTreeWorkspace* workspace = ConstructInBlob<BlendTreeWorkspace>(allocator);
    if (workspace == nullptr)
        return nullptr;
    const bool made = AssignRuntimeArray(workspace->m_NodeWeights, nodeCount, allocator) &&
                      AssignRuntimeArray(workspace->m_ChildWeights, nodeCount, allocator) &&
                      AssignRuntimeArray(workspace->m_IndexScratch, nodeCount, allocator) &&
                      AssignRuntimeArray(workspace->m_PairScratch, 2 * nodeCount, allocator);
    if (!made)
    {
        DestroyBlendTreeWorkspace(workspace, allocator);
        return nullptr;
    }
    workspace->m_NodeCount = nodeCount;
    return workspace;
}

void DestroyBlendTreeWorkspace(BlendTreeWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    allocator.Deallocate(workspace->m_NodeWeights.Get());
    allocator.Deallocate(workspace->m_ChildWeights.Get());
    allocator.Deallocate(workspace->m_IndexScratch.Get());
    allocator.Deallocate(workspace->m_PairScratch.Get());
    allocator.Deallocate(workspace);
}

uint32_t EvaluateBlendTree(const BlendTreeConstant& tree, const BlendTreeInput& input, BlendTreeOutput& output,
                           BlendTreeWorkspace& workspace, const ClipList& clips, uint32_t firstClipIndex)
{
    BlendTreeLeaf* leaves = output.m_Leaves.Get();
    for (uint32_t i = 0; i < output.m_Capacity; ++i)
        leaves[i].m_ClipID = kNoIndex;
    output.m_Duration = 0.0f;
    const uint32_t nodeCount = tree.m_NodeCount;
    // A workspace too small for the tree is refused by the sizing of the state machine's
    // workspaces; reading past it here would be worse than playing nothing.
    if (nodeCount == 0 || nodeCount > workspace.m_NodeCount)
    {
        output.m_Duration = 1.0f;
        return 0;
    }
    const OffsetPtr<BlendTreeNodeConstant>* nodes = tree.m_NodeArray.Get();
    float* nodeWeights = workspace.m_NodeWeights.Get();
    float* childWeights = workspace.m_ChildWeights.Get();
    // Nodes no parent reaches stay at 0 rather than keeping an earlier evaluation's weight.
    std::fill(nodeWeights, nodeWeights + nodeCount, 0.0f);
    nodeWeights[0] = 1.0f;

    uint32_t leafCounter = 0;
    uint32_t written = 0;
    for (uint32_t n = 0; n < nodeCount; ++n)
    {
        const BlendTreeNodeConstant* node = nodes[n].Get();
        if (node == nullptr)
            continue;
        const float weight = nodeWeights[n];
        if (node->m_ClipID != kNoIndex)
        {
            if (weight > 0.0f && written < output.m_Capacity)
            {
                const float length = GetClipLength(clips, firstClipIndex + leafCounter) * node->m_Duration;
                leaves[written] = {weight, node->m_ClipID, length < 0.0f, node->m_Mirror, node->m_CycleOffset};
                output.m_Duration += std::fabs(length) * weight;
                ++written;
            }
            ++leafCounter;
            continue;
        }
        if (node->m_ChildCount == 0 || node->m_ChildCount > workspace.m_NodeCount)
            continue;
        const float x = ReadBlendParameter(input, node->m_BlendEventID);
        const float y = node->m_BlendType == kBlend1d ? 0.0f : ReadBlendParameter(input, node->m_BlendEventYID);
        EvaluateBlendNode(*node, workspace, childWeights, x, y);
        const uint32_t* children = node->m_ChildIndices.Get();
        for (uint32_t l = 0; l < node->m_ChildCount; ++l)
        {
            if (children[l] > n && children[l] < nodeCount)
                nodeWeights[children[l]] = childWeights[l] * weight;
        }
    }
    if (written == 0)
        output.m_Duration = 1.0f;
    return written;
}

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
