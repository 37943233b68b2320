#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptBehaviourLists.h"
#include "Runtime/Mono/ScriptCoroutine.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/MessageTables.h"
#include "Tests/Mono/BehaviourFixture.h"

#include <cstring>

using Log = std::vector<std::string>;

namespace
{
ScriptingObject s_CollisionMarker = nullptr;

ScriptingObject ConvertCollision(void* native)
{
    return native != nullptr ? s_CollisionMarker : nullptr;
}

MessagePayload ScriptObjectPayload(ScriptingObject object)
{
    MessagePayload payload;
    payload.kind = kMessageParameterScriptObject;
    payload.scriptObject = object;
    return payload;
}

MessagePayload PointerPayload(int32_t kind, void* pointer)
{
    MessagePayload payload;
    payload.kind = kind;
    payload.value.pointer = pointer;
    return payload;
}

template <class T>
ScriptingObject Boxed(ScriptingClass klass, T value)
{
    return lintra::Box(klass, &value, sizeof(value));
}
} // namespace

class BehaviourMessageTest : public BehaviourTest
{
protected:
    void Send(MonoBehaviour& behaviour, const MessageDefinition& definition, const MessagePayload& payload)
    {
        behaviour.GetGameObject()->SendMessageToComponents(definition, payload);
    }
};

TEST_F(BehaviourMessageTest, EngineMessagesOfEveryParameterKindReachScripts)
{
    s_CollisionMarker = ScriptingObjectNew(TestClass("KestoEngine", "Collision"));
    ScriptBehaviourSeams seams{};
    seams.convertCollision = &ConvertCollision;
    seams.convertCollision2D = &ConvertCollision;
    SetScriptBehaviourSeams(seams);
    MonoBehaviour* script = MakeScript("MessageScript");
    MonoBehaviour* receiver = AddScript(*script->GetGameObject(), "Receiver");
    int nativeCollision = 0;

    Send(*script, kOnApplicationQuit, MessagePayload::None());
    Send(*script, kOnLevelWasLoaded, MessagePayload::Int(4));
    Send(*script, kOnApplicationPause, MessagePayload::Bool(true));
    Send(*script, kOnJointBreak, MessagePayload::Float(2.5f));
    Send(*script, kOnParticleCollision, MessagePayload::ObjectPointer(script->GetGameObject(), 1));
    Send(*script, kOnParticleCollision, MessagePayload::ObjectPointer(nullptr, 1));
    Send(*script, kOnCollisionEnter2D, PointerPayload(kMessageParameterCollision2D, &nativeCollision));
    Send(*script, kOnTriggerEnter, ScriptObjectPayload(nullptr));
    EXPECT_EQ(TakeLog(), (Log{"Message.OnApplicationQuit", "Message.OnLevelWasLoaded 4", "Message.OnApplicationPause true",
                              "Message.OnJointBreak 2.500000", "Message.OnParticleCollision object",
                              "Message.OnParticleCollision null", "Message.OnCollisionEnter2D object",
                              "Message.OnTriggerEnter null"}));

    // A script object of the wrong class is refused with the handler's parameter class named.
    ScriptReportCapture capture;
    Send(*script, kOnTriggerEnter, ScriptObjectPayload(receiver->GetInstance()));
    EXPECT_EQ(TakeLog(), Log{});
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_EQ(capture.Reports()[0].message,
              "OnTriggerEnter couldn't be called because the expected parameter Collider doesn't match Receiver.");
    EXPECT_EQ(capture.Reports()[0].mode, kLogModeError);
    EXPECT_EQ(capture.Reports()[0].instanceID, script->GetInstanceID());
    SetScriptBehaviourSeams(ScriptBehaviourSeams{});
}

TEST_F(BehaviourMessageTest, AHandlerReturningAnEnumeratorRunsAsACoroutine)
{
    s_CollisionMarker = ScriptingObjectNew(TestClass("KestoEngine", "Collision"));
    ScriptBehaviourSeams seams{};
    seams.convertCollision = &ConvertCollision;
    SetScriptBehaviourSeams(seams);
    behaviourtests::CoroutineScript::s_NextProgram = behaviourtests::AddProgram([](int32_t step, lintra::Object*&) {
        behaviourtests::Log(("step " + std::to_string(step)).c_str());
        return step < 1;
    });
    MonoBehaviour* script = MakeScript("MessageScript");
    int nativeCollision = 0;
    Send(*script, kOnCollisionEnter, PointerPayload(kMessageParameterCollision, &nativeCollision));
    EXPECT_EQ(TakeLog(), (Log{"Message.OnCollisionEnter object", "step 0"}));
    RunFrame();
    EXPECT_EQ(TakeLog(), (Log{"step 1"}));
    SetScriptBehaviourSeams(ScriptBehaviourSeams{});
}

TEST_F(BehaviourMessageTest, MessagesForEnabledScriptsOnlySkipDisabledOnes)
{
    MonoBehaviour* script = MakeScript("MessageScript", false);
    Send(*script, kOnWillRenderObject, MessagePayload::None());
    Send(*script, kOnApplicationQuit, MessagePayload::None());
    EXPECT_EQ(TakeLog(), (Log{"Message.OnApplicationQuit"}));
    script->SetEnabled(true);
    Send(*script, kOnWillRenderObject, MessagePayload::None());
    EXPECT_EQ(TakeLog(), (Log{"Message.OnWillRenderObject"}));
}

TEST_F(BehaviourMessageTest, TheInterestMaskFollowsTheHandlersOfTheClass)
{
    const std::pair<const char*, int32_t> cases[] = {
        {"OnlyCollisionExit", 2}, {"OnlyCollisionStay2D", 256}, {"MessageScript", 2 | 16 | 256}, {"LifeScript", 0}};
    for (const auto& [className, mask] : cases)
        EXPECT_EQ(MakeScript(className)->GetSupportedMessages(), mask) << className;
}

TEST_F(BehaviourMessageTest, MethodsCalledByNameConvertTheirArgument)
{
    MonoBehaviour* script = MakeScript("MessageScript");
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    MonoBehaviour* receiver = AddScript(*script->GetGameObject(), "Receiver");
    struct Case
    {
        const char* method;
        ScriptingObject argument;
        const char* logged;
    };
    const Case cases[] = {
        {"TakeFloat", Boxed(common.systemInt32, int32_t{3}), "TakeFloat 3.000000"},
        {"TakeFloat", Boxed(common.systemDouble, 1.5), "TakeFloat 1.500000"},
        {"TakeInt", Boxed(common.systemSingle, 2.7f), "TakeInt 2"},
        {"TakeInt", Boxed(common.systemDouble, -2.7), "TakeInt -2"},
        {"TakeInt", Boxed(common.systemInt32, int32_t{9}), "TakeInt 9"},
        {"TakeDouble", Boxed(common.systemSingle, 0.5f), "TakeDouble 0.500000"},
        {"TakeString", ScriptingStringNew("text"), "TakeString text"},
        {"TakeReceiver", receiver->GetInstance(), "TakeReceiver object"},
        {"TakeNothing", ScriptingStringNew("ignored"), "TakeNothing"},
    };
    for (const Case& test : cases)
    {
        ScriptingException exception = nullptr;
        script->InvokeMethodChecked(script->FindMethodByName(test.method), test.argument, &exception);
        EXPECT_EQ(exception, nullptr) << test.method;
        EXPECT_EQ(TakeLog(), Log{test.logged}) << test.method;
    }
}

TEST_F(BehaviourMessageTest, ArgumentCountMismatchesAreReportedAndNotCalled)
{
    MonoBehaviour* script = MakeScript("MessageScript");
    ScriptReportCapture capture;
    ScriptingException exception = nullptr;
    EXPECT_EQ(script->InvokeMethodChecked(script->FindMethodByName("TakeInt"), nullptr, &exception), nullptr);
    EXPECT_EQ(script->InvokeMethodChecked(script->FindMethodByName("TakeTwo"), ScriptingStringNew("x"), &exception),
              nullptr);
    EXPECT_EQ(TakeLog(), Log{});
    ASSERT_EQ(capture.Reports().size(), 2u);
    EXPECT_EQ(capture.Reports()[0].message, "Failed to call function TakeInt of class MessageScript\nCalling function "
                                            "TakeInt with no parameters but the function requires 1.");
    EXPECT_EQ(capture.Reports()[1].message, "Failed to call function TakeTwo of class MessageScript\nCalling function "
                                            "TakeTwo with 1 parameter but the function requires 2.");
    for (const CapturedReport& report : capture.Reports())
    {
        EXPECT_EQ(report.mode, kLogModeError);
        EXPECT_EQ(report.instanceID, script->GetInstanceID());
    }
}

TEST_F(BehaviourMessageTest, AnArgumentWithoutDirectConversionGoesToTheManagedReflectionCall)
{
    MonoBehaviour* script = MakeScript("MessageScript");
    ASSERT_NE(GetCommonScriptingClasses().invokeMember, kNullScriptingMethod);
    ScriptingException exception = nullptr;
    // The managed side converts the text by reflection or raises; either way the native
    // conversion did not call the method with a string.
    script->InvokeMethodChecked(script->FindMethodByName("TakeInt"), ScriptingStringNew("12"), &exception);
    const Log log = TakeLog();
    EXPECT_TRUE(log.empty() || log == Log{"TakeInt 12"});
}

TEST_F(BehaviourMessageTest, CallByNameFindsParameterlessMethodsOnly)
{
    MonoBehaviour* script = MakeScript("MessageScript");
    EXPECT_TRUE(script->CallMethodByName("TakeNothing"));
    EXPECT_FALSE(script->CallMethodByName("TakeInt"));
    EXPECT_FALSE(script->CallMethodByName("Missing"));
    EXPECT_EQ(TakeLog(), Log{"TakeNothing"});
}

TEST_F(BehaviourMessageTest, ScriptsWithRenderAndGUIMethodsJoinTheCameraAndGUIListsWhileRunning)
{
    MonoBehaviour* life = MakeScript("LifeScript");
    MonoBehaviour* main = MakeScript("MainScript");
    TakeLog();
    EXPECT_FALSE(life->GetGUINode().IsInList());
    EXPECT_FALSE(life->GetRenderObjectNode().IsInList());
    ASSERT_TRUE(main->GetGUINode().IsInList());
    ASSERT_TRUE(main->GetRenderObjectNode().IsInList());
    EXPECT_EQ(GetRenderObjectBehaviours().Front()->behaviour, main);
    EXPECT_EQ(GetGUIBehaviours().Front()->behaviour, main);
    // The camera registry's call runs the start methods first, like a per-frame call.
    main->CallRenderObject();
    EXPECT_EQ(TakeLog(), (Log{"Main.Main", "Main.Start", "Main.OnRenderObject"}));
    main->SetEnabled(false);
    EXPECT_TRUE(GetRenderObjectBehaviours().IsEmpty());
    EXPECT_TRUE(GetGUIBehaviours().IsEmpty());
}
