#include "Runtime/Bindings/GameCenterBindings.h"

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Player/PlayerLoop.h"
#include "ScriptingAPI/Application/GameCenter.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

namespace
{
using KestoEngine::SocialPlatforms::GameCenter::GcLeaderboard;

// Whether the shell's Game Center can be used; false until the layer exists.
bool IsGameCenterUsable()
{
    return false;
}

// A platform leaderboard request and the managed handle that receives its scores.
struct LeaderboardRequest
{
    std::string category;
    int32_t timeScope = 0;
    int32_t playerScope = 0;
    int32_t rangeFrom = 1;
    int32_t rangeCount = 1;
    bool loading = false;
    ScriptingGCHandle owner = 0;
};

ScriptingClass GameCenterPlatformClass()
{
    ScriptingClass klass = GetCommonScriptingClasses().gameCenterPlatform;
    return klass != nullptr ? klass : &lintra::ClassStorage<KestoEngine::SocialPlatforms::GameCenter::GameCenterPlatform>();
}

void InvokeCallback(const char* methodName, int32_t argument)
{
    ScriptingInvocation invocation(GameCenterPlatformClass(), methodName);
    if (argument != kGameCenterCallbackNoArgument)
        invocation.AddInt(argument);
    ScriptingException exception = nullptr;
    invocation.Invoke(&exception);
}

void AnswerCallback(const char* wrapperName, bool result)
{
    InvokeCallback(wrapperName, result ? 1 : 0);
}

struct QueuedCallback
{
    const char* methodName;
    int32_t argument;
};

std::mutex s_CallbackQueueMutex;
std::deque<QueuedCallback> s_CallbackQueue;

void GameCenter_Internal_Authenticate()
{
    // Unusable: answered false at once, without asking the player.
    AnswerCallback("AuthenticateCallbackWrapper", IsGameCenterUsable());
}

int32_t GameCenter_Internal_Authenticated()
{
    return IsGameCenterUsable() ? 1 : 0;
}

ScriptingString GameCenter_EmptyText()
{
    return ScriptingStringNew("");
}

int32_t GameCenter_Internal_Underage()
{
    return 0;
}

ScriptingObject GameCenter_Internal_UserImage()
{
    // No player, so no image to show.
    return nullptr;
}

void GameCenter_Internal_LoadFriends()
{
    AnswerCallback("FriendsCallbackWrapper", false);
}

void GameCenter_Ignore()
{
}

void GameCenter_Internal_LoadUsers(ScriptingArray /*userIDs*/)
{
    // Unusable: nobody can be looked up, so the users callback gets an empty list at once.
    ScriptingClass profileClass = GetCommonScriptingClasses().gcUserProfileData;
    if (profileClass == nullptr)
        profileClass = &lintra::ClassStorage<lintra::Object>();
    ScriptingInvocation invocation(GameCenterPlatformClass(), "UsersCallbackWrapper");
    invocation.AddArray(ScriptingArrayNew(profileClass, 0));
    ScriptingException exception = nullptr;
    invocation.Invoke(&exception);
}

void GameCenter_Internal_ReportProgress(ScriptingString /*id*/, double /*progress*/)
{
}

void GameCenter_Internal_ReportScore(int64_t /*score*/, ScriptingString /*category*/)
{
}

void GameCenter_Internal_LoadScores(ScriptingString /*category*/)
{
}

void GameCenter_Internal_ShowSpecificLeaderboardUI(ScriptingString /*category*/, int32_t /*timeScope*/)
{
}

void GameCenter_Internal_ShowDefaultAchievementBanner(int32_t /*value*/)
{
}

LeaderboardRequest* RequestOf(GcLeaderboard* self)
{
    return self != nullptr ? reinterpret_cast<LeaderboardRequest*>(self->m_InternalLeaderboard) : nullptr;
}

void ReleaseRequest(GcLeaderboard* self)
{
    LeaderboardRequest* request = RequestOf(self);
    if (request == nullptr)
        return;
    self->m_InternalLeaderboard = 0;
    if (request->owner != 0)
        ScriptingGCHandleFree(request->owner);
    delete request;
}

LeaderboardRequest& StartRequest(GcLeaderboard* self, ScriptingString category, int32_t timeScope,
                                 int32_t playerScope, int32_t from, int32_t count)
{
    // A second load lets the first request go instead of leaking it.
    ReleaseRequest(self);
    auto* request = new LeaderboardRequest();
    request->owner = ScriptingGCHandleNewWeak(self);
    request->category = ScriptingStringIsNull(category) ? std::string() : ScriptingStringToUTF8(category);
    request->timeScope = timeScope;
    request->playerScope = playerScope;
    request->rangeFrom = from;
    request->rangeCount = count;
    // Without Game Center the request ends before it starts, with no scores.
    request->loading = IsGameCenterUsable();
    self->m_InternalLeaderboard = reinterpret_cast<intptr_t>(request);
    return *request;
}

void GcLeaderboard_Internal_LoadScores(GcLeaderboard* self, ScriptingString category, int32_t from, int32_t count,
                                       int32_t playerScope, int32_t timeScope)
{
    CheckNotNullOrRaise(self);
    StartRequest(self, category, timeScope, playerScope, from, count);
}

void GcLeaderboard_Internal_LoadScoresWithUsers(GcLeaderboard* self, ScriptingString category, int32_t timeScope,
                                                lintra::Object* /*userIDs*/)
{
    CheckNotNullOrRaise(self);
    StartRequest(self, category, timeScope, 0, 1, 10);
}

int32_t GcLeaderboard_Loading(GcLeaderboard* self)
{
    const LeaderboardRequest* request = RequestOf(self);
    return request != nullptr && request->loading ? 1 : 0;
}

void GcLeaderboard_Dispose(GcLeaderboard* self)
{
    ReleaseRequest(self);
}
} // namespace

void QueueGameCenterCallback(const char* methodName, int32_t argument)
{
    std::lock_guard<std::mutex> lock(s_CallbackQueueMutex);
    s_CallbackQueue.push_back({methodName, argument});
}

void RunGameCenterCallbacks()
{
    QueuedCallback next;
    {
        std::lock_guard<std::mutex> lock(s_CallbackQueueMutex);
        if (s_CallbackQueue.empty())
            return;
        next = s_CallbackQueue.front();
        s_CallbackQueue.pop_front();
    }
    // Called without the lock: a callback that leads to another request queues its answer.
    InvokeCallback(next.methodName, next.argument);
}

void RegisterGameCenterBindings()
{
    GetPlayerLoopHooks().gameCenterStep = &RunGameCenterCallbacks;
    RegisterInternalCall(
        "KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Authenticate", &GameCenter_Internal_Authenticate);
    RegisterInternalCall(
        "KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Authenticated", &GameCenter_Internal_Authenticated);
    RegisterInternalCall(
        "KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserName", &GameCenter_EmptyText);
    RegisterInternalCall(
        "KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserID", &GameCenter_EmptyText);
    RegisterInternalCall(
        "KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Underage", &GameCenter_Internal_Underage);
    RegisterInternalCall(
        "KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserImage", &GameCenter_Internal_UserImage);
    RegisterInternalCall(
        "KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadFriends", &GameCenter_Internal_LoadFriends);
    RegisterInternalCall(
        "KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadUsers", &GameCenter_Internal_LoadUsers);
    RegisterInternalCall(
        "KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadAchievementDescriptions", &GameCenter_Ignore);
    RegisterInternalCall(
        "KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadAchievements", &GameCenter_Ignore);
    RegisterInternalCall(
        "KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ReportProgress", &GameCenter_Internal_ReportProgress);
    RegisterInternalCall(
        "KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ReportScore", &GameCenter_Internal_ReportScore);
    RegisterInternalCall(
        "KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadScores", &GameCenter_Internal_LoadScores);
    RegisterInternalCall(
        "KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowAchievementsUI", &GameCenter_Ignore);
    RegisterInternalCall(
        "KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowLeaderboardUI", &GameCenter_Ignore);
    RegisterInternalCall(
        "KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowSpecificLeaderboardUI", &GameCenter_Internal_ShowSpecificLeaderboardUI);
    RegisterInternalCall(
        "KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ResetAllAchievements", &GameCenter_Ignore);
    RegisterInternalCall(
        "KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowDefaultAchievementBanner",
                         &GameCenter_Internal_ShowDefaultAchievementBanner);
    RegisterInternalCall(
        "KestoEngine.SocialPlatforms.GameCenter.GcLeaderboard::Internal_LoadScores",
                         &GcLeaderboard_Internal_LoadScores);
    RegisterInternalCall(
        "KestoEngine.SocialPlatforms.GameCenter.GcLeaderboard::Internal_LoadScoresWithUsers",
                         &GcLeaderboard_Internal_LoadScoresWithUsers);
    RegisterInternalCall(
        "KestoEngine.SocialPlatforms.GameCenter.GcLeaderboard::Loading", &GcLeaderboard_Loading);
    RegisterInternalCall(
        "KestoEngine.SocialPlatforms.GameCenter.GcLeaderboard::Dispose", &GcLeaderboard_Dispose);
}
