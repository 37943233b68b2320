#include "ScriptingAPI/Application/GameCenter.h"

#include "Kits/ClassLibrary/System/String.h"
#include "ScriptingAPI/Core/InternalCallBinding.h"

namespace KestoEngine::SocialPlatforms::GameCenter
{
int32_t GameCenterPlatform::s_AuthenticateResult = -1;
int32_t GameCenterPlatform::s_FriendsResult = -1;
int32_t GameCenterPlatform::s_ProgressResult = -1;
int32_t GameCenterPlatform::s_ResetResult = -1;
int32_t GameCenterPlatform::s_ScoreResult = -1;
int32_t GameCenterPlatform::s_LeaderboardResult = -1;
int32_t GameCenterPlatform::s_UsersLoaded = 0;
int32_t GameCenterPlatform::s_DescriptionsLoaded = 0;
lintra::ArrayOf<GcUserProfileData>* GameCenterPlatform::s_Friends = nullptr;
lintra::ArrayOf<GcUserProfileData>* GameCenterPlatform::s_Users = nullptr;
lintra::ArrayOf<GcAchievementDescriptionData>* GameCenterPlatform::s_AchievementDescriptions = nullptr;
lintra::ArrayOf<GcAchievementData>* GameCenterPlatform::s_Achievements = nullptr;
lintra::ArrayOf<GcScoreData>* GameCenterPlatform::s_Scores = nullptr;

constexpr const char* kNamespace = "KestoEngine.SocialPlatforms.GameCenter";

// clang-format off
LINTRA_STRUCT(GcUserProfileData, "KestoEngine.dll", kNamespace, "GcUserProfileData", lintra::kClassNotPublic)
    LINTRA_FIELD(userName, lintra::kFieldPublic)
    LINTRA_FIELD(userID, lintra::kFieldPublic)
    LINTRA_FIELD(isFriend, lintra::kFieldPublic)
    LINTRA_FIELD(image, lintra::kFieldPublic)
LINTRA_STRUCT_END()
LINTRA_STRUCT(GcAchievementDescriptionData, "KestoEngine.dll", kNamespace, "GcAchievementDescriptionData", lintra::kClassNotPublic)
    LINTRA_FIELD(m_Identifier, lintra::kFieldPublic)
    LINTRA_FIELD(m_Title, lintra::kFieldPublic)
    LINTRA_FIELD(m_Image, lintra::kFieldPublic)
    LINTRA_FIELD(m_AchievedDescription, lintra::kFieldPublic)
    LINTRA_FIELD(m_UnachievedDescription, lintra::kFieldPublic)
    LINTRA_FIELD(m_Hidden, lintra::kFieldPublic)
    LINTRA_FIELD(m_Points, lintra::kFieldPublic)
LINTRA_STRUCT_END()
LINTRA_STRUCT(GcAchievementData, "KestoEngine.dll", kNamespace, "GcAchievementData", lintra::kClassNotPublic)
    LINTRA_FIELD(m_Identifier, lintra::kFieldPublic)
    LINTRA_FIELD(m_PercentCompleted, lintra::kFieldPublic)
    LINTRA_FIELD(m_Completed, lintra::kFieldPublic)
    LINTRA_FIELD(m_Hidden, lintra::kFieldPublic)
    LINTRA_FIELD(m_LastReportedDate, lintra::kFieldPublic)
LINTRA_STRUCT_END()
LINTRA_STRUCT(GcScoreData, "KestoEngine.dll", kNamespace, "GcScoreData", lintra::kClassNotPublic)
    LINTRA_FIELD(m_Category, lintra::kFieldPublic)
    LINTRA_FIELD(m_ValueLow, lintra::kFieldPublic)
    LINTRA_FIELD(m_ValueHigh, lintra::kFieldPublic)
    LINTRA_FIELD(m_Date, lintra::kFieldPublic)
    LINTRA_FIELD(m_FormattedValue, lintra::kFieldPublic)
    LINTRA_FIELD(m_PlayerID, lintra::kFieldPublic)
    LINTRA_FIELD(m_Rank, lintra::kFieldPublic)
LINTRA_STRUCT_END()
LINTRA_CLASS(GameCenterPlatform, "KestoEngine.dll", kNamespace, "GameCenterPlatform", lintra::Object, lintra::kClassPublic)
    LINTRA_STATIC_FIELD(s_AuthenticateResult, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_FriendsResult, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_ProgressResult, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_ResetResult, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_ScoreResult, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_LeaderboardResult, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_UsersLoaded, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_DescriptionsLoaded, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_Friends, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_Users, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_AchievementDescriptions, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_Achievements, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_Scores, lintra::kFieldPrivate)
    LINTRA_METHOD(AuthenticateCallbackWrapper, lintra::kMethodPrivate)
    LINTRA_METHOD(ClearFriends, lintra::kMethodPrivate)
    LINTRA_METHOD(SetFriends, lintra::kMethodPrivate)
    LINTRA_METHOD(SetFriendImage, lintra::kMethodPrivate)
    LINTRA_METHOD(TriggerFriendsCallbackWrapper, lintra::kMethodPrivate)
    LINTRA_METHOD(ClearUsers, lintra::kMethodPrivate)
    LINTRA_METHOD(SetUser, lintra::kMethodPrivate)
    LINTRA_METHOD(SetUserImage, lintra::kMethodPrivate)
    LINTRA_METHOD(TriggerUsersCallbackWrapper, lintra::kMethodPrivate)
    LINTRA_METHOD(FriendsCallbackWrapper, lintra::kMethodPrivate)
    LINTRA_METHOD(ClearAchievementDescriptions, lintra::kMethodPrivate)
    LINTRA_METHOD(SetAchievementDescription, lintra::kMethodPrivate)
    LINTRA_METHOD(SetAchievementDescriptionImage, lintra::kMethodPrivate)
    LINTRA_METHOD(TriggerAchievementDescriptionCallback, lintra::kMethodPrivate)
    LINTRA_METHOD(AchievementCallbackWrapper, lintra::kMethodPrivate)
    LINTRA_METHOD(ProgressCallbackWrapper, lintra::kMethodPrivate)
    LINTRA_METHOD(TriggerResetAchievementCallback, lintra::kMethodPrivate)
    LINTRA_METHOD(ScoreCallbackWrapper, lintra::kMethodPrivate)
    LINTRA_METHOD(ScoreLoaderCallbackWrapper, lintra::kMethodPrivate)
    LINTRA_METHOD(LeaderboardCallbackWrapper, lintra::kMethodPrivate)
    LINTRA_METHOD(Internal_Authenticate, lintra::kMethodPrivate)
    LINTRA_METHOD(Internal_Authenticated, lintra::kMethodPrivate)
LINTRA_END()
LINTRA_CLASS(GcLeaderboard, "KestoEngine.dll", kNamespace, "GcLeaderboard", lintra::Object, lintra::kClassPublic)
    LINTRA_FIELD(m_InternalLeaderboard, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Scores, lintra::kFieldPrivate)
    LINTRA_FIELD(m_LocalUserScore, lintra::kFieldPrivate)
    LINTRA_FIELD(m_MaxRange, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Title, lintra::kFieldPrivate)
    LINTRA_METHOD(SetScores, lintra::kMethodPublic)
    LINTRA_METHOD(SetLocalScore, lintra::kMethodPublic)
    LINTRA_METHOD(SetMaxRange, lintra::kMethodPublic)
    LINTRA_METHOD(SetTitle, lintra::kMethodPublic)
    LINTRA_METHOD(Loading, lintra::kMethodPublic)
    LINTRA_METHOD(Dispose, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkGameCenterClasses()
{
}

namespace
{
void Log(const char* name, const char* argument)
{
    GameCenterPlatform::CallbackLog().push_back(std::string(name) + "(" + argument + ")");
}

void Log(const char* name, int32_t argument)
{
    Log(name, std::to_string(argument).c_str());
}

// Puts the record in the array when the index lies inside it.
template <class Record>
void Store(lintra::ArrayOf<Record>* array, int32_t index, const Record& record)
{
    if (array != nullptr && index >= 0 && index < array->Length())
        array->Elements()[index] = record;
}
} // namespace

std::vector<std::string>& GameCenterPlatform::CallbackLog()
{
    static std::vector<std::string> s_Log;
    return s_Log;
}

void GameCenterPlatform::AuthenticateCallbackWrapper(int32_t result)
{
    Log("AuthenticateCallbackWrapper", result);
    s_AuthenticateResult = result != 0 ? 1 : 0;
}

void GameCenterPlatform::ClearFriends(int32_t size)
{
    Log("ClearFriends", size);
    s_Friends = lintra::NewArrayOf<GcUserProfileData>(lintra::ClassOf<GcUserProfileData>(), size);
}

void GameCenterPlatform::SetFriends(GcUserProfileData data, int32_t index)
{
    Log("SetFriends", index);
    Store(s_Friends, index, data);
}

void GameCenterPlatform::SetFriendImage(Texture2D* texture, int32_t index)
{
    Log("SetFriendImage", index);
    if (s_Friends != nullptr && index >= 0 && index < s_Friends->Length())
        s_Friends->Elements()[index].image = texture;
}

void GameCenterPlatform::TriggerFriendsCallbackWrapper(int32_t result)
{
    Log("TriggerFriendsCallbackWrapper", result);
    s_FriendsResult = result != 0 ? 1 : 0;
}

void GameCenterPlatform::ClearUsers(int32_t size)
{
    Log("ClearUsers", size);
    s_Users = lintra::NewArrayOf<GcUserProfileData>(lintra::ClassOf<GcUserProfileData>(), size);
}

void GameCenterPlatform::SetUser(GcUserProfileData data, int32_t index)
{
    Log("SetUser", index);
    Store(s_Users, index, data);
}

void GameCenterPlatform::SetUserImage(Texture2D* texture, int32_t index)
{
    Log("SetUserImage", index);
    if (s_Users != nullptr && index >= 0 && index < s_Users->Length())
        s_Users->Elements()[index].image = texture;
}

void GameCenterPlatform::TriggerUsersCallbackWrapper()
{
    Log("TriggerUsersCallbackWrapper", "");
    ++s_UsersLoaded;
}

void GameCenterPlatform::FriendsCallbackWrapper(int32_t result)
{
    Log("FriendsCallbackWrapper", result);
    s_FriendsResult = result != 0 ? 1 : 0;
}

void GameCenterPlatform::ClearAchievementDescriptions(int32_t size)
{
    Log("ClearAchievementDescriptions", size);
    s_AchievementDescriptions = lintra::NewArrayOf<GcAchievementDescriptionData>(
        lintra::ClassOf<GcAchievementDescriptionData>(), size);
}

void GameCenterPlatform::SetAchievementDescription(GcAchievementDescriptionData data, int32_t index)
{
    Log("SetAchievementDescription", index);
    Store(s_AchievementDescriptions, index, data);
}

void GameCenterPlatform::SetAchievementDescriptionImage(Texture2D* texture, int32_t index)
{
    Log("SetAchievementDescriptionImage", index);
    if (s_AchievementDescriptions != nullptr && index >= 0 && index < s_AchievementDescriptions->Length())
        s_AchievementDescriptions->Elements()[index].m_Image = texture;
}

void GameCenterPlatform::TriggerAchievementDescriptionCallback()
{
    Log("TriggerAchievementDescriptionCallback", "");
    ++s_DescriptionsLoaded;
}

void GameCenterPlatform::AchievementCallbackWrapper(lintra::ArrayOf<GcAchievementData>* result)
{
    Log("AchievementCallbackWrapper", result != nullptr ? result->Length() : -1);
    s_Achievements = result;
}

void GameCenterPlatform::ProgressCallbackWrapper(int32_t success)
{
    Log("ProgressCallbackWrapper", success);
    s_ProgressResult = success != 0 ? 1 : 0;
}

void GameCenterPlatform::TriggerResetAchievementCallback(int32_t result)
{
    Log("TriggerResetAchievementCallback", result);
    s_ResetResult = result != 0 ? 1 : 0;
}

void GameCenterPlatform::ScoreCallbackWrapper(int32_t success)
{
    Log("ScoreCallbackWrapper", success);
    s_ScoreResult = success != 0 ? 1 : 0;
}

void GameCenterPlatform::ScoreLoaderCallbackWrapper(lintra::ArrayOf<GcScoreData>* result)
{
    Log("ScoreLoaderCallbackWrapper", result != nullptr ? result->Length() : -1);
    s_Scores = result;
}

void GameCenterPlatform::LeaderboardCallbackWrapper(int32_t success)
{
    Log("LeaderboardCallbackWrapper", success);
    s_LeaderboardResult = success != 0 ? 1 : 0;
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

Texture2D* GameCenterPlatform::Internal_UserImage()
{
    static Texture2D* (*s_Function)() = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserImage()")();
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

void GameCenterPlatform::Internal_LoadAchievementDescriptions()
{
    static void (*s_Function)() = nullptr;
    BindInternalCall(s_Function, "KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::"
                                 "Internal_LoadAchievementDescriptions()")();
}

void GameCenterPlatform::Internal_LoadAchievements()
{
    static void (*s_Function)() = nullptr;
    BindInternalCall(s_Function,
                     "KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadAchievements()")();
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

void GameCenterPlatform::Internal_LoadScores(lintra::String* category)
{
    static void (*s_Function)(lintra::String*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadScores("
                                 "System.String)")(category);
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

void GameCenterPlatform::Internal_ShowSpecificLeaderboardUI(lintra::String* leaderboardID, int32_t timeScope)
{
    static void (*s_Function)(lintra::String*, int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::"
                                 "Internal_ShowSpecificLeaderboardUI(System.String,System.Int32)")(leaderboardID,
                                                                                                   timeScope);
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

void GcLeaderboard::SetScores(lintra::ArrayOf<GcScoreData>* scoreDatas)
{
    m_Scores = scoreDatas;
}

void GcLeaderboard::SetLocalScore(GcScoreData scoreData)
{
    m_LocalUserScore = scoreData;
}

void GcLeaderboard::SetMaxRange(uint32_t maxRange)
{
    m_MaxRange = maxRange;
}

void GcLeaderboard::SetTitle(lintra::String* title)
{
    m_Title = title;
}

void GcLeaderboard::Internal_LoadScores(lintra::String* category, int32_t from, int32_t count, int32_t playerScope,
                                        int32_t timeScope)
{
    static void (*s_Function)(GcLeaderboard*, lintra::String*, int32_t, int32_t, int32_t, int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.SocialPlatforms.GameCenter.GcLeaderboard::Internal_LoadScores(System."
                                 "String,System.Int32,System.Int32,System.Int32,System.Int32)")(
        this, category, from, count, playerScope, timeScope);
}

void GcLeaderboard::Internal_LoadScoresWithUsers(lintra::String* category, int32_t timeScope,
                                                 lintra::ArrayOf<lintra::String*>* userIDs)
{
    static void (*s_Function)(GcLeaderboard*, lintra::String*, int32_t, lintra::ArrayOf<lintra::String*>*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.SocialPlatforms.GameCenter.GcLeaderboard::Internal_LoadScoresWithUsers("
                                 "System.String,System.Int32,System.String[])")(this, category, timeScope, userIDs);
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
