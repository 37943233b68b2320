#pragma once

#include "Kits/ClassLibrary/System/Collections/IteratorBlock.h"
#include "Kits/Services/FB.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <cstdint>

// The social-network glue on "FBManager", kept across scene loads: it connects the player's
// account with the permission to publish (and revokes and logs out when that permission was
// declined), shows the one-time invitation to share the game and grants its reward, the bird,
// once the share is posted, and posts to the player's wall. A post asked for while logged out
// waits for the next login with the permission confirmed.
namespace Game
{
struct GameManager;

struct FBManager : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(FBManager, KestoEngine::MonoBehaviour)

    static FBManager* instance;

    static constexpr const char* kObjectName = "FBManager";
    static constexpr const char* kPermissionsQuery = "/me/permissions";
    static constexpr const char* kOptionsHolderName = "FaceBookButtonHolder";
    static constexpr const char* kStartHolderName = "Start_FaceBookButtonHolder";
    // Seconds between the looks at the login state after a logout.
    static constexpr float kLogoutPollSeconds = 0.5f;

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, permissionNeededtoPost)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, AskUserTooSharAppPrefab)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, FaceBookBirdAwardPrefab)
    // Registered in the class block: GameManager.h includes this header.
    GameManager* gameManager;
    // The post waiting for login: its kind ("Reversi", "Analysis", "Achievement", "GOnameID"),
    // text and number.
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, tempStringtoSend)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, tempIdToSend)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, isWaitingType)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, isWaitingToSend)
    // The post texts, English until Start localises them.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, postHeader)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, appShareText)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, levelTextBefore)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, levelTextAfter)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, firstSlideText)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, slideCountTextBefore)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, slideCountTextAfter)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, achievementTextBefore)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, achievementTextAfter)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, completedWorldText)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, invitationTitle)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, invitationBody)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, invitationButton)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, isInit)

    void ctor();

    // Engine messages.
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Awake)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)

    // The client's start.
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, CallFBInit)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnInitComplete)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnHideKesto, bool isGameShown)

    // The login state. IsLoggedIn answers true whatever the client's state (the start screen
    // relies on it); isLoggedIn answers the real one.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, isLoggedIn)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, IsLoggedIn)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, getUserID)

    // Connecting and disconnecting.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ConnectToggle)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ConnectToggleAndWaitAndSendPost, lintra::String* type,
                          lintra::String* s, int32_t id)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, CallFBLogin)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, LoginCallback, Kits::FBResult* result)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, System::Collections::IEnumerator*, CheckPermissionsOnLogin)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, gotThePermissions, Kits::FBResult* result)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, System::Collections::IEnumerator*, removePermissions)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, nopermissions, Kits::FBResult* result)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, System::Collections::IEnumerator*, waitingForLogOut)

    // The invitation and its reward.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, openSharePopup)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, openAnalysisSharePopup)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, shareAppOnFaceBook)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ShareAppCallback, Kits::FBResult* result)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, userHasSharedOurApp)

    // Wall posts; `id` passes through without changing the post.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, sendLevelProgressToWall, lintra::String* s, int32_t id)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, sendSlideProgressToWall, int32_t id)
    // An achievement post; `s` is the achievement's display name.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, sendAchievementToWall, lintra::String* s, int32_t id)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, sendEndofWorldToWall, lintra::String* s, int32_t id)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SlideShareCallback, Kits::FBResult* result)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, sendPostThatIsWaiting)

    // The connect buttons of both holders: refreshed, or greyed while a change runs.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, attemptToUpdatebuttons)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, waitToattemptToUpdatebuttons)

private:
    // Posts `text` to the player's own wall at the end of the frame; the result goes to
    // `callback` (none: nothing handles it).
    void SendPostWithMagic(lintra::String* text, Kits::FacebookDelegate* callback, const char* logLine);
    // Puts a popup made from `prefab` under "UI Root" at the screen's width; null when either
    // is missing.
    KestoEngine::GameObject* ShowPopup(KestoEngine::GameObject* prefab, const char* what);
    // The localised text of `token`, or `fallback` when localisation is off or has no table.
    lintra::String* Localised(const char* token, lintra::String* fallback);
};
} // namespace Game
