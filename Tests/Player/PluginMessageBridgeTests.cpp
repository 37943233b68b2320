// The plug-in message bridge: copies of the three strings, delivery in order in the next frame
// (also from another thread), messages sent during delivery, and the two console reports.
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/PluginMessageBridge.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace
{
struct Delivered
{
    std::string object;
    std::string method;
    std::string text;
    bool textWasNull;
};

std::vector<Delivered> g_Delivered;
bool g_SendDuringDelivery = false;

bool Receive(GameObject& gameObject, const char* method, const char* text, int32_t length)
{
    if (std::string(method) == "Missing")
        return false;
    g_Delivered.push_back({gameObject.GetName(), method, std::string(text, static_cast<size_t>(length)), text == nullptr});
    if (g_SendDuringDelivery)
    {
        g_SendDuringDelivery = false;
        PluginSendMessage("Receiver", "Echo", "again");
    }
    return true;
}

class PluginMessageBridgeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        receiver = MakeGameObject("Receiver");
        SetPluginMessageReceiver(Receive);
        g_Delivered.clear();
        g_SendDuringDelivery = false;
    }
    void TearDown() override
    {
        GetPluginMessageQueue().Deliver();
        SetPluginMessageReceiver(nullptr);
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            DeleteObject(*it);
    }
    GameObject* MakeGameObject(const char* name)
    {
        GameObject* gameObject = NewEngineObject<GameObject>(AwakeMode::CreatedFromCode, kMemBaseObject);
        Transform* transform = NewEngineObject<Transform>(AwakeMode::CreatedFromCode, kMemBaseObject);
        gameObject->SetName(name);
        gameObject->AddComponentEntry(transform);
        gameObject->SetActive(true);
        made.push_back(transform);
        made.push_back(gameObject);
        return gameObject;
    }
    GameObject* receiver = nullptr;
    std::vector<Object*> made;
};
} // namespace

TEST(PluginStringTest, CopiesOwnTheirBytesAndNullGivesNoBlock)
{
    PluginString empty(nullptr);
    EXPECT_EQ(empty.GetLength(), 0);
    EXPECT_EQ(empty.GetData(), nullptr);
    EXPECT_STREQ(empty.c_str(), "");
    char source[] = "text";
    PluginString copy(source);
    source[0] = 'n';
    EXPECT_STREQ(copy.c_str(), "text");
    PluginString assigned;
    assigned = copy;
    const PluginString& itself = assigned;
    assigned = itself;
    EXPECT_STREQ(assigned.c_str(), "text");
    EXPECT_NE(assigned.GetData(), copy.GetData());
}

TEST_F(PluginMessageBridgeTest, MessagesFromAnotherThreadArriveInTheNextDeliveryInOrder)
{
    std::thread plugin([] {
        for (int i = 0; i < 3; ++i)
            PluginSendMessage("Receiver", "OnResult", std::to_string(i).c_str());
    });
    plugin.join();
    EXPECT_TRUE(g_Delivered.empty());
    GetPluginMessageQueue().Deliver();
    ASSERT_EQ(g_Delivered.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(g_Delivered[i].text, std::to_string(i));
    EXPECT_EQ(GetPluginMessageQueue().GetPendingCount(), 0u);
    GetPluginMessageQueue().Deliver();
    EXPECT_EQ(g_Delivered.size(), 3u);
}

TEST_F(PluginMessageBridgeTest, NullAndEmptyTextsArriveAsEmptyText)
{
    PluginSendMessage("Receiver", "OnResult", nullptr);
    PluginSendMessage("Receiver", "OnResult", "");
    GetPluginMessageQueue().Deliver();
    ASSERT_EQ(g_Delivered.size(), 2u);
    for (const Delivered& delivered : g_Delivered)
    {
        EXPECT_EQ(delivered.text, "");
        EXPECT_FALSE(delivered.textWasNull);
    }
}

TEST_F(PluginMessageBridgeTest, MessageSentDuringDeliveryOnTheMainThreadArrivesInTheSamePass)
{
    g_SendDuringDelivery = true;
    PluginSendMessage("Receiver", "OnResult", "first");
    GetPluginMessageQueue().Deliver();
    ASSERT_EQ(g_Delivered.size(), 2u);
    EXPECT_EQ(g_Delivered[1].method, "Echo");
    EXPECT_EQ(g_Delivered[1].text, "again");
}

TEST_F(PluginMessageBridgeTest, UnknownObjectAndMissingMethodAreReportedOnTheConsole)
{
    ConsoleCapture capture;
    PluginSendMessage("Nobody", "OnResult", "x");
    PluginSendMessage(nullptr, "OnResult", "x");
    PluginSendMessage("Receiver", "Missing", "x");
    GetPluginMessageQueue().Deliver();
    EXPECT_TRUE(g_Delivered.empty());
    EXPECT_TRUE(capture.Contains("SendMessage: object Nobody not found!\n"));
    EXPECT_TRUE(capture.Contains("SendMessage: object  not found!\n"));
    EXPECT_TRUE(capture.Contains("SendMessage: object Receiver does not have receiver for function Missing!\n"));
}

TEST_F(PluginMessageBridgeTest, LeadingSlashMatchesRootsOnly)
{
    GameObject* child = MakeGameObject("Child");
    child->GetTransform()->SetParent(receiver->GetTransform());
    PluginSendMessage("/Child", "OnResult", "root");
    PluginSendMessage("Receiver/Child", "OnResult", "path");
    ConsoleCapture capture;
    GetPluginMessageQueue().Deliver();
    ASSERT_EQ(g_Delivered.size(), 1u);
    EXPECT_EQ(g_Delivered[0].object, "Child");
    EXPECT_EQ(g_Delivered[0].text, "path");
    EXPECT_TRUE(capture.Contains("SendMessage: object /Child not found!"));
}
