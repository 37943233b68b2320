#include "Modules/Animation/Kinetra/ChainedAllocator.h"
#include "Modules/Animator/AnimatorModule.h"
#include "Modules/Animator/Kinetra/ControllerConstant.h"
#include "Modules/Animator/Kinetra/KinetraAllocator.h"
#include "Modules/Animator/Kinetra/PlugID.h"
#include "Runtime/Serialize/FormerFieldNameRegistry.h"
#include "Tests/Animator/ConstantFixtures.h"
#include "Tests/Animator/KinetraStreams.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <latch>
#include <memory>
#include <thread>

namespace relocatablerecordtests
{
using namespace kinetra;
using memory::ChainedAllocator;

TEST(OffsetPtr, ARecordTreeCopiedByteForByteKeepsEveryPointerValid)
{
    ChainedAllocator allocator;
    ControllerConstant* built = builder::BuildControllerConstant(builder::SampleControllerDescription(3), allocator);
    const std::vector<uint8_t> bytes = WriteRecordBytes(*built, allocator);

    // Read into one reserved block, so the whole tree lies in it.
    ChainedAllocator block;
    block.Reserve(64 * 1024);
    ControllerConstant* read = CreateControllerConstant(block);
    ReadRecordBytes(*read, block, bytes);
    ASSERT_EQ(block.GetBlockCount(), 1u);
    ASSERT_EQ(reinterpret_cast<uint8_t*>(read), block.GetCurrentRoomStart());
    const size_t used = block.GetCurrentUsedSize();
    auto copy = std::unique_ptr<void, decltype(&std::free)>(std::aligned_alloc(16, (used + 15) & ~size_t(15)), &std::free);
    std::memcpy(copy.get(), block.GetCurrentRoomStart(), used);
    block.Reset();

    auto* moved = static_cast<ControllerConstant*>(copy.get());
    const StateConstant& state = *moved->m_StateMachineArray[0]->m_StateConstantArray[1];
    EXPECT_EQ(state.m_BlendTreeConstantArray[0]->m_NodeArray[0]->m_Blend1dData->m_ChildThresholdArray[1], 0.5f);
    EXPECT_EQ(moved->m_DefaultValues->m_FloatValues[0], 0.5f);
    EXPECT_EQ(WriteRecordBytes(*moved, allocator), bytes);

    // A null pointer has offset 0; a lone pointer copied elsewhere no longer reaches its target.
    LayerConstant layer;
    EXPECT_EQ(layer.m_SkeletonMask.GetOffset(), 0);
    EXPECT_EQ(layer.m_SkeletonMask.Get(), nullptr);
    SkeletonMask mask;
    layer.m_SkeletonMask.Set(&mask);
    EXPECT_EQ(layer.m_SkeletonMask.Get(), &mask);
    LayerConstant other;
    std::memcpy(&other.m_SkeletonMask, &layer.m_SkeletonMask, sizeof(layer.m_SkeletonMask));
    EXPECT_NE(other.m_SkeletonMask.Get(), &mask);
}

TEST(KinetraAllocator, FreesEachBlockUnderItsLabelAndIgnoresNull)
{
    memory::KinetraAllocator allocator(kMemAnimation);
    void* block = allocator.Allocate(48, 16);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
    allocator.Deallocate(block);
    allocator.Deallocate(nullptr);
    ValueArrayConstant* constant = CreateValueArrayConstant(kQuaternionType, 4, allocator);
    ValueArray* values = CreateValueArray(*constant, allocator);
    EXPECT_EQ(values->m_QuaternionValues[3].w, 1.0f);
    DestroyValueArray(values, allocator);
    DestroyValueArrayConstant(constant, allocator);
}

TEST(PlugID, EveryEntryIsTheCrcOfItsNameAndRacingThreadsBuildOneTable)
{
    // The module's start-up built the table already; racing threads find that one.
    const PlugEntry* seen[8] = {};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&seen, t] { seen[t] = GetPlugTable(); });
    for (std::thread& thread : threads)
        thread.join();
    for (const PlugEntry* table : seen)
        EXPECT_EQ(table, seen[0]);
    EXPECT_EQ(GetPlugTableBuildCount(), 1u);

    const PlugEntry* table = GetPlugTable();
    for (uint32_t i = 0; i < kPlugCount; ++i)
    {
        const char* name = table[i].m_Name;
        const auto crc = static_cast<uint32_t>(
            crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(name), static_cast<uInt>(std::strlen(name))));
        EXPECT_EQ(GetPlugID(i), crc) << name;
    }
    EXPECT_STREQ(table[0].m_Name, "T");
    EXPECT_STREQ(table[kPlugGravityWeight].m_Name, "GravityWeight");
    EXPECT_STREQ(table[102].m_Name, "DynamicCurve");
    EXPECT_EQ(GetPlugID(kPlugGravityWeight), builder::NameID("GravityWeight"));
}

// Run in a process of its own without the engine's start-up, which builds the table itself.
TEST(PlugIDFirstUse, EightThreadsRacingOnTheFirstLookUpBuildOneTable)
{
    if (GetPlugTableBuildCount() != 0)
        GTEST_SKIP() << "the start-up built the table; CTest runs this case in a process of its own";
    constexpr int kThreads = 8;
    std::latch start(kThreads);
    uint32_t ids[kThreads] = {};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&start, &ids, t] {
            start.arrive_and_wait();
            ids[t] = GetPlugID(kPlugGravityWeight);
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(GetPlugTableBuildCount(), 1u);
    for (uint32_t id : ids)
        EXPECT_EQ(id, builder::NameID("GravityWeight"));
}

TEST(AnimatorModule, TheEngineStartUpRegistersTheConstantsFormerFieldNames)
{
    const FormerFieldNameRegistry* registry = GetFormerFieldNameRegistry();
    ASSERT_NE(registry, nullptr);
    auto hasRename = [registry](const char* className, const char* currentName, const char* formerName) {
        const auto found = registry->GetMap().find({className, currentName});
        return found != registry->GetMap().end() && found->second.count(formerName) == 1;
    };
    EXPECT_TRUE(hasRename("AvatarConstant", "m_AvatarSkeleton", "m_Skeleton"));
    EXPECT_TRUE(hasRename("AvatarConstant", "m_AvatarSkeletonPose", "m_SkeletonPose"));
    EXPECT_TRUE(hasRename("ControllerConstant", "m_LayerArray", "m_HumanLayerArray"));
    EXPECT_TRUE(hasRename("ControllerConstant", "m_LayerCount", "m_HumanLayerCount"));
    EXPECT_TRUE(hasRename("StateConstant", "m_PathID", "m_ID"));
}
} // namespace relocatablerecordtests
