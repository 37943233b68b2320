#include "Game/Sample/SampleServices.h"

#include "Game/Sample/SampleLog.h"
#include "Kits/ClassLibrary/System/Collections/IteratorBlock.h"
#include "Kits/ClassLibrary/System/LambdaDelegate.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "Kits/Services/AnalyticsSettings.h"
#include "Kits/Services/Chartboost.h"
#include "Kits/Services/FB.h"
#include "Kits/Services/GameCenterPlugin.h"
#include "Kits/Services/GameThrive.h"
#include "ScriptingAPI/Application/PlatformServices.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/SocialPlatforms/GameCenter/GameCenterPlatform.h"

#include <string>

namespace Sample
{
// clang-format off
LINTRA_CLASS(ServicesDemo, "Assembly-CSharp.dll", "Sample", "ServicesDemo", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

namespace
{
// Named apart from the other sample scripts' helpers: the library may compile as one unit.
lintra::String* ServicesText(const std::string& text)
{
    return System::StringMembers::FromUTF8(text);
}

std::string Utf8(lintra::String* text)
{
    return text != nullptr ? System::StringMembers::ToUTF8(text) : std::string("null");
}

// "error <text>" or "text <text>", as the glue decides between them.
std::string Outcome(Kits::FBResult* result)
{
    if (result->get_Error() != nullptr)
        return "error " + Utf8(result->get_Error());
    return "text " + Utf8(result->get_Text());
}

// One GET of the URL; the outcome is logged in the analytics client's words and the body is not
// read.
System::Collections::IteratorBlock SendAnalyticsRequest(ServicesDemo* self, lintra::String* url)
{
    auto* request = lintra::New<KestoEngine::WWW>(&lintra::ClassStorage<KestoEngine::WWW>());
    request->ctor(url);
    co_yield request;
    lintra::String* error = request->get_error();
    const bool sent = error == nullptr || System::StringMembers::ToUTF8(error).empty();
    self->Say(ServicesText(sent ? "Sending to Kiss successfully" : "Sending to Kiss UN-successfully"));
    request->Dispose();
}

template <class D, class Lambda>
D* Handler(Lambda lambda)
{
    return System::DelegateFromLambda<D>(lambda);
}
} // namespace

void ServicesDemo::Say(lintra::String* text)
{
    KestoEngine::Debug::Log(SampleLine(this, ServicesText("frame " + std::to_string(frame) + " " + Utf8(text))));
}

void ServicesDemo::PostToWall()
{
    Kits::FB::Feed(ServicesText(""), ServicesText("http://localhost/"), ServicesText("Sample header"),
                   ServicesText("Sample header"), ServicesText("I analysed 2 slides"), ServicesText(""),
                   ServicesText(""), ServicesText(""), ServicesText(""), ServicesText(""), nullptr,
                   Handler<Kits::FacebookDelegate>([self = this](Kits::FBResult* result) {
                       self->Say(ServicesText("feed " + Outcome(result)));
                   }));
}

System::Collections::IEnumerator* ServicesDemo::SendRequest(lintra::String* url)
{
    return SendAnalyticsRequest(this, url);
}

void ServicesDemo::Start()
{
    LINTRA_FRAME_AT(&ServicesDemo::Start, "ServicesDemo.cs", 12);
    using Kits::AddHandler;
    ServicesDemo* self = this;
    lintra::String* location = ServicesText("Default");

    AddHandler(Kits::Chartboost::didFailToLoadInterstitial,
               Handler<Kits::AdErrorHandler>([self](lintra::String* where, lintra::String* error) {
                   self->Say(ServicesText("didFailToLoadInterstitial " + Utf8(error) + " at location " + Utf8(where)));
               }));
    AddHandler(Kits::Chartboost::didCacheInterstitial, Handler<Kits::ServiceTextHandler>([self](lintra::String* where) {
                   const bool ready = Kits::Chartboost::hasInterstitial(where);
                   self->Say(ServicesText("didCacheInterstitial " + Utf8(where) + " ready " + (ready ? "True" : "False")));
                   Kits::Chartboost::showInterstitial(where);
               }));
    AddHandler(Kits::Chartboost::shouldDisplayInterstitial,
               Handler<Kits::AdShouldDisplayHandler>([](lintra::String*) { return true; }));
    AddHandler(Kits::Chartboost::didDisplayInterstitial, Handler<Kits::ServiceTextHandler>([self](lintra::String* where) {
                   self->Say(ServicesText("didDisplayInterstitial " + Utf8(where)));
               }));
    AddHandler(Kits::Chartboost::didDismissInterstitial, Handler<Kits::ServiceTextHandler>([self](lintra::String* where) {
                   self->Say(ServicesText("didDismissInterstitial " + Utf8(where)));
               }));
    AddHandler(Kits::Chartboost::didCloseInterstitial, Handler<Kits::ServiceTextHandler>([self](lintra::String* where) {
                   self->Say(ServicesText("didCloseInterstitial " + Utf8(where)));
               }));
    Kits::Chartboost::cacheInterstitial(location);
    Say(ServicesText(std::string("hasInterstitial ") + (Kits::Chartboost::hasInterstitial(location) ? "True" : "False")));
    Kits::Chartboost::showInterstitial(location);

    // Before Init every call answers that the client is not initialised.
    Kits::FB::Login(ServicesText("publish_actions"), Handler<Kits::FacebookDelegate>([self](Kits::FBResult* result) {
                        self->Say(ServicesText("early login " + Outcome(result)));
                    }));
    lintra::String* permissions = ServicesText("/me/permissions");
    auto* onInit = Handler<Kits::ServiceAction>([self, permissions] {
        self->Say(ServicesText(std::string("FB.Init completed: Is user logged in? ") +
                               (Kits::FB::get_IsLoggedIn() ? "True" : "False")));
        Kits::FB::Login(ServicesText("publish_actions"), Handler<Kits::FacebookDelegate>([self, permissions](
                                                              Kits::FBResult* login) {
                            self->Say(ServicesText("login " + Outcome(login) + " logged in " +
                                                   (Kits::FB::get_IsLoggedIn() ? "True" : "False")));
                            for (int post = 0; post < 3; ++post)
                                self->PostToWall();
                            Kits::FB::API(permissions, Kits::HttpMethod::GET, Handler<Kits::FacebookDelegate>([self, permissions](
                                                                                  Kits::FBResult* granted) {
                                              self->Say(ServicesText("permissions " + Outcome(granted)));
                                              Kits::FB::API(permissions, Kits::HttpMethod::DELETE,
                                                            Handler<Kits::FacebookDelegate>([self](Kits::FBResult* revoked) {
                                                                self->Say(ServicesText("revoke " + Outcome(revoked)));
                                                                Kits::FB::Logout();
                                                                self->waitingForLogout = Kits::FB::get_IsLoggedIn();
                                                                self->Say(ServicesText("logout asked"));
                                                            }),
                                                            nullptr);
                                          }),
                                          nullptr);
                        }));
    });
    Kits::FB::Init(onInit, nullptr, nullptr);
    Kits::FB::Init(onInit, nullptr, nullptr);

    Kits::GameThrive::Init(ServicesText("sample-push-app"), ServicesText("000000000000"),
                           Handler<Kits::NotificationReceived>([self](lintra::String* message, lintra::Object*, bool active) {
                               self->Say(ServicesText("HandleNotification: " + Utf8(message) + " active " +
                                                      (active ? "True" : "False")));
                           }));

    AddHandler(Kits::GameCenterPlugin::playerAuthenticated, Handler<Kits::ServiceAction>([self] {
                   self->Say(ServicesText("GCOnPlayerAuthenticated"));
                   Kits::GameCenterPlugin::reportAchievement(ServicesText("sample.first"), 100.0f);
                   Kits::GameCenterPlugin::reportAchievement(ServicesText("sample.second"), 100.0f);
               }));
    AddHandler(Kits::GameCenterPlugin::playerFailedToAuthenticate,
               Handler<Kits::ServiceTextHandler>([self](lintra::String* error) {
                   self->Say(ServicesText("GCOnPlayerFailedToAuthenticate " + Utf8(error)));
                   Kits::GameCenterPlugin::reportAchievement(ServicesText("sample.first"), 100.0f);
               }));
    AddHandler(Kits::GameCenterPlugin::reportAchievementFinished, Handler<Kits::ServiceAction>([self] {
                   self->Say(ServicesText("GCOnReportAchievementFinished"));
               }));
    AddHandler(Kits::GameCenterPlugin::reportAchievementFailed,
               Handler<Kits::ServiceTextHandler>([self](lintra::String* error) {
                   self->Say(ServicesText("GCOnReportAchievementFailed " + Utf8(error)));
               }));
    Kits::GameCenterPlugin::authenticateLocalPlayer(true);

    // The scripts' social platform over the Game Center layer: the sign-in's answer, then a
    // score, which needs a signed-in player.
    using KestoEngine::SocialPlatforms::BoolCallback;
    using KestoEngine::SocialPlatforms::GameCenter::GameCenterPlatform;
    GameCenterPlatform* social = GameCenterPlatform::New();
    social->Authenticate(social->get_localUser(), System::DelegateFromLambda<BoolCallback>([self, social](bool signedIn) {
        self->Say(ServicesText(std::string("social signed in ") + (signedIn ? "True" : "False")));
        social->ReportScore(10, ServicesText("sample.board"),
                            System::DelegateFromLambda<BoolCallback>([self](bool reported) {
                                self->Say(ServicesText(std::string("social score reported ") +
                                                       (reported ? "True" : "False")));
                            }));
    }));

    // The event URL as the analytics client builds it: base, action, key, then the properties,
    // the identity and the escaped event name.
    StartCoroutine(SendRequest(ServicesText(Utf8(Kits::AnalyticsSettings::get_baseURL()) + "e?_k=" +
                                            Utf8(Kits::AnalyticsSettings::get_apiKey()) +
                                            "&_p=Random_ID_SAMPLE&_n=Opened%20game")));
    Say(ServicesText("calls made"));
}

void ServicesDemo::Update()
{
    // Counted after the frame's lines, so that answers delivered before this Update and the
    // Update itself name the same frame.
    if (waitingForLogout && !Kits::FB::get_IsLoggedIn())
    {
        waitingForLogout = false;
        Say(ServicesText("logged out"));
    }
    ++frame;
}

void LinkSampleServices()
{
}
} // namespace Sample
