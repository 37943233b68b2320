#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Graphics/Texture2D.h"

#include <cstdint>
#include <string>
#include <vector>

// KestoEngine.SocialPlatforms.GameCenter: the static calls into the Game Center layer, the
// records it fills, and the callbacks it calls back by name. The callbacks keep what arrived
// (the last results, the loaded friends, users, descriptions, achievements and scores) for the
// social layer above.
namespace KestoEngine::SocialPlatforms::GameCenter
{
struct GcUserProfileData
{
    lintra::String* userName;
    lintra::String* userID;
    int32_t isFriend;
    Texture2D* image;
};

struct GcAchievementDescriptionData
{
    lintra::String* m_Identifier;
    lintra::String* m_Title;
    Texture2D* m_Image;
    lintra::String* m_AchievedDescription;
    lintra::String* m_UnachievedDescription;
    int32_t m_Hidden;
    int32_t m_Points;
};

struct GcAchievementData
{
    lintra::String* m_Identifier;
    double m_PercentCompleted;
    int32_t m_Completed;
    int32_t m_Hidden;
    int32_t m_LastReportedDate;
};

struct GcScoreData
{
    lintra::String* m_Category;
    int32_t m_ValueLow;
    int32_t m_ValueHigh;
    int32_t m_Date;
    lintra::String* m_FormattedValue;
    lintra::String* m_PlayerID;
    int32_t m_Rank;
};

struct GameCenterPlatform : lintra::Object
{
    LINTRA_OBJECT(GameCenterPlatform, lintra::Object)
    // -1 until the callback came, then what it brought.
    static int32_t s_AuthenticateResult;
    static int32_t s_FriendsResult;
    static int32_t s_ProgressResult;
    static int32_t s_ResetResult;
    static int32_t s_ScoreResult;
    static int32_t s_LeaderboardResult;
    // How many users and description loads finished.
    static int32_t s_UsersLoaded;
    static int32_t s_DescriptionsLoaded;
    static lintra::ArrayOf<GcUserProfileData>* s_Friends;
    static lintra::ArrayOf<GcUserProfileData>* s_Users;
    static lintra::ArrayOf<GcAchievementDescriptionData>* s_AchievementDescriptions;
    static lintra::ArrayOf<GcAchievementData>* s_Achievements;
    static lintra::ArrayOf<GcScoreData>* s_Scores;

    // Every callback in arrival order with its plain argument ("ClearFriends(2)",
    // "SetFriends(0)", "TriggerUsersCallbackWrapper()"), for the social layer's log and tests.
    static std::vector<std::string>& CallbackLog();

    static void AuthenticateCallbackWrapper(int32_t result);
    static void ClearFriends(int32_t size);
    static void SetFriends(GcUserProfileData data, int32_t index);
    static void SetFriendImage(Texture2D* texture, int32_t index);
    static void TriggerFriendsCallbackWrapper(int32_t result);
    static void ClearUsers(int32_t size);
    static void SetUser(GcUserProfileData data, int32_t index);
    static void SetUserImage(Texture2D* texture, int32_t index);
    static void TriggerUsersCallbackWrapper();
    static void FriendsCallbackWrapper(int32_t result);
    static void ClearAchievementDescriptions(int32_t size);
    static void SetAchievementDescription(GcAchievementDescriptionData data, int32_t index);
    static void SetAchievementDescriptionImage(Texture2D* texture, int32_t index);
    static void TriggerAchievementDescriptionCallback();
    static void AchievementCallbackWrapper(lintra::ArrayOf<GcAchievementData>* result);
    static void ProgressCallbackWrapper(int32_t success);
    static void TriggerResetAchievementCallback(int32_t result);
    static void ScoreCallbackWrapper(int32_t success);
    static void ScoreLoaderCallbackWrapper(lintra::ArrayOf<GcScoreData>* result);
    static void LeaderboardCallbackWrapper(int32_t success);

    static void Internal_Authenticate();
    static bool Internal_Authenticated();
    static lintra::String* Internal_UserName();
    static lintra::String* Internal_UserID();
    static bool Internal_Underage();
    static Texture2D* Internal_UserImage();
    static void Internal_LoadFriends();
    static void Internal_LoadUsers(lintra::ArrayOf<lintra::String*>* userIds);
    static void Internal_LoadAchievementDescriptions();
    static void Internal_LoadAchievements();
    static void Internal_ReportProgress(lintra::String* id, double progress);
    static void Internal_ReportScore(int64_t score, lintra::String* category);
    static void Internal_LoadScores(lintra::String* category);
    static void Internal_ShowAchievementsUI();
    static void Internal_ShowLeaderboardUI();
    static void Internal_ShowSpecificLeaderboardUI(lintra::String* leaderboardID, int32_t timeScope);
    static void Internal_ResetAllAchievements();
    static void Internal_ShowDefaultAchievementBanner(bool value);
};

struct GcLeaderboard : lintra::Object
{
    LINTRA_OBJECT(GcLeaderboard, lintra::Object)
    intptr_t m_InternalLeaderboard;
    lintra::ArrayOf<GcScoreData>* m_Scores;
    GcScoreData m_LocalUserScore;
    uint32_t m_MaxRange;
    lintra::String* m_Title;

    void Finalize() override;
    // What the Game Center layer delivers to the leaderboard that asked.
    void SetScores(lintra::ArrayOf<GcScoreData>* scoreDatas);
    void SetLocalScore(GcScoreData scoreData);
    void SetMaxRange(uint32_t maxRange);
    void SetTitle(lintra::String* title);

    void Internal_LoadScores(lintra::String* category, int32_t from, int32_t count, int32_t playerScope,
                             int32_t timeScope);
    void Internal_LoadScoresWithUsers(lintra::String* category, int32_t timeScope, lintra::ArrayOf<lintra::String*>* userIDs);
    bool Loading();
    void Dispose();
};

void LinkGameCenterClasses();
} // namespace KestoEngine::SocialPlatforms::GameCenter
