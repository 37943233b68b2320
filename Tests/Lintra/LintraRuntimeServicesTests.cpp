#include "Kits/Lintra/LintraClassInit.h"
#include "Kits/Lintra/LintraGCHandle.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraHeapWalk.h"
#include "Kits/Lintra/LintraInternalCalls.h"
#include "Kits/Lintra/LintraThread.h"
#include "Tests/Lintra/LintraTestClasses.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

using namespace lintra;
using namespace lintratest;

TEST(LintraThreads, OnlyAttachedThreadsHaveARuntimeThread)
{
    EXPECT_NE(ThreadCurrent(), nullptr) << "the main thread is attached by the start";
    Thread* before = nullptr;
    Thread* attached = nullptr;
    Thread* after = reinterpret_cast<Thread*>(1);
    std::thread thread([&] {
        before = ThreadCurrent();
        attached = ThreadAttach();
        EXPECT_EQ(ThreadAttach(), attached);
        EXPECT_EQ(ThreadCurrent(), attached);
        ThreadDetach(attached);
        after = ThreadCurrent();
    });
    thread.join();
    EXPECT_EQ(before, nullptr);
    EXPECT_NE(attached, nullptr);
    EXPECT_EQ(after, nullptr);
    ThreadDetach(ThreadCurrent());
    EXPECT_NE(ThreadCurrent(), nullptr) << "the main thread never detaches";
}

TEST(LintraClassInit, StaticConstructorRunsOnceWhenTwoThreadsRace)
{
    ClassInfo* klass = &ClassStorage<DerivedScript>();
    std::atomic<int> ready{0};
    int32_t seen[2] = {};
    auto access = [&](int index) {
        Thread* attached = ThreadAttach();
        ++ready;
        while (ready.load() < 2)
        {
        }
        EnsureClassInitialized(klass);
        seen[index] = DerivedScript::s_Count;
        ThreadDetach(attached);
    };
    std::thread first(access, 0), second(access, 1);
    first.join();
    second.join();
    EXPECT_EQ(seen[0], 100);
    EXPECT_EQ(seen[1], 100);
    EnsureClassInitialized(klass);
    EXPECT_EQ(DerivedScript::s_Count, 100);
}

namespace
{
int FirstCall()
{
    return 1;
}
int SecondCall()
{
    return 2;
}
} // namespace

TEST(LintraInternalCalls, SecondEntryReplacesAndResolutionFallsBackToTheName)
{
    runtime_api_add_internal_call("Test.Calls::Replaced", reinterpret_cast<const void*>(&FirstCall));
    runtime_api_add_internal_call("Test.Calls::Replaced", reinterpret_cast<const void*>(&SecondCall));
    EXPECT_EQ(runtime_resolve_internal_call("Test.Calls::Replaced"), reinterpret_cast<const void*>(&SecondCall));

    runtime_api_add_internal_call("Test.Calls::Both(System.Int32)", reinterpret_cast<const void*>(&FirstCall));
    runtime_api_add_internal_call("Test.Calls::Both", reinterpret_cast<const void*>(&SecondCall));
    struct Case
    {
        const char* signature;
        const void* expected;
    };
    const Case cases[] = {
        {"Test.Calls::Both(System.Int32)", reinterpret_cast<const void*>(&FirstCall)},
        {"Test.Calls::Both(System.Single)", reinterpret_cast<const void*>(&SecondCall)},
        {"Test.Calls::Replaced(KestoEngine.Vector3&)", reinterpret_cast<const void*>(&SecondCall)},
        {"Test.Calls::Missing(System.Int32)", nullptr},
        {"Test.Calls::Missing", nullptr},
        {nullptr, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(runtime_resolve_internal_call(c.signature), c.expected) << (c.signature ? c.signature : "null");
}

namespace
{
void CollectBatch(Object** objects, int32_t count, void* userData)
{
    auto& reported = *static_cast<std::map<Object*, int>*>(userData);
    for (int32_t i = 0; i < count; ++i)
        ++reported[objects[i]];
}
} // namespace

TEST(LintraHeapWalk, ReportsEachReachableObjectOfTheClassOnce)
{
    ClassInfo* reportedClass = &ClassStorage<Reported>();
    Holder* fromStatic = New<Holder>(&ClassStorage<Holder>());
    Holder::s_Static = fromStatic;
    Object* a = NewObject(reportedClass);
    Object* b = NewObject(reportedClass);
    fromStatic->first = a;
    fromStatic->second = a; // reached twice, reported once
    Holder* root = New<Holder>(&ClassStorage<Holder>());
    root->first = b;
    root->second = NewObject(&ClassStorage<BaseScript>()); // not of the reported class
    root->many = NewArrayOf<Object*>(&ClassStorage<Object>(), 300);
    std::vector<Object*> inArray;
    for (int i = 0; i < 300; ++i)
    {
        root->many->Elements()[i] = NewObject(reportedClass);
        inArray.push_back(root->many->Elements()[i]);
    }
    Object* unreachable = NewObject(reportedClass);
    const uint32_t keepUnreachable = GCHandleNew(unreachable);

    std::map<Object*, int> reported;
    HeapWalk* walk = HeapWalkBegin(reportedClass, 64, &CollectBatch, &reported);
    HeapWalkFromStatics(walk);
    HeapWalkFromRoot(walk, root);
    HeapWalkFromRoot(walk, root); // a second visit of the same root reports nothing new
    HeapWalkEnd(walk);

    EXPECT_EQ(reported.count(a), 1u);
    EXPECT_EQ(reported.count(b), 1u);
    for (Object* object : inArray)
        EXPECT_EQ(reported[object], 1);
    EXPECT_EQ(reported.count(unreachable), 0u);
    for (const auto& entry : reported)
    {
        EXPECT_EQ(entry.second, 1);
        EXPECT_EQ(entry.first->klass, reportedClass);
    }
    Holder::s_Static = nullptr;
    GCHandleFree(keepUnreachable);
}
