#include "Kits/Lintra/LintraGCHandle.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Tests/Lintra/LintraTestClasses.h"
#include "Tests/Lintra/LintraTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace lintra;
using namespace lintratest;

// Objects are made on a throw-away thread so that only the roots under test keep them. The stack
// and register scan is conservative: a stale word left by the collecting thread may keep the one
// object it last pointed at, so what must be collected is checked over many objects, most of
// which must go.
constexpr int kObjectCount = 32;

TEST(LintraHeap, StrongHandleKeepsItsObjectUntilFreedAndWeakHandleThenAnswersNull)
{
    std::vector<uint32_t> strong(kObjectCount), weak(kObjectCount);
    OnThrowawayThread([&] {
        for (int i = 0; i < kObjectCount; ++i)
        {
            Reported* object = New<Reported>(&ClassStorage<Reported>());
            object->id = 42 + i;
            strong[i] = GCHandleNew(object, GCHandleKind::Strong);
            weak[i] = GCHandleNew(object, GCHandleKind::Weak);
        }
    });
    CollectGarbage();
    int kept = 0;
    OnThrowawayThread([&] {
        for (int i = 0; i < kObjectCount; ++i)
        {
            Object* target = GCHandleGetTarget(strong[i]);
            const bool same = target != nullptr && GCHandleGetTarget(weak[i]) == target;
            kept += same && static_cast<Reported*>(target)->id == 42 + i ? 1 : 0;
        }
    });
    EXPECT_EQ(kept, kObjectCount) << "a strong handle keeps its object, and a weak one sees it";

    int collected = 0;
    for (int i = 0; i < kObjectCount; ++i)
    {
        GCHandleFree(strong[i]);
        EXPECT_FALSE(IsAlive(strong[i])) << "a freed handle answers null";
    }
    CollectOnThrowawayThread();
    for (int i = 0; i < kObjectCount; ++i)
    {
        collected += IsAlive(weak[i]) ? 0 : 1;
        GCHandleFree(weak[i]);
    }
    EXPECT_GE(collected, kObjectCount / 2) << "objects whose strong handles were freed are collected";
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

// The collector does not scan native heap memory: objects kept only by a std::vector are
// collected, those kept by GC handles held in the same vector survive.
TEST(LintraHeap, NativeMemoryIsNotARootButAGCHandleInItIs)
{
    struct NativeRecord
    {
        Object* raw;
        uint32_t handle;
    };
    std::vector<NativeRecord>* records = new std::vector<NativeRecord>();
    std::vector<uint32_t> rawProbes(kObjectCount), handleProbes(kObjectCount);
    OnThrowawayThread([&] {
        for (int i = 0; i < kObjectCount; ++i)
        {
            Object* viaPointer = NewObject(&ClassStorage<Reported>());
            Object* viaHandle = NewObject(&ClassStorage<Reported>());
            records->push_back({viaPointer, GCHandleNew(viaHandle)});
            rawProbes[i] = GCHandleNew(viaPointer, GCHandleKind::Weak);
            handleProbes[i] = GCHandleNew(viaHandle, GCHandleKind::Weak);
        }
    });
    CollectOnThrowawayThread();
    int collected = 0, kept = 0;
    for (int i = 0; i < kObjectCount; ++i)
    {
        collected += IsAlive(rawProbes[i]) ? 0 : 1;
        kept += IsAlive(handleProbes[i]) ? 1 : 0;
        GCHandleFree((*records)[i].handle);
        GCHandleFree(rawProbes[i]);
        GCHandleFree(handleProbes[i]);
    }
    EXPECT_GE(collected, kObjectCount / 2) << "a pointer in native memory does not keep an object";
    EXPECT_EQ(kept, kObjectCount);
    delete records;
}

// Fills a caller's array with new objects and weak handles to them; not inlined, so that the
// array is a local whose address the caller passes on, as to a reader's handler object.
[[gnu::noinline]] void FillWithNewObjects(Object** held, uint32_t* weak, int count)
{
    for (int i = 0; i < count; ++i)
    {
        held[i] = NewObject(&ClassStorage<Reported>());
        weak[i] = GCHandleNew(held[i], GCHandleKind::Weak);
    }
    asm volatile("" : : "r"(held) : "memory");
}

// A local whose address is passed on is a word of the stack like any other, and the stack is
// a root: the objects it points at survive collections. (A sanitizer build that moves such
// frames off the stack, to catch uses after return, breaks exactly this.)
TEST(LintraHeap, LocalsWhoseAddressIsTakenAreRoots)
{
    int kept = 0;
    OnThrowawayThread([&] {
        Object* held[kObjectCount];
        uint32_t weak[kObjectCount];
        FillWithNewObjects(held, weak, kObjectCount);
        CollectGarbage();
        CollectGarbage();
        for (int i = 0; i < kObjectCount; ++i)
        {
            kept += GCHandleGetTarget(weak[i]) == held[i] ? 1 : 0;
            GCHandleFree(weak[i]);
        }
    });
    EXPECT_EQ(kept, kObjectCount);
}

// A static holds one array, and a stale word pointing at that array would keep every holder;
// so the holders are let go of one by one (their array entries cleared) and the static then
// cleared: each holder is afterwards reachable only through a stale word of its own, if any.
TEST(LintraHeap, StaticFieldsAndManagedReferencesAreRoots)
{
    std::vector<uint32_t> viaStatic(kObjectCount), viaField(kObjectCount);
    OnThrowawayThread([&] {
        ArrayOf<Object*>* holders = NewArrayOf<Object*>(&ClassStorage<Object>(), kObjectCount);
        Holder::s_Static = holders;
        for (int i = 0; i < kObjectCount; ++i)
        {
            Holder* holder = New<Holder>(&ClassStorage<Holder>());
            holder->first = NewObject(&ClassStorage<Reported>());
            holders->Elements()[i] = holder;
            viaStatic[i] = GCHandleNew(holder, GCHandleKind::Weak);
            viaField[i] = GCHandleNew(holder->first, GCHandleKind::Weak);
        }
    });
    CollectGarbage();
    for (int i = 0; i < kObjectCount; ++i)
    {
        EXPECT_TRUE(IsAlive(viaStatic[i])) << "a static field keeps its array and what the array holds";
        EXPECT_TRUE(IsAlive(viaField[i])) << "a managed reference keeps its target";
    }
    OnThrowawayThread([] {
        auto* holders = static_cast<ArrayOf<Object*>*>(Holder::s_Static);
        for (int i = 0; i < kObjectCount; ++i)
            holders->Elements()[i] = nullptr;
        Holder::s_Static = nullptr;
    });
    CollectOnThrowawayThread();
    int collected = 0;
    for (int i = 0; i < kObjectCount; ++i)
    {
        collected += IsAlive(viaField[i]) ? 0 : 1;
        GCHandleFree(viaStatic[i]);
        GCHandleFree(viaField[i]);
    }
    EXPECT_GE(collected, kObjectCount / 2) << "objects reachable only from a cleared static are collected";
}

// Finalizers wait for the main thread: a collection only queues them. Many objects, as above,
// since a stale word may keep any one of them.
TEST(LintraHeap, FinalizersRunOnlyWhenAskedOnTheCallingThread)
{
    RunPendingFinalizers();
    const int before = Finalizable::s_Finalized.load();
    const int offMainBefore = Finalizable::s_FinalizedOffMainThread.load();
    OnThrowawayThread([] {
        for (int i = 0; i < kObjectCount; ++i)
            NewObject(&ClassStorage<Finalizable>());
    });
    CollectOnThrowawayThread();
    EXPECT_EQ(Finalizable::s_Finalized.load(), before) << "no finalizer runs inside a collection";
    EXPECT_TRUE(HasPendingFinalizers());
    const int ran = RunPendingFinalizers();
    EXPECT_GE(ran, kObjectCount / 2);
    EXPECT_EQ(Finalizable::s_Finalized.load(), before + ran);
    EXPECT_EQ(Finalizable::s_FinalizedOffMainThread.load(), offMainBefore);
    EXPECT_EQ(RunPendingFinalizers(), 0);
}
