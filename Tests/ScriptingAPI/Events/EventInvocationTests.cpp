// Events from translated scripts: run-time listeners, stored listeners of every argument mode,
// invocation order, the argument checks and a listener that raises.
#include "Kits/ClassLibrary/System/String.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Tests/ScriptingAPI/Events/EventTestScripts.h"
#include "Tests/ScriptingAPI/GameObjectApiFixture.h"

#include <gtest/gtest.h>

namespace EventInvocationTests
{
using namespace KestoEngine::Events;
using EventTests::AddStoredCall;
using EventTests::CallLog;
using EventTests::Counter;
using EventTests::EventListener;
using EventTests::PairEvent;
using EventTests::ScoreEvent;

namespace
{
class EventScriptEnvironment : public ::testing::Environment
{
public:
    // The script assets that adding the test scripts made for their classes.
    void TearDown() override
    {
        for (lintra::ClassInfo* klass :
             {&lintra::ClassStorage<EventListener>(), &lintra::ClassStorage<EventTests::EventHolder>()})
        {
            if (MonoScript* script = FindScriptForClass(klass))
                DeleteObject(script);
        }
    }
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new EventScriptEnvironment());

class EventTest : public GameObjectApiTest
{
protected:
    void SetUp() override
    {
        GameObjectApiTest::SetUp();
        CallLog().clear();
        m_Holder = NewGameObject("Holder");
        m_Listener = m_Holder->AddComponent<EventListener>();
        ASSERT_NE(m_Listener, nullptr);
    }

    static std::vector<std::string> TakeLog()
    {
        std::vector<std::string> log = CallLog();
        CallLog().clear();
        return log;
    }

    KestoEngine::GameObject* m_Holder = nullptr;
    EventListener* m_Listener = nullptr;
};

using Strings = std::vector<std::string>;

TEST_F(EventTest, RuntimeListenersRunInTheOrderAddedAndRemovalTakesEveryMatch)
{
    KestoEvent<>* event = KestoEvent<>::New();
    Counter* a = Counter::New("A");
    Counter* b = Counter::New("B");
    auto* aHit = KestoAction<>::New<&Counter::Hit>(a);
    event->AddListener(aHit);
    event->AddListener(KestoAction<>::New<&Counter::Tick>(nullptr));
    event->AddListener(KestoAction<>::New<&Counter::Hit>(b));
    event->AddListener(KestoAction<>::New<&Counter::Hit>(a)); // an equal action, added again
    event->Invoke();
    EXPECT_EQ(TakeLog(), (Strings{"A.Hit", "Tick", "B.Hit", "A.Hit"}));

    event->RemoveListener(aHit);
    event->Invoke();
    EXPECT_EQ(TakeLog(), (Strings{"Tick", "B.Hit"}));

    ScoreEvent* score = ScoreEvent::New();
    score->AddListener(KestoAction<int32_t>::New<&Counter::Add>(b));
    score->Invoke(5);
    score->Invoke(-3);
    EXPECT_EQ(TakeLog(), (Strings{"B.Add(5)", "B.Add(-3)"}));

    PairEvent* pair = PairEvent::New();
    pair->AddListener(KestoAction<int32_t, lintra::String*>::New<&EventListener::OnTwo>(m_Listener));
    pair->Invoke(2, Text("two"));
    EXPECT_EQ(TakeLog(), (Strings{"OnTwo(2,two)"}));
}

TEST_F(EventTest, StoredListenersOfEveryModeGetTheirStoredArgumentWhateverTheEventPasses)
{
    KestoEngine::GameObject* other = NewGameObject("Other");
    const std::string gameObjectType = "KestoEngine.GameObject, KestoEngine";
    struct Case
    {
        const char* method;
        PersistentListenerMode mode;
        std::function<void(ArgumentCache*)> store;
        const char* expected;
    };
    const Case cases[] = {
        {"OnVoid", PersistentListenerMode::Void, [](ArgumentCache*) {}, "OnVoid()"},
        {"OnInt", PersistentListenerMode::Int, [](ArgumentCache* a) { a->m_IntArgument = 7; }, "OnInt(7)"},
        {"OnFloat", PersistentListenerMode::Float, [](ArgumentCache* a) { a->m_FloatArgument = 2.5f; }, "OnFloat(2.5)"},
        {"OnText", PersistentListenerMode::String, [](ArgumentCache* a) { a->m_StringArgument = Text("hi"); }, "OnText(hi)"},
        // A private method of the target's own class.
        {"OnFlag", PersistentListenerMode::Bool, [](ArgumentCache* a) { a->m_BoolArgument = true; }, "OnFlag(true)"},
        {"OnObject", PersistentListenerMode::Object, [&](ArgumentCache* a) { a->m_ObjectArgument = other; },
         "OnObject(Other)"},
        {"OnGameObject", PersistentListenerMode::Object,
         [&](ArgumentCache* a) {
             a->m_ObjectArgument = other;
             a->m_ObjectArgumentAssemblyTypeName = Text(gameObjectType.c_str());
         },
         "OnGameObject(Other)"},
        // A stored object the declared type does not admit is passed as null.
        {"OnGameObject", PersistentListenerMode::Object,
         [&](ArgumentCache* a) {
             a->m_ObjectArgument = other->get_transform();
             a->m_ObjectArgumentAssemblyTypeName = Text(gameObjectType.c_str());
         },
         "OnGameObject(null)"},
        // The event's own argument.
        {"OnInt", PersistentListenerMode::EventDefined, [](ArgumentCache*) {}, "OnInt(42)"},
        // A private method declared in a base class of the target's class.
        {"Hidden", PersistentListenerMode::Void, [](ArgumentCache*) {}, "Hidden()"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        ScoreEvent* event = ScoreEvent::New();
        c.store(AddStoredCall(event, m_Listener, c.method, c.mode)->m_Arguments);
        const RaisedException raised = CatchRaise([&] {
            event->Invoke(42);
            event->Invoke(42);
        });
        EXPECT_EQ(raised.className, "") << raised.message;
        EXPECT_EQ(TakeLog(), (Strings{c.expected, c.expected}));
    }
}

TEST_F(EventTest, StoredListenersRunFirstAndAreRebuiltOnlyAfterTheStoredDataChanged)
{
    ScoreEvent* event = ScoreEvent::New();
    event->AddListener(KestoAction<int32_t>::New<&Counter::Add>(Counter::New("Runtime")));
    PersistentCall* stored = AddStoredCall(event, m_Listener, "OnInt", PersistentListenerMode::EventDefined);
    event->Invoke(1);
    EXPECT_EQ(TakeLog(), (Strings{"OnInt(1)", "Runtime.Add(1)"}));

    // The built calls stay until the stored data is read again.
    stored->m_MethodName = Text("OnVoid");
    stored->m_Mode = PersistentListenerMode::Void;
    event->Invoke(2);
    EXPECT_EQ(TakeLog(), (Strings{"OnInt(2)", "Runtime.Add(2)"}));
    event->OnAfterDeserialize();
    event->Invoke(3);
    EXPECT_EQ(TakeLog(), (Strings{"OnVoid()", "Runtime.Add(3)"}));
}

TEST_F(EventTest, StoredListenersThatCannotRunAreSkippedSilently)
{
    EventListener* destroyed = NewGameObject("Doomed")->AddComponent<EventListener>();
    KestoEngine::Object::DestroyImmediate(destroyed);
    struct Case
    {
        const char* what;
        KestoEngine::Object* target;
        const char* method;
        PersistentListenerMode mode;
        KestoEventCallState state;
    };
    const Case cases[] = {
        {"off", m_Listener, "OnVoid", PersistentListenerMode::Void, KestoEventCallState::Off},
        {"no target", nullptr, "OnVoid", PersistentListenerMode::Void, KestoEventCallState::RuntimeOnly},
        {"destroyed target", destroyed, "OnVoid", PersistentListenerMode::Void, KestoEventCallState::RuntimeOnly},
        {"empty name", m_Listener, "", PersistentListenerMode::Void, KestoEventCallState::RuntimeOnly},
        {"null name", m_Listener, nullptr, PersistentListenerMode::Void, KestoEventCallState::RuntimeOnly},
        {"no such method", m_Listener, "Missing", PersistentListenerMode::Void, KestoEventCallState::RuntimeOnly},
        {"other parameter", m_Listener, "OnInt", PersistentListenerMode::Float, KestoEventCallState::RuntimeOnly},
        {"unknown mode", m_Listener, "OnVoid", static_cast<PersistentListenerMode>(9), KestoEventCallState::RuntimeOnly},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        KestoEvent<>* event = KestoEvent<>::New();
        AddStoredCall(event, c.target, c.method, c.mode)->m_CallState = c.state;
        AddStoredCall(event, m_Listener, "OnVoid", PersistentListenerMode::Void)->m_CallState =
            KestoEventCallState::EditorAndRuntime;
        const RaisedException raised = CatchRaise([&] { event->Invoke(); });
        EXPECT_EQ(raised.className, "") << raised.message;
        EXPECT_EQ(TakeLog(), (Strings{"OnVoid()"}));
    }
}

TEST_F(EventTest, BadArgumentsAndMissingPartsRaiseTheirExceptions)
{
    InvokableCall<int32_t>* call = InvokableCall<int32_t>::New(KestoAction<int32_t>::New<&Counter::Add>(Counter::New("C")));
    const auto args = [](std::initializer_list<lintra::Object*> values) {
        lintra::ArrayOf<lintra::Object*>* array = NewObjectArray(static_cast<int32_t>(values.size()));
        int32_t i = 0;
        for (lintra::Object* value : values)
            array->Elements()[i++] = value;
        return array;
    };
    KestoEvent<>* withNullAction = KestoEvent<>::New();
    withNullAction->AddListener(nullptr);
    System::Reflection::MethodInfo* onVoid = KestoEventBase::GetValidMethodInfo(m_Listener, Text("OnVoid"), TypeArrayOf<>());
    ASSERT_NE(onVoid, nullptr);

    struct Case
    {
        const char* what;
        std::function<void()> run;
        const char* exception;
        const char* message; // the start of the message
    };
    const Case cases[] = {
        {"two arguments", [&] { call->Invoke(args({lintra::BoxValue(1), lintra::BoxValue(2)})); }, "System.ArgumentException",
         "Passed argument 'args' is invalid size. Expected size is 1"},
        {"a string for an int", [&] { call->Invoke(args({Text("7")})); }, "System.ArgumentException",
         "Passed argument 'args[0]' is of the wrong type. Type:System.String Expected:System.Int32"},
        {"a float for an int", [&] { call->Invoke(args({lintra::BoxValue(1.5f)})); }, "System.ArgumentException",
         "Passed argument 'args[0]' is of the wrong type. Type:System.Single Expected:System.Int32"},
        {"null for an int", [&] { call->Invoke(args({nullptr})); }, "System.NullReferenceException", ""},
        {"no argument array", [&] { call->Invoke(nullptr); }, "System.NullReferenceException", ""},
        {"a null action", [&] { withNullAction->Invoke(); }, "System.NullReferenceException", ""},
        {"no target", [&] { InvokableCall<>::New(nullptr, onVoid); }, "System.ArgumentNullException", "Value cannot be null."},
        {"no method", [&] { InvokableCall<>::New(m_Listener, nullptr); }, "System.ArgumentNullException", "Value cannot be null."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const RaisedException raised = CatchRaise(c.run);
        EXPECT_EQ(raised.className, c.exception);
        EXPECT_EQ(raised.message.rfind(c.message, 0), 0u) << raised.message;
    }
    EXPECT_NE(CatchRaise([&] { InvokableCall<>::New(nullptr, onVoid); }).message.find("target"), std::string::npos);
    EXPECT_NE(CatchRaise([&] { InvokableCall<>::New(m_Listener, nullptr); }).message.find("function"), std::string::npos);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(EventTest, AListenerThatRaisesStopsTheInvocationAndLeavesNothingForTheNextOne)
{
    KestoEvent<>* event = KestoEvent<>::New();
    Counter* a = Counter::New("A");
    Counter* failing = Counter::New("F");
    auto* fail = KestoAction<>::New<&Counter::Fail>(failing);
    event->AddListener(KestoAction<>::New<&Counter::Hit>(a));
    event->AddListener(fail);
    event->AddListener(KestoAction<>::New<&Counter::Hit>(Counter::New("B")));

    const RaisedException raised = CatchRaise([&] { event->Invoke(); });
    EXPECT_EQ(raised.className, "System.InvalidOperationException");
    EXPECT_EQ(raised.message, "listener failed");
    EXPECT_EQ(TakeLog(), (Strings{"A.Hit", "F.Fail"}));
    EXPECT_EQ(event->m_Calls->m_ExecutingCalls->get_Count(), 0);

    event->RemoveListener(fail);
    event->Invoke();
    EXPECT_EQ(TakeLog(), (Strings{"A.Hit", "B.Hit"}));
}

TEST_F(EventTest, AListenerThatInvokesTheSameEventRunsANestedInvocationThenTheOuterOneGoesOn)
{
    ScoreEvent* event = ScoreEvent::New();
    Counter* relay = Counter::New("R");
    relay->forwardTo = event;
    event->AddListener(KestoAction<int32_t>::New<&Counter::Forward>(relay));
    event->AddListener(KestoAction<int32_t>::New<&Counter::Add>(Counter::New("B")));
    AddStoredCall(event, m_Listener, "OnInt", PersistentListenerMode::EventDefined);

    event->Invoke(1);
    EXPECT_EQ(TakeLog(), (Strings{"OnInt(1)", "R.Forward(1)", "OnInt(2)", "R.Forward(2)", "B.Add(2)", "B.Add(1)"}));
    EXPECT_EQ(event->m_Calls->m_ExecutingCalls->get_Count(), 0);
}

TEST_F(EventTest, AnEventNamesItsClass)
{
    ScoreEvent* event = ScoreEvent::New();
    EXPECT_EQ(Utf8(event->ToString()), "EventTests.ScoreEvent EventTests.ScoreEvent");
    EXPECT_EQ(Utf8(event->m_TypeName),
              "EventTests.ScoreEvent, Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    EXPECT_EQ(System::TypeMembers::GetType(event->m_TypeName), event->GetType());
}
} // namespace
} // namespace EventInvocationTests
