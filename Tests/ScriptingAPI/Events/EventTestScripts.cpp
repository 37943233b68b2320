#include "Tests/ScriptingAPI/Events/EventTestScripts.h"

#include "Kits/ClassLibrary/System/Exceptions.h"
#include "Kits/ClassLibrary/System/String.h"
#include "ScriptingAPI/Core/ScriptAttributes.h"

#include <sstream>

namespace EventTests
{
using KestoEngine::Events::DefineEventArguments;

namespace
{
std::string Name(lintra::String* text)
{
    return text != nullptr ? System::StringMembers::ToUTF8(text) : std::string("null");
}

void Log(const std::string& entry)
{
    CallLog().push_back(entry);
}

// The parents of the script events below.
const lintra::ClassDefinition& s_ScoreArguments = DefineEventArguments<int32_t>();
const lintra::ClassDefinition& s_PairArguments = DefineEventArguments<int32_t, lintra::String*>();
} // namespace

// clang-format off
LINTRA_CLASS(ListenerBase, "Assembly-CSharp.dll", "EventTests", "ListenerBase", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_METHOD(Hidden, lintra::kMethodPrivate)
LINTRA_END()
LINTRA_CLASS(EventListener, "Assembly-CSharp.dll", "EventTests", "EventListener", ListenerBase, lintra::kClassPublic)
    LINTRA_METHOD(OnVoid, lintra::kMethodPublic)
    LINTRA_METHOD(OnInt, lintra::kMethodPublic)
    LINTRA_METHOD(OnFloat, lintra::kMethodPublic)
    LINTRA_METHOD(OnText, lintra::kMethodPublic)
    LINTRA_METHOD(OnFlag, lintra::kMethodPrivate)
    LINTRA_METHOD(OnObject, lintra::kMethodPublic)
    LINTRA_METHOD(OnGameObject, lintra::kMethodPublic)
    LINTRA_METHOD(OnTwo, lintra::kMethodPublic)
LINTRA_END()
LINTRA_CLASS(ScoreEvent, "Assembly-CSharp.dll", "EventTests", "ScoreEvent", KestoEngine::Events::KestoEvent<int32_t>,
             lintra::kClassPublic | lintra::kClassSerializable)
    LINTRA_CTOR(ctor)
LINTRA_END()
LINTRA_CLASS(PairEvent, "Assembly-CSharp.dll", "EventTests", "PairEvent", PairEventBase,
             lintra::kClassPublic | lintra::kClassSerializable)
    LINTRA_CTOR(ctor)
LINTRA_END()
LINTRA_CLASS(EventHolder, "Assembly-CSharp.dll", "EventTests", "EventHolder", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_FIELD(onFire, lintra::kFieldPublic)
    LINTRA_FIELD(onScore, lintra::kFieldPrivate) LINTRA_ATTR(KestoEngine::SerializeField)
    LINTRA_CTOR(ctor)
LINTRA_END()
LINTRA_CLASS(Counter, "Assembly-CSharp.dll", "EventTests", "Counter", lintra::Object, lintra::kClassPublic)
    LINTRA_FIELD(name, lintra::kFieldPublic)
    LINTRA_FIELD(forwardTo, lintra::kFieldPublic)
    LINTRA_METHOD(Hit, lintra::kMethodPublic)
    LINTRA_METHOD(Forward, lintra::kMethodPublic)
    LINTRA_METHOD(Add, lintra::kMethodPublic)
    LINTRA_METHOD(Fail, lintra::kMethodPublic)
    LINTRA_METHOD(Tick, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

std::vector<std::string>& CallLog()
{
    static std::vector<std::string> s_Log;
    (void)s_ScoreArguments;
    (void)s_PairArguments;
    return s_Log;
}

void ListenerBase::Hidden()
{
    Log("Hidden()");
}

void EventListener::OnVoid()
{
    Log("OnVoid()");
}

void EventListener::OnInt(int32_t value)
{
    Log("OnInt(" + std::to_string(value) + ")");
}

void EventListener::OnFloat(float value)
{
    std::ostringstream text;
    text << "OnFloat(" << value << ")";
    Log(text.str());
}

void EventListener::OnText(lintra::String* value)
{
    Log("OnText(" + Name(value) + ")");
}

void EventListener::OnFlag(bool value)
{
    Log(value ? "OnFlag(true)" : "OnFlag(false)");
}

void EventListener::OnObject(KestoEngine::Object* value)
{
    Log("OnObject(" + (value != nullptr ? Name(value->get_name()) : std::string("null")) + ")");
}

void EventListener::OnGameObject(KestoEngine::GameObject* value)
{
    Log("OnGameObject(" + (value != nullptr ? Name(value->get_name()) : std::string("null")) + ")");
}

void EventListener::OnTwo(int32_t first, lintra::String* second)
{
    Log("OnTwo(" + std::to_string(first) + "," + Name(second) + ")");
}

void ScoreEvent::ctor()
{
    KestoEvent<int32_t>::ctor();
}

ScoreEvent* ScoreEvent::New()
{
    auto* event = lintra::New<ScoreEvent>(&lintra::ClassStorage<ScoreEvent>());
    event->ctor();
    return event;
}

void PairEvent::ctor()
{
    PairEventBase::ctor();
}

PairEvent* PairEvent::New()
{
    auto* event = lintra::New<PairEvent>(&lintra::ClassStorage<PairEvent>());
    event->ctor();
    return event;
}

// public KestoEvent onFire = new KestoEvent(); [SerializeField] ScoreEvent onScore = new ScoreEvent();
void EventHolder::ctor()
{
    onFire = KestoEngine::Events::KestoEvent<>::New();
    onScore = ScoreEvent::New();
}

void Counter::Hit()
{
    Log(Name(name) + ".Hit");
}

void Counter::Add(int32_t value)
{
    Log(Name(name) + ".Add(" + std::to_string(value) + ")");
}

void Counter::Forward(int32_t value)
{
    Log(Name(name) + ".Forward(" + std::to_string(value) + ")");
    if (value == 1)
        lintra::NotNull(forwardTo)->Invoke(2);
}

void Counter::Fail()
{
    Log(Name(name) + ".Fail");
    lintra::RaiseNew<System::InvalidOperationException>("listener failed");
}

void Counter::Tick()
{
    Log("Tick");
}

Counter* Counter::New(const char* text)
{
    auto* counter = lintra::New<Counter>(&lintra::ClassStorage<Counter>());
    counter->name = System::StringMembers::FromUTF8(text);
    return counter;
}
KestoEngine::Events::PersistentCall* AddStoredCall(KestoEngine::Events::KestoEventBase* event, KestoEngine::Object* target,
                                                   const char* method, KestoEngine::Events::PersistentListenerMode mode)
{
    KestoEngine::Events::PersistentCall* call = KestoEngine::Events::PersistentCall::New();
    call->m_Target = target;
    call->m_MethodName = method != nullptr ? System::StringMembers::FromUTF8(method) : nullptr;
    call->m_Mode = mode;
    event->m_PersistentCalls->m_Calls->Add(call);
    return call;
}
} // namespace EventTests
