#include "Game/Shell/FBManager.h"

#include "Game/Analysis/AnalysisUI.h"
#include "Game/Shell/CSVReader.h"
#include "Game/Shell/FaceBookConnectController.h"
#include "Game/Shell/FirstInstance.h"
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/GuiKit/dfButton.h"
#include "Kits/GuiKit/dfGUIManager.h"
#include "Kits/GuiKit/dfLabel.h"
#include "Kits/GuiKit/dfPanel.h"
#include "Kits/Json/JsonArray.h"
#include "Kits/Json/JsonObject.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/Application/Application.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/YieldInstructions.h"

#include <string>

namespace Game
{
// clang-format off
LINTRA_CLASS(FBManager, "Assembly-CSharp.dll", "", "FBManager", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_STATIC_FIELD(instance, lintra::kFieldPublic)
    LINTRA_FIELD(gameManager, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

FBManager* FBManager::instance = nullptr;

namespace
{
constexpr const char* kPublishPermission = "publish_actions";
constexpr const char* kAppShareLine = "[Facebook] Doing FB.Feed for app share";
// The shared posts all say so, whatever their kind.
constexpr const char* kWallPostLine = "[Facebook] Doing FB.Feed for slide count share";

// The closing paragraph of the posts: ". ", a line break, and the call to join the players.
constexpr const char* kJoinThem = ". \nJoin them and help fight cancer directly!";
constexpr const char* kJoinMe = ". \nJoin me and help fight cancer directly!";
constexpr const char* kGameBlurb = "Flipwell, a fun new puzzle game from Halvory that aids in the vital work of VAEL";

// What a post's answer says: not the expected JSON, cancelled, or sent.
enum class PostOutcome
{
    Unreadable,
    Cancelled,
    Sent,
};

// What a feed result handler logs: the error, the cancel and the success lines, and whether it
// logs the answer's text first.
struct PostAnswerLines
{
    const char* error;
    const char* cancelled;
    const char* sent;
    bool logsText;
};

constexpr PostAnswerLines kAppShareLines = {"[Facebook] Error sending app share post: ",
                                            "[Facebook] App share post cancelled.",
                                            "[Facebook] App share post sent successfully.", true};
constexpr PostAnswerLines kSlideShareLines = {"[Facebook] Error sending slide count share post: ",
                                              "[Facebook] Slide count share post cancelled.",
                                              "[Facebook] Slide count share post sent successfully.", false};

// Reads and logs a post's result: an error text, or an answer that is not a JSON object, sends
// nothing more; "cancelled" with the value "true" is a cancel; any other object a sent post.
PostOutcome HandlePostAnswer(Kits::FBResult* result, const PostAnswerLines& lines)
{
    if (result == nullptr)
        return PostOutcome::Unreadable;
    if (!System::StringMembers::IsNullOrEmpty(result->get_Error()))
    {
        GameLog(lines.error + GameUtf8(result->get_Error()));
        return PostOutcome::Unreadable;
    }
    if (lines.logsText)
        GameLog("[Facebook] Result text: " + GameUtf8(result->get_Text()));
    Json::JsonNode* answer = Json::JsonNode::Parse(result->get_Text());
    if (answer->get_Error() != nullptr || !lintra::IsInst<Json::JsonObject>(answer))
        return PostOutcome::Unreadable;
    const bool cancelled = GameUtf8(answer->get_Item(GameText("cancelled"))->get_Value()) == "true";
    GameLog(cancelled ? lines.cancelled : lines.sent);
    return cancelled ? PostOutcome::Cancelled : PostOutcome::Sent;
}

// Whether the permission answer declines the permission: an entry naming it with a status other
// than "granted". False with `readable` false when the answer is not the expected list.
bool DeclinesPermission(lintra::String* text, lintra::String* permission, bool& readable)
{
    Json::JsonNode* answer = Json::JsonNode::Parse(text);
    Json::JsonNode* list = answer->get_Error() == nullptr ? answer->get_Item(GameText("data")) : nullptr;
    readable = list != nullptr && lintra::IsInst<Json::JsonArray>(list);
    if (!readable)
        return false;
    bool declined = false;
    for (int32_t i = 0; i < list->get_Count(); ++i)
    {
        Json::JsonNode* entry = list->get_Item(i);
        if (System::StringMembers::Equals(entry->get_Item(GameText("permission"))->get_Value(), permission) &&
            GameUtf8(entry->get_Item(GameText("status"))->get_Value()) != "granted")
            declined = true;
    }
    return declined;
}

std::string SceneName()
{
    return GameUtf8(KestoEngine::Application::get_loadedLevelName());
}

KestoEngine::WaitForEndOfFrame* EndOfFrame()
{
    auto* wait = lintra::New<KestoEngine::WaitForEndOfFrame>(&lintra::ClassStorage<KestoEngine::WaitForEndOfFrame>());
    wait->ctor();
    return wait;
}

KestoEngine::WaitForSeconds* Seconds(float seconds)
{
    auto* wait = lintra::New<KestoEngine::WaitForSeconds>(&lintra::ClassStorage<KestoEngine::WaitForSeconds>());
    wait->ctor(seconds);
    return wait;
}

template <class Control>
Control* ControlAt(const std::string& path)
{
    KestoEngine::GameObject* object = KestoEngine::GameObject::Find(GameText(path));
    return object != nullptr ? object->GetComponent<Control>() : nullptr;
}

// Sets the label at `path`; a missing label skips it.
void SetLabel(const std::string& path, lintra::String* text)
{
    if (dfLabel* label = ControlAt<dfLabel>(path))
        label->set_Text(text);
    else
        GameWarning("[Facebook] No label \"" + path + "\" to set");
}

// Calls `step` on the connect controller of each holder in the scene.
template <class Step>
void ForEachHolder(Step step)
{
    for (const char* holder : {FBManager::kOptionsHolderName, FBManager::kStartHolderName})
        if (auto* controller = ControlAt<FaceBookConnectController>(holder))
            step(controller);
}

System::Collections::IteratorBlock PostAtEndOfFrame(FBManager* self, lintra::String* text,
                                                    Kits::FacebookDelegate* callback, const char* logLine)
{
    co_yield EndOfFrame();
    GameLog(logLine);
    GameManager* game = GameManager::instance;
    lintra::String* empty = System::StringMembers::Empty();
    lintra::String* link = game != nullptr ? game->sharedAppPageLink : empty;
    Kits::FB::Feed(empty, link, self->postHeader, self->postHeader, text, empty, empty, empty, empty, empty, nullptr,
                   callback);
}

System::Collections::IteratorBlock CheckPermissions(FBManager* self)
{
    co_yield EndOfFrame();
    Kits::FB::API(GameText(FBManager::kPermissionsQuery), Kits::HttpMethod::GET,
                  System::NewDelegate<Kits::FacebookDelegate, &FBManager::gotThePermissions>(self), nullptr);
}

System::Collections::IteratorBlock RevokePermissions(FBManager* self)
{
    co_yield EndOfFrame();
    Kits::FB::API(GameText(FBManager::kPermissionsQuery), Kits::HttpMethod::DELETE,
                  System::NewDelegate<Kits::FacebookDelegate, &FBManager::nopermissions>(self), nullptr);
}

System::Collections::IteratorBlock PollLogout(FBManager* self)
{
    co_yield Seconds(FBManager::kLogoutPollSeconds);
    while (Kits::FB::get_IsLoggedIn())
        co_yield Seconds(FBManager::kLogoutPollSeconds);
    self->attemptToUpdatebuttons();
}
} // namespace

void FBManager::ctor()
{
    MonoBehaviour::ctor();
    permissionNeededtoPost = GameText(kPublishPermission);
    tempStringtoSend = System::StringMembers::Empty();
    isWaitingType = System::StringMembers::Empty();
    const std::string blurb = kGameBlurb;
    postHeader = GameText("Flipwell");
    appShareText = GameText("I am now playing " + blurb + kJoinThem);
    levelTextBefore = GameText("I just completed Level ");
    levelTextAfter = GameText(" in " + blurb + kJoinThem);
    firstSlideText = GameText("I just analysed my first slide in " + blurb + kJoinMe);
    slideCountTextBefore = GameText("I have now analysed ");
    slideCountTextAfter = GameText(" slides in " + blurb + kJoinMe);
    achievementTextBefore = GameText("I got ");
    achievementTextAfter = GameText(" achievement in Flipwell");
    completedWorldText = GameText("I just completed the world in " + blurb + kJoinThem);
    invitationTitle = GameText("Share?");
    invitationBody = GameText("Tell your friends about Flipwell and we'll give you a Special Reward!");
    invitationButton = GameText("Share");
}

void FBManager::Awake()
{
    KeepFirstInstance(instance, this);
}

void FBManager::Start()
{
    // A later copy is on its way out: the client stays with the one that started first.
    if (instance != this)
        return;
    gameManager = GameManager::instance;
    if (gameManager != nullptr && gameManager->LOCALISATION_ENABLED)
    {
        lintra::String* space = GameText(" ");
        postHeader = LocalisedText("FACEBOOKone", postHeader);
        appShareText = LocalisedText("FACEBOOKtwo", appShareText);
        levelTextBefore = LocalisedText("FACEBOOKfive", levelTextBefore);
        levelTextAfter = LocalisedText("FACEBOOKsix", levelTextAfter);
        firstSlideText = LocalisedText("FACEBOOKfourteen", firstSlideText);
        slideCountTextBefore = System::StringMembers::Concat(LocalisedText("FACEBOOKfifteen", slideCountTextBefore), space);
        slideCountTextAfter = System::StringMembers::Concat(space, LocalisedText("FACEBOOKsixteen", slideCountTextAfter));
        completedWorldText = LocalisedText("FACEBOOKten", completedWorldText);
        invitationTitle = LocalisedText("FACEBOOKeleven", invitationTitle);
        invitationBody = LocalisedText("FACEBOOKtwelve", invitationBody);
        invitationButton = LocalisedText("REVERSIfifty", invitationButton);
    }
    CallFBInit();
}

void FBManager::CallFBInit()
{
    if (isInit)
        return;
    Kits::FB::Init(System::NewDelegate<Kits::ServiceAction, &FBManager::OnInitComplete>(this),
                   System::NewDelegate<Kits::HideGameDelegate, &FBManager::OnHideKesto>(this), nullptr);
}

void FBManager::OnInitComplete()
{
    GameLog(std::string("FB.Init completed: Is user logged in? ") + BoolText(Kits::FB::get_IsLoggedIn()));
    isInit = true;
    attemptToUpdatebuttons();
}

void FBManager::OnHideKesto(bool isGameShown)
{
    GameLog(std::string("Is game showing? ") + BoolText(isGameShown));
}

bool FBManager::isLoggedIn()
{
    return Kits::FB::get_IsLoggedIn();
}

bool FBManager::IsLoggedIn()
{
    return true;
}

lintra::String* FBManager::getUserID()
{
    return Kits::FB::get_IsLoggedIn() ? Kits::FB::get_UserId() : GameText("Empty");
}

void FBManager::ConnectToggle()
{
    waitToattemptToUpdatebuttons();
    if (isLoggedIn())
        StartCoroutine(removePermissions());
    else
        CallFBLogin();
}

void FBManager::ConnectToggleAndWaitAndSendPost(lintra::String* type, lintra::String* s, int32_t id)
{
    isWaitingType = type != nullptr ? type : System::StringMembers::Empty();
    tempStringtoSend = s;
    tempIdToSend = id;
    isWaitingToSend = true;
    ConnectToggle();
}

void FBManager::CallFBLogin()
{
    if (!Kits::FB::get_IsLoggedIn())
        Kits::FB::Login(permissionNeededtoPost, System::NewDelegate<Kits::FacebookDelegate, &FBManager::LoginCallback>(this));
}

void FBManager::LoginCallback(Kits::FBResult* result)
{
    lintra::String* error = result != nullptr ? result->get_Error() : nullptr;
    if (!System::StringMembers::IsNullOrEmpty(error))
        GameLog("[Facebook] Login failed: " + GameUtf8(error));
    else if (Kits::FB::get_IsLoggedIn())
    {
        GameLog("[Facebook] Logged in; checking the permission to post");
        StartCoroutine(CheckPermissionsOnLogin());
    }
    else
        GameLog("[Facebook] Login cancelled");
    attemptToUpdatebuttons();
}

System::Collections::IEnumerator* FBManager::CheckPermissionsOnLogin()
{
    return CheckPermissions(this);
}

void FBManager::gotThePermissions(Kits::FBResult* result)
{
    bool readable = false;
    const bool declined =
        DeclinesPermission(result != nullptr ? result->get_Text() : nullptr, permissionNeededtoPost, readable);
    if (!readable)
    {
        GameLog("[Facebook] The permissions answer is not the list expected; nothing changes");
        return;
    }
    if (declined)
    {
        GameLog("[Facebook] The permission to post was declined: revoking and logging out");
        StartCoroutine(removePermissions());
        return;
    }
    if (SceneName() == "Analysis")
        openAnalysisSharePopup();
    else
        openSharePopup();
    sendPostThatIsWaiting();
}

System::Collections::IEnumerator* FBManager::removePermissions()
{
    return RevokePermissions(this);
}

void FBManager::nopermissions(Kits::FBResult*)
{
    Kits::FB::Logout();
    attemptToUpdatebuttons();
    StartCoroutine(waitingForLogOut());
}

System::Collections::IEnumerator* FBManager::waitingForLogOut()
{
    return PollLogout(this);
}

KestoEngine::GameObject* FBManager::ShowPopup(KestoEngine::GameObject* prefab, const char* what)
{
    KestoEngine::GameObject* root = KestoEngine::GameObject::Find(GameText("UI Root"));
    if (prefab == nullptr || root == nullptr)
    {
        GameWarning(std::string("[Facebook] No ") + (prefab == nullptr ? "prefab" : "\"UI Root\"") + " to show " + what);
        return nullptr;
    }
    auto* popup = lintra::As<KestoEngine::GameObject>(KestoEngine::Object::Instantiate(prefab));
    popup->get_transform()->set_parent(root->get_transform());
    dfGUIManager* manager = root->GetComponent<dfGUIManager>();
    dfPanel* panel = popup->GetComponent<dfPanel>();
    if (manager != nullptr && panel != nullptr)
        panel->set_Width(manager->GetScreenSize().x);
    return popup;
}

void FBManager::openSharePopup()
{
    attemptToUpdatebuttons();
    GameManager* game = GameManager::instance;
    if (game == nullptr)
        return;
    if (!game->userSharedAppInfo)
    {
        if (KestoEngine::GameObject* popup = ShowPopup(AskUserTooSharAppPrefab, "the share invitation"))
        {
            game->userSharedAppInfo = true;
            game->SavePrefs();
            const std::string name = GameUtf8(popup->get_name());
            SetLabel(name + "/Label_Title", invitationTitle);
            SetLabel(name + "/Label_Body", invitationBody);
            if (dfButton* yes = ControlAt<dfButton>(name + "/Buttons/YES"))
                yes->set_Text(invitationButton);
        }
    }
    game->linkMetricsIDtoFaceBookID(Kits::FB::get_UserId());
}

void FBManager::openAnalysisSharePopup()
{
    attemptToUpdatebuttons();
    GameManager* game = GameManager::instance;
    if (game == nullptr)
        return;
    if (!game->userSharedAppInfo)
    {
        AnalysisUI* analysis = ControlAt<AnalysisUI>(AnalysisUI::kObjectName);
        KestoEngine::GameObject* panel = analysis != nullptr ? analysis->AnalysisSharePanel : nullptr;
        if (panel != nullptr)
        {
            panel->SetActive(true);
            game->userSharedAppInfo = true;
            game->SavePrefs();
            const std::string name = GameUtf8(panel->get_name());
            SetLabel(name + "/Panel_Popup/Label_Title", invitationTitle);
            SetLabel(name + "/Panel_Popup/Label_Body", invitationBody);
        }
        else
            GameWarning("[Facebook] No analysis share panel to show the invitation on");
    }
    game->linkMetricsIDtoFaceBookID(Kits::FB::get_UserId());
}

void FBManager::shareAppOnFaceBook()
{
    StartCoroutine(PostAtEndOfFrame(this, appShareText,
                                    System::NewDelegate<Kits::FacebookDelegate, &FBManager::ShareAppCallback>(this),
                                    kAppShareLine));
}

void FBManager::ShareAppCallback(Kits::FBResult* result)
{
    if (HandlePostAnswer(result, kAppShareLines) == PostOutcome::Sent)
        userHasSharedOurApp();
    attemptToUpdatebuttons();
}

void FBManager::userHasSharedOurApp()
{
    GameManager* game = GameManager::instance;
    if (game == nullptr || game->GotTheBird || !game->userSharedAppInfo)
        return;
    game->GotTheBird = true;
    KestoEngine::GameObject* award = ShowPopup(FaceBookBirdAwardPrefab, "the bird award");
    if (award == nullptr || !game->LOCALISATION_ENABLED)
        return;
    const std::string name = GameUtf8(award->get_name());
    SetLabel(name + "/FBB_Title", LocalisedText("INFOthirtyfive", "Thank you for sharing!"));
    SetLabel(name + "/FBB_Text", LocalisedText("INFOthirtysix", "Here is your special reward: a friendly bird now flies over your world."));
}

void FBManager::SendPostWithMagic(lintra::String* text, Kits::FacebookDelegate* callback, const char* logLine)
{
    StartCoroutine(PostAtEndOfFrame(this, text, callback, logLine));
}

void FBManager::sendLevelProgressToWall(lintra::String* s, int32_t)
{
    SendPostWithMagic(System::StringMembers::Concat(levelTextBefore, s, levelTextAfter), nullptr, kWallPostLine);
}

void FBManager::sendSlideProgressToWall(int32_t)
{
    GameManager* game = GameManager::instance;
    const int32_t slides = game != nullptr ? game->slidesAnalysed : 0;
    lintra::String* text =
        slides == 1 ? firstSlideText
                    : System::StringMembers::Concat(slideCountTextBefore, GameText(std::to_string(slides)), slideCountTextAfter);
    SendPostWithMagic(text, System::NewDelegate<Kits::FacebookDelegate, &FBManager::SlideShareCallback>(this),
                      kWallPostLine);
}

void FBManager::sendAchievementToWall(lintra::String* s, int32_t)
{
    SendPostWithMagic(System::StringMembers::Concat(achievementTextBefore, s, achievementTextAfter), nullptr,
                      kWallPostLine);
}

void FBManager::sendEndofWorldToWall(lintra::String*, int32_t)
{
    SendPostWithMagic(completedWorldText, nullptr, kWallPostLine);
}

void FBManager::SlideShareCallback(Kits::FBResult* result)
{
    HandlePostAnswer(result, kSlideShareLines);
    attemptToUpdatebuttons();
}

void FBManager::sendPostThatIsWaiting()
{
    if (!isWaitingToSend)
        return;
    isWaitingToSend = false;
    const std::string kind = GameUtf8(isWaitingType);
    if (kind == "Reversi")
        sendLevelProgressToWall(tempStringtoSend, tempIdToSend);
    else if (kind == "Analysis")
        sendSlideProgressToWall(tempIdToSend);
    else if (kind == "Achievement")
        sendAchievementToWall(tempStringtoSend, tempIdToSend);
    else if (kind == "GOnameID")
        sendEndofWorldToWall(tempStringtoSend, tempIdToSend);
}

void FBManager::attemptToUpdatebuttons()
{
    ForEachHolder([](FaceBookConnectController* controller) { controller->upDateButton(); });
}

void FBManager::waitToattemptToUpdatebuttons()
{
    ForEachHolder([](FaceBookConnectController* controller) { controller->SetNull(); });
}
} // namespace Game
