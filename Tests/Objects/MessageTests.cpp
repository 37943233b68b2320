#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ClassType.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
struct ExpectedMessage
{
    const char* name;
    int32_t id;
    int32_t kind;
    int32_t options;
    const char* scriptType;
};

// The engine's definitions in definition order with the IDs their names give them.
constexpr ExpectedMessage kExpectedMessages[] = {
    {"OnTriggerEnter", 50, 56, 1, nullptr},
    {"OnTriggerExit", 52, 56, 1, nullptr},
    {"OnTriggerStay", 54, 56, 1, nullptr},
    {"OnCollisionEnter", 12, 100004, 1, nullptr},
    {"OnCollisionExit", 14, 100004, 1, nullptr},
    {"OnCollisionStay", 16, 100004, 1, nullptr},
    {"OnCollisionEnter2D", 13, 100007, 1, nullptr},
    {"OnCollisionExit2D", 15, 100007, 1, nullptr},
    {"OnCollisionStay2D", 17, 100007, 1, nullptr},
    {"OnTriggerEnter2D", 51, 53, 1, nullptr},
    {"OnTriggerExit2D", 53, 53, 1, nullptr},
    {"OnTriggerStay2D", 55, 53, 1, nullptr},
    {"OnJointBreak", 33, 100002, 1, nullptr},
    {"OnTransformChanged", 47, 100000, 0, nullptr},
    {"OnBeforeTransformParentChanged", 9, 0, 1, nullptr},
    {"OnTransformParentChanged", 49, 0, 1, nullptr},
    {"OnTransformChildrenChanged", 48, 0, 1, nullptr},
    {"OnParticleCollision", 37, 1, 1, nullptr},
    {"OnDidModifyMeshValidity", 26, 0, 0, nullptr},
    {"OnDidModifyMeshDelete", 25, 43, 0, nullptr},
    {"OnDidModifyMeshBounds", 24, 0, 0, nullptr},
    {"OnDidModifyMesh", 23, 0, 0, nullptr},
    {"OnLayersChanged", 34, 0, 0, nullptr},
    {"OnDestroyedComponent", -1, 0, 2, nullptr},
    {"OnDidAddComponent", 20, 2, 0, nullptr},
    {"OnBecameVisible", 8, 0, 1, nullptr},
    {"OnBecameInvisible", 7, 0, 1, nullptr},
    {"OnWillRenderObject", 56, 0, 5, nullptr},
    {"OnPreCull", 41, 0, 5, nullptr},
    {"OnPostRender", 40, 0, 5, nullptr},
    {"OnPreRender", 42, 0, 5, nullptr},
    {"OnControllerColliderHit", 19, 100003, 1, nullptr},
    {"OnAnimatorMove", 2, 0, 5, nullptr},
    {"OnAnimatorMoveBuiltin", 3, 100006, 0, nullptr},
    {"OnAnimatorIK", 1, 100000, 5, nullptr},
    {"ForceRecreateCollider", 0, 0, 0, nullptr},
    {"RecreateRigidBodyDependencies2D", 57, 50, 0, nullptr},
    {"OnServerInitialized", 45, 100000, 1, "NetworkPlayer"},
    {"OnPlayerConnected", 38, 100000, 1, "NetworkPlayer"},
    {"OnConnectedToServer", 18, 0, 1, nullptr},
    {"OnPlayerDisconnected", 39, 100000, 1, "NetworkPlayer"},
    {"OnDisconnectedFromServer", 30, 100000, 1, "NetworkDisconnection"},
    {"OnFailedToConnect", 31, 100000, 1, "NetworkConnectionError"},
    {"OnFailedToConnectToMasterServer", 32, 100000, 1, "NetworkConnectionError"},
    {"OnDisconnectedFromMasterServer", 29, 100000, 1, "NetworkDisconnection"},
    {"OnMasterServerEvent", 36, 100000, 1, "MasterServerEvent"},
    {"OnLevelWasLoaded", 35, 100000, 1, nullptr},
    {"OnApplicationPause", 5, 100001, 1, nullptr},
    {"OnApplicationFocus", 4, 100001, 1, nullptr},
    {"OnApplicationQuit", 6, 0, 1, nullptr},
    {"OnTerrainChanged", 46, 100000, 1, "TerrainChangedFlags"},
    {"SetLightmapIndex", 58, 100000, 1, nullptr},
    {"ShiftLightmapIndex", 59, 100000, 1, nullptr},
    {"OnDidModifyAnimatorController", 21, 0, 0, nullptr},
    {"OnDidModifyMotion", 27, 0, 0, nullptr},
    {"OnDidVelocityChange", 28, 100005, 4, nullptr},
    {"OnDidModifyAvatar", 22, 0, 0, nullptr},
    {"OnRectTransformRemoved", 44, 0, 1, nullptr},
    {"OnRectTransformDimensionsChange", 43, 0, 1, nullptr},
    {"OnCanvasGroupChanged", 10, 0, 1, nullptr},
    {"OnCanvasHierarchyChanged", 11, 0, 0, nullptr},
};
static_assert(sizeof(kExpectedMessages) / sizeof(kExpectedMessages[0]) == kEngineMessageDefinitionCount);

struct Delivery
{
    const char* handler;
    int32_t receiverInstanceID;
    int32_t messageID;
    int32_t payloadKind;
};
std::vector<Delivery> g_Deliveries;

template <int N>
void RecordingHandler(Object* receiver, int32_t messageID, const MessagePayload& payload)
{
    static const std::string name = "handler" + std::to_string(N);
    g_Deliveries.push_back(Delivery{name.c_str(), receiver->GetInstanceID(), messageID, payload.kind});
}

void GeneralHandler(Object* receiver, int32_t messageID, const MessagePayload& payload)
{
    g_Deliveries.push_back(Delivery{"general", receiver->GetInstanceID(), messageID, payload.kind});
}

bool g_WillHandleAnswer = true;
bool WillHandleTest(Object*, int32_t, const MessagePayload& payload)
{
    EXPECT_EQ(payload.kind, 0);
    return g_WillHandleAnswer;
}

constexpr int32_t kRendererID = 25;
constexpr int32_t kMeshRendererID = 23;
constexpr int32_t kSkinnedMeshRendererID = 137;
constexpr int32_t kMonoBehaviourID = 114;
constexpr int32_t kBehaviourID = 8;
constexpr int32_t kCameraID = 20;
constexpr int32_t kBoxCollider2DID = 61;
constexpr int32_t kCollider2DID = 53;

// Fresh tables with a fixed set of registrations, built as at graphics start.
class MessageTablesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_Deliveries.clear();
        g_WillHandleAnswer = true;
        CreateMessageTables();
        RegisterMessageHandler(kRendererID, kOnBecameVisible, &RecordingHandler<1>, 0);
        RegisterMessageHandler(kRendererID, kOnBecameInvisible, &RecordingHandler<1>, 0);
        RegisterMessageHandler(kMeshRendererID, kOnBecameVisible, &RecordingHandler<2>, 0);
        RegisterGeneralMessageHandler(kMonoBehaviourID, &GeneralHandler, &WillHandleTest);
        RegisterMessageHandler(kMonoBehaviourID, kOnTransformChanged, &RecordingHandler<3>, kMessageParameterInt);
        // Declared with the 3D collider's kind for a message that carries a 2D collider.
        RegisterMessageHandler(kCollider2DID, kOnTriggerEnter2D, &RecordingHandler<4>, 56);
        RegisterMessageHandler(kCollider2DID, kOnTriggerExit2D, &RecordingHandler<4>, 53);
        // Kind 0: the handler ignores the parameter, whatever the message carries.
        RegisterMessageHandler(kCameraID, kOnTriggerStay2D, &RecordingHandler<5>, 0);
        BuildMessageTables();
        table = GetMessageHandlerTable();
        ASSERT_NE(table, nullptr);
    }
    void TearDown() override { DestroyMessageTables(); }

    ConsoleCapture capture;
    MessageHandlerTable* table = nullptr;
};
} // namespace

TEST(MessageDefinitions, EngineDefinitionsInDefinitionOrder)
{
    const MessageDefinitionList& list = GetMessageDefinitionList();
    ASSERT_GE(list.size(), size_t(kEngineMessageDefinitionCount));
    auto it = list.begin();
    for (const ExpectedMessage& expected : kExpectedMessages)
    {
        const MessageDefinition& definition = **it++;
        SCOPED_TRACE(expected.name);
        EXPECT_STREQ(definition.name, expected.name);
        EXPECT_EQ(definition.parameterKind, expected.kind);
        EXPECT_EQ(definition.options, expected.options);
        if (expected.scriptType == nullptr)
            EXPECT_EQ(definition.scriptParameterType, nullptr);
        else
            EXPECT_STREQ(definition.scriptParameterType, expected.scriptType);
    }
}

TEST(MessageDefinitions, IDsFollowByteOrderOfNamesAndSkipTheNoIDMessage)
{
    ConsoleCapture capture;
    CreateMessageTables();
    const MessageHandlerTable& table = *GetMessageHandlerTable();
    EXPECT_EQ(table.GetMessageCount(), 60);
    auto it = GetMessageDefinitionList().begin();
    for (const ExpectedMessage& expected : kExpectedMessages)
    {
        const MessageDefinition& definition = **it++;
        SCOPED_TRACE(expected.name);
        EXPECT_EQ(definition.messageID, expected.id);
        if (expected.id < 0)
        {
            EXPECT_EQ(table.FindMessageID(expected.name), -1);
            continue;
        }
        EXPECT_STREQ(table.GetMessageName(expected.id), expected.name);
        EXPECT_EQ(table.GetParameterKind(expected.id), expected.kind);
        EXPECT_EQ(table.GetDefinition(expected.id).messageID, expected.id);
        EXPECT_EQ(table.FindMessageID(expected.name), expected.id);
    }
    // Capital letters sort before small ones.
    EXPECT_STREQ(table.GetMessageName(0), "ForceRecreateCollider");
    EXPECT_STREQ(table.GetMessageName(59), "ShiftLightmapIndex");
    DestroyMessageTables();
}

TEST(MessageDefinitions, ConflictingRedefinitionsAreReportedAndShareTheFirstID)
{
    // These repeat engine names, so the number of IDs stays 60; they leave the definition list
    // when the test ends, after its tables are gone.
    MessageDefinition otherKind("OnTriggerEnter", kMessageSendToScripts, 53);
    static const char s_OtherTypeName[] = "NetworkPlayer";
    MessageDefinition otherTypePointer("OnPlayerConnected", kMessageSendToScripts, kMessageParameterInt,
                                       s_OtherTypeName);
    MessageDefinition otherOptions("OnTriggerStay", kMessageOptionNone, 56);
    MessageDefinition identical("OnTriggerExit", kMessageSendToScripts, 56);

    ConsoleCapture capture;
    CreateMessageTables();
    const std::string text = capture.Text();
    EXPECT_NE(text.find("There are conflicting definitions of the message: OnTriggerEnter. The parameter of one "
                        "message has to be the same across all definitions of that message."),
              std::string::npos);
    EXPECT_NE(text.find("There are conflicting definitions of the message: OnPlayerConnected."), std::string::npos);
    EXPECT_NE(text.find("There are conflicting options of the message: OnTriggerStay"), std::string::npos);
    EXPECT_EQ(text.find("OnTriggerExit"), std::string::npos);
    EXPECT_EQ(GetMessageHandlerTable()->GetMessageCount(), 60);
    EXPECT_EQ(otherKind.messageID, kOnTriggerEnter.messageID);
    EXPECT_EQ(otherTypePointer.messageID, kOnPlayerConnected.messageID);
    EXPECT_EQ(otherOptions.messageID, kOnTriggerStay.messageID);
    EXPECT_EQ(identical.messageID, kOnTriggerExit.messageID);
    // The first definition's kind stays the message's kind.
    EXPECT_EQ(GetMessageHandlerTable()->GetParameterKind(kOnTriggerEnter.messageID), 56);
    DestroyMessageTables();
}

TEST(ClassMessageHandlers, InheritanceFillsOnlyEmptyEntries)
{
    ClassMessageHandlers base;
    base.SetHandler(3, &RecordingHandler<1>, 100000);
    base.SetHandler(5, &RecordingHandler<1>, 0);
    base.SetGeneralHandler(&GeneralHandler, &WillHandleTest);
    ClassMessageHandlers derived;
    derived.SetHandler(3, &RecordingHandler<2>, 0);
    derived.InheritFrom(base);
    ASSERT_EQ(derived.handlers.size(), 6u);
    EXPECT_EQ(derived.handlers[3], &RecordingHandler<2>);
    EXPECT_EQ(derived.declaredKinds[3], 0);
    EXPECT_EQ(derived.handlers[5], &RecordingHandler<1>);
    EXPECT_EQ(derived.handlers[4], nullptr);
    EXPECT_EQ(derived.generalHandler, &GeneralHandler);
    EXPECT_EQ(derived.willHandle, &WillHandleTest);
    derived.Clear();
    EXPECT_TRUE(derived.handlers.empty());
    EXPECT_EQ(derived.generalHandler, nullptr);
}

TEST_F(MessageTablesTest, NearestBaseWinsAndUnrelatedClassesHaveNoBits)
{
    const int32_t visible = kOnBecameVisible.messageID;
    const int32_t invisible = kOnBecameInvisible.messageID;
    EXPECT_TRUE(table->HasMessageSupport(kRendererID, visible));
    EXPECT_TRUE(table->HasMessageSupport(kMeshRendererID, visible));
    EXPECT_TRUE(table->HasMessageSupport(kMeshRendererID, invisible));
    EXPECT_TRUE(table->HasMessageSupport(kSkinnedMeshRendererID, invisible));
    EXPECT_FALSE(table->HasMessageSupport(kCameraID, visible));
    EXPECT_EQ(table->GetClassHandlers(kMeshRendererID).handlers[visible], &RecordingHandler<2>);
    EXPECT_EQ(table->GetClassHandlers(kMeshRendererID).handlers[invisible], &RecordingHandler<1>);
    EXPECT_EQ(table->GetClassHandlers(kSkinnedMeshRendererID).handlers[visible], &RecordingHandler<1>);
}

TEST_F(MessageTablesTest, GeneralHandlerCoversExactlyTheScriptMessages)
{
    int32_t supported = 0;
    for (int32_t id = 0; id < table->GetMessageCount(); ++id)
    {
        const bool scriptMessage = (table->GetDefinition(id).options & kMessageSendToScripts) != 0;
        const bool bit = table->HasMessageSupport(kMonoBehaviourID, id);
        supported += bit ? 1 : 0;
        // "OnTransformChanged" is the one message with a handler of its own.
        EXPECT_EQ(bit, scriptMessage || id == kOnTransformChanged.messageID) << table->GetMessageName(id);
    }
    EXPECT_EQ(supported, 45 + 1);
    EXPECT_FALSE(table->HasMessageSupport(kBehaviourID, kOnApplicationPause.messageID));
}

TEST_F(MessageTablesTest, MismatchedDeclaredKindClearsTheBitAlsoForDerivedClasses)
{
    EXPECT_TRUE(capture.Contains("The message: OnTriggerEnter2D in the class with classID: 53 uses a parameter type "
                                 "that is different from the message's parameter type: 56 != 53."));
    EXPECT_TRUE(capture.Contains("classID: 61 uses a parameter type"));
    EXPECT_FALSE(table->HasMessageSupport(kCollider2DID, kOnTriggerEnter2D.messageID));
    EXPECT_FALSE(table->HasMessageSupport(kBoxCollider2DID, kOnTriggerEnter2D.messageID));
    EXPECT_TRUE(table->HasMessageSupport(kBoxCollider2DID, kOnTriggerExit2D.messageID));
    EXPECT_TRUE(table->HasMessageSupport(kCameraID, kOnTriggerStay2D.messageID));
    EXPECT_FALSE(capture.Contains("OnTriggerStay2D"));
}

TEST_F(MessageTablesTest, DeliveryAndWillHandleGoThroughTheOwnHandlerBeforeTheGeneralOne)
{
    Object* script = ClassRegistry::CreateObject(kMonoBehaviourID, 0, kMemBaseObject, ObjectCreationMode::Default);
    Object* camera = ClassRegistry::CreateObject(kCameraID, 0, kMemBaseObject, ObjectCreationMode::Default);
    SendMessageToObject(script, kOnTransformChanged, MessagePayload::Int(8));
    SendMessageToObject(script, kOnApplicationPause, MessagePayload::Bool(true));
    SendMessageToObject(script, kOnDidModifyMesh, MessagePayload::None());
    SendMessageToObject(camera, kOnApplicationPause, MessagePayload::Bool(true));
    ASSERT_EQ(g_Deliveries.size(), 2u);
    EXPECT_STREQ(g_Deliveries[0].handler, "handler3");
    EXPECT_EQ(g_Deliveries[0].payloadKind, kMessageParameterInt);
    EXPECT_STREQ(g_Deliveries[1].handler, "general");
    EXPECT_EQ(g_Deliveries[1].messageID, kOnApplicationPause.messageID);

    EXPECT_TRUE(table->WillHandleMessage(script, kMonoBehaviourID, kOnTransformChanged.messageID));
    EXPECT_TRUE(table->WillHandleMessage(script, kMonoBehaviourID, kOnApplicationQuit.messageID));
    g_WillHandleAnswer = false;
    EXPECT_FALSE(table->WillHandleMessage(script, kMonoBehaviourID, kOnApplicationQuit.messageID));
    EXPECT_TRUE(table->WillHandleMessage(script, kMonoBehaviourID, kOnTransformChanged.messageID));
    EXPECT_FALSE(table->WillHandleMessage(script, kMonoBehaviourID, kOnDidModifyMesh.messageID));
    DeleteObject(script);
    DeleteObject(camera);
}
