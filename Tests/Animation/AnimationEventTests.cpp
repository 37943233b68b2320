// Animation events: which events a legacy state's advance and the animator's interval select,
// and how one event reaches the scripts (arguments by parameter type, coroutines, deferred
// destruction, inactive objects, exceptions, the script's AnimationEvent and its life).
#include "Kits/Lintra/LintraException.h"
#include "Kits/Lintra/LintraMetadata.h"
#include "Modules/Animation/AnimationEventBindings.h"
#include "Modules/Animation/AnimationEventFiring.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/InternalCallRegistration.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Tests/Support/ManagedRaise.h"
#include "Tests/Animation/AnimationEventScripts.h"
#include "Tests/Animation/LegacyAnimationFixture.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/ScriptManagerSetup.h"

namespace
{
const bool s_BindingsAdded = (AddInternalCallRegistration(&RegisterAnimationBindings), true);

using animationeventtests::EventLog;
using Log = std::vector<std::string>;

class AnimationEvents : public LegacyAnimationTest
{
protected:
    void SetUp() override
    {
        LegacyAnimationTest::SetUp();
        CreateRootScriptingDomain();
        EnsureScriptManagerOverTestAssemblies();
        EventLog().clear();
        animationeventtests::KeptEvent() = nullptr;
    }

    MonoBehaviour* AddReceiver(GameObject& gameObject)
    {
        ScriptingClass klass = FindScriptingClassInAssemblies("Assembly-CSharp.dll", "", "EventReceiver");
        EXPECT_NE(klass, nullptr);
        MonoScript* script = FindScriptForClass(klass);
        if (script == nullptr)
        {
            script = CreateMonoScriptForClass(klass);
            m_Made.Adopt(script);
        }
        MonoBehaviour* behaviour = m_Made.Make<MonoBehaviour>();
        gameObject.AddComponentEntry(behaviour);
        behaviour->SetScript(PPtr<MonoScript>(script->GetInstanceID()));
        behaviour->Awaken(AwakeMode::LoadedOnDemand);
        return behaviour;
    }

    // A game object with a receiver and a component to fire through.
    Component* MakeTarget(bool active = true)
    {
        GameObject* gameObject = MakeGameObject("Receiver", nullptr, active);
        AddReceiver(*gameObject);
        return gameObject->GetTransform();
    }

    Log TakeLog()
    {
        Log log;
        log.swap(EventLog());
        return log;
    }
};

TEST_F(AnimationEvents, ALoopingStateFiresTheOldCyclesTailThenTheNewCyclesHead)
{
    AnimationClip* clip = MakeClip("Loop", 0.0f, 3.0f, {1.0f, 2.5f});
    Component* target = MakeTarget();
    struct Row
    {
        float from;
        double advance;
        Log fired;
    };
    const Row rows[] = {
        {2.4f, 1.7, {"2.5", "1"}},
        {2.6f, 0.9, {}},
        {0.5f, 1.0, {"1"}},
    };
    for (const Row& row : rows)
    {
        AnimationState state;
        state.Init("Loop", clip, AnimationState::kWrapLoop, false, 0.0);
        state.SetEnabled(true);
        state.SetTime(row.from);
        state.UpdateTime(target, row.advance);
        EXPECT_EQ(TakeLog(), row.fired) << "from " << row.from;
    }
}

TEST_F(AnimationEvents, ABackwardStateWaitsAtTheNextEventBelow)
{
    AnimationClip* clip = MakeClip("Loop", 0.0f, 2.0f, {0.5f, 1.5f});
    Component* target = MakeTarget();
    AnimationState state;
    state.Init("Loop", clip, AnimationState::kWrapLoop, false, 0.0);
    state.SetEnabled(true);
    state.SetSpeed(-1.0f);
    state.SetTime(0.2f);
    state.UpdateTime(target, 0.5);
    EXPECT_NEAR(state.GetWrappedTime(), 1.7f, 1e-5f);
    EXPECT_EQ(TakeLog(), Log{});
    state.UpdateTime(target, 0.8);
    EXPECT_EQ(TakeLog(), Log{"1.5"});
}

TEST_F(AnimationEvents, APingPongTurnFiresAnEventAtTheStopOnce)
{
    AnimationClip* clip = MakeClip("Swing", 0.0f, 2.0f, {1.0f, 2.0f});
    Component* target = MakeTarget();
    AnimationState state;
    state.Init("Swing", clip, AnimationState::kWrapPingPong, false, 0.0);
    state.SetEnabled(true);
    state.UpdateTime(target, 1.5);
    EXPECT_EQ(TakeLog(), Log{"1"});
    state.UpdateTime(target, 2.5);
    EXPECT_EQ(TakeLog(), Log{"2"});
    state.UpdateTime(target, 3.2);
    EXPECT_EQ(TakeLog(), Log{"1"});
}

TEST_F(AnimationEvents, TheAnimatorsIntervalFiresAnEventAtZeroOnceAndAWrappedIntervalTailFirst)
{
    AnimationClip* clip = MakeClip("Steps", 0.0f, 2.0f, {0.0f, 0.05f, 1.95f});
    Component* target = MakeTarget();
    clip->FireAnimationEvents(target, 0.0f, 0.1f);
    EXPECT_EQ(TakeLog(), (Log{"0", "0.05"}));
    clip->FireAnimationEvents(target, 0.1f, 0.2f);
    EXPECT_EQ(TakeLog(), Log{});
    clip->FireAnimationEvents(target, 1.9f, 0.1f);
    EXPECT_EQ(TakeLog(), (Log{"1.95", "0", "0.05"}));
    clip->FireAnimationEvents(target, 0.5f, 0.5f);
    EXPECT_EQ(TakeLog(), Log{});
}

TEST_F(AnimationEvents, EachParameterTypeReceivesItsPartOfTheEvent)
{
    Component* target = MakeTarget();
    GameObject* referenced = MakeGameObject("Referenced");
    AnimationClip* clip = MakeClip("Events", 0.0f, 1.0f);
    AnimationState state;
    state.Init("Events", clip, AnimationState::kWrapLoop, false, 0.0);
    struct Row
    {
        const char* function;
        std::string expected;
    };
    const Row rows[] = {
        {"NoParameter", "none forbidden=1"},
        {"TakesFloat", "float 2.5"},
        {"TakesInt", "int 7"},
        {"TakesString", "string hello"},
        {"TakesEnum", "enum 7"},
        {"TakesEvent", "event TakesEvent state=Events"},
        {"TakesObject", "object set"},
        // The referenced object is a game object, not a transform.
        {"TakesTransform", "transform null"},
    };
    for (const Row& row : rows)
    {
        AnimationEvent event;
        event.functionName = row.function;
        event.floatParameter = 2.5f;
        event.intParameter = 7;
        event.data = "hello";
        event.objectReferenceParameter = PPtr<Object>(referenced);
        FireAnimationEvent(event, &state, target);
        EXPECT_EQ(TakeLog(), Log{row.expected}) << row.function;
        EXPECT_EQ(event.stateSender, nullptr);
    }
    EXPECT_FALSE(IsImmediateDestroyForbidden());
}

TEST_F(AnimationEvents, UnsupportedSignaturesAreReportedAndSkipped)
{
    Component* target = MakeTarget();
    LegacyLogCapture log;
    for (const char* function : {"TakesBool", "TakesTwo"})
    {
        AnimationEvent event;
        event.functionName = function;
        FireAnimationEvent(event, nullptr, target);
        const std::string expected = std::string("Failed to call AnimationEvent ") + function +
                                     " of class EventReceiver.\nThe function must have either 0 or 1 parameters and "
                                     "the parameter can only be: string, float, int, enum, Object and AnimationEvent.";
        EXPECT_EQ(log.Containing(expected).size(), 1u) << function;
    }
    EXPECT_EQ(TakeLog(), Log{});
    AnimationEvent nobody;
    nobody.functionName = "NoSuchMethod";
    FireAnimationEvent(nobody, nullptr, target);
    EXPECT_EQ(log.Reports().size(), 2u) << "a missing method is not reported";
}

TEST_F(AnimationEvents, AnEnumeratorResultStartsACoroutine)
{
    Component* target = MakeTarget();
    AnimationEvent event;
    event.functionName = "Walks";
    FireAnimationEvent(event, nullptr, target);
    EXPECT_EQ(TakeLog(), Log{"walk step 1"});
}

TEST_F(AnimationEvents, AnInactiveGameObjectReceivesNothingAndTheCursorStillMoves)
{
    AnimationClip* clip = MakeClip("Loop", 0.0f, 3.0f, {1.0f, 2.0f});
    Component* target = MakeTarget(false);
    AnimationState state;
    state.Init("Loop", clip, AnimationState::kWrapLoop, false, 0.0);
    state.SetEnabled(true);
    state.UpdateTime(target, 1.5);
    EXPECT_EQ(TakeLog(), Log{});
    EXPECT_EQ(state.GetEventCursor(), 1);
}

TEST_F(AnimationEvents, AScriptExceptionIsLoggedAndFiringGoesOn)
{
    AnimationClip* clip = MakeClip("Loop", 0.0f, 3.0f, {1.0f, 2.0f});
    clip->GetEvents()[0].functionName = "Throws";
    Component* target = MakeTarget();
    AnimationState state;
    state.Init("Loop", clip, AnimationState::kWrapLoop, false, 0.0);
    state.SetEnabled(true);
    ConsoleCapture console;
    state.UpdateTime(target, 2.5);
    EXPECT_EQ(TakeLog(), (Log{"throws", "2"}));
    EXPECT_TRUE(console.Contains("ArgumentException: event failed"));
}

TEST_F(AnimationEvents, AnEventKeptPastItsCallIsOutOfScope)
{
    Component* target = MakeTarget();
    AnimationEvent event;
    event.functionName = "TakesEvent";
    event.time = 1.25f;
    FireAnimationEvent(event, nullptr, target);
    EXPECT_EQ(TakeLog(), Log{"event TakesEvent state=null"});
    KestoEngine::AnimationEvent* kept = animationeventtests::KeptEvent();
    ASSERT_NE(kept, nullptr);
    const RaisedException raised = CatchRaise([&] { kept->get_time(); });
    EXPECT_EQ(raised.className, "System.NullReferenceException");
    EXPECT_EQ(raised.message, "Animation Event is out of scope");
    EXPECT_EQ(kept->m_OwnsData, 0);
}

TEST_F(AnimationEvents, ANewScriptEventReadsItsDefaultsAndDataIsStringParameter)
{
    auto* event = lintra::New<KestoEngine::AnimationEvent>(&lintra::ClassStorage<KestoEngine::AnimationEvent>());
    event->ctor();
    EXPECT_EQ(event->m_OwnsData, 1);
    EXPECT_EQ(event->get_time(), 0.0f);
    EXPECT_EQ(ScriptingStringToUTF8(event->get_functionName()), "");
    EXPECT_EQ(ScriptingStringToUTF8(event->get_stringParameter()), "");
    EXPECT_EQ(event->get_floatParameter(), 0.0f);
    EXPECT_EQ(event->get_intParameter(), 0);
    EXPECT_EQ(event->get_messageOptions(), 0);
    EXPECT_EQ(event->get_objectReferenceParameter(), nullptr);
    EXPECT_EQ(event->get_animationState(), nullptr);
    event->set_data(ScriptingStringNew("x"));
    EXPECT_EQ(ScriptingStringToUTF8(event->get_stringParameter()), "x");
    event->set_stringParameter(ScriptingStringNew("y"));
    EXPECT_EQ(ScriptingStringToUTF8(event->get_data()), "y");
    // The finaliser frees the owned record; the object then reads as out of scope.
    event->Finalize();
    EXPECT_EQ(event->m_Ptr, 0);
    EXPECT_EQ(CatchRaise([&] { event->get_time(); }).message, "Animation Event is out of scope");
}
} // namespace
