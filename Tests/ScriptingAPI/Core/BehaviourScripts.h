#pragma once
// Translated game scripts ("Assembly-CSharp.dll") that use the managed MonoBehaviour and
// ScriptableObject API: invokes, coroutines, print and script assets.
#include "Kits/ClassLibrary/System/Collections/IEnumerator.h"
#include "Kits/ClassLibrary/System/Collections/IteratorBlock.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Core/YieldInstructions.h"

struct Scheduler;

// A hand-written iterator block: `for (i = 0; i < limit; ++i) { owner.steps++; yield return null; }`.
struct CountingSteps : lintra::Object
{
    LINTRA_OBJECT(CountingSteps, lintra::Object)
    Scheduler* owner;
    int32_t step;
    int32_t limit;

    bool MoveNext();
    lintra::Object* get_Current();
    void Reset();
};

// Plans calls of its own methods and counts what ran.
struct Scheduler : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(Scheduler, KestoEngine::MonoBehaviour)
    int32_t pings;
    int32_t ticks;
    int32_t steps;
    int32_t startedWith;
    KestoEngine::Coroutine* byName;
    KestoEngine::Coroutine* byEnumerator;
    System::Collections::IEnumerator* routine;

    void Ping();
    void Tick();
    // Coroutine methods found by name; the second takes the value StartCoroutine passes.
    System::Collections::IEnumerator* Count();
    System::Collections::IEnumerator* CountFrom(lintra::Object* value);

    // Script bodies the tests run.
    void PlanInvokes();
    void StartBoth(int32_t limit);
    void StopBoth();
};

// A script asset with a value its constructor sets.
struct Settings : KestoEngine::ScriptableObject
{
    LINTRA_OBJECT(Settings, KestoEngine::ScriptableObject)
    int32_t volume;
    void ctor();
};

// A new iterator of `limit` steps for the scheduler (the hand-written enumerator).
System::Collections::IEnumerator* NewCountingSteps(Scheduler* owner, int32_t limit);
// The same iterator block as a coroutine, which the scheduler's own coroutines run.
System::Collections::IteratorBlock CountSteps(Scheduler* owner, int32_t limit);
