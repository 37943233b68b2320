#pragma once
// Translated game scripts ("Assembly-CSharp.dll") that declare events, listen to them and
// fire them.
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Events/KestoEvent.h"

#include <string>
#include <vector>

namespace EventTests
{
// What the listeners below were called with, in call order: "OnInt(7)", "A.Hit", ...
std::vector<std::string>& CallLog();

struct ListenerBase : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(ListenerBase, KestoEngine::MonoBehaviour)
    void Hidden(); // private: found only once the search reaches this class
};

struct EventListener : ListenerBase
{
    LINTRA_OBJECT(EventListener, ListenerBase)
    void OnVoid();
    void OnInt(int32_t value);
    void OnFloat(float value);
    void OnText(lintra::String* value);
    void OnFlag(bool value);
    void OnObject(KestoEngine::Object* value);
    void OnGameObject(KestoEngine::GameObject* value);
    void OnTwo(int32_t first, lintra::String* second);
};

// [Serializable] class ScoreEvent : KestoEvent<int> {}
struct ScoreEvent : KestoEngine::Events::KestoEvent<int32_t>
{
    LINTRA_OBJECT(ScoreEvent, KestoEngine::Events::KestoEvent<int32_t>)
    void ctor();
    static ScoreEvent* New();
};

// [Serializable] class PairEvent : KestoEvent<int, string> {}
using PairEventBase = KestoEngine::Events::KestoEvent<int32_t, lintra::String*>;
struct PairEvent : PairEventBase
{
    LINTRA_OBJECT(PairEvent, PairEventBase)
    void ctor();
    static PairEvent* New();
};

// A behaviour with a public event and a private serialized one.
struct EventHolder : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(EventHolder, KestoEngine::MonoBehaviour)
    KestoEngine::Events::KestoEvent<>* onFire;
    ScoreEvent* onScore;
    void ctor();
};

// A plain object whose methods are run-time listeners; it logs "<name>.<method>".
struct Counter : lintra::Object
{
    LINTRA_OBJECT(Counter, lintra::Object)
    lintra::String* name;
    ScoreEvent* forwardTo;
    void Hit();
    // Logs, and invokes `forwardTo` with 2 when called with 1.
    void Forward(int32_t value);
    void Add(int32_t value);
    void Fail(); // raises System.InvalidOperationException
    static void Tick();
    static Counter* New(const char* name);
};

// A stored listener appended to the event's stored data, as a scene holds it.
KestoEngine::Events::PersistentCall* AddStoredCall(KestoEngine::Events::KestoEventBase* event, KestoEngine::Object* target,
                                                   const char* method, KestoEngine::Events::PersistentListenerMode mode);
} // namespace EventTests
