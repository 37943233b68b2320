#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Memory/BaseAllocator.h"
#include "Runtime/Foundation/Memory/GlobalOperators.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Foundation/Threads/EngineThread.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
std::string AllocatorName(MemoryLabel label)
{
    BaseAllocator* allocator = GetMemoryHub().AllocatorForLabel(label);
    return allocator != nullptr ? allocator->GetName() : "(none)";
}

std::string ExpectedAllocatorName(MemoryLabel label)
{
    switch (label)
    {
    case kMemNewDelete:
        return "IOS new_delete";
    case kMemBaseObject:
        return "ALLOC_GAMEOBJECT";
    case kMemDynamicGeometry:
    case kMemVertexData:
    case kMemImmediateGeometry:
    case kMemGeometry:
    case kMemBatchedGeometry:
    case kMemTexture:
        return "ALLOC_GFX";
    case kMemProfiler:
    case kMemMemoryProfiler:
    case kMemMemoryProfilerString:
        return "ALLOC_PROFILER";
    case kMemStaticString:
        return "ALLOC_FALLBACK";
    case kMemTempAlloc:
        return "ALLOC_TEMP_THREAD";
    default:
        return "ALLOC_DEFAULT";
    }
}

TEST(MemoryHub, EveryLabelRoutesToTheAllocatorOfItsTable)
{
    const MemoryHub& hub = GetMemoryHub();
    ASSERT_TRUE(hub.IsInitialized());
    ASSERT_EQ(hub.GetAllocatorCount(), 5);
    const char* registered[] = {"ALLOC_DEFAULT", "IOS new_delete", "ALLOC_GAMEOBJECT", "ALLOC_GFX", "ALLOC_PROFILER"};
    for (int i = 0; i < 5; ++i)
        EXPECT_STREQ(hub.GetAllocator(i)->GetName(), registered[i]);

    for (MemoryLabel label = 0; label < kMemoryLabelCount; ++label)
    {
        SCOPED_TRACE(GetMemoryLabelName(label));
        EXPECT_EQ(AllocatorName(label), ExpectedAllocatorName(label));
        void* block = MemoryAllocate(40, 16, label, kAllocateOptionNone, "", __LINE__);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(GetMemoryHub().FindOwner(block), GetMemoryHub().AllocatorForLabel(label));
        MemoryFree(block, label);
    }
}

TEST(MemoryHub, AlignmentIsRaisedToMultiplesOf16)
{
    struct Case
    {
        int requested;
        uintptr_t guaranteed;
    };
    const Case cases[] = {{1, 16}, {4, 16}, {16, 16}, {17, 32}, {32, 32}, {64, 64}};
    for (const Case& c : cases)
    {
        for (MemoryLabel label : {kMemDefault, kMemTempAlloc, kMemStaticString})
        {
            void* block = MemoryAllocate(24, c.requested, label, kAllocateOptionNone, "", __LINE__);
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % c.guaranteed, 0u) << c.requested << " label " << label;
            MemoryFree(block, label);
        }
    }
}

TEST(MemoryHub, TempAllocComesFromTheThreadsStackOrElseFromDefault)
{
    MemoryHub& hub = GetMemoryHub();
    void* onMain = MemoryAllocate(100, 16, kMemTempAlloc, kAllocateOptionNone, "", __LINE__);
    EXPECT_EQ(hub.FindOwner(onMain), hub.AllocatorForLabel(kMemTempAlloc));
    FreeTempMemory(onMain);

    // A thread the engine did not start has no stack allocator.
    BaseAllocator* defaultAllocator = hub.AllocatorForLabel(kMemDefault);
    std::thread foreign([&] {
        const size_t usedBefore = defaultAllocator->GetAllocatedMemorySize();
        void* block = MemoryAllocate(100, 16, kMemTempAlloc, kAllocateOptionNone, "", __LINE__);
        EXPECT_EQ(hub.FindOwner(block), defaultAllocator);
        EXPECT_GE(defaultAllocator->GetAllocatedMemorySize(), usedBefore + 100);
        FreeTempMemory(block);
        EXPECT_FALSE(defaultAllocator->Contains(block));
    });
    foreign.join();
}

std::string s_LastLogMessage;
LogType s_LastLogType;
void RememberLog(const std::string& message, const std::string&, LogType type)
{
    s_LastLogMessage = message;
    s_LastLogType = type;
}

TEST(MemoryHub, FailedRequestReportsOnceUnlessItMayFail)
{
    const size_t impossible = size_t(1) << 40;
    {
        ConsoleCapture capture;
        EXPECT_EQ(MemoryAllocate(impossible, 16, kMemDefault, kAllocateOptionReturnNullIfOutOfMemory, "", 77),
                  nullptr);
        EXPECT_TRUE(capture.Prints().empty());
    }

    ConsoleCapture capture;
    SetLogCallback(RememberLog, false);
    EXPECT_EQ(MemoryAllocate(impossible, 4, kMemDefault, kAllocateOptionNone, "", 77), nullptr);
    SetLogCallback(nullptr, false);

    ASSERT_EQ(capture.Prints().size(), 2u);
    const std::string& report = capture.Prints()[0].text;
    EXPECT_EQ(capture.Prints()[0].level, ConsoleLevel::Plain);
    EXPECT_EQ(report.rfind("Could not allocate memory: System out of memory!\n"
                           "Trying to allocate: 1099511627776B with 16 alignment. MemoryLabel: Default\n"
                           "Allocation happend at: Line:77 in \n"
                           "Memory overview\n\n"
                           "\n[ ALLOC_DEFAULT ] used: ",
                           0),
              0u)
        << report;
    for (const char* name : {"IOS new_delete", "ALLOC_GAMEOBJECT", "ALLOC_GFX", "ALLOC_PROFILER"})
        EXPECT_NE(report.find(std::string("\n[ ") + name + " ] used: "), std::string::npos) << name;

    EXPECT_EQ(capture.Prints()[1].level, ConsoleLevel::Error);
    EXPECT_EQ(capture.Prints()[1].text, report + "\n \n(Filename:  Line: 920)\n\n");
    EXPECT_EQ(s_LastLogMessage, report);
    EXPECT_EQ(s_LastLogType, LogType::Error);
}

TEST(MemoryHub, FreeAndReallocateFindTheOwnerWhateverTheLabel)
{
    MemoryHub& hub = GetMemoryHub();
    BaseAllocator* gfx = hub.AllocatorForLabel(kMemTexture);
    BaseAllocator* defaultAllocator = hub.AllocatorForLabel(kMemDefault);

    char* block = static_cast<char*>(MemoryAllocate(64, 16, kMemTexture, kAllocateOptionNone, "", __LINE__));
    for (int i = 0; i < 64; ++i)
        block[i] = static_cast<char>(i);
    const size_t gfxUsed = gfx->GetAllocatedMemorySize();

    char* moved = static_cast<char*>(MemoryReallocate(block, 200, 16, kMemDefault, kAllocateOptionNone, "", __LINE__));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(hub.FindOwner(moved), defaultAllocator);
    EXPECT_EQ(gfx->GetAllocatedMemorySize(), gfxUsed - 64);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(moved[i], static_cast<char>(i));

    // Freed under a label whose allocator does not hold it.
    MemoryFree(moved, kMemTexture);
    EXPECT_FALSE(defaultAllocator->Contains(moved));
}

namespace
{
std::vector<std::pair<size_t, MemoryLabel>> s_Observed;
void RecordAllocation(size_t size, MemoryLabel label)
{
    s_Observed.emplace_back(size, label);
}
} // namespace

TEST(MemoryHub, AnAllocationObserverHearsOfEveryRequestWhileSet)
{
    // Room made first: the observer itself must not allocate.
    s_Observed.reserve(16);
    s_Observed.clear();
    SetAllocationObserver(&RecordAllocation);
    void* temp = MemoryAllocate(40, 16, kMemTempAlloc, kAllocateOptionNone, "", __LINE__);
    void* object = MemoryAllocate(24, 16, kMemBaseObject, kAllocateOptionNone, "", __LINE__);
    object = MemoryReallocate(object, 300, 16, kMemBaseObject, kAllocateOptionNone, "", __LINE__);
    void* block = AllocateForOperatorNew(12, false);
    SetAllocationObserver(nullptr);
    const std::vector<std::pair<size_t, MemoryLabel>> expected = {
        {40, kMemTempAlloc}, {24, kMemBaseObject}, {300, kMemBaseObject}, {12, kMemNewDelete}};
    EXPECT_EQ(s_Observed, expected);

    FreeForOperatorDelete(block);
    MemoryFree(object, kMemBaseObject);
    FreeTempMemory(temp);
    void* unobserved = MemoryAllocate(8, 16, kMemDefault, kAllocateOptionNone, "", __LINE__);
    MemoryFree(unobserved, kMemDefault);
    EXPECT_EQ(s_Observed.size(), expected.size());
}

TEST(MemoryHub, LabelsWithoutAllocatorAreRefused)
{
    for (MemoryLabel label : {MemoryLabel(kMemoryLabelCount), MemoryLabel(1000)})
    {
        EXPECT_EQ(GetMemoryHub().AllocatorForLabel(label), nullptr);
#ifdef NDEBUG
        ConsoleCapture capture;
        EXPECT_EQ(MemoryAllocate(16, 16, label, kAllocateOptionNone, "", __LINE__), nullptr);
        EXPECT_TRUE(capture.Contains("has no allocator"));
#else
        EXPECT_DEATH(MemoryAllocate(16, 16, label, kAllocateOptionNone, "", __LINE__), "");
#endif
    }
}

void* ResizeOwnTempStack(void* reserved)
{
    GetMemoryHub().SetThreadTempAllocatorSize(262144);
    *static_cast<size_t*>(reserved) = GetMemoryHub().AllocatorForLabel(kMemTempAlloc)->GetReservedSizeTotal();
    return nullptr;
}

TEST(MemoryHub, EngineThreadsGetAndResizeTheirStackAllocator)
{
    const size_t before = GetMemoryHub().AllocatorForLabel(kMemTempAlloc)->GetReservedSizeTotal();
    size_t reservedWhileRunning = 0;
    EngineThread thread;
    thread.Run(ResizeOwnTempStack, &reservedWhileRunning);
    thread.WaitForExit();
    EXPECT_EQ(reservedWhileRunning, before + 262144);
    EXPECT_EQ(GetMemoryHub().AllocatorForLabel(kMemTempAlloc)->GetReservedSizeTotal(), before);
}

TEST(GlobalOperators, ZeroSizedNewGivesDistinctAlignedBlocks)
{
    void* first = AllocateForOperatorNew(0, false);
    void* second = AllocateForOperatorNew(0, true);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(first) % 16, 0u);
    EXPECT_EQ(GetMemoryHub().FindOwner(first), GetMemoryHub().AllocatorForLabel(kMemNewDelete));
    std::memset(first, 0xab, 4);
    FreeForOperatorDelete(first);
    FreeForOperatorDelete(second);

    void* aligned = AllocateAlignedForOperatorNew(8, 64);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 64, 0u);
    FreeForOperatorDelete(aligned);
}

TEST(ExternalAllocations, SecondRegistrationIsLoggedAndKeepsTheFirstRecord)
{
    static char buffer[64];
    const uint64_t before = GetRegisteredExternalBytes();
    ConsoleCapture capture;
    RegisterExternalAllocation(buffer, 100, nullptr, "Gfx.cpp", 10);
    EXPECT_TRUE(capture.Prints().empty());
    RegisterExternalAllocation(buffer, 30, nullptr, "Other.cpp", 20);
    ASSERT_EQ(capture.Prints().size(), 1u);
    EXPECT_NE(capture.Prints()[0].text.find("already registered @ Gfx.cpp:l10 size 100; now calling from "
                                            "Other.cpp:l20 size 30?"),
              std::string::npos);
    EXPECT_NE(capture.Prints()[0].text.find("(Filename:  Line: 1151)"), std::string::npos);
    EXPECT_EQ(GetRegisteredExternalBytes(), before + 130);
    // The stored record keeps the first size.
    UnregisterExternalAllocation(buffer);
    EXPECT_EQ(GetRegisteredExternalBytes(), before + 30);
    UnregisterExternalAllocation(buffer);
    UnregisterExternalAllocation(nullptr);
    EXPECT_EQ(GetRegisteredExternalBytes(), before + 30);
}
}
