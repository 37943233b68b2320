#pragma once

#include "Runtime/Mono/ScriptingBackend.h"

#include <cstdint>

class MonoBehaviour;
class Object;

// The link of a coroutine in its behaviour's list; both links null while in no list.
struct ScriptCoroutineListNode
{
    ScriptCoroutineListNode* prev = nullptr;
    ScriptCoroutineListNode* next = nullptr;

    bool IsInList() const { return next != nullptr; }
    void Unlink();
};

// A behaviour's running coroutines in start order, circular around a head of its own.
class ScriptCoroutineList
{
public:
    ScriptCoroutineList() { m_Head.prev = m_Head.next = &m_Head; }
    ScriptCoroutineList(const ScriptCoroutineList&) = delete;
    ScriptCoroutineList& operator=(const ScriptCoroutineList&) = delete;
    ~ScriptCoroutineList();

    bool IsEmpty() const { return m_Head.next == &m_Head; }
    struct ScriptCoroutine* Front();
    // The next coroutine of the list, null after the last.
    struct ScriptCoroutine* After(ScriptCoroutineListNode& node);
    void PushBack(ScriptCoroutineListNode& node);
    int32_t Count() const;

private:
    ScriptCoroutineListNode m_Head;
};

// The native record of a running coroutine: the enumerator being stepped and what keeps the
// record alive. Every pending wait holds one reference (a scheduled continuation, a download
// or asynchronous-operation wait, being another coroutine's waiter) and a step in progress one
// more. A managed Coroutine handle may keep the record after its end, until the handle goes.
struct ScriptCoroutine : ScriptCoroutineListNode
{
    ScriptingObject enumerator = nullptr;
    ScriptingGCHandle enumeratorHandle = 0;
    // Null when started from an enumerator; stop-by-name compares its name.
    ScriptingMethod creatingMethod = kNullScriptingMethod;
    ScriptingMethod moveNext = kNullScriptingMethod;
    ScriptingMethod current = kNullScriptingMethod;
    // Null once stopped.
    MonoBehaviour* behaviour = nullptr;
    // Main thread only, so a plain count.
    int32_t refCount = 1;
    bool heldByHandle = false;
    // The managed handle while heldByHandle; not a reference the collector sees.
    ScriptingObject handle = nullptr;
    bool done = false;
    ScriptCoroutine* waiter = nullptr;
    ScriptCoroutine* waitingFor = nullptr;
    // The asynchronous operation it waits for, held through the operation seam.
    void* asyncOperation = nullptr;

    // The delayed-call callback: steps the coroutine when it still belongs to that object.
    static void ContinueCallback(Object* object, void* userData);
    // The delayed-call clean-up: drops the reference of the wait.
    static void ReleaseCallback(void* userData);
    static void Continue(ScriptCoroutine* coroutine);
    static void Release(ScriptCoroutine* coroutine);
    // The managed handle let go of the record.
    static void ReleaseHandle(ScriptCoroutine* coroutine);
    // Leaves its behaviour and whatever it waited for.
    static void Detach(ScriptCoroutine* coroutine);
};

// A managed KestoEngine.Coroutine pointing at the record (which it then holds); null for null.
ScriptingObject CreateCoroutineHandle(ScriptCoroutine* coroutine);
// The record a managed handle points at; null for null or a cleared handle.
ScriptCoroutine* CoroutineOfHandle(ScriptingObject handle);
// The internal call behind KestoEngine.Coroutine's release of its record.
void ReleaseCoroutineOfHandle(ScriptingObject handle);
// Records alive now; for leak checks.
int32_t GetLiveScriptCoroutineCount();

// How a coroutine waits for what other subsystems own. Asynchronous operations (level loading)
// and web downloads fill these when they are linked in; without them such a value is waited
// for like any other object, one frame.
enum class CoroutineWaitResult
{
    // The operation holds the coroutine (one reference taken) and resumes it when it ends.
    Waiting,
    // The coroutine goes on in the next frame.
    ContinueNextFrame,
    // The coroutine enters no wait and ends.
    Ends,
};

struct ScriptCoroutineSeams
{
    // The native operation behind a managed AsyncOperation; the seam takes the coroutine as
    // the operation's completion callback with ScriptCoroutine::ContinueCallback and
    // ScriptCoroutine::ReleaseCallback (see YieldOperationFromCoroutine of the player).
    CoroutineWaitResult (*waitForOperation)(void* operation, MonoBehaviour& behaviour, ScriptCoroutine& coroutine) =
        nullptr;
    // The coroutine is released before the operation completed: clear the callback, release it.
    void (*abandonOperation)(void* operation) = nullptr;
    // The managed WWW wrapper; a wrapper without native download ends the coroutine.
    CoroutineWaitResult (*waitForDownload)(ScriptingObject download, MonoBehaviour& behaviour,
                                           ScriptCoroutine& coroutine) = nullptr;
    // The polling call of download waits, cancelled with the behaviour's coroutines.
    void (*downloadPollCallback)(Object* object, void* userData) = nullptr;
};

void SetScriptCoroutineSeams(const ScriptCoroutineSeams& seams);
const ScriptCoroutineSeams& GetScriptCoroutineSeams();
