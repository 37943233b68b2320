#include "Modules/Animation/Kinetra/ChainedAllocator.h"
#include "Modules/Animator/Kinetra/BlendTree.h"
#include "Tests/Animator/RuntimeFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace blendtreetests
{
using namespace kinetra;
using namespace kinetra::fixtures;
using builder::NameID;

// One state per tree (clip indices handed out in the order the trees' leaves appear), the
// parameters X and Y, and one evaluation's records sized for the largest tree.
class TreeBench
{
public:
    TreeBench(const std::vector<builder::BlendTreeDescription>& trees, const std::vector<float>& clipLengths)
        : m_Clips(clipLengths)
    {
        builder::ControllerDescription description;
        description.parameters = {{NameID("X"), kFloatType}, {NameID("Y"), kFloatType}};
        builder::StateMachineDescription machine;
        for (const builder::BlendTreeDescription& tree : trees)
        {
            builder::StateDescription state;
            state.blendTrees.push_back(tree);
            machine.states.push_back(state);
        }
        description.stateMachines.push_back(machine);
        m_Controller = builder::BuildControllerConstant(description, m_Allocator);
        m_Parameters = std::make_unique<ParameterValues>(*m_Controller, m_Allocator);
        m_Input = CreateBlendTreeInput(m_Allocator);
        m_Input->m_Definitions = m_Parameters->Definitions();
        m_Input->m_Values = m_Parameters->Values();
        m_Output = CreateBlendTreeOutput(8, m_Allocator);
        m_Workspace = CreateBlendTreeWorkspace(16, m_Allocator);
    }

    const StateConstant& State(uint32_t s) const { return *m_Controller->m_StateMachineArray[0]->m_StateConstantArray[s]; }
    BlendTreeConstant& Tree(uint32_t s) { return *m_Controller->m_StateMachineArray[0]->m_StateConstantArray[s]->m_BlendTreeConstantArray[0]; }
    uint32_t Evaluate(uint32_t s, float x, float y = 0.0f)
    {
        m_Parameters->SetFloat("X", x);
        m_Parameters->SetFloat("Y", y);
        return EvaluateBlendTree(Tree(s), *m_Input, *m_Output, *m_Workspace, m_Clips.List(),
                                 State(s).m_LeafInfoArray[0].m_IndexOffset);
    }
    // The weight of a clip among the records written, 0 when it has none.
    float WeightOf(std::string_view clip) const
    {
        for (uint32_t i = 0; i < m_Output->m_Capacity && m_Output->m_Leaves[i].m_ClipID != kNoIndex; ++i)
        {
            if (m_Output->m_Leaves[i].m_ClipID == NameID(clip))
                return m_Output->m_Leaves[i].m_Weight;
        }
        return 0.0f;
    }
    const BlendTreeOutput& Output() const { return *m_Output; }
    BlendTreeWorkspace& Workspace() { return *m_Workspace; }

private:
    memory::ChainedAllocator m_Allocator;
    ClipListFixture m_Clips;
    ControllerConstant* m_Controller = nullptr;
    std::unique_ptr<ParameterValues> m_Parameters;
    BlendTreeInput* m_Input = nullptr;
    BlendTreeOutput* m_Output = nullptr;
    BlendTreeWorkspace* m_Workspace = nullptr;
};

builder::BlendTreeDescription RootLeaf(std::string_view clip, float duration)
{
    builder::BlendTreeDescription tree;
    tree.nodes.push_back(Leaf(clip, duration));
    return tree;
}

TEST(BlendTree, ARootLeafIsOneFullRecordLastingItsScaledLength)
{
    struct Case
    {
        float durationFactor;
        float expectedDuration;
        bool reverse;
    };
    const Case cases[] = {{1.0f, 1.5f, false}, {2.0f, 3.0f, false}, {-2.0f, 3.0f, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.durationFactor);
        builder::BlendTreeDescription tree = RootLeaf("Clip", c.durationFactor);
        tree.nodes[0].mirror = true;
        tree.nodes[0].cycleOffset = 0.25f;
        TreeBench bench({tree}, {1.5f});
        ASSERT_EQ(bench.Evaluate(0, 0.0f), 1u);
        const BlendTreeLeaf& leaf = bench.Output().m_Leaves[0];
        EXPECT_EQ(leaf.m_Weight, 1.0f);
        EXPECT_EQ(leaf.m_ClipID, NameID("Clip"));
        EXPECT_EQ(leaf.m_Reverse, c.reverse);
        EXPECT_TRUE(leaf.m_Mirror);
        EXPECT_EQ(leaf.m_CycleOffset, 0.25f);
        EXPECT_FLOAT_EQ(bench.Output().m_Duration, c.expectedDuration);
        EXPECT_EQ(bench.Output().m_Leaves[1].m_ClipID, kNoIndex);
    }
}

TEST(BlendTree, LeavesWithoutWeightWriteNothingButStillCountTowardTheClipPositions)
{
    // A first tree shifts the 1D tree's first clip position to 1; the clips there last 1, 2, 4 s.
    const auto tree = TreeOverLeaves(kBlend1d, "X", "", {0.0f, 1.0f, 2.0f}, {}, {"A", "B", "C"});
    TreeBench bench({RootLeaf("First", 1.0f), tree}, {8.0f, 1.0f, 2.0f, 4.0f});

    ASSERT_EQ(bench.Evaluate(1, 2.0f), 1u);
    EXPECT_EQ(bench.Output().m_Leaves[0].m_ClipID, NameID("C"));
    EXPECT_FLOAT_EQ(bench.Output().m_Duration, 4.0f);

    ASSERT_EQ(bench.Evaluate(1, 1.5f), 2u);
    EXPECT_FLOAT_EQ(bench.WeightOf("B"), 0.5f);
    EXPECT_FLOAT_EQ(bench.WeightOf("C"), 0.5f);
    EXPECT_FLOAT_EQ(bench.Output().m_Duration, 0.5f * 2.0f + 0.5f * 4.0f);
}

TEST(BlendTree, OneDimensionalWeights)
{
    struct Case
    {
        const char* what;
        std::vector<float> thresholds;
        float x;
        std::vector<float> weights;
    };
    const Case cases[] = {
        {"below the first threshold", {0.0f, 1.0f, 2.0f}, -5.0f, {1.0f, 0.0f, 0.0f}},
        {"above the last threshold", {0.0f, 1.0f, 2.0f}, 7.0f, {0.0f, 0.0f, 1.0f}},
        {"between two thresholds", {0.0f, 1.0f, 2.0f}, 0.25f, {0.75f, 0.25f, 0.0f}},
        {"on a threshold", {0.0f, 1.0f, 2.0f}, 1.0f, {0.0f, 1.0f, 0.0f}},
        {"on two equal thresholds", {0.0f, 1.0f, 1.0f, 2.0f}, 1.0f, {0.0f, 1.0f, 0.0f, 0.0f}},
        {"on three equal last thresholds", {0.0f, 1.0f, 1.0f, 1.0f}, 1.0f, {0.0f, 1.0f, 0.0f, 0.0f}},
        {"beside two equal thresholds", {0.0f, 1.0f, 1.0f, 2.0f}, 1.5f, {0.0f, 0.0f, 0.5f, 0.5f}},
    };
    const std::vector<std::string_view> clips = {"A", "B", "C", "D"};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::vector<std::string_view> used(clips.begin(), clips.begin() + c.thresholds.size());
        TreeBench bench({TreeOverLeaves(kBlend1d, "X", "", c.thresholds, {}, used)}, {1.0f, 1.0f, 1.0f, 1.0f});
        bench.Evaluate(0, c.x);
        float sum = 0.0f;
        for (size_t i = 0; i < used.size(); ++i)
        {
            EXPECT_FLOAT_EQ(bench.WeightOf(used[i]), c.weights[i]) << used[i];
            sum += bench.WeightOf(used[i]);
        }
        EXPECT_FLOAT_EQ(sum, 1.0f);
    }
}

TEST(BlendTree, NoLeafWithWeightGivesNoRecordAndADurationOfOne)
{
    // Two children at the origin leave a simple directional blend undefined: every weight 0.
    TreeBench bench({TreeOverLeaves(kBlend2dSimpleDirectional, "X", "Y", {}, {{0, 0}, {0, 0}}, {"A", "B"})},
                    {3.0f, 3.0f});
    EXPECT_EQ(bench.Evaluate(0, 0.5f, 0.5f), 0u);
    EXPECT_EQ(bench.Output().m_Leaves[0].m_ClipID, kNoIndex);
    EXPECT_EQ(bench.Output().m_Duration, 1.0f);
}

TEST(BlendTree, AMissingBlendParameterReadsAsZeroInsteadOfAnotherNodesWeights)
{
    // The first tree leaves its child weights (all on C) in the shared workspace; the second,
    // driven by an undefined parameter, must weight its own children for x = 0.
    builder::BlendTreeDescription orphan =
        TreeOverLeaves(kBlend1d, "Undefined", "", {-1.0f, 0.0f, 1.0f}, {}, {"D", "E", "F"});
    TreeBench bench({TreeOverLeaves(kBlend1d, "X", "", {0.0f, 1.0f, 2.0f}, {}, {"A", "B", "C"}), orphan},
                    {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f});
    bench.Evaluate(0, 2.0f);
    ASSERT_EQ(bench.Evaluate(1, 2.0f), 1u);
    EXPECT_EQ(bench.WeightOf("E"), 1.0f);
}

struct TwoDimensionalCase
{
    const char* what;
    float x, y;
    std::vector<float> weights;
};

// Children: centre, right, up, left, down.
const std::vector<float2> kCross = {{0, 0}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}};
const std::vector<std::string_view> kCrossClips = {"Centre", "Right", "Up", "Left", "Down"};

void ExpectCrossWeights(uint32_t type, const std::vector<TwoDimensionalCase>& cases)
{
    TreeBench bench({TreeOverLeaves(type, "X", "Y", {}, kCross, kCrossClips)}, {1, 1, 1, 1, 1});
    for (const TwoDimensionalCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        bench.Evaluate(0, c.x, c.y);
        for (size_t i = 0; i < kCrossClips.size(); ++i)
            EXPECT_NEAR(bench.WeightOf(kCrossClips[i]), c.weights[i], 1e-5f) << kCrossClips[i];
    }
}

TEST(BlendTree, SimpleDirectionalWeights)
{
    ExpectCrossWeights(kBlend2dSimpleDirectional,
                       {
                           {"at the origin", 0.0f, 0.0f, {1, 0, 0, 0, 0}},
                           {"halfway to a child", 0.5f, 0.0f, {0.5f, 0.5f, 0, 0, 0}},
                           {"on a child", 1.0f, 0.0f, {0, 1, 0, 0, 0}},
                           {"between two children", 0.5f, 0.5f, {0, 0.5f, 0.5f, 0, 0}},
                           {"beyond two children", 1.0f, 1.0f, {0, 0.5f, 0.5f, 0, 0}},
                       });
}

TEST(BlendTree, SimpleDirectionalChildrenInOppositeDirectionsStayFinite)
{
    // Left and right only: a blend point off their line lies in no wedge between them.
    TreeBench bench({TreeOverLeaves(kBlend2dSimpleDirectional, "X", "Y", {}, {{-1, 0}, {1, 0}}, {"L", "R"}),
                     TreeOverLeaves(kBlend2dSimpleDirectional, "X", "Y", {}, {{0, 0}, {-1, 0}, {1, 0}},
                                    {"C", "L2", "R2"})},
                    {1, 1, 1, 1, 1});
    ASSERT_EQ(bench.Evaluate(0, 0.0f, 0.5f), 2u);
    EXPECT_EQ(bench.WeightOf("L"), 0.5f);
    EXPECT_EQ(bench.WeightOf("R"), 0.5f);
    EXPECT_EQ(bench.Output().m_Duration, 1.0f);
    ASSERT_EQ(bench.Evaluate(1, 0.0f, -0.5f), 1u);
    EXPECT_EQ(bench.WeightOf("C"), 1.0f);
}

TEST(BlendTree, FreeformDirectionalWeights)
{
    ExpectCrossWeights(kBlend2dFreeformDirectional,
                       {
                           {"at the origin: magnitudes alone", 0.0f, 0.0f, {1, 0, 0, 0, 0}},
                           {"halfway to a child", 0.5f, 0.0f, {0.5f, 0.5f, 0, 0, 0}},
                           {"on a child", 1.0f, 0.0f, {0, 1, 0, 0, 0}},
                           {"on a child's direction beyond it", 0.0f, 2.0f, {0, 0, 1, 0, 0}},
                       });
}

TEST(BlendTree, FreeformCartesianWeights)
{
    ExpectCrossWeights(kBlend2dFreeformCartesian,
                       {
                           {"at the origin", 0.0f, 0.0f, {1, 0, 0, 0, 0}},
                           {"halfway to a child", 0.5f, 0.0f, {0.5f, 0.5f, 0, 0, 0}},
                           {"on a child", 0.0f, -1.0f, {0, 0, 0, 0, 1}},
                       });
}

TEST(BlendTree, AFreeformCartesianNodeWhoseBandsAllExcludeTheBlendPointSharesEvenly)
{
    TreeBench bench({TreeOverLeaves(kBlend2dFreeformCartesian, "X", "Y", {}, {{0, 0}, {1, 0}}, {"A", "B"})},
                    {1.0f, 1.0f});
    // Tables whose bands are far narrower than the children's distance: each child's band ends
    // before the blend point between them.
    Blend2dDataConstant& data = *bench.Tree(0).m_NodeArray[0]->m_Blend2dData;
    for (uint32_t p = 0; p < data.m_ChildPairAvgMagInvCount; ++p)
        data.m_ChildPairAvgMagInvArray[p] *= 10.0f;
    ASSERT_EQ(bench.Evaluate(0, 0.5f, 0.0f), 2u);
    EXPECT_EQ(bench.WeightOf("A"), 0.5f);
    EXPECT_EQ(bench.WeightOf("B"), 0.5f);
}

TEST(BlendTree, NestedNodesMultiplyTheirWeightsAndCreationSizesTheRecords)
{
    // A 1D root over a leaf and a cartesian node of two leaves.
    builder::BlendTreeDescription tree;
    builder::BlendNodeDescription root;
    root.type = kBlend1d;
    root.parameterID = NameID("X");
    root.children = {1, 2};
    root.thresholds = {0.0f, 1.0f};
    builder::BlendNodeDescription inner;
    inner.type = kBlend2dFreeformCartesian;
    inner.parameterID = NameID("Y");
    inner.parameterYID = NameID("Y");
    inner.children = {3, 4};
    inner.positions = {{0, 0}, {1, 1}};
    tree.nodes = {root, Leaf("A"), inner, Leaf("B"), Leaf("C")};
    TreeBench bench({tree}, {1.0f, 2.0f, 4.0f});
    ASSERT_EQ(bench.Evaluate(0, 0.5f, 0.5f), 3u);
    EXPECT_FLOAT_EQ(bench.WeightOf("A"), 0.5f);
    EXPECT_FLOAT_EQ(bench.WeightOf("B"), 0.25f);
    EXPECT_FLOAT_EQ(bench.WeightOf("C"), 0.25f);
    EXPECT_FLOAT_EQ(bench.Output().m_Duration, 0.5f * 1.0f + 0.25f * 2.0f + 0.25f * 4.0f);

    memory::ChainedAllocator allocator;
    BlendTreeWorkspace* empty = CreateBlendTreeWorkspace(0, allocator);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->m_NodeWeights.IsNull());
    EXPECT_TRUE(empty->m_PairScratch.IsNull());
    // A tree larger than the workspace plays nothing rather than reading past it.
    BlendTreeOutput* output = CreateBlendTreeOutput(2, allocator);
    BlendTreeInput* input = CreateBlendTreeInput(allocator);
    EXPECT_EQ(EvaluateBlendTree(bench.Tree(0), *input, *output, *empty, {}, 0), 0u);
    EXPECT_EQ(output->m_Duration, 1.0f);
}
} // namespace blendtreetests
