#include "Modules/Animation/Kinetra/ChainedAllocator.h"
#include "Modules/Animator/Kinetra/AnimationSet.h"
#include "Modules/Animator/Kinetra/BlendTree.h"
#include "Modules/Animator/Kinetra/ControllerConstant.h"
#include "Tests/Animator/ConstantFixtures.h"
#include "Tests/Animator/KinetraStreams.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace controllerconstanttests
{
using namespace kinetra;
using memory::ChainedAllocator;

const TypeTree* Child(const TypeTree* node, const std::string& name)
{
    if (node == nullptr)
        return nullptr;
    for (const TypeTree& child : node->m_Children)
    {
        if (child.m_Name == name.c_str())
            return &child;
    }
    return nullptr;
}

// An array of parts: "vector" / "Array" / "data" (OffsetPtr) / "data" (the part).
const TypeTree* PartOfArray(const TypeTree* node, const std::string& name)
{
    return Child(Child(Child(Child(node, name), "Array"), "data"), "data");
}

TEST(ControllerConstant, WrittenReadIntoAFreshAllocatorAndWrittenAgainGivesTheSameBytes)
{
    ChainedAllocator allocator;
    ControllerConstant* built = builder::BuildControllerConstant(builder::SampleControllerDescription(6), allocator);
    ASSERT_NE(built, nullptr);
    const std::vector<uint8_t> bytes = WriteRecordBytes(*built, allocator);

    ChainedAllocator fresh;
    ControllerConstant* read = CreateControllerConstant(fresh);
    const ReadOutcome outcome = ReadRecordBytes(*read, fresh, bytes);
    EXPECT_EQ(outcome.end, bytes.size());
    EXPECT_FALSE(outcome.outOfBounds);
    EXPECT_EQ(WriteRecordBytes(*read, fresh), bytes);

    ASSERT_EQ(read->m_StateMachineCount, 1u);
    const StateMachineConstant& machine = *read->m_StateMachineArray[0];
    ASSERT_EQ(machine.m_StateConstantCount, 6u);
    const StateConstant& blended = *machine.m_StateConstantArray[1];
    EXPECT_EQ(blended.m_NameID, builder::NameID("State 1"));
    EXPECT_EQ(blended.m_LeafInfoArray[0].m_Count, 3u);
    const BlendTreeNodeConstant& root = *blended.m_BlendTreeConstantArray[0]->m_NodeArray[0];
    EXPECT_EQ(root.m_Blend1dData->m_ChildThresholdArray[2], 1.0f);
    EXPECT_EQ(machine.m_StateConstantArray[0]->m_TransitionConstantArray[0]->m_ConditionConstantArray[1]->m_ExitTime, 0.9f);
    EXPECT_EQ(read->m_Values->m_Count, 4u);
    EXPECT_EQ(read->m_DefaultValues->m_IntValues[0], 3);
    EXPECT_EQ(read->m_DefaultValues->m_BoolValues[1], 1) << "the bool part holds the trigger, then the bool";
    EXPECT_EQ(reinterpret_cast<uintptr_t>(read->m_LayerArray.Get()) % 8, 0u);
}

TEST(ControllerConstant, TheTypeTreeCarriesTheStoredNamesAndVersions)
{
    ChainedAllocator allocator;
    ControllerConstant* constant = CreateControllerConstant(allocator);
    const TypeTree tree = BuildRecordTypeTree(*constant, allocator);
    EXPECT_EQ(tree.m_Type, "ControllerConstant");
    const TypeTree* layer = PartOfArray(&tree, "m_LayerArray");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->m_Type, "LayerConstant");
    const TypeTree* mode = Child(layer, "(int&)m_LayerBlendingMode");
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->m_Type, "int");
    EXPECT_NE(Child(layer, "m_SyncedLayerAffectsTiming")->m_MetaFlags & kMetaAlignAfter, 0u);

    const TypeTree* state = PartOfArray(PartOfArray(&tree, "m_StateMachineArray"), "m_StateConstantArray");
    const TypeTree* node = PartOfArray(PartOfArray(state, "m_BlendTreeConstantArray"), "m_NodeArray");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->m_Type, "BlendTreeNodeConstant");
    EXPECT_EQ(node->m_Version, 2);
    const TypeTree* oneD = Child(Child(node, "m_Blend1dData"), "data");
    ASSERT_NE(oneD, nullptr);
    EXPECT_EQ(oneD->m_Type, "Blend2dDataConstant");
    EXPECT_NE(Child(oneD, "m_ChildThresholdArray"), nullptr);
    const TypeTree* positions = Child(Child(Child(Child(node, "m_Blend2dData"), "data"), "m_ChildPositionArray"), "Array");
    ASSERT_NE(positions, nullptr);
    EXPECT_EQ(Child(positions, "data")->m_Type, "Vector2f");
    EXPECT_NE(Child(positions, "data")->m_MetaFlags & kMetaFloatMembers, 0u);
    EXPECT_EQ(state->m_Version, 1);

    const TypeTree* bools = Child(Child(Child(&tree, "m_DefaultValues"), "data"), "m_BoolValues");
    ASSERT_NE(bools, nullptr);
    EXPECT_NE(bools->m_MetaFlags & kMetaAlignAfter, 0u);
    EXPECT_NE(Child(bools, "Array")->m_MetaFlags & kMetaAlignAfter, 0u);
}

// Stream rules, each a record read from bytes written by hand.
TEST(ControllerConstant, StreamRules)
{
    ChainedAllocator allocator;
    {
        SCOPED_TRACE("a shared count keeps the count read last, and the first array grows to it");
        StreamBytes stream;
        stream.Put<uint32_t>(0).Put<uint32_t>(1).Put<int32_t>(7).Put<uint32_t>(2);
        stream.Put<uint32_t>(0).Put<uint32_t>(5).Put<uint32_t>(0).Put<uint32_t>(6).Put<uint32_t>(0);
        stream.Put<uint32_t>(11).Put<uint32_t>(12).Put<uint32_t>(13).Put<float>(2.0f).Put<float>(0.0f);
        stream.Put<uint8_t>(1).Put<uint8_t>(1).Put<uint8_t>(0).Pad(1);
        StateConstant* state = CreateDefaultStateConstant(allocator);
        const ReadOutcome outcome = ReadRecordBytes(*state, allocator, stream.bytes);
        EXPECT_EQ(outcome.end, stream.bytes.size());
        EXPECT_EQ(state->m_MotionSetCount, 2u);
        EXPECT_EQ(state->m_BlendTreeConstantIndexArray[0], 7);
        EXPECT_EQ(state->m_BlendTreeConstantIndexArray[1], 0);
        EXPECT_EQ(state->m_LeafInfoArray[1].m_IndexOffset, 6u);
        EXPECT_EQ(state->m_PathID, 12u);
        EXPECT_EQ(state->m_Speed, 2.0f);
        // Written back, both arrays carry the shared count.
        const std::vector<uint8_t> written = WriteRecordBytes(*state, allocator);
        EXPECT_EQ(ValueAt<uint32_t>(written, 4), 2u);
        EXPECT_EQ(ValueAt<uint32_t>(written, 16), 2u);
    }
    {
        SCOPED_TRACE("five bools are followed by three padding bytes");
        StreamBytes stream;
        stream.Put<uint32_t>(5).Put<uint8_t>(1).Put<uint8_t>(0).Put<uint8_t>(2).Put<uint8_t>(0).Put<uint8_t>(1).Pad(3);
        stream.Put<uint32_t>(1).Put<int32_t>(-4).Put<uint32_t>(0).Put<uint32_t>(0).Put<uint32_t>(0).Put<uint32_t>(0);
        ValueArray values;
        EXPECT_EQ(ReadRecordBytes(values, allocator, stream.bytes).end, stream.bytes.size());
        ASSERT_EQ(values.m_BoolCount, 5u);
        EXPECT_EQ(values.m_BoolValues[2], 1) << "any non-zero byte is true";
        ASSERT_EQ(values.m_IntCount, 1u);
        EXPECT_EQ(values.m_IntValues[0], -4);
        std::vector<uint8_t> expected = stream.bytes;
        expected[6] = 1;
        EXPECT_EQ(WriteRecordBytes(values, allocator), expected);
    }
    {
        SCOPED_TRACE("an empty array reads as count 0 with a null pointer and writes one zero count");
        StreamBytes stream;
        stream.Put<uint32_t>(0);
        SkeletonMask mask;
        mask.m_Count = 3;
        EXPECT_EQ(ReadRecordBytes(mask, allocator, stream.bytes).end, 4u);
        EXPECT_EQ(mask.m_Count, 0u);
        EXPECT_TRUE(mask.m_Data.IsNull());
        EXPECT_EQ(WriteRecordBytes(mask, allocator), stream.bytes);
    }
    {
        SCOPED_TRACE("a controller without values writes an empty value array and keeps the part");
        ControllerConstant* constant = CreateControllerConstant(allocator);
        const std::vector<uint8_t> written = WriteRecordBytes(*constant, allocator);
        EXPECT_EQ(written.size(), 4u * 9);
        EXPECT_FALSE(constant->m_Values.IsNull());
        EXPECT_EQ(constant->m_Values->m_Count, 0u);
    }
    {
        SCOPED_TRACE("layers read into missing records take the creation values");
        StreamBytes stream;
        stream.Put<uint32_t>(1).Put<uint32_t>(0).Put<uint32_t>(2).Put<uint32_t>(0).Put<uint32_t>(0).Put<uint32_t>(0);
        stream.Put<uint32_t>(9).Put<int32_t>(1).Put<float>(0.5f).Put<uint8_t>(0).Put<uint8_t>(1).Pad(2);
        stream.Pad(4 * 8);
        ControllerConstant constant;
        EXPECT_EQ(ReadRecordBytes(constant, allocator, stream.bytes).end, stream.bytes.size());
        ASSERT_EQ(constant.m_LayerCount, 1u);
        const LayerConstant& layer = *constant.m_LayerArray[0];
        EXPECT_EQ(layer.m_StateMachineMotionSetIndex, 2u);
        EXPECT_EQ(layer.m_LayerBlendingMode, 1);
        EXPECT_EQ(layer.m_DefaultWeight, 0.5f);
        EXPECT_FALSE(layer.m_IKPass);
        EXPECT_TRUE(layer.m_SyncedLayerAffectsTiming);
        EXPECT_FALSE(layer.m_SkeletonMask.IsNull());
    }
}

TEST(ControllerConstant, ReadingOverAnExistingConstantReadsIntoItsParts)
{
    ChainedAllocator allocator;
    ControllerConstant* built = builder::BuildControllerConstant(builder::SampleControllerDescription(2), allocator);
    ValueArrayConstant* values = built->m_Values.Get();
    built->m_DefaultValues->m_FloatValues[0] = 0.75f;
    const std::vector<uint8_t> bytes = WriteRecordBytes(*built, allocator);
    built->m_DefaultValues->m_FloatValues[0] = 0.0f;
    EXPECT_EQ(ReadRecordBytes(*built, allocator, bytes).end, bytes.size());
    EXPECT_EQ(built->m_Values.Get(), values);
    EXPECT_EQ(built->m_DefaultValues->m_FloatValues[0], 0.75f);
}

TEST(ControllerConstant, DamagedStreamsAreRefusedBeforeAnythingIsAllocated)
{
    ChainedAllocator allocator;
    ControllerConstant* built = builder::BuildControllerConstant(builder::SampleControllerDescription(4), allocator);
    const std::vector<uint8_t> bytes = WriteRecordBytes(*built, allocator);
    ConsoleCapture console;

    // A layer count no stream could hold: refused, the reader's error set, nothing big allocated.
    std::vector<uint8_t> huge = bytes;
    PutValue<uint32_t>(huge, 0, 0x40000000u);
    RecordingAllocator recording;
    ControllerConstant read;
    const ReadOutcome refused = ReadRecordBytes(read, recording, huge);
    EXPECT_TRUE(refused.outOfBounds);
    EXPECT_EQ(read.m_LayerCount, 0u);
    EXPECT_LT(recording.m_Largest, bytes.size());

    // A stream that ends early: the error is set, what was read is kept, the rest reads as zero.
    for (size_t cut : {size_t(3), bytes.size() / 3, bytes.size() / 2, bytes.size() - 3})
    {
        ChainedAllocator target;
        ControllerConstant* partial = CreateControllerConstant(target);
        EXPECT_TRUE(ReadRecordBytes(*partial, target, Slice(bytes, 0, cut)).outOfBounds) << cut;
    }
    ChainedAllocator target;
    ControllerConstant* partial = CreateControllerConstant(target);
    ReadRecordBytes(*partial, target, Slice(bytes, 0, bytes.size() / 2));
    ASSERT_EQ(partial->m_LayerCount, 1u);
    EXPECT_EQ(partial->m_LayerArray[0]->m_DefaultWeight, 1.0f);
    EXPECT_TRUE(console.Contains("corrupted")) << "damage is reported through the log";
}

// The assets' local-cursor read and the plain transfer agree on every stream: whole, cut short,
// damaged, from blocks so small that values cross their ends, into rooms so small that parts
// cross them.
TEST(ControllerConstant, LocalCursorReadMatchesThePlainRead)
{
    ChainedAllocator allocator;
    ControllerConstant* built = builder::BuildControllerConstant(builder::SampleControllerDescription(6), allocator);
    const std::vector<uint8_t> bytes = WriteRecordBytes(*built, allocator);
    std::vector<uint8_t> damaged = bytes;
    PutValue<uint32_t>(damaged, bytes.size() / 2 & ~size_t(3), 0x00FFFFFFu);
    ConsoleCapture console;
    struct Case
    {
        const char* name;
        std::vector<uint8_t> stream;
        uint64_t readBlockSize;
        size_t roomSize;
    };
    const Case cases[] = {
        {"whole", bytes, 0, ChainedAllocator::kDefaultBlockSize},
        {"small read blocks", bytes, 8, ChainedAllocator::kDefaultBlockSize},
        {"small rooms", bytes, 0, 64},
        {"cut short", Slice(bytes, 0, bytes.size() / 2), 0, ChainedAllocator::kDefaultBlockSize},
        {"cut short, small read blocks", Slice(bytes, 0, bytes.size() - 3), 16, 96},
        {"damaged", damaged, 0, ChainedAllocator::kDefaultBlockSize},
        {"damaged, small read blocks", damaged, 12, 64},
    };
    for (const Case& c : cases)
    {
        ChainedAllocator local(c.roomSize);
        ChainedAllocator plain(c.roomSize);
        ControllerConstant* localRead = CreateControllerConstant(local);
        ControllerConstant* plainRead = CreateControllerConstant(plain);
        const ReadOutcome localOutcome = ReadRecordBytes(*localRead, local, c.stream, c.readBlockSize);
        const ReadOutcome plainOutcome =
            ReadRecordBytes(*plainRead, static_cast<memory::Allocator&>(plain), c.stream, c.readBlockSize);
        EXPECT_EQ(localOutcome.end, plainOutcome.end) << c.name;
        EXPECT_EQ(localOutcome.outOfBounds, plainOutcome.outOfBounds) << c.name;
        EXPECT_EQ(local.GetBlockCount(), plain.GetBlockCount()) << c.name;
        EXPECT_EQ(local.GetCurrentUsedSize(), plain.GetCurrentUsedSize()) << c.name;
        EXPECT_EQ(WriteRecordBytes(*localRead, local), WriteRecordBytes(*plainRead, plain)) << c.name;
    }
}

TEST(BlendTree, MaxBlendedClipCountsAndTheAnimationSetCapacity)
{
    ChainedAllocator allocator;
    builder::ControllerDescription description = builder::SampleControllerDescription(3);
    ControllerConstant* controller = builder::BuildControllerConstant(description, allocator);
    const StateMachineConstant& machine = *controller->m_StateMachineArray[0];
    EXPECT_EQ(GetMaxBlendedClipCount(*machine.m_StateConstantArray[1]->m_BlendTreeConstantArray[0]), 2u)
        << "a 1D node over three leaves";
    EXPECT_EQ(GetMaxBlendedClipCount(*machine.m_StateConstantArray[0]->m_BlendTreeConstantArray[0]), 1u);
    EXPECT_EQ(GetMaxBlendedClipCount(BlendTreeConstant{}), 0u);

    // A 2D node adds its children, a 1D node over 2D children takes its best neighbours.
    builder::BlendTreeDescription nested;
    builder::BlendNodeDescription root;
    root.children = {1, 2};
    root.thresholds = {0.0f, 1.0f};
    builder::BlendNodeDescription plane;
    plane.type = kBlend2dFreeformCartesian;
    plane.children = {3, 4, 5};
    plane.positions = {{0, 0}, {1, 0}, {0, 1}};
    builder::BlendNodeDescription leaf;
    leaf.clipID = 1;
    nested.nodes = {root, plane, leaf, leaf, leaf, leaf};
    description.stateMachines[0].states[2].blendTrees = {nested};
    ControllerConstant* deeper = builder::BuildControllerConstant(description, allocator);
    const BlendTreeConstant& tree = *deeper->m_StateMachineArray[0]->m_StateConstantArray[2]->m_BlendTreeConstantArray[0];
    EXPECT_EQ(GetMaxBlendedClipCount(tree), 4u);

    AnimationSet* set = CreateAnimationSet(*deeper, 5, allocator);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->m_BlendedClipCapacity, 8u);
    EXPECT_EQ(set->m_ClipCount, 5u);
    EXPECT_EQ(set->m_Clips[4].m_ClipIndex, -1);
    EXPECT_EQ(set->m_ParameterMap[3], -1);
    EXPECT_EQ(set->m_GravityWeightIndex, -1);
    EXPECT_EQ(set->m_ObjectTableStride, 0xFFFFFFFFu);

    // Leaf-only trees give capacity 2; a layer without a valid machine is skipped.
    builder::ControllerDescription leaves = builder::SampleControllerDescription(1);
    builder::LayerDescription orphan;
    orphan.stateMachineIndex = kNoIndex;
    leaves.layers.push_back(orphan);
    RecordingAllocator recording;
    ControllerConstant* flat = builder::BuildControllerConstant(leaves, allocator);
    AnimationSet* small = CreateAnimationSet(*flat, 0, recording);
    EXPECT_EQ(small->m_BlendedClipCapacity, 2u);
    EXPECT_EQ(small->m_LayerCount, 2u);
    EXPECT_TRUE(small->m_Clips.IsNull());
    DestroyAnimationSet(small, recording);
    DestroyAnimationSet(nullptr, recording);
    EXPECT_TRUE(recording.m_Live.empty());
    EXPECT_EQ(recording.m_UnknownDeallocations, 0u);
}
} // namespace controllerconstanttests
