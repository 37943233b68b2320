#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"

#include <cstdint>

// KestoEngine.SocialPlatforms.GameCenter: the static calls into the shell's Game Center layer
// and the leaderboard request handle. Results that arrive later come back through the
// callback wrappers, which keep the last answer for the social layer above.
namespace KestoEngine::SocialPlatforms::GameCenter
{
struct GameCenterPlatform : lintra::Object
{
    LINTRA_OBJECT(GameCenterPlatform, lintra::Object)
    // -1 until a callback came, then 0 or 1.
    static int32_t s_AuthenticateResult;
    static int32_t s_FriendsResult;
    // The profiles of the last users answer; null until one came (empty when none were found).
    static lintra::ArrayOf<lintra::Object*>* s_Users;

    static void AuthenticateCallbackWrapper(int32_t result);
    static void FriendsCallbackWrapper(int32_t result);
    static void UsersCallbackWrapper(lintra::ArrayOf<lintra::Object*>* users);

    static void Internal_Authenticate();
    static bool Internal_Authenticated();
    static lintra::String* Internal_UserName();
    static lintra::String* Internal_UserID();
    static bool Internal_Underage();
    static void Internal_LoadFriends();
    static void Internal_LoadUsers(lintra::ArrayOf<lintra::String*>* userIds);
    static void Internal_ReportProgress(lintra::String* id, double progress);
    static void Internal_ReportScore(int64_t score, lintra::String* category);
    static void Internal_ShowAchievementsUI();
    static void Internal_ShowLeaderboardUI();
    static void Internal_ResetAllAchievements();
    static void Internal_ShowDefaultAchievementBanner(bool value);
};

struct GcLeaderboard : lintra::Object
{
    LINTRA_OBJECT(GcLeaderboard, lintra::Object)
    intptr_t m_InternalLeaderboard;

    void Finalize() override;
    void Internal_LoadScores(lintra::String* category, int32_t from, int32_t count, int32_t playerScope,
                             int32_t timeScope);
    bool Loading();
    void Dispose();
};

void LinkGameCenterClasses();
} // namespace KestoEngine::SocialPlatforms::GameCenter
