// A serialized event read back through the script-field serializer: the stored listeners
// with every field, the class name, and a rebuild (not a second copy) after each read.
#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Serialize/TypeTreeBuilder.h"
#include "Tools/Fixtures/ScriptFieldStreams.h"
#include "Tests/ScriptingAPI/Events/EventTestScripts.h"
#include "Tests/ScriptingAPI/GameObjectApiFixture.h"

#include <gtest/gtest.h>

namespace EventSerializationTests
{
using namespace KestoEngine::Events;
using EventTests::AddStoredCall;
using EventTests::CallLog;
using EventTests::EventHolder;
using EventTests::EventListener;

namespace
{
using Strings = std::vector<std::string>;

std::vector<std::string> ChildNames(const TypeTree* node)
{
    std::vector<std::string> names;
    if (node != nullptr)
        for (const TypeTree& child : node->m_Children)
            names.emplace_back(child.m_Name.c_str());
    return names;
}

const TypeTree* Child(const TypeTree* node, const std::string& name)
{
    if (node != nullptr)
        for (const TypeTree& child : node->m_Children)
            if (name == child.m_Name.c_str())
                return &child;
    return nullptr;
}

EventHolder* NewHolderInstance()
{
    auto* holder = static_cast<EventHolder*>(ScriptingObjectNew(&lintra::ClassStorage<EventHolder>()));
    ScriptingObjectRunDefaultConstructorLogged(holder);
    return holder;
}

TEST_F(GameObjectApiTest, AnEventsStoredListenersRoundTripThroughTheScriptFieldSerializer)
{
    KestoEngine::GameObject* gameObject = NewGameObject("Holder");
    auto* listener = gameObject->AddComponent<EventListener>();
    auto* holder = gameObject->AddComponent<EventHolder>();
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(holder->onScore, nullptr);

    AddStoredCall(holder->onScore, listener, "OnInt", PersistentListenerMode::EventDefined);
    PersistentCall* cached = AddStoredCall(holder->onScore, listener, "OnInt", PersistentListenerMode::Int);
    cached->m_Arguments->m_IntArgument = 7;
    cached->m_CallState = KestoEventCallState::EditorAndRuntime;
    PersistentCall* withObject = AddStoredCall(holder->onScore, listener, "OnGameObject", PersistentListenerMode::Object);
    withObject->m_Arguments->m_ObjectArgument = gameObject;
    withObject->m_Arguments->m_ObjectArgumentAssemblyTypeName = Text("KestoEngine.GameObject, KestoEngine");
    withObject->m_Arguments->m_StringArgument = Text("kept");
    withObject->m_Arguments->m_FloatArgument = 0.25f;
    withObject->m_Arguments->m_BoolArgument = true;
    AddStoredCall(holder->onFire, listener, "OnVoid", PersistentListenerMode::Void)->m_CallState = KestoEventCallState::Off;
    // Run-time listeners are not stored.
    holder->onScore->AddListener(KestoAction<int32_t>::New<&EventTests::Counter::Add>(EventTests::Counter::New("R")));

    ScriptingClass klass = ScriptingObjectGetClass(holder);
    // The stored form: the listeners under their group, then the event's class name.
    TypeTree tree;
    TypeTreeBuilder builder(tree, 0, holder, 0);
    builder.BeginField("Base", "MonoBehaviour", nullptr, 0);
    TransferScriptInstance(builder, holder, klass, nullptr);
    builder.EndField();
    EXPECT_EQ(ChildNames(Child(&tree, "onScore")), (Strings{"m_PersistentCalls", "m_TypeName"}));
    EXPECT_EQ(ChildNames(Child(Child(&tree, "onScore"), "m_PersistentCalls")), (Strings{"m_Calls"}));

    const std::vector<uint8_t> bytes = WriteScriptFields(holder, klass);
    EventHolder* copy = NewHolderInstance();
    const ScriptFieldReadResult read = ReadScriptFields(bytes, copy, klass);
    EXPECT_FALSE(read.failed);
    EXPECT_EQ(read.position, bytes.size());
    EXPECT_EQ(WriteScriptFields(copy, klass), bytes);

    lintra::List<PersistentCall*>* calls = copy->onScore->m_PersistentCalls->m_Calls;
    ASSERT_EQ(calls->get_Count(), 3);
    for (int32_t i = 0; i < 3; ++i)
    {
        PersistentCall* original = holder->onScore->m_PersistentCalls->m_Calls->get_Item(i);
        PersistentCall* readBack = calls->get_Item(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(readBack->get_target(), original->get_target());
        EXPECT_EQ(Utf8(readBack->get_methodName()), Utf8(original->get_methodName()));
        EXPECT_EQ(readBack->get_mode(), original->get_mode());
        EXPECT_EQ(readBack->m_CallState, original->m_CallState);
        ArgumentCache* a = readBack->get_arguments();
        ArgumentCache* b = original->get_arguments();
        EXPECT_EQ(a->get_kestoObjectArgument(), b->get_kestoObjectArgument());
        EXPECT_EQ(a->get_intArgument(), b->get_intArgument());
        EXPECT_EQ(a->get_floatArgument(), b->get_floatArgument());
        EXPECT_EQ(a->get_boolArgument(), b->get_boolArgument());
        // Null texts are stored as empty ones.
        EXPECT_EQ(Utf8(a->get_stringArgument()), b->get_stringArgument() != nullptr ? Utf8(b->get_stringArgument()) : "");
    }
    EXPECT_EQ(copy->onFire->m_PersistentCalls->m_Calls->get_Count(), 1);
    EXPECT_EQ(Utf8(copy->onScore->m_TypeName), Utf8(holder->onScore->m_TypeName));
    EXPECT_TRUE(copy->onScore->m_CallsDirty);

    CallLog().clear();
    copy->onScore->Invoke(42);
    copy->onFire->Invoke();
    EXPECT_EQ(CallLog(), (Strings{"OnInt(42)", "OnInt(7)", "OnGameObject(Holder)"}));

    // A second read into the same, already built event replaces its stored calls.
    CallLog().clear();
    EXPECT_FALSE(ReadScriptFields(bytes, copy, klass).failed);
    EXPECT_TRUE(copy->onScore->m_CallsDirty);
    copy->onScore->Invoke(1);
    EXPECT_EQ(CallLog(), (Strings{"OnInt(1)", "OnInt(7)", "OnGameObject(Holder)"}));
}
} // namespace
} // namespace EventSerializationTests
