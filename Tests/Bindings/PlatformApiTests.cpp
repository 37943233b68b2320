// Scripts' web requests, event records, notifications and Game Center calls.
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Host/HostURLLoader.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Platform/iOS/InputEventQueue.h"
#include "Kits/Host/HostLocalNotifications.h"
#include "Platform/iOS/LocalNotifications.h"
#include "Platform/iOS/ReceivedNotifications.h"
#include "Platform/iOS/GameCenter/GameCenterCallbacks.h"
#include "Runtime/Bindings/GameCenterBindings.h"
#include "Runtime/Bindings/NotificationBindings.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Textures/Texture2D.h"
#include "Kits/ClassLibrary/System/LambdaDelegate.h"
#include "Kits/Lintra/LintraClassInit.h"
#include "ScriptingAPI/SocialPlatforms/GameCenter/GameCenterPlatform.h"
#include "ScriptingAPI/Application/PlatformServices.h"
#include "Tests/Bindings/AppApiTestSupport.h"
#include "Tests/Support/LocalHTTPServer.h"

#include <algorithm>
#include <vector>

namespace PlatformApiTests
{
using namespace KestoEngine;
using namespace KestoEngine::SocialPlatforms::GameCenter;
using KestoEngine::WWW;

namespace
{
lintra::String* Text(const char* text)
{
    return System::StringMembers::FromUTF8(text);
}

template <class T>
T* NewManaged()
{
    return lintra::New<T>(&lintra::ClassStorage<T>());
}

lintra::ArrayOf<lintra::String*>* Texts(std::initializer_list<const char*> texts)
{
    auto* array = lintra::NewArrayOf<lintra::String*>(lintra::ClassOf<lintra::String*>(),
                                                      static_cast<intptr_t>(texts.size()));
    int32_t i = 0;
    for (const char* text : texts)
        array->Elements()[i++] = Text(text);
    return array;
}

// Drives the process's URL loader until the server has seen `count` requests.
bool WaitForRequests(const LocalHTTPServer& server, size_t count)
{
    for (int round = 0; round < 1000 && server.GetRequestCount() < count; ++round)
        HostMainURLLoader().Pump(10);
    return server.GetRequestCount() >= count;
}

TEST(PlatformApiWWW, HeadersPairUpAndALaterNameWins)
{
    LocalHTTPServer server([](const LocalHTTPRequest&, LocalHTTPReply& reply) { reply.Respond(200, "OK", {}, "x"); });
    ASSERT_TRUE(server.IsListening());
    WWW* pairs = NewManaged<WWW>();
    pairs->ctor(Text(server.URL("/a").c_str()), nullptr, Texts({"A", "1", "B"}));
    ASSERT_TRUE(WaitForRequests(server, 1));
    WWW* repeated = NewManaged<WWW>();
    repeated->ctor(Text(server.URL("/b").c_str()), nullptr, Texts({"A", "1", "A", "2"}));
    ASSERT_TRUE(WaitForRequests(server, 2));

    const std::vector<LocalHTTPRequest> requests = server.GetRequests();
    const LocalHTTPRequest& first = requests[0].target == "/a" ? requests[0] : requests[1];
    const LocalHTTPRequest& second = requests[0].target == "/a" ? requests[1] : requests[0];
    EXPECT_EQ(first.Header("A"), "1");
    EXPECT_FALSE(first.HasHeader("B"));
    EXPECT_EQ(first.method, "GET");
    EXPECT_EQ(second.Header("A"), "2");
    pairs->Dispose();
    repeated->Dispose();
}

TEST(PlatformApiWWW, ARequestNotDoneAnswersAnEmptyByteArray)
{
    LocalHTTPServer server([](const LocalHTTPRequest&, LocalHTTPReply& reply) {
        reply.WaitForGate();
        reply.Respond(200, "OK", {}, "late");
    });
    WWW* request = NewManaged<WWW>();
    request->ctor(Text(server.URL("/slow").c_str()));
    ASSERT_TRUE(WaitForRequests(server, 1));
    EXPECT_FALSE(request->get_isDone());
    lintra::ArrayOf<uint8_t>* bytes = request->get_bytes();
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes->Length(), 0);
    EXPECT_EQ(request->get_error(), nullptr);
    request->Dispose();
    server.OpenGate();
}

TEST(PlatformApiWWW, EveryGetterOfADisposedRequestRaises)
{
    WWW* request = NewManaged<WWW>();
    request->ctor(Text("not a url"));
    request->Dispose();
    EXPECT_EQ(request->m_Ptr, 0);
    request->Dispose();
    const std::function<void()> getters[] = {
        [&] { request->get_isDone(); },        [&] { request->get_progress(); },
        [&] { request->get_error(); },         [&] { request->get_responseHeadersString(); },
        [&] { request->get_bytes(); },
    };
    for (const auto& getter : getters)
    {
        const RaisedException raised = CatchRaise(getter);
        EXPECT_EQ(raised.className, "System.NullReferenceException");
        EXPECT_EQ(raised.message, "WWW class has already been disposed.");
    }
}

TEST(PlatformApiEvent, RecordsStartIgnoredAndUseMarksThemUsed)
{
    Event* event = NewManaged<Event>();
    event->ctor();
    EXPECT_EQ(event->get_rawType(), 11);
    event->Use();
    EXPECT_EQ(event->get_rawType(), 12);
    EXPECT_EQ(System::StringMembers::ToUTF8(event->get_commandName()), "");

    EventRecord queued;
    queued.type = EventType::KeyDown;
    queued.keyCode = 273;
    queued.character = u'x';
    queued.modifiers = 2;
    queued.mousePositionX = 4.0f;
    queued.commandName = "Copy";
    GetInputEventQueue().Clear();
    GetInputEventQueue().Push(queued);
    EXPECT_TRUE(Event::PopEvent(event));
    EXPECT_FALSE(Event::PopEvent(event));
    EXPECT_EQ(event->get_type(), 4);
    EXPECT_EQ(event->get_keyCode(), 273);
    EXPECT_EQ(event->get_character(), u'x');
    EXPECT_EQ(event->get_modifiers(), 2);
    EXPECT_EQ(event->get_mousePosition().x, 4.0f);
    EXPECT_EQ(System::StringMembers::ToUTF8(event->get_commandName()), "Copy");

    // A second Init replaces the record (the first is freed), and Cleanup clears the field.
    event->Init();
    EXPECT_EQ(event->get_rawType(), 11);
    event->Cleanup();
    EXPECT_EQ(event->m_Ptr, 0);
    event->Cleanup();
    const std::function<void()> calls[] = {
        [&] { event->get_rawType(); }, [&] { event->Use(); }, [&] { event->get_mousePosition(); },
        [&] { event->get_keyCode(); }, [&] { Event::PopEvent(event); }, [&] { Event::PopEvent(nullptr); },
    };
    for (const auto& call : calls)
    {
        const RaisedException raised = CatchRaise(call);
        EXPECT_EQ(raised.className, "System.NullReferenceException");
        EXPECT_EQ(raised.message, "GetRef");
    }
}

TEST(PlatformApiNotifications, TheApplicationsScheduleOfCopies)
{
    NotificationServices::CancelAllLocalNotifications();
    LocalNotification* wake = NewManaged<LocalNotification>();
    wake->ctor();
    EXPECT_EQ(wake->get_alertBody(), nullptr);
    wake->set_alertBody(Text("Wake up"));
    wake->SetFireDate(1000.0);
    LocalNotification* silent = NewManaged<LocalNotification>();
    silent->ctor();

    NotificationServices::ScheduleLocalNotification(wake);
    NotificationServices::ScheduleLocalNotification(silent);
    NotificationServices::ScheduleLocalNotification(wake);
    lintra::ArrayOf<LocalNotification*>* listed = NotificationServices::get_scheduledLocalNotifications();
    ASSERT_EQ(listed->Length(), 2);
    EXPECT_EQ(listed->Elements()[0]->get_alertBody(), nullptr);
    EXPECT_EQ(System::StringMembers::ToUTF8(listed->Elements()[1]->get_alertBody()), "Wake up");
    EXPECT_NE(listed->Elements()[1]->m_Ptr, wake->m_Ptr);

    // A listed copy cancels the original.
    NotificationServices::CancelLocalNotification(listed->Elements()[1]);
    ASSERT_EQ(HostSharedLocalNotifications().GetScheduled().size(), 1u);
    EXPECT_FALSE(HostSharedLocalNotifications().GetScheduled()[0].alertBody.has_value());

    wake->set_alertBody(nullptr);
    EXPECT_EQ(wake->get_alertBody(), nullptr);
    for (int32_t i = 0; i < listed->Length(); ++i)
        listed->Elements()[i]->Destroy();
    wake->Destroy();
    wake->Destroy();
    wake->SetFireDate(5.0);
    EXPECT_EQ(wake->get_alertBody(), nullptr);
    silent->Destroy();
    NotificationServices::CancelAllLocalNotifications();
    EXPECT_TRUE(HostSharedLocalNotifications().GetScheduled().empty());

    for (auto call : {&NotificationServices::ScheduleLocalNotification, &NotificationServices::CancelLocalNotification})
    {
        const RaisedException raised = CatchRaise([&] { call(nullptr); });
        EXPECT_EQ(raised.className, "System.NullReferenceException");
        EXPECT_EQ(raised.message, "(null)");
    }
}

TEST(PlatformApiNotifications, ScriptsClearWhatTheApplicationReceivedAndRegisteringStartsAfresh)
{
    ResetReceivedNotifications();
    HostPropertyListValue received;
    received.members["alertBody"] = HostPropertyListValue::MakeString("Arrived");
    ASSERT_TRUE(AddReceivedLocalNotification(received));
    ASSERT_EQ(GetReceivedLocalNotificationList().size(), 1u);
    NotificationServices::ClearLocalNotifications();
    EXPECT_TRUE(GetReceivedLocalNotificationList().empty());

    const uint8_t token[] = {1, 2, 3};
    SetRemoteNotificationDeviceToken(token, sizeof(token));
    SetRemoteNotificationError("offline");
    NotificationServices::RegisterForRemoteNotificationTypes(static_cast<KestoEngine::RemoteNotificationType>(7));
    EXPECT_EQ(GetRegisteredRemoteNotificationTypes(), 7);
    EXPECT_FALSE(GetRemoteNotificationDeviceToken().has_value());
    EXPECT_TRUE(GetRemoteNotificationError().empty());
    ResetReceivedNotifications();
}

// What the authentication and friends callbacks answered last (-1: nothing yet).
int32_t g_AuthenticateResult = -1;
int32_t g_FriendsResult = -1;

// The textures a test's sign-in made (the local user's image and the stand-in photo) go with it.
void DestroyTexturesMadeSince(const std::vector<::Object*>& before)
{
    DynamicArray<::Object*> textures(kMemTempAlloc);
    FindObjectsOfClass(::Texture2D::kClassID, &textures, true);
    for (::Object* texture : textures)
        if (std::find(before.begin(), before.end(), texture) == before.end())
            DestroyObjectChecked(texture, true);
}

std::vector<::Object*> TexturesNow()
{
    DynamicArray<::Object*> textures(kMemTempAlloc);
    FindObjectsOfClass(::Texture2D::kClassID, &textures, true);
    return std::vector<::Object*>(textures.begin(), textures.end());
}

void ListenForAnswers()
{
    lintra::EnsureClassInitialized(&lintra::ClassStorage<GameCenterPlatform>());
    GameCenterPlatform::StaticConstructor();
    g_AuthenticateResult = -1;
    g_FriendsResult = -1;
    using KestoEngine::SocialPlatforms::BoolCallback;
    GameCenterPlatform::s_AuthenticateCallback =
        System::DelegateFromLambda<BoolCallback>([](bool result) { g_AuthenticateResult = result ? 1 : 0; });
    GameCenterPlatform::s_FriendsCallback =
        System::DelegateFromLambda<BoolCallback>([](bool result) { g_FriendsResult = result ? 1 : 0; });
}

TEST(PlatformApiGameCenter, WithoutGameCenterEveryAnswerIsNo)
{
    const std::vector<::Object*> before = TexturesNow();
    ListenForAnswers();
    GameCenterPlatform::Internal_Authenticate();
    EXPECT_EQ(g_AuthenticateResult, 0);
    EXPECT_FALSE(GameCenterPlatform::Internal_Authenticated());
    EXPECT_EQ(System::StringMembers::ToUTF8(GameCenterPlatform::Internal_UserName()), "");
    EXPECT_FALSE(GameCenterPlatform::Internal_Underage());
    GameCenterPlatform::Internal_LoadFriends();
    EXPECT_EQ(g_FriendsResult, 0);
    GameCenterPlatform::Internal_ReportScore(10, Text("board"));
    GameCenterPlatform::Internal_ReportProgress(Text("achievement"), 50.0);
    GameCenterPlatform::Internal_ShowAchievementsUI();
    GameCenterPlatform::Internal_ShowDefaultAchievementBanner(true);

    // A second load lets the first request go; Dispose clears the field and may come twice.
    GcLeaderboard* board = NewManaged<GcLeaderboard>();
    board->Internal_LoadScores(Text("board"), 1, 10, 0, 2);
    const intptr_t first = board->m_InternalLeaderboard;
    EXPECT_NE(first, 0);
    board->Internal_LoadScores(Text("board"), 1, 10, 0, 2);
    EXPECT_NE(board->m_InternalLeaderboard, 0);
    EXPECT_FALSE(board->Loading());
    board->Dispose();
    EXPECT_EQ(board->m_InternalLeaderboard, 0);
    board->Dispose();
    EXPECT_FALSE(board->Loading());
    DestroyTexturesMadeSince(before);
}

TEST(PlatformApiGameCenter, QueuedAnswersReachTheScriptsOnePerFrameOldestFirst)
{
    const std::vector<::Object*> before = TexturesNow();
    ListenForAnswers();
    QueueGameCenterCallback("AuthenticateCallbackWrapper", 1);
    QueueGameCenterCallback("FriendsCallbackWrapper", 0);
    QueueGameCenterCallback("FriendsCallbackWrapper", 1);
    // The player's frame ends with the step the bindings installed.
    void (*const endOfFrame)() = GetPlayerLoopHooks().gameCenterStep;
    ASSERT_NE(endOfFrame, nullptr);
    const int32_t expected[][2] = {{1, -1}, {1, 0}, {1, 1}, {1, 1}};
    for (const auto& [authenticate, friends] : expected)
    {
        endOfFrame();
        EXPECT_EQ(g_AuthenticateResult, authenticate);
        EXPECT_EQ(g_FriendsResult, friends);
    }
    DestroyTexturesMadeSince(before);
}
} // namespace
} // namespace PlatformApiTests
