// The Behaviour, MonoBehaviour and ScriptableObject bindings called the way translated code
// calls them (resolved by name): registration, the argument checks made before the lookup,
// missing objects, the enabled flag, and script assets that cannot be made.
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/Objects/Behaviour.h"
#include "ScriptingAPI/Core/YieldInstructions.h"
#include "Tests/ScriptingAPI/Core/EngineObjectTestSupport.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
namespace BehaviourBindingsTests
{
using engineobjecttest::ReportCapture;
using wrappertest::RaisedBy;

template <class Function>
Function* Binding(const char* name)
{
    return reinterpret_cast<Function*>(const_cast<void*>(lintra::runtime_resolve_internal_call(name)));
}

lintra::String* Text(const char* text)
{
    return ScriptingStringNew(text);
}

bool RaisesNullReference(const std::function<void()>& call, const char* message)
{
    const scriptmath::Raised raised = RaisedBy(call);
    return raised.className == "System.NullReferenceException" && raised.message == message;
}

class BehaviourBindingsTest : public engineobjecttest::EngineObjectTest
{
protected:
    // A native behaviour of a built-in class (not a script component).
    Behaviour* MakeBehaviour()
    {
        DynamicArray<int32_t> derived;
        ClassRegistry::CollectDerivedClassIDs(Behaviour::kClassID, derived, true);
        for (int32_t id : derived)
        {
            const ClassRecord* record = ClassRegistry::FindClass(id);
            if (id != MonoBehaviour::kClassID && record != nullptr && record->factory != nullptr)
                return static_cast<Behaviour*>(Make(id));
        }
        return nullptr;
    }
};

TEST_F(BehaviourBindingsTest, EveryCallIsRegisteredUnderItsName)
{
    for (const char* name : {
             "KestoEngine.Behaviour::get_enabled",
             "KestoEngine.Behaviour::set_enabled",
             "KestoEngine.Behaviour::get_isActiveAndEnabled",
             "KestoEngine.MonoBehaviour::.ctor",
             "KestoEngine.MonoBehaviour::Invoke",
             "KestoEngine.MonoBehaviour::InvokeRepeating",
             "KestoEngine.MonoBehaviour::CancelInvoke",
             "KestoEngine.MonoBehaviour::Internal_CancelInvokeAll",
             "KestoEngine.MonoBehaviour::IsInvoking",
             "KestoEngine.MonoBehaviour::Internal_IsInvokingAll",
             "KestoEngine.MonoBehaviour::StartCoroutine_Auto",
             "KestoEngine.MonoBehaviour::StartCoroutine",
             "KestoEngine.MonoBehaviour::StopCoroutine",
             "KestoEngine.MonoBehaviour::StopCoroutineViaEnumerator_Auto",
             "KestoEngine.MonoBehaviour::StopCoroutine_Auto",
             "KestoEngine.MonoBehaviour::StopAllCoroutines",
             "KestoEngine.MonoBehaviour::set_useGUILayout",
             "KestoEngine.ScriptableObject::Internal_CreateScriptableObject",
             "KestoEngine.ScriptableObject::CreateInstance",
             "KestoEngine.ScriptableObject::CreateInstanceFromType",
         })
        EXPECT_NE(lintra::runtime_resolve_internal_call(name), nullptr) << name;
}

TEST_F(BehaviourBindingsTest, ANullEnumeratorNameOrCoroutineIsRefusedBeforeTheBehaviourIsLookedUp)
{
    using ObjectCall = ScriptingObject(ScriptingObject, ScriptingObject);
    using StopCall = void(ScriptingObject, ScriptingObject);
    using ByName = ScriptingObject(ScriptingObject, ScriptingString, ScriptingObject);
    auto* start = Binding<ObjectCall>("KestoEngine.MonoBehaviour::StartCoroutine_Auto");
    auto* startByName = Binding<ByName>("KestoEngine.MonoBehaviour::StartCoroutine");
    auto* stopEnumerator = Binding<StopCall>("KestoEngine.MonoBehaviour::StopCoroutineViaEnumerator_Auto");
    auto* stopHandle = Binding<StopCall>("KestoEngine.MonoBehaviour::StopCoroutine_Auto");
    auto* emptyHandle = lintra::New<KestoEngine::Coroutine>(&lintra::ClassStorage<KestoEngine::Coroutine>());

    // `this` is missing too: the argument test comes first, with its own message.
    EXPECT_TRUE(RaisesNullReference([&] { start(nullptr, nullptr); }, "(null)"));
    EXPECT_TRUE(RaisesNullReference([&] { startByName(nullptr, nullptr, nullptr); }, "(null)"));
    EXPECT_TRUE(RaisesNullReference([&] { stopEnumerator(nullptr, nullptr); }, "(null)"));
    EXPECT_TRUE(RaisesNullReference([&] { stopHandle(nullptr, nullptr); }, "(null)"));
    EXPECT_TRUE(RaisesNullReference([&] { stopHandle(nullptr, emptyHandle); }, "(null)"));
}

TEST_F(BehaviourBindingsTest, AMissingOrForeignBehaviourRaisesAnEmptyNullReference)
{
    using Self = void(ScriptingObject);
    using SelfName = void(ScriptingObject, ScriptingString);
    using SelfFlag = void(ScriptingObject, int32_t);
    using SelfObject = ScriptingObject(ScriptingObject, ScriptingObject);
    using SelfNameValue = ScriptingObject(ScriptingObject, ScriptingString, ScriptingObject);
    using Invoke = void(ScriptingObject, ScriptingString, float);
    using Repeat = void(ScriptingObject, ScriptingString, float, float);
    using Query = int32_t(ScriptingObject);
    using NameQuery = int32_t(ScriptingObject, ScriptingString);

    lintra::Object* enumerator = lintra::New<lintra::Object>(&lintra::ClassStorage<lintra::Object>());
    lintra::String* name = Text("Run");
    const std::vector<std::pair<const char*, std::function<void(ScriptingObject)>>> calls = {
        {"get_enabled", [](ScriptingObject s) { Binding<Query>("KestoEngine.Behaviour::get_enabled")(s); }},
        {"set_enabled", [](ScriptingObject s) { Binding<SelfFlag>("KestoEngine.Behaviour::set_enabled")(s, 1); }},
        {"get_isActiveAndEnabled",
         [](ScriptingObject s) { Binding<Query>("KestoEngine.Behaviour::get_isActiveAndEnabled")(s); }},
        {"Invoke", [&](ScriptingObject s) { Binding<Invoke>("KestoEngine.MonoBehaviour::Invoke")(s, name, 1.0f); }},
        {"InvokeRepeating",
         [&](ScriptingObject s) { Binding<Repeat>("KestoEngine.MonoBehaviour::InvokeRepeating")(s, name, 1.0f, 1.0f); }},
        {"CancelInvoke", [&](ScriptingObject s) { Binding<SelfName>("KestoEngine.MonoBehaviour::CancelInvoke")(s, name); }},
        {"Internal_CancelInvokeAll",
         [](ScriptingObject s) { Binding<Self>("KestoEngine.MonoBehaviour::Internal_CancelInvokeAll")(s); }},
        {"IsInvoking", [&](ScriptingObject s) { Binding<NameQuery>("KestoEngine.MonoBehaviour::IsInvoking")(s, name); }},
        {"Internal_IsInvokingAll",
         [](ScriptingObject s) { Binding<Query>("KestoEngine.MonoBehaviour::Internal_IsInvokingAll")(s); }},
        {"StartCoroutine_Auto",
         [&](ScriptingObject s) { Binding<SelfObject>("KestoEngine.MonoBehaviour::StartCoroutine_Auto")(s, enumerator); }},
        {"StartCoroutine",
         [&](ScriptingObject s) { Binding<SelfNameValue>("KestoEngine.MonoBehaviour::StartCoroutine")(s, name, nullptr); }},
        {"StopCoroutine", [&](ScriptingObject s) { Binding<SelfName>("KestoEngine.MonoBehaviour::StopCoroutine")(s, name); }},
        {"StopCoroutineViaEnumerator_Auto",
         [&](ScriptingObject s) {
             Binding<SelfObject>("KestoEngine.MonoBehaviour::StopCoroutineViaEnumerator_Auto")(s, enumerator);
         }},
        {"StopAllCoroutines", [](ScriptingObject s) { Binding<Self>("KestoEngine.MonoBehaviour::StopAllCoroutines")(s); }},
        {"set_useGUILayout",
         [](ScriptingObject s) { Binding<SelfFlag>("KestoEngine.MonoBehaviour::set_useGUILayout")(s, 0); }},
    };
    // A transform is neither a behaviour nor a script component; a destroyed behaviour is gone.
    KestoEngine::Object* foreign = Connected(Make(Transform::kClassID));
    Behaviour* doomed = MakeBehaviour();
    ASSERT_NE(doomed, nullptr);
    KestoEngine::Object* destroyed = Connected(doomed);
    Delete(doomed);
    for (const auto& entry : calls)
    {
        for (ScriptingObject self : {static_cast<ScriptingObject>(nullptr), static_cast<ScriptingObject>(foreign),
                                     static_cast<ScriptingObject>(destroyed)})
            EXPECT_TRUE(RaisesNullReference([&] { entry.second(self); }, "")) << entry.first;
    }
}

TEST_F(BehaviourBindingsTest, EnabledIsStoredAndABehaviourWithoutGameObjectNeverRuns)
{
    Behaviour* behaviour = MakeBehaviour();
    ASSERT_NE(behaviour, nullptr);
    ScriptingObject wrapper = Connected(behaviour);
    auto* getEnabled = Binding<int32_t(ScriptingObject)>("KestoEngine.Behaviour::get_enabled");
    auto* setEnabled = Binding<void(ScriptingObject, int32_t)>("KestoEngine.Behaviour::set_enabled");
    auto* running = Binding<int32_t(ScriptingObject)>("KestoEngine.Behaviour::get_isActiveAndEnabled");
    EXPECT_EQ(getEnabled(wrapper), 1);
    setEnabled(wrapper, 0);
    EXPECT_EQ(getEnabled(wrapper), 0);
    EXPECT_FALSE(behaviour->GetEnabled());
    // Any non-zero word is true.
    setEnabled(wrapper, 2);
    EXPECT_EQ(getEnabled(wrapper), 1);
    EXPECT_EQ(running(wrapper), 0);
}

TEST_F(BehaviourBindingsTest, ScriptAssetsThatCannotBeMadeAnswerNullAndSayWhy)
{
    auto* byName = Binding<ScriptingObject(ScriptingString)>("KestoEngine.ScriptableObject::CreateInstance");
    auto* byType = Binding<ScriptingObject(ScriptingObject)>("KestoEngine.ScriptableObject::CreateInstanceFromType");
    auto* connect = Binding<void(ScriptingObject)>("KestoEngine.ScriptableObject::Internal_CreateScriptableObject");
    ReportCapture capture;
    EXPECT_EQ(byName(Text("NoSuchAsset")), nullptr);
    EXPECT_EQ(byName(nullptr), nullptr);
    EXPECT_EQ(byType(nullptr), nullptr);
    connect(nullptr);
    ASSERT_EQ(capture.Reports().size(), 2u);
    EXPECT_EQ(capture.Reports()[0].message,
              "Instance of NoSuchAsset couldn't be created because there is no script with that name.");
    EXPECT_EQ(capture.Reports()[1].message,
              "Instance of  couldn't be created because there is no script with that name.");
}
} // namespace
} // namespace BehaviourBindingsTests
