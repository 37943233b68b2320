#include "ScriptingAPI/Application/GameCenter.h"

#include "ScriptingAPI/Core/InternalCallBinding.h"

namespace KestoEngine::SocialPlatforms::GameCenter
{
int32_t GameCenterPlatform::s_AuthenticateResult = -1;
int32_t GameCenterPlatform::s_FriendsResult = -1;
lintra::ArrayOf<lintra::Object*>* GameCenterPlatform::s_Users = nullptr;

// clang-format off
LINTRA_CLASS(GameCenterPlatform, "KestoEngine.dll", "KestoEngine.SocialPlatforms.GameCenter", "GameCenterPlatform", lintra::Object, lintra::kClassPublic)
    LINTRA_STATIC_FIELD(s_AuthenticateResult, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_FriendsResult, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_Users, lintra::kFieldPrivate)
    LINTRA_METHOD(AuthenticateCallbackWrapper, lintra::kMethodPrivate)
    LINTRA_METHOD(FriendsCallbackWrapper, lintra::kMethodPrivate)
    LINTRA_METHOD(UsersCallbackWrapper, lintra::kMethodPrivate)
    LINTRA_METHOD(Internal_Authenticate, lintra::kMethodPrivate)
    LINTRA_METHOD(Internal_Authenticated, lintra::kMethodPrivate)
LINTRA_END()
LINTRA_CLASS(GcLeaderboard, "KestoEngine.dll", "KestoEngine.SocialPlatforms.GameCenter", "GcLeaderboard", lintra::Object, lintra::kClassPublic)
    LINTRA_FIELD(m_InternalLeaderboard, lintra::kFieldPrivate)
    LINTRA_METHOD(Loading, lintra::kMethodPublic)
    LINTRA_METHOD(Dispose, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkGameCenterClasses()
{
}

void GameCenterPlatform::AuthenticateCallbackWrapper(int32_t result)
{
    s_AuthenticateResult = result != 0 ? 1 : 0;
}

void GameCenterPlatform::FriendsCallbackWrapper(int32_t result)
{
    s_FriendsResult = result != 0 ? 1 : 0;
}

void GameCenterPlatform::UsersCallbackWrapper(lintra::ArrayOf<lintra::Object*>* users)
{
    s_Users = users;
}

void GameCenterPlatform::Internal_Authenticate()
{
    static void (*s_Function)() = nullptr;
    BindInternalCall(s_Function, "KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Authenticate()")();
}

bool GameCenterPlatform::Internal_Authenticated()
{
    static int32_t (*s_Function)() = nullptr;
    return BindInternalCall(s_Function,
                            "KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Authenticated()")() !=
           0;
}

lintra::String* GameCenterPlatform::Internal_UserName()
{
    static lintra::String* (*s_Function)() = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserName()")();
}

lintra::String* GameCenterPlatform::Internal_UserID()
{
    static lintra::String* (*s_Function)() = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserID()")();
}

bool GameCenterPlatform::Internal_Underage()
{
    static int32_t (*s_Function)() = nullptr;
    return BindInternalCall(s_Function,
                            "KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Underage()")() != 0;
}

void GameCenterPlatform::Internal_LoadFriends()
{
    static void (*s_Function)() = nullptr;
    BindInternalCall(s_Function, "KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadFriends()")();
}

void GameCenterPlatform::Internal_LoadUsers(lintra::ArrayOf<lintra::String*>* userIds)
{
    static void (*s_Function)(lintra::ArrayOf<lintra::String*>*) = nullptr;
    BindInternalCall(s_Function,
                     "KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadUsers(System.String[])")(userIds);
}

void GameCenterPlatform::Internal_ReportProgress(lintra::String* id, double progress)
{
    static void (*s_Function)(lintra::String*, double) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ReportProgress("
                                 "System.String,System.Double)")(id, progress);
}

void GameCenterPlatform::Internal_ReportScore(int64_t score, lintra::String* category)
{
    static void (*s_Function)(int64_t, lintra::String*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ReportScore("
                                 "System.Int64,System.String)")(score, category);
}

void GameCenterPlatform::Internal_ShowAchievementsUI()
{
    static void (*s_Function)() = nullptr;
    BindInternalCall(s_Function,
                     "KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowAchievementsUI()")();
}

void GameCenterPlatform::Internal_ShowLeaderboardUI()
{
    static void (*s_Function)() = nullptr;
    BindInternalCall(s_Function,
                     "KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowLeaderboardUI()")();
}

void GameCenterPlatform::Internal_ResetAllAchievements()
{
    static void (*s_Function)() = nullptr;
    BindInternalCall(s_Function,
                     "KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ResetAllAchievements()")();
}

void GameCenterPlatform::Internal_ShowDefaultAchievementBanner(bool value)
{
    static void (*s_Function)(int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::"
                                 "Internal_ShowDefaultAchievementBanner(System.Boolean)")(value ? 1 : 0);
}

void GcLeaderboard::Finalize()
{
    Dispose();
}

void GcLeaderboard::Internal_LoadScores(lintra::String* category, int32_t from, int32_t count, int32_t playerScope,
                                        int32_t timeScope)
{
    static void (*s_Function)(GcLeaderboard*, lintra::String*, int32_t, int32_t, int32_t, int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.SocialPlatforms.GameCenter.GcLeaderboard::Internal_LoadScores(System."
                                 "String,System.Int32,System.Int32,System.Int32,System.Int32)")(
        this, category, from, count, playerScope, timeScope);
}

bool GcLeaderboard::Loading()
{
    static int32_t (*s_Function)(GcLeaderboard*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.SocialPlatforms.GameCenter.GcLeaderboard::Loading()")(this) != 0;
}

void GcLeaderboard::Dispose()
{
    static void (*s_Function)(GcLeaderboard*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.SocialPlatforms.GameCenter.GcLeaderboard::Dispose()")(this);
}
} // namespace KestoEngine::SocialPlatforms::GameCenter
