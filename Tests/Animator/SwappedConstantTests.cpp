// Constants in a stream of the other byte order: every value and count is swapped on the way out
// and back, through the assets' local-cursor read and the plain one alike, and a count no stream
// could hold is refused as it is in this order.
#include "Modules/Animation/Kinetra/ChainedAllocator.h"
#include "Modules/Animation/Kinetra/SwappedBytes.h"
#include "Modules/Animator/Kinetra/AvatarConstant.h"
#include "Modules/Animator/Kinetra/ControllerConstant.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Tests/Animator/ConstantFixtures.h"
#include "Tests/Animator/KinetraStreams.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

namespace swappedconstanttests
{
using namespace kinetra;
using memory::ChainedAllocator;

constexpr uint32_t kSwapped = kTransferSwapEndian;

// `create` makes an empty record in an allocator; the record's first stored value is a count.
template <class Record, class Create>
void ExpectSwappedStreamReadsAsTheConstant(Record& built, ChainedAllocator& allocator, Create create)
{
    const std::vector<uint8_t> bytes = WriteRecordBytes(built, allocator);
    const std::vector<uint8_t> swapped = WriteRecordBytes(built, allocator, kSwapped);
    ASSERT_EQ(swapped.size(), bytes.size());
    EXPECT_NE(swapped, bytes);
    EXPECT_EQ(ValueAt<uint32_t>(swapped, 0), SwappedBytes(ValueAt<uint32_t>(bytes, 0)));

    for (uint64_t blockSize : {uint64_t(0), uint64_t(12)})
    {
        ChainedAllocator local;
        Record* localRead = create(local);
        const ReadOutcome localOutcome = ReadRecordBytes(*localRead, local, swapped, blockSize, kSwapped);
        EXPECT_FALSE(localOutcome.outOfBounds) << blockSize;
        EXPECT_EQ(localOutcome.end, swapped.size()) << blockSize;
        EXPECT_EQ(WriteRecordBytes(*localRead, local), bytes) << blockSize;

        ChainedAllocator plain;
        Record* plainRead = create(plain);
        ReadRecordBytes(*plainRead, static_cast<memory::Allocator&>(plain), swapped, blockSize, kSwapped);
        EXPECT_EQ(WriteRecordBytes(*plainRead, plain), bytes) << blockSize;
    }

    // The same damage in either order: a first count beyond what is left is refused, nothing
    // is read into the array, the error is set.
    ConsoleCapture console;
    struct Case
    {
        const char* name;
        std::vector<uint8_t> stream;
        uint32_t flags;
    };
    std::vector<uint8_t> hugeHere = bytes;
    PutValue<uint32_t>(hugeHere, 0, 0x40000000u);
    std::vector<uint8_t> hugeSwapped = swapped;
    PutValue<uint32_t>(hugeSwapped, 0, SwappedBytes(0x40000000u));
    const Case cases[] = {{"this order", hugeHere, 0}, {"other order", hugeSwapped, kSwapped}};
    for (const Case& c : cases)
    {
        ChainedAllocator target;
        Record* read = create(target);
        EXPECT_TRUE(ReadRecordBytes(*read, target, c.stream, 0, c.flags).outOfBounds) << c.name;
        EXPECT_LT(target.GetCurrentUsedSize(), bytes.size()) << c.name;
    }
}

TEST(SwappedConstant, ControllerConstantReadsFromTheOtherByteOrder)
{
    ChainedAllocator allocator;
    ControllerConstant* built = builder::BuildControllerConstant(builder::SampleControllerDescription(6), allocator);
    ASSERT_NE(built, nullptr);
    ExpectSwappedStreamReadsAsTheConstant(*built, allocator,
                                          [](ChainedAllocator& target) { return CreateControllerConstant(target); });

    // A single value of a record, not only arrays: a condition's exit time.
    ChainedAllocator read;
    ControllerConstant* constant = CreateControllerConstant(read);
    ReadRecordBytes(*constant, read, WriteRecordBytes(*built, allocator, kSwapped), 0, kSwapped);
    ASSERT_EQ(constant->m_StateMachineCount, 1u);
    EXPECT_EQ(constant->m_StateMachineArray[0]->m_StateConstantArray[0]->m_TransitionConstantArray[0]
                  ->m_ConditionConstantArray[1]->m_ExitTime,
              0.9f);
}

TEST(SwappedConstant, AvatarConstantReadsFromTheOtherByteOrder)
{
    ChainedAllocator allocator;
    AvatarConstant* built = builder::BuildAvatarConstant(builder::SampleHumanoidDescription(), allocator);
    ASSERT_NE(built, nullptr);
    ExpectSwappedStreamReadsAsTheConstant(*built, allocator,
                                          [](ChainedAllocator& target) { return CreateAvatarConstant(target); });
}
} // namespace swappedconstanttests
