#include "Tests/ScriptingAPI/Core/BehaviourScripts.h"

#include "Kits/ClassLibrary/System/String.h"
#include "Tests/ScriptingAPI/GameObjectApiFixture.h"

using System::Collections::IEnumerator;

// clang-format off
LINTRA_CLASS(CountingSteps, "Assembly-CSharp.dll", "", "CountingSteps", lintra::Object, lintra::kClassNotPublic | lintra::kClassSealed)
    LINTRA_FIELD(owner, lintra::kFieldPrivate)
    LINTRA_FIELD(step, lintra::kFieldPrivate)
    LINTRA_FIELD(limit, lintra::kFieldPrivate)
    LINTRA_IMPLEMENTS(IEnumerator)
    LINTRA_METHOD(MoveNext, lintra::kMethodPublic)
    LINTRA_METHOD(get_Current, lintra::kMethodPublic)
    LINTRA_METHOD(Reset, lintra::kMethodPublic)
LINTRA_END()
LINTRA_CLASS(Scheduler, "Assembly-CSharp.dll", "", "Scheduler", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_FIELD(pings, lintra::kFieldPublic)
    LINTRA_FIELD(ticks, lintra::kFieldPublic)
    LINTRA_FIELD(steps, lintra::kFieldPublic)
    LINTRA_FIELD(startedWith, lintra::kFieldPublic)
    LINTRA_FIELD(byName, lintra::kFieldPrivate)
    LINTRA_FIELD(byEnumerator, lintra::kFieldPrivate)
    LINTRA_FIELD(routine, lintra::kFieldPrivate)
    LINTRA_METHOD(Ping, lintra::kMethodPrivate)
    LINTRA_METHOD(Tick, lintra::kMethodPrivate)
    LINTRA_METHOD(Count, lintra::kMethodPrivate)
    LINTRA_METHOD(CountFrom, lintra::kMethodPrivate)
LINTRA_END()
LINTRA_CLASS(Settings, "Assembly-CSharp.dll", "", "Settings", KestoEngine::ScriptableObject, lintra::kClassPublic)
    LINTRA_FIELD(volume, lintra::kFieldPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

IEnumerator* NewCountingSteps(Scheduler* owner, int32_t limit)
{
    auto* steps = lintra::New<CountingSteps>(&lintra::ClassStorage<CountingSteps>());
    steps->owner = owner;
    steps->limit = limit;
    // Interfaces are metadata: the interface reference is the object itself.
    return reinterpret_cast<IEnumerator*>(steps);
}

System::Collections::IteratorBlock CountSteps(Scheduler* owner, int32_t limit)
{
    for (int32_t i = 0; i < limit; ++i)
    {
        ++lintra::NotNull(owner)->steps;
        co_yield nullptr;
    }
}

bool CountingSteps::MoveNext()
{
    if (step >= limit)
        return false;
    ++step;
    ++lintra::NotNull(owner)->steps;
    return true;
}

lintra::Object* CountingSteps::get_Current()
{
    return nullptr;
}

void CountingSteps::Reset()
{
    step = 0;
}

void Scheduler::Ping()
{
    ++pings;
}

void Scheduler::Tick()
{
    ++ticks;
}

IEnumerator* Scheduler::Count()
{
    return CountSteps(this, 100);
}

IEnumerator* Scheduler::CountFrom(lintra::Object* value)
{
    startedWith = lintra::Unbox<int32_t>(value);
    return CountSteps(this, 100);
}

void Scheduler::PlanInvokes()
{
    Invoke(Text("Ping"), 0.15f);
    InvokeRepeating(Text("Tick"), 0.0f, 0.25f);
}

void Scheduler::StartBoth(int32_t limit)
{
    byName = StartCoroutine(Text("CountFrom"), lintra::BoxValue<int32_t>(limit));
    routine = CountSteps(this, limit);
    byEnumerator = StartCoroutine(routine);
}

void Scheduler::StopBoth()
{
    StopCoroutine(Text("CountFrom"));
    StopCoroutine(routine);
}

void Settings::ctor()
{
    KestoEngine::ScriptableObject::ctor();
    volume = 7;
}
