#include "Modules/Animation/Kinetra/ChainedAllocator.h"
#include "Modules/Animation/Kinetra/ClipMuscleConstant.h"
#include "Tests/Animation/BlobStreams.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace clipmuscleconstanttests
{
using kinetra::ClipMuscleConstant;
using kinetra::memory::ChainedAllocator;

// Stream offsets of a default constant's fields (a human pose of 816 bytes first).
constexpr size_t kGoalCountOffset = 80;
constexpr size_t kGoalSize = 56;
constexpr size_t kClipOffset = 1072;
constexpr size_t kStopTimeOffset = 1112;
constexpr size_t kIndexCountOffset = 1132;
constexpr size_t kValueDeltaCountOffset = 1672;
constexpr size_t kBoolsOffset = 1676;
constexpr size_t kDefaultSize = 1688;

// Gives storage from a chained allocator, but nothing for array storage (4-byte alignment).
class NoArrayAllocator final : public kinetra::memory::Allocator
{
public:
    void* Allocate(size_t size, size_t alignment) override
    {
        return alignment == kinetra::kBlobArrayAlignment ? nullptr : m_Blocks.Allocate(size, alignment);
    }
    void Deallocate(void*) override {}

private:
    ChainedAllocator m_Blocks;
};

TEST(ClipMuscleConstant, WrittenFromDefaultsHasTheDocumentedLayout)
{
    ChainedAllocator allocator;
    ClipMuscleConstant* constant = kinetra::CreateClipMuscleConstant(allocator);
    ASSERT_NE(constant, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(constant) % 16, 0u);
    const std::vector<uint8_t> bytes = WriteConstantBytes(*constant, allocator);
    ASSERT_EQ(bytes.size(), kDefaultSize);
    EXPECT_EQ(ValueAt<float>(bytes, 28), 1.0f) << "the root's rotation w";
    EXPECT_EQ(ValueAt<uint32_t>(bytes, kGoalCountOffset), 4u);
    EXPECT_EQ(ValueAt<uint32_t>(bytes, kGoalCountOffset + 4 + 48), 0u) << "a goal's weights are 0";
    EXPECT_EQ(ValueAt<uint32_t>(bytes, kClipOffset), 0u) << "empty streamed data";
    EXPECT_EQ(ValueAt<float>(bytes, kStopTimeOffset), 1.0f);
    EXPECT_EQ(ValueAt<uint32_t>(bytes, kIndexCountOffset), 134u);
    for (size_t i = 0; i < 134; ++i)
        ASSERT_EQ(ValueAt<int32_t>(bytes, kIndexCountOffset + 4 + 4 * i), -1) << i;
    EXPECT_EQ(ValueAt<uint32_t>(bytes, kValueDeltaCountOffset), 0u);
    const uint8_t bools[12] = {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(bytes.data() + kBoolsOffset, bools, sizeof(bools)), 0);
    // Writing gave the missing clip and binding defaults from the allocator.
    ASSERT_FALSE(constant->m_Clip.IsNull());
    EXPECT_FALSE(constant->m_Clip->m_Binding.IsNull());
}

TEST(ClipMuscleConstant, ArraysReadIntoTheAllocatorAndEmptyOnesAreNull)
{
    ChainedAllocator allocator;
    ClipMuscleConstant* source = kinetra::CreateClipMuscleConstant(allocator);
    source->m_Clip.Set(kinetra::ConstructInBlob<kinetra::Clip>(allocator));
    kinetra::Clip& clip = *source->m_Clip;
    auto* samples = static_cast<float*>(allocator.Allocate(3 * sizeof(float), 4));
    samples[0] = 1.5f;
    samples[1] = 2.5f;
    samples[2] = 3.5f;
    clip.m_DenseClip.m_SampleArray.Set(samples);
    clip.m_DenseClip.m_SampleArraySize = 3;
    clip.m_Binding.Set(kinetra::ConstructInBlob<kinetra::ValueArrayConstant>(allocator));
    clip.m_Binding->m_ValueArray.Set(kinetra::AllocateValueConstants(allocator, 2, 4));
    clip.m_Binding->m_Count = 2;
    clip.m_Binding->m_ValueArray[1].m_ID = 77;
    const std::vector<uint8_t> bytes = WriteConstantBytes(*source, allocator);

    ChainedAllocator target;
    ClipMuscleConstant* read = kinetra::CreateClipMuscleConstant(target);
    EXPECT_EQ(ReadConstantBytes(*read, target, bytes), bytes.size());
    ASSERT_FALSE(read->m_Clip.IsNull());
    const kinetra::Clip& back = *read->m_Clip;
    ASSERT_EQ(back.m_DenseClip.m_SampleArraySize, 3u);
    EXPECT_EQ(back.m_DenseClip.m_SampleArray[2], 3.5f);
    EXPECT_TRUE(back.m_StreamedClip.data.IsNull());
    EXPECT_EQ(back.m_StreamedClip.dataSize, 0u);
    EXPECT_TRUE(read->m_ValueArrayDelta.IsNull());
    ASSERT_EQ(back.m_Binding->m_Count, 2u);
    EXPECT_EQ(back.m_Binding->m_ValueArray[0].m_Type, 10u);
    EXPECT_EQ(back.m_Binding->m_ValueArray[1].m_ID, 77u);
    EXPECT_EQ(WriteConstantBytes(*read, target), bytes);
}

TEST(ClipMuscleConstant, FixedCapacityCountsBelowAndAboveTheCapacityKeepTheStreamInStep)
{
    ChainedAllocator allocator;
    ClipMuscleConstant* source = kinetra::CreateClipMuscleConstant(allocator);
    source->m_DeltaPose.m_GoalArray[0].m_WeightT = 0.25f;
    source->m_DeltaPose.m_GoalArray[1].m_WeightT = 0.5f;
    source->m_StopTime = 3.0f;
    const std::vector<uint8_t> full = WriteConstantBytes(*source, allocator);
    const size_t goals = kGoalCountOffset + 4;

    // Two goals stored: goals 2 and 3 keep what they held.
    std::vector<uint8_t> two(full.begin(), full.begin() + goals + 2 * kGoalSize);
    two.insert(two.end(), full.begin() + goals + 4 * kGoalSize, full.end());
    PutValue<uint32_t>(two, kGoalCountOffset, 2);
    ClipMuscleConstant* read = kinetra::CreateClipMuscleConstant(allocator);
    read->m_DeltaPose.m_GoalArray[2].m_WeightT = 7.0f;
    read->m_DeltaPose.m_GoalArray[3].m_WeightR = 8.0f;
    EXPECT_EQ(ReadConstantBytes(*read, allocator, two), two.size());
    EXPECT_EQ(read->m_DeltaPose.m_GoalArray[1].m_WeightT, 0.5f);
    EXPECT_EQ(read->m_DeltaPose.m_GoalArray[2].m_WeightT, 7.0f);
    EXPECT_EQ(read->m_DeltaPose.m_GoalArray[3].m_WeightR, 8.0f);
    EXPECT_EQ(read->m_StopTime, 3.0f);

    // Six goals stored: four are kept, two skipped, and what follows still reads right.
    std::vector<uint8_t> six(full.begin(), full.begin() + goals + 4 * kGoalSize);
    six.insert(six.end(), full.begin() + goals, full.begin() + goals + 2 * kGoalSize);
    six.insert(six.end(), full.begin() + goals + 4 * kGoalSize, full.end());
    PutValue<uint32_t>(six, kGoalCountOffset, 6);
    ClipMuscleConstant* many = kinetra::CreateClipMuscleConstant(allocator);
    EXPECT_EQ(ReadConstantBytes(*many, allocator, six), six.size());
    EXPECT_EQ(many->m_DeltaPose.m_GoalArray[0].m_WeightT, 0.25f);
    EXPECT_EQ(many->m_StopTime, 3.0f);
    EXPECT_TRUE(many->m_KeepOriginalPositionY);
}

TEST(ClipMuscleConstant, AnArrayTheAllocatorCannotHoldIsEmptyAndItsElementsAreConsumed)
{
    ChainedAllocator allocator;
    ClipMuscleConstant* source = kinetra::CreateClipMuscleConstant(allocator);
    auto* deltas = static_cast<kinetra::ValueDelta*>(allocator.Allocate(3 * sizeof(kinetra::ValueDelta), 4));
    for (int i = 0; i < 3; ++i)
        deltas[i] = {float(i), float(i + 1)};
    source->m_ValueArrayDelta.Set(deltas);
    source->m_ValueArrayDeltaCount = 3;
    source->m_HeightFromFeet = true;
    const std::vector<uint8_t> bytes = WriteConstantBytes(*source, allocator);

    NoArrayAllocator refusing;
    ClipMuscleConstant read;
    EXPECT_EQ(ReadConstantBytes(read, refusing, bytes), bytes.size());
    EXPECT_EQ(read.m_ValueArrayDeltaCount, 0u);
    EXPECT_TRUE(read.m_ValueArrayDelta.IsNull());
    EXPECT_TRUE(read.m_HeightFromFeet) << "the fields after the array read from the right place";
}

TEST(ClipMuscleConstant, AConstantReadIntoAReservedBlockIsOneRelocatableBlob)
{
    ChainedAllocator allocator;
    ClipMuscleConstant* source = kinetra::CreateClipMuscleConstant(allocator);
    source->m_Clip.Set(kinetra::ConstructInBlob<kinetra::Clip>(allocator));
    auto* words = static_cast<uint32_t*>(allocator.Allocate(5 * 4, 4));
    for (uint32_t i = 0; i < 5; ++i)
        words[i] = 100 + i;
    source->m_Clip->m_StreamedClip.data.Set(words);
    source->m_Clip->m_StreamedClip.dataSize = 5;
    auto* deltas = static_cast<kinetra::ValueDelta*>(allocator.Allocate(sizeof(kinetra::ValueDelta), 4));
    deltas[0] = {0.5f, 1.5f};
    source->m_ValueArrayDelta.Set(deltas);
    source->m_ValueArrayDeltaCount = 1;
    const std::vector<uint8_t> bytes = WriteConstantBytes(*source, allocator);

    // How much room the layout takes, measured once; a reserve of that much holds all of it.
    ChainedAllocator measure;
    ClipMuscleConstant* measured = kinetra::CreateClipMuscleConstant(measure);
    ReadConstantBytes(*measured, measure, bytes);
    ASSERT_EQ(measure.GetBlockCount(), 1u);
    const size_t needed = measure.GetCurrentUsedSize() + kinetra::kBlobArrayAlignment - 1;

    ChainedAllocator exact;
    exact.Reserve(needed);
    ClipMuscleConstant* read = kinetra::CreateClipMuscleConstant(exact);
    ReadConstantBytes(*read, exact, bytes);
    EXPECT_EQ(exact.GetBlockCount(), 1u) << "no further block";
    EXPECT_EQ(reinterpret_cast<uint8_t*>(read), exact.GetCurrentRoomStart());

    // A byte copy of the room elsewhere is a whole constant of its own.
    auto copy = std::unique_ptr<void, decltype(&std::free)>(std::aligned_alloc(16, (needed + 15) & ~size_t(15)), &std::free);
    std::memcpy(copy.get(), exact.GetCurrentRoomStart(), exact.GetCurrentUsedSize());
    exact.Reset();
    auto* moved = static_cast<ClipMuscleConstant*>(copy.get());
    ASSERT_FALSE(moved->m_Clip.IsNull());
    EXPECT_EQ(moved->m_Clip->m_StreamedClip.data[4], 104u);
    EXPECT_EQ(moved->m_ValueArrayDelta[0].m_Stop, 1.5f);
    EXPECT_EQ(moved->m_Clip->m_Binding->m_Count, 0u);
}
} // namespace clipmuscleconstanttests
