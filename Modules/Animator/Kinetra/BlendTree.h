#pragma once
// Blend trees turn the controller's float parameters into weighted clip leaves and a duration:
// the records of one evaluation, the walk over a tree's nodes and the measure that sizes the
// evaluation buffers. Evaluation runs on an animator's job and allocates nothing.

#include "Modules/Animation/Kinetra/KinetraAllocator.h"
#include "Modules/Animator/Kinetra/AnimationSet.h"
#include "Modules/Animator/Kinetra/ControllerConstant.h"

#include <cstdint>

namespace kinetra
{
// The controller's clips as an evaluation reads them: entry i's constant gives the length of the
// clip at position i.
struct ClipList
{
    const AnimationSetClip* clips = nullptr;
    uint32_t count = 0;
};

inline ClipList GetClipList(const AnimationSet& set)
{
    return {set.m_Clips.Get(), set.m_ClipCount};
}

// The length of the clip at a position (stop time minus start time), 0 without a clip there.
float GetClipLength(const ClipList& clips, uint32_t position);

// Set by the caller before each evaluation.
struct BlendTreeInput
{
    const ValueArrayConstant* m_Definitions = nullptr;
    const ValueArray* m_Values = nullptr;
};

// One weighted leaf of an evaluation; a clip ID of kNoIndex ends the list.
struct BlendTreeLeaf
{
    float m_Weight = 0.0f;
    uint32_t m_ClipID = 0;
    bool m_Reverse = false;
    bool m_Mirror = false;
    float m_CycleOffset = 0.0f;
};

struct BlendTreeOutput
{
    OffsetPtr<BlendTreeLeaf> m_Leaves;
    uint32_t m_Capacity = 0;
    // Seconds.
    float m_Duration = 0.0f;
};

// Scratch sized by the largest node count of the trees it serves.
struct BlendTreeWorkspace
{
    uint32_t m_NodeCount = 0;
    OffsetPtr<float> m_NodeWeights;
    OffsetPtr<float> m_ChildWeights;
    OffsetPtr<int32_t> m_IndexScratch;
    // Two floats per node: the 2D nodes' per-child terms.
    OffsetPtr<float> m_PairScratch;
};

BlendTreeInput* CreateBlendTreeInput(memory::Allocator& allocator);
void DestroyBlendTreeInput(BlendTreeInput* input, memory::Allocator& allocator);
// capacity zeroed leaf records; null when the allocator fails.
BlendTreeOutput* CreateBlendTreeOutput(uint32_t capacity, memory::Allocator& allocator);
void DestroyBlendTreeOutput(BlendTreeOutput* output, memory::Allocator& allocator);
// No arrays for a node count of 0; null when the allocator fails.
BlendTreeWorkspace* CreateBlendTreeWorkspace(uint32_t nodeCount, memory::Allocator& allocator);
void DestroyBlendTreeWorkspace(BlendTreeWorkspace* workspace, memory::Allocator& allocator);

// Fills the output's leaf records (ended by kNoIndex) and duration for the input's parameter
// values; returns the number of records written. firstClipIndex is the position of the tree's
// first leaf in the clip list. The workspace must hold the tree's node count.
uint32_t EvaluateBlendTree(const BlendTreeConstant& tree, const BlendTreeInput& input, BlendTreeOutput& output,
                           BlendTreeWorkspace& workspace, const ClipList& clips, uint32_t firstClipIndex);

// The child weights of one internal node at the blend point (x, y), by its type; other types
// leave the weights as they are.
void EvaluateBlendNode(const BlendTreeNodeConstant& node, BlendTreeWorkspace& workspace, float* childWeights, float x,
                       float y);

// The largest number of leaves that can carry weight at once: a 1D node blends two neighbouring
// children at most, a 2D node all of them. 0 for a tree without nodes. Child indices that do not
// point past their parent, or beyond the nodes, are ignored.
uint32_t GetMaxBlendedClipCount(const BlendTreeConstant& tree);
} // namespace kinetra
