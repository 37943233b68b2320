// Iterator blocks written as C++20 coroutines, against the hand-written enumerator they stand
// for, and C++ lambdas made managed delegates.
#include "Kits/ClassLibrary/System/Collections/IteratorBlock.h"
#include "Kits/ClassLibrary/System/LambdaDelegate.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraGCHandle.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "Tests/ClassLibrary/ClassLibraryTestSupport.h"
#include "Tests/Lintra/LintraTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using System::Collections::IEnumerator;
using System::Collections::IteratorBlock;

namespace iterators
{
struct Counter : lintra::Object
{
    LINTRA_OBJECT(Counter, lintra::Object)
    int32_t steps;
    int32_t total;
};

// `for (i = 0; i < limit; ++i) { owner.steps++; yield return i is odd ? "odd" : null; }` by hand.
struct HandWrittenSteps : lintra::Object
{
    LINTRA_OBJECT(HandWrittenSteps, lintra::Object)
    Counter* owner;
    int32_t step;
    int32_t limit;
    lintra::Object* current;

    bool MoveNext()
    {
        if (step >= limit)
        {
            current = nullptr;
            return false;
        }
        ++lintra::NotNull(owner)->steps;
        current = step % 2 == 1 ? System::StringMembers::FromUTF8("odd") : nullptr;
        ++step;
        return true;
    }
    lintra::Object* get_Current() { return current; }
    void Reset() { step = 0; }
};

// The same block as a coroutine.
IteratorBlock Steps(Counter* owner, int32_t limit)
{
    for (int32_t i = 0; i < limit; ++i)
    {
        ++lintra::NotNull(owner)->steps;
        if (i % 2 == 1)
            co_yield System::StringMembers::FromUTF8("odd");
        else
            co_yield nullptr;
    }
}

// Keeps a string only in its frame across suspensions.
IteratorBlock Remember(int32_t length)
{
    lintra::String* kept = System::StringMembers::FromUTF8(std::string(static_cast<size_t>(length), 'k'));
    co_yield nullptr;
    co_yield kept;
}

// Counts the ends of the C++ locals below.
int32_t s_LocalsEnded = 0;
struct EndCounter
{
    ~EndCounter() { ++s_LocalsEnded; }
};

// Keeps a C++ local with a destructor, and a string owning native memory, across its yields.
IteratorBlock HoldNativeLocals()
{
    EndCounter counter;
    const std::string owned(100, 'n');
    co_yield nullptr;
    co_yield System::StringMembers::FromUTF8(owned);
}

IteratorBlock Throwing()
{
    co_yield nullptr;
    lintra::RaiseNew<System::InvalidOperationException>("stop here");
}

struct Notify : System::MulticastDelegate
{
    LINTRA_OBJECT(Notify, System::MulticastDelegate)
    int32_t Invoke(int32_t value) { return System::InvokeDelegate<int32_t>(this, value); }
};

// clang-format off
LINTRA_CLASS(Counter, "Tests.dll", "Iterators", "Counter", lintra::Object, lintra::kClassPublic)
    LINTRA_FIELD(steps, lintra::kFieldPublic)
    LINTRA_FIELD(total, lintra::kFieldPublic)
LINTRA_END()
LINTRA_CLASS(HandWrittenSteps, "Tests.dll", "Iterators", "HandWrittenSteps", lintra::Object, lintra::kClassNotPublic)
    LINTRA_FIELD(owner, lintra::kFieldPrivate)
    LINTRA_FIELD(step, lintra::kFieldPrivate)
    LINTRA_FIELD(limit, lintra::kFieldPrivate)
    LINTRA_FIELD(current, lintra::kFieldPrivate)
    LINTRA_IMPLEMENTS(IEnumerator)
    LINTRA_METHOD(MoveNext, lintra::kMethodPublic)
    LINTRA_METHOD(get_Current, lintra::kMethodPublic)
    LINTRA_METHOD(Reset, lintra::kMethodPublic)
LINTRA_END()
LINTRA_CLASS(Notify, "Tests.dll", "Iterators", "Notify", System::MulticastDelegate, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_METHOD(Invoke, lintra::kMethodPublic | lintra::kMethodVirtual)
LINTRA_END()
// clang-format on
} // namespace iterators

namespace
{
using namespace iterators;

// MoveNext and Current through the interface, as the engine's coroutine steps call them.
std::vector<std::string> Drain(IEnumerator* enumerator)
{
    std::vector<std::string> seen;
    while (LINTRA_INTERFACE_CALL(IEnumerator, MoveNext, enumerator))
    {
        lintra::Object* current = LINTRA_INTERFACE_CALL(IEnumerator, get_Current, enumerator);
        seen.push_back(current == nullptr ? "null" : System::StringMembers::ToUTF8(lintra::Cast<lintra::String>(current)));
    }
    return seen;
}
} // namespace

TEST(IteratorBlock, StepsAsTheHandWrittenEnumeratorDoes)
{
    for (int32_t limit : {0, 1, 4})
    {
        SCOPED_TRACE(limit);
        Counter* byHand = NewManaged<Counter>();
        Counter* byCoroutine = NewManaged<Counter>();
        auto* handWritten = NewManaged<HandWrittenSteps>();
        handWritten->owner = byHand;
        handWritten->limit = limit;

        IEnumerator* coroutine = Steps(byCoroutine, limit);
        EXPECT_EQ(byCoroutine->steps, 0) << "making the enumerator runs none of the body";
        EXPECT_EQ(Drain(coroutine), Drain(reinterpret_cast<IEnumerator*>(handWritten)));
        EXPECT_EQ(byCoroutine->steps, byHand->steps);
        EXPECT_EQ(byCoroutine->steps, limit);
        // Finished stays finished.
        EXPECT_FALSE(LINTRA_INTERFACE_CALL(IEnumerator, MoveNext, coroutine));
    }
}

TEST(IteratorBlock, AnExceptionLeavesMoveNextAndEndsTheIterationAndResetIsRefused)
{
    IEnumerator* throwing = Throwing();
    EXPECT_TRUE(LINTRA_INTERFACE_CALL(IEnumerator, MoveNext, throwing));
    EXPECT_EQ(RaisedMessage<System::InvalidOperationException>(
                  [&] { LINTRA_INTERFACE_CALL(IEnumerator, MoveNext, throwing); }),
              "stop here");
    EXPECT_FALSE(LINTRA_INTERFACE_CALL(IEnumerator, MoveNext, throwing));
    RaisedMessage<System::NotSupportedException>([&] { LINTRA_INTERFACE_CALL(IEnumerator, Reset, throwing); });
}

TEST(IteratorBlock, TheFrameKeepsItsLocalsAliveAndGoesWithTheEnumerator)
{
    uint32_t strong = 0;
    uint32_t weak = 0;
    lintratest::OnThrowawayThread([&] {
        IEnumerator* enumerator = Remember(4000);
        ASSERT_TRUE(LINTRA_INTERFACE_CALL(IEnumerator, MoveNext, enumerator));
        strong = lintra::GCHandleNew(enumerator, lintra::GCHandleKind::Strong);
        weak = lintra::GCHandleNew(enumerator, lintra::GCHandleKind::Weak);
    });
    for (int i = 0; i < 3; ++i)
        lintra::CollectGarbage();
    std::string kept;
    lintratest::OnThrowawayThread([&] {
        auto* enumerator = reinterpret_cast<IEnumerator*>(lintra::GCHandleGetTarget(strong));
        ASSERT_TRUE(LINTRA_INTERFACE_CALL(IEnumerator, MoveNext, enumerator));
        kept = System::StringMembers::ToUTF8(lintra::Cast<lintra::String>(LINTRA_INTERFACE_CALL(IEnumerator, get_Current, enumerator)));
    });
    EXPECT_EQ(kept, std::string(4000, 'k'));

    lintra::GCHandleFree(strong);
    lintra::GCHandleFree(weak);

    // Abandoned enumerators go with their frames. The collector scans conservatively, so a
    // stray word may keep one; most must go.
    constexpr int kAbandoned = 16;
    std::vector<uint32_t> weakHandles;
    lintratest::OnThrowawayThread([&] {
        for (int i = 0; i < kAbandoned; ++i)
        {
            IEnumerator* enumerator = Remember(100);
            LINTRA_INTERFACE_CALL(IEnumerator, MoveNext, enumerator);
            weakHandles.push_back(lintra::GCHandleNew(enumerator, lintra::GCHandleKind::Weak));
        }
    });
    for (int i = 0; i < 3; ++i)
        lintra::CollectGarbage();
    int alive = 0;
    for (uint32_t handle : weakHandles)
    {
        alive += lintratest::IsAlive(handle) ? 1 : 0;
        lintra::GCHandleFree(handle);
    }
    EXPECT_LT(alive, kAbandoned / 2);
}

// An unfinished body's C++ locals end with its enumerator's finalizer, once, whether the
// enumerator was dropped (collected) or is finalized while still held (the runtime's shutdown
// runs every finalizer); the enumerator then stands at its end.
TEST(IteratorBlock, AnUnfinishedBodyEndsItsLocalsWhenTheEnumeratorIsFinalized)
{
    s_LocalsEnded = 0;
    IEnumerator* finished = HoldNativeLocals();
    EXPECT_EQ(Drain(finished), (std::vector<std::string>{"null", std::string(100, 'n')}));
    reinterpret_cast<lintra::Object*>(finished)->Finalize();
    EXPECT_EQ(s_LocalsEnded, 1) << "a finished body's locals end once, with the body";

    IEnumerator* held = HoldNativeLocals();
    ASSERT_TRUE(LINTRA_INTERFACE_CALL(IEnumerator, MoveNext, held));
    EXPECT_EQ(s_LocalsEnded, 1);
    reinterpret_cast<lintra::Object*>(held)->Finalize();
    reinterpret_cast<lintra::Object*>(held)->Finalize();
    EXPECT_EQ(s_LocalsEnded, 2);
    EXPECT_FALSE(LINTRA_INTERFACE_CALL(IEnumerator, MoveNext, held));
    EXPECT_EQ(LINTRA_INTERFACE_CALL(IEnumerator, get_Current, held), nullptr);

    // Dropped enumerators: the collector queues their finalizers. It scans conservatively, so a
    // stray word may keep one; most must go.
    constexpr int kAbandoned = 16;
    lintratest::OnThrowawayThread([&] {
        for (int i = 0; i < kAbandoned; ++i)
        {
            IEnumerator* dropped = HoldNativeLocals();
            LINTRA_INTERFACE_CALL(IEnumerator, MoveNext, dropped);
        }
    });
    for (int i = 0; i < 3; ++i)
        lintra::CollectGarbage();
    lintra::RunPendingFinalizers();
    EXPECT_GE(s_LocalsEnded - 2, kAbandoned / 2);
    EXPECT_LE(s_LocalsEnded - 2, kAbandoned);
}

TEST(LambdaDelegate, CombinesAndIsInvokedLikeAnyDelegate)
{
    Counter* counter = NewManaged<Counter>();
    auto* add = System::DelegateFromLambda<Notify>([counter](int32_t value) {
        counter->total += value;
        return counter->total;
    });
    auto* twice = System::DelegateFromLambda<Notify>([counter](int32_t value) {
        counter->total += 2 * value;
        return -counter->total;
    });
    EXPECT_EQ(add->Invoke(3), 3);
    auto* both = static_cast<Notify*>(System::Delegate::Combine(add, twice));
    // Every target runs in order; the result is the last one's.
    EXPECT_EQ(both->Invoke(1), -6);
    EXPECT_EQ(counter->total, 6);
    auto* withoutAdd = static_cast<Notify*>(System::Delegate::Remove(both, add));
    EXPECT_EQ(withoutAdd->Invoke(1), -8);

    // Through the metadata, as an event or SendMessage would call it.
    const lintra::MethodInfo* method = add->Method();
    int32_t argument = 10;
    void* arguments[] = {&argument};
    lintra::Object* exception = nullptr;
    lintra::Object* boxed = method->invoker(method, add->get_Target(), arguments, &exception, nullptr);
    EXPECT_EQ(exception, nullptr);
    EXPECT_EQ(lintra::Unbox<int32_t>(boxed), 18);
}
