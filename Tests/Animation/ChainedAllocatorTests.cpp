#include "Modules/Animation/Kinetra/ChainedAllocator.h"

#include <gtest/gtest.h>

namespace chainedallocatortests
{
using kinetra::memory::ChainedAllocator;

uint8_t* Bytes(void* address)
{
    return static_cast<uint8_t*>(address);
}

TEST(ChainedAllocator, AllocationsFollowEachOtherInTheRoomOfOneBlock)
{
    ChainedAllocator allocator(4096);
    EXPECT_EQ(allocator.GetBlockCount(), 0u);
    uint8_t* first = Bytes(allocator.Allocate(100, 16));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, allocator.GetCurrentRoomStart());
    EXPECT_EQ(reinterpret_cast<uintptr_t>(first) % 16, 0u);
    EXPECT_EQ(Bytes(allocator.Allocate(40, 4)), first + 100);
    // The next 16-byte boundary after 140 bytes.
    EXPECT_EQ(Bytes(allocator.Allocate(8, 16)), first + 144);
    EXPECT_EQ(allocator.GetBlockCount(), 1u);
    EXPECT_EQ(allocator.GetCurrentRoomSize(), 4096u);
}

TEST(ChainedAllocator, ARequestThatFitsOnlyWithoutTheAlignmentAllowanceOpensABlock)
{
    struct Case
    {
        const char* what;
        size_t size;
        size_t alignment;
        size_t blocks;
        size_t secondRoom;
    };
    const Case cases[] = {
        {"4095 bytes at 4 need 4098", 4095, 4, 2, 4096},
        {"4096 bytes at 16 need 4111", 4096, 16, 2, 4096},
        {"4096 bytes at 1 fit exactly", 4096, 1, 1, 0},
        {"5000 bytes get a room of their own size", 5000, 4, 2, 5000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ChainedAllocator allocator(4096);
        uint8_t* address = Bytes(allocator.Allocate(c.size, c.alignment));
        ASSERT_NE(address, nullptr);
        EXPECT_EQ(allocator.GetBlockCount(), c.blocks);
        EXPECT_EQ(address, allocator.GetCurrentRoomStart()) << "the result is the start of the newest room";
        if (c.blocks == 2)
        {
            EXPECT_EQ(allocator.GetCurrentRoomSize(), c.secondRoom);
        }
    }
}

TEST(ChainedAllocator, ReserveStartsAFreshBlockOfTheRequestedRoom)
{
    ChainedAllocator allocator(4096);
    allocator.Reserve(0);
    EXPECT_EQ(allocator.GetBlockCount(), 0u);
    allocator.Reserve(8000);
    EXPECT_EQ(allocator.GetBlockCount(), 1u);
    EXPECT_EQ(allocator.GetCurrentRoomSize(), 8000u);
    uint8_t* start = allocator.GetCurrentRoomStart();
    EXPECT_EQ(Bytes(allocator.Allocate(7000, 16)), start);
    EXPECT_EQ(allocator.GetBlockCount(), 1u) << "later allocations fill the reserved room first";

    // With blocks already there, the new room is at least the block size.
    allocator.Reserve(100);
    EXPECT_EQ(allocator.GetBlockCount(), 2u);
    EXPECT_EQ(allocator.GetCurrentRoomSize(), 4096u);
    EXPECT_EQ(allocator.GetCurrentUsedSize(), 0u);
}

TEST(ChainedAllocator, ResetFreesEveryBlockAndKeepsTheBlockSize)
{
    ChainedAllocator allocator(512);
    for (int i = 0; i < 10; ++i)
        ASSERT_NE(allocator.Allocate(300, 8), nullptr);
    EXPECT_EQ(allocator.GetBlockCount(), 10u);
    allocator.Deallocate(allocator.GetCurrentRoomStart());
    EXPECT_EQ(allocator.GetBlockCount(), 10u) << "single frees do nothing";
    allocator.Reset();
    EXPECT_EQ(allocator.GetBlockCount(), 0u);
    EXPECT_EQ(allocator.GetCurrentRoomStart(), nullptr);
    EXPECT_EQ(allocator.GetBlockSize(), 512u);
    ASSERT_NE(allocator.Allocate(10, 4), nullptr);
    EXPECT_EQ(allocator.GetBlockCount(), 1u);
    EXPECT_EQ(allocator.GetCurrentRoomSize(), 512u);
}

TEST(ChainedAllocator, RefusesAlignmentsItsBlocksCannotGive)
{
    ChainedAllocator allocator;
    EXPECT_EQ(allocator.Allocate(16, 32), nullptr);
    EXPECT_EQ(allocator.Allocate(16, 3), nullptr);
    EXPECT_EQ(allocator.GetBlockCount(), 0u);
}
} // namespace chainedallocatortests
