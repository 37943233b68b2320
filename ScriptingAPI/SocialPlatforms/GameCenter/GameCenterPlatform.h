#pragma once

#include "Kits/Lintra/LintraList.h"
#include "ScriptingAPI/SocialPlatforms/GameCenter/GameCenterData.h"
#include "ScriptingAPI/SocialPlatforms/GameCenter/GcLeaderboard.h"
#include "ScriptingAPI/SocialPlatforms/Leaderboard.h"

#include <string>
#include <vector>

// KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform: the social platform over the Game
// Center layer. Each kind of request keeps its completion callback in one static slot (a later
// request of the same kind replaces it); the layer fills the cached arrays and fires the slot
// by calling the private static methods below by name.
namespace KestoEngine::SocialPlatforms::GameCenter
{
using UserProfileArray = lintra::ArrayOf<Impl::UserProfile*>;
using AchievementDescriptionArray = lintra::ArrayOf<Impl::AchievementDescription*>;
using DescriptionsCallback = System::Action<lintra::ArrayOf<IAchievementDescription*>*>;
using AchievementsCallback = System::Action<lintra::ArrayOf<IAchievement*>*>;
using ScoresCallback = System::Action<lintra::ArrayOf<IScore*>*>;
using UsersCallback = System::Action<lintra::ArrayOf<IUserProfile*>*>;

struct GameCenterPlatform : ISocialPlatform
{
    LINTRA_OBJECT(GameCenterPlatform, ISocialPlatform)
    static BoolCallback* s_AuthenticateCallback;
    static BoolCallback* s_FriendsCallback;
    static DescriptionsCallback* s_AchievementDescriptionLoaderCallback;
    static AchievementsCallback* s_AchievementLoaderCallback;
    static BoolCallback* s_ProgressCallback;
    static BoolCallback* s_ScoreCallback;
    static ScoresCallback* s_ScoreLoaderCallback;
    static BoolCallback* s_LeaderboardCallback;
    static UsersCallback* s_UsersCallback;
    static AchievementDescriptionArray* s_adCache;
    static UserProfileArray* s_friends;
    static UserProfileArray* s_users;
    static BoolCallback* s_ResetAchievements;
    static Impl::LocalUser* m_LocalUser;
    static lintra::List<GcLeaderboard*>* m_GcBoards;

    void ctor() {}
    static GameCenterPlatform* New();
    static void StaticConstructor();

    // The user argument is not used; callers pass localUser.
    void Authenticate(lintra::Object* user, BoolCallback* callback);
    void LoadFriends(lintra::Object* user, BoolCallback* callback);
    Impl::LocalUser* get_localUser();
    void LoadAchievementDescriptions(DescriptionsCallback* callback);
    void ReportProgress(lintra::String* id, double progress, BoolCallback* callback);
    void LoadAchievements(AchievementsCallback* callback);
    void ReportScore(int64_t score, lintra::String* board, BoolCallback* callback);
    void LoadScores(lintra::String* category, ScoresCallback* callback);
    void LoadScores(ILeaderboard* board, BoolCallback* callback);
    bool GetLoading(ILeaderboard* board);
    void ShowAchievementsUI();
    void ShowLeaderboardUI();
    void LoadUsers(lintra::ArrayOf<lintra::String*>* userIDs, UsersCallback* callback);
    Impl::Leaderboard* CreateLeaderboard();
    Impl::Achievement* CreateAchievement();
    static void ResetAllAchievements(BoolCallback* callback);
    static void ShowDefaultAchievementCompletionBanner(bool value);
    static void ShowLeaderboardUI(lintra::String* leaderboardID, TimeScope timeScope);

    // What the Game Center layer calls by name. The results arrive as 0 or 1.
    static void AuthenticateCallbackWrapper(int32_t result);
    static void ClearFriends(int32_t size);
    static void SetFriends(GcUserProfileData data, int32_t number);
    static void SetFriendImage(Texture2D* texture, int32_t number);
    static void TriggerFriendsCallbackWrapper(int32_t result);
    // The layer's answer when friends cannot be loaded; the same rule as the trigger.
    static void FriendsCallbackWrapper(int32_t result);
    static void ClearUsers(int32_t size);
    static void SetUser(GcUserProfileData data, int32_t number);
    static void SetUserImage(Texture2D* texture, int32_t number);
    static void TriggerUsersCallbackWrapper();
    static void ClearAchievementDescriptions(int32_t size);
    static void SetAchievementDescription(GcAchievementDescriptionData data, int32_t number);
    static void SetAchievementDescriptionImage(Texture2D* texture, int32_t number);
    static void TriggerAchievementDescriptionCallback();
    static void AchievementCallbackWrapper(lintra::ArrayOf<GcAchievementData>* result);
    static void ProgressCallbackWrapper(int32_t success);
    static void ScoreCallbackWrapper(int32_t success);
    static void ScoreLoaderCallbackWrapper(lintra::ArrayOf<GcScoreData>* result);
    static void LeaderboardCallbackWrapper(int32_t success);
    static void TriggerResetAchievementCallback(int32_t result);

    // The last callbacks the layer made, oldest first, each with its plain argument
    // ("ClearFriends(2)", "TriggerUsersCallbackWrapper()"): what a session looks at to see the
    // order the layer answered in. Bounded; tests clear it.
    static std::vector<std::string>& CallbackLog();

    static void SafeClearArray(UserProfileArray*& array, int32_t size);
    static void SafeSetUserImage(UserProfileArray*& array, Texture2D* texture, int32_t number);
    static void PopulateLocalUser();
    bool VerifyAuthentication();
    // Hands the loaded friends to the local user, then answers the friends callback.
    static void FinishFriendsLoad(int32_t result);

    static void Internal_Authenticate();
    static bool Internal_Authenticated();
    static lintra::String* Internal_UserName();
    static lintra::String* Internal_UserID();
    static bool Internal_Underage();
    static Texture2D* Internal_UserImage();
    static void Internal_LoadFriends();
    static void Internal_LoadAchievementDescriptions();
    static void Internal_LoadAchievements();
    static void Internal_ReportProgress(lintra::String* id, double progress);
    static void Internal_ReportScore(int64_t score, lintra::String* category);
    static void Internal_LoadScores(lintra::String* category);
    static void Internal_ShowAchievementsUI();
    static void Internal_ShowLeaderboardUI();
    static void Internal_LoadUsers(lintra::ArrayOf<lintra::String*>* userIds);
    static void Internal_ResetAllAchievements();
    static void Internal_ShowDefaultAchievementBanner(bool value);
    static void Internal_ShowSpecificLeaderboardUI(lintra::String* leaderboardID, int32_t timeScope);
};

void LinkGameCenterPlatformClasses();
} // namespace KestoEngine::SocialPlatforms::GameCenter
