#include "Runtime/Bindings/GameCenterBindings.h"

#include "Platform/iOS/GameCenter/AchievementWrapper.h"
#include "Platform/iOS/GameCenter/GameCenterCallbacks.h"
#include "Platform/iOS/GameCenter/GameCenterPlatformState.h"
#include "Platform/iOS/GameCenter/GameCenterTextures.h"
#include "Platform/iOS/GameCenter/GameKitClasses.h"
#include "Platform/iOS/GameCenter/LeaderboardWrapper.h"
#include "Platform/iOS/GameCenter/PlayerWrapper.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Player/PlayerLoop.h"
#include "ScriptingAPI/SocialPlatforms/GameCenter/GcLeaderboard.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
using KestoEngine::SocialPlatforms::GameCenter::GcLeaderboard;

// The all-time scope of the framework's leaderboards.
constexpr int32_t kTimeScopeAllTime = 2;

std::string TextOf(ScriptingString text)
{
    return ScriptingStringIsNull(text) ? std::string() : ScriptingStringToUTF8(text);
}

// A managed string array as a list of texts (StringArrayToNSArray); null gives none.
std::vector<std::string> TextsOf(ScriptingArray array)
{
    std::vector<std::string> texts;
    const int count = array != nullptr ? ScriptingArrayLength(array) : 0;
    for (int i = 0; i < count; ++i)
    {
        ScriptingObject element = ScriptingArrayGetObject(array, i);
        if (element != nullptr)
            texts.push_back(ScriptingStringToUTF8(static_cast<ScriptingString>(element)));
    }
    return texts;
}

bool IsAuthenticated()
{
    HostGameKit* kit = GameKitFor(GameKitClass::LocalPlayer);
    return GetGameCenterPlatformState().IsAvailable() && kit != nullptr && kit->IsAuthenticated();
}

void GameCenter_Internal_Authenticate()
{
    PlayerWrapper::Authenticate();
}

int32_t GameCenter_Internal_Authenticated()
{
    return IsAuthenticated() ? 1 : 0;
}

ScriptingString GameCenter_Internal_UserName()
{
    HostGameKit* kit = GameKitFor(GameKitClass::LocalPlayer);
    const bool available = GetGameCenterPlatformState().IsAvailable() && kit != nullptr;
    return ScriptingStringNew(available ? kit->LocalPlayer().alias.c_str() : "");
}

ScriptingString GameCenter_Internal_UserID()
{
    HostGameKit* kit = GameKitFor(GameKitClass::LocalPlayer);
    const bool available = GetGameCenterPlatformState().IsAvailable() && kit != nullptr;
    return ScriptingStringNew(available ? kit->LocalPlayer().playerID.c_str() : "");
}

int32_t GameCenter_Internal_Underage()
{
    HostGameKit* kit = GameKitFor(GameKitClass::LocalPlayer);
    return GetGameCenterPlatformState().IsAvailable() && kit != nullptr && kit->IsUnderage() ? 1 : 0;
}

ScriptingObject GameCenter_Internal_UserImage()
{
    GameCenterPlatformState& state = GetGameCenterPlatformState();
    if (IsAuthenticated())
    {
        if (ScriptingObject image = state.GetImage())
            return image;
    }
    ScriptingObject placeholder = CreatePlaceholderTexture();
    state.SetImage(placeholder);
    return placeholder;
}

void GameCenter_Internal_LoadFriends()
{
    if (IsAuthenticated())
        PlayerWrapper::LoadFriends();
    else
        InvokeGameCenterCallback("FriendsCallbackWrapper", 0);
}

void GameCenter_Internal_LoadUsers(ScriptingArray userIDs)
{
    PlayerWrapper::LoadUsers(TextsOf(userIDs), false);
}

void GameCenter_Internal_LoadAchievementDescriptions()
{
    GetAchievementWrapper().LoadAchievementDescriptions();
}

void GameCenter_Internal_LoadAchievements()
{
    GetAchievementWrapper().LoadAchievements();
}

void GameCenter_Internal_ReportProgress(ScriptingString identifier, double progress)
{
    GetAchievementWrapper().ReportProgress(TextOf(identifier), progress);
}

void GameCenter_Internal_ShowAchievementsUI()
{
    GetAchievementWrapper().ShowAchievementsUI();
}

void GameCenter_Internal_ResetAllAchievements()
{
    HostGameKit* kit = GameKitFor(GameKitClass::Achievement);
    if (kit == nullptr)
        return;
    kit->ResetAchievements([](HostGKErrorOrNone error) {
        const int32_t result = error ? 0 : 1;
        RunGameCenterCompletionOnMainThread(
            [result] { QueueGameCenterCallback("TriggerResetAchievementCallback", result); });
    });
}

void GameCenter_Internal_ShowDefaultAchievementBanner(int32_t value)
{
    SetShowsCompletionBanner(value != 0);
}

void GameCenter_Internal_ReportScore(int64_t score, ScriptingString category)
{
    HostGameKit* kit = GameKitFor(GameKitClass::Score);
    if (kit == nullptr)
        return;
    HostGKScore report;
    report.category = TextOf(category);
    report.value = score;
    kit->ReportScore(report, [](HostGKErrorOrNone error) {
        const int32_t result = error ? 0 : 1;
        RunGameCenterCompletionOnMainThread([result] { QueueGameCenterCallback("ScoreCallbackWrapper", result); });
    });
}

void GameCenter_Internal_LoadScores(ScriptingString category)
{
    if (GameKitFor(GameKitClass::Leaderboard) == nullptr)
        return;
    auto leaderboard = std::make_shared<HostGKLeaderboard>();
    leaderboard->category = TextOf(category);
    leaderboard->timeScope = kTimeScopeAllTime;
    leaderboard->rangeLocation = 1;
    leaderboard->rangeLength = 1;
    LoadScoresWithBlock(leaderboard, nullptr);
}

void GameCenter_Internal_ShowLeaderboardUI()
{
    GetLeaderboardWrapper().ShowLeaderboardUI(std::nullopt, kTimeScopeAllTime);
}

void GameCenter_Internal_ShowSpecificLeaderboardUI(ScriptingString category, int32_t timeScope)
{
    GetLeaderboardWrapper().ShowLeaderboardUI(TextOf(category), timeScope);
}

GcLeaderboardHandle* HandleOf(GcLeaderboard* self)
{
    return self != nullptr ? reinterpret_cast<GcLeaderboardHandle*>(self->m_InternalLeaderboard) : nullptr;
}

void GcLeaderboard_Dispose(GcLeaderboard* self)
{
    GcLeaderboardHandle* handle = HandleOf(self);
    if (handle == nullptr)
        return;
    self->m_InternalLeaderboard = 0;
    delete handle;
}

// A new handle with a new leaderboard owned by this object (a load before it ends lets the
// earlier handle go; its answer still comes).
std::shared_ptr<HostGKLeaderboard> NewHandle(GcLeaderboard* self)
{
    CheckNotNullOrRaise(self);
    GcLeaderboard_Dispose(self);
    auto* handle = new GcLeaderboardHandle();
    handle->leaderboard = std::make_shared<HostGKLeaderboard>();
    handle->owner = std::make_shared<GcLeaderboardOwner>(self);
    self->m_InternalLeaderboard = reinterpret_cast<intptr_t>(handle);
    return handle->leaderboard;
}

void GcLeaderboard_Internal_LoadScores(GcLeaderboard* self, ScriptingString category, int32_t from, int32_t count,
                                       int32_t playerScope, int32_t timeScope)
{
    std::shared_ptr<HostGKLeaderboard> leaderboard = NewHandle(self);
    leaderboard->category = TextOf(category);
    leaderboard->timeScope = timeScope;
    leaderboard->playerScope = playerScope;
    leaderboard->rangeLocation = from;
    leaderboard->rangeLength = count;
    LoadScoresWithBlock(leaderboard, HandleOf(self)->owner);
}

void GcLeaderboard_Internal_LoadScoresWithUsers(GcLeaderboard* self, ScriptingString category, int32_t timeScope,
                                                ScriptingArray userIDs)
{
    std::shared_ptr<HostGKLeaderboard> leaderboard = NewHandle(self);
    leaderboard->playerIDs = TextsOf(userIDs);
    leaderboard->category = TextOf(category);
    leaderboard->timeScope = timeScope;
    leaderboard->playerScope = 0;
    leaderboard->rangeLocation = 1;
    leaderboard->rangeLength = 10;
    LoadScoresWithBlock(leaderboard, HandleOf(self)->owner);
}

int32_t GcLeaderboard_Loading(GcLeaderboard* self)
{
    const GcLeaderboardHandle* handle = HandleOf(self);
    return handle != nullptr && handle->leaderboard->isLoading ? 1 : 0;
}

} // namespace

void RegisterGameCenterBindings()
{
    GetPlayerLoopHooks().gameCenterStep = &RunGameCenterCallbacks;
    RegisterInternalCall("KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Authenticate",
                         &GameCenter_Internal_Authenticate);
    RegisterInternalCall("KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Authenticated",
                         &GameCenter_Internal_Authenticated);
    RegisterInternalCall("KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserName",
                         &GameCenter_Internal_UserName);
    RegisterInternalCall("KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserID",
                         &GameCenter_Internal_UserID);
    RegisterInternalCall("KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Underage",
                         &GameCenter_Internal_Underage);
    RegisterInternalCall("KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserImage",
                         &GameCenter_Internal_UserImage);
    RegisterInternalCall("KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadFriends",
                         &GameCenter_Internal_LoadFriends);
    RegisterInternalCall("KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadUsers",
                         &GameCenter_Internal_LoadUsers);
    RegisterInternalCall("KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadAchievementDescriptions",
                         &GameCenter_Internal_LoadAchievementDescriptions);
    RegisterInternalCall("KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadAchievements",
                         &GameCenter_Internal_LoadAchievements);
    RegisterInternalCall("KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ReportProgress",
                         &GameCenter_Internal_ReportProgress);
    RegisterInternalCall("KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowAchievementsUI",
                         &GameCenter_Internal_ShowAchievementsUI);
    RegisterInternalCall("KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ResetAllAchievements",
                         &GameCenter_Internal_ResetAllAchievements);
    RegisterInternalCall("KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowDefaultAchievementBanner",
                         &GameCenter_Internal_ShowDefaultAchievementBanner);
    RegisterInternalCall("KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ReportScore",
                         &GameCenter_Internal_ReportScore);
    RegisterInternalCall("KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadScores",
                         &GameCenter_Internal_LoadScores);
    RegisterInternalCall("KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowLeaderboardUI",
                         &GameCenter_Internal_ShowLeaderboardUI);
    RegisterInternalCall("KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowSpecificLeaderboardUI",
                         &GameCenter_Internal_ShowSpecificLeaderboardUI);
    RegisterInternalCall("KestoEngine.SocialPlatforms.GameCenter.GcLeaderboard::Internal_LoadScores", &GcLeaderboard_Internal_LoadScores);
    RegisterInternalCall("KestoEngine.SocialPlatforms.GameCenter.GcLeaderboard::Internal_LoadScoresWithUsers", &GcLeaderboard_Internal_LoadScoresWithUsers);
    RegisterInternalCall("KestoEngine.SocialPlatforms.GameCenter.GcLeaderboard::Loading", &GcLeaderboard_Loading);
    RegisterInternalCall("KestoEngine.SocialPlatforms.GameCenter.GcLeaderboard::Dispose", &GcLeaderboard_Dispose);
}
