#include "Kits/Lintra/LintraGCHandle.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Tests/Lintra/LintraTestClasses.h"
#include "Tests/Lintra/LintraTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace lintra;
using namespace lintratest;

// Objects are made on a throw-away thread so that only the roots under test keep them.
TEST(LintraHeap, StrongHandleKeepsItsObjectUntilFreedAndWeakHandleThenAnswersNull)
{
    uint32_t strong = 0, weak = 0;
    OnThrowawayThread([&] {
        Reported* object = New<Reported>(&ClassStorage<Reported>());
        object->id = 42;
        strong = GCHandleNew(object, GCHandleKind::Strong);
        weak = GCHandleNew(object, GCHandleKind::Weak);
    });
    CollectGarbage();
    bool same = false;
    int32_t id = 0;
    OnThrowawayThread([&] {
        Object* target = GCHandleGetTarget(strong);
        same = target != nullptr && GCHandleGetTarget(weak) == target;
        id = target != nullptr ? static_cast<Reported*>(target)->id : 0;
    });
    EXPECT_TRUE(same);
    EXPECT_EQ(id, 42);

    GCHandleFree(strong);
    EXPECT_FALSE(IsAlive(strong)) << "a freed handle answers null";
    CollectOnThrowawayThread();
    EXPECT_FALSE(IsAlive(weak)) << "the object was collected";
    GCHandleFree(weak);
    EXPECT_EQ(GCHandleGetTarget(0), nullptr);
    EXPECT_EQ(GCHandleGetTarget(0xDEADBEEF), nullptr);
}

TEST(LintraHeap, FreedHandleNumberStaysDeadWhenItsSlotIsReused)
{
    Object* first = NewObject(&ClassStorage<Reported>());
    Object* second = NewObject(&ClassStorage<Reported>());
    const uint32_t old = GCHandleNew(first);
    GCHandleFree(old);
    const uint32_t reused = GCHandleNew(second);
    EXPECT_NE(old, reused);
    EXPECT_EQ(GCHandleGetTarget(old), nullptr);
    EXPECT_EQ(GCHandleGetTarget(reused), second);
    GCHandleFree(reused);
}

// The collector does not scan native heap memory: an object kept only by a std::vector is
// collected, one kept by a GC handle held in the same vector survives.
TEST(LintraHeap, NativeMemoryIsNotARootButAGCHandleInItIs)
{
    struct NativeRecord
    {
        Object* raw;
        uint32_t handle;
    };
    std::vector<NativeRecord>* records = new std::vector<NativeRecord>();
    uint32_t rawProbe = 0, handleProbe = 0;
    OnThrowawayThread([&] {
        Object* viaPointer = NewObject(&ClassStorage<Reported>());
        Object* viaHandle = NewObject(&ClassStorage<Reported>());
        records->push_back({viaPointer, 0});
        records->push_back({nullptr, GCHandleNew(viaHandle)});
        rawProbe = GCHandleNew(viaPointer, GCHandleKind::Weak);
        handleProbe = GCHandleNew(viaHandle, GCHandleKind::Weak);
    });
    CollectOnThrowawayThread();
    EXPECT_FALSE(IsAlive(rawProbe)) << "a pointer in native memory does not keep an object";
    EXPECT_TRUE(IsAlive(handleProbe));
    GCHandleFree((*records)[1].handle);
    GCHandleFree(rawProbe);
    GCHandleFree(handleProbe);
    delete records;
}

// The stack scan is conservative, so a stale word may keep a stray object; the cases below
// hold for most of many objects rather than one.
TEST(LintraHeap, StaticFieldsAndManagedReferencesAreRoots)
{
    constexpr int kCount = 32;
    std::vector<uint32_t> viaStatic(kCount), viaField(kCount);
    OnThrowawayThread([&] {
        ArrayOf<Object*>* holders = NewArrayOf<Object*>(&ClassStorage<Object>(), kCount);
        Holder::s_Static = holders;
        for (int i = 0; i < kCount; ++i)
        {
            Holder* holder = New<Holder>(&ClassStorage<Holder>());
            holder->first = NewObject(&ClassStorage<Reported>());
            holders->Elements()[i] = holder;
            viaStatic[i] = GCHandleNew(holder, GCHandleKind::Weak);
            viaField[i] = GCHandleNew(holder->first, GCHandleKind::Weak);
        }
    });
    CollectGarbage();
    for (int i = 0; i < kCount; ++i)
    {
        EXPECT_TRUE(IsAlive(viaStatic[i]));
        EXPECT_TRUE(IsAlive(viaField[i]));
    }
    Holder::s_Static = nullptr;
    CollectGarbage();
    int collected = 0;
    for (int i = 0; i < kCount; ++i)
    {
        collected += IsAlive(viaField[i]) ? 0 : 1;
        GCHandleFree(viaStatic[i]);
        GCHandleFree(viaField[i]);
    }
    EXPECT_GE(collected, kCount / 2) << "objects reachable only from a cleared static are collected";
}

// Finalizers wait for the main thread: a collection only queues them.
TEST(LintraHeap, FinalizersRunOnlyWhenAskedOnTheCallingThread)
{
    RunPendingFinalizers();
    const int before = Finalizable::s_Finalized.load();
    OnThrowawayThread([] { NewObject(&ClassStorage<Finalizable>()); });
    CollectGarbage();
    EXPECT_EQ(Finalizable::s_Finalized.load(), before) << "no finalizer runs inside a collection";
    EXPECT_TRUE(HasPendingFinalizers());
    EXPECT_GE(RunPendingFinalizers(), 1);
    EXPECT_EQ(Finalizable::s_Finalized.load(), before + 1);
    EXPECT_TRUE(Finalizable::s_FinalizedOnMainThread.load());
    EXPECT_EQ(RunPendingFinalizers(), 0);
}
