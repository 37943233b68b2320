// The memory manager's whole life in one process: from the first static allocation through
// the engine's start to its shutdown. Runs only in a process that did not start the engine.
#include "Runtime/Foundation/Memory/BaseAllocator.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "Tests/Support/TestRuntime.h"

#include <gtest/gtest.h>

namespace
{
void ExpectEveryLabelOnTheFallback(const MemoryHub& hub)
{
    for (MemoryLabel label = 0; label < kMemoryLabelCount; ++label)
        EXPECT_EQ(hub.AllocatorForLabel(label), hub.GetFallbackAllocator()) << GetMemoryLabelName(label);
}

TEST(MemoryHubLifecycle, FallbackBeforeStartUpStandardAllocatorsAfterItFallbackAgainAtShutdown)
{
    if (TestProcessStartedRuntime())
        GTEST_SKIP() << "needs a process that did not start the engine";

    MemoryHub& hub = GetMemoryHub();
    BaseAllocator* fallback = hub.GetFallbackAllocator();
    ASSERT_FALSE(hub.IsInitialized());
    EXPECT_STREQ(fallback->GetName(), "ALLOC_FALLBACK");
    ExpectEveryLabelOnTheFallback(hub);
    // The manager itself is no heap block.
    EXPECT_EQ(hub.FindOwner(&hub), nullptr);

    void* early = MemoryAllocate(100, 16, kMemBaseObject, kAllocateOptionNone, "", __LINE__);
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(hub.FindOwner(early), fallback);

    RuntimeInitialize();
    ASSERT_TRUE(hub.IsInitialized());
    // Start-up itself may leave blocks it made before the allocators existed on the fallback.
    const size_t fallbackUsed = fallback->GetAllocatedMemorySize();
    EXPECT_EQ(hub.GetAllocatorCount(), 5);
    EXPECT_STREQ(hub.AllocatorForLabel(kMemBaseObject)->GetName(), "ALLOC_GAMEOBJECT");

    // Freed under its label after start-up, the early block still reaches the fallback.
    MemoryFree(early, kMemBaseObject);
    EXPECT_EQ(fallback->GetAllocatedMemorySize(), fallbackUsed - 100);

    void* temp = MemoryAllocate(32, 16, kMemTempAlloc, kAllocateOptionNone, "", __LINE__);
    EXPECT_EQ(hub.FindOwner(temp), hub.AllocatorForLabel(kMemTempAlloc));
    FreeTempMemory(temp);

    RuntimeCleanup();
    EXPECT_FALSE(hub.IsInitialized());
    EXPECT_EQ(hub.GetAllocatorCount(), 0);
    ExpectEveryLabelOnTheFallback(hub);

    for (MemoryLabel label : {kMemDefault, kMemBaseObject, kMemTempAlloc})
    {
        void* late = MemoryAllocate(64, 16, label, kAllocateOptionNone, "", __LINE__);
        ASSERT_NE(late, nullptr);
        EXPECT_EQ(hub.FindOwner(late), fallback);
        late = MemoryReallocate(late, 128, 16, label, kAllocateOptionNone, "", __LINE__);
        ASSERT_NE(late, nullptr);
        MemoryFree(late, label);
    }

    // A second start does not bring the standard allocators back.
    RuntimeInitialize();
    EXPECT_FALSE(hub.IsInitialized());
}
}
