#include "ScriptingAPI/SocialPlatforms/GameCenter/GameCenterPlatform.h"

#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraClassInit.h"
#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/InternalCallBinding.h"
#include "ScriptingAPI/SocialPlatforms/SocialText.h"

namespace KestoEngine::SocialPlatforms::GameCenter
{
BoolCallback* GameCenterPlatform::s_AuthenticateCallback = nullptr;
BoolCallback* GameCenterPlatform::s_FriendsCallback = nullptr;
DescriptionsCallback* GameCenterPlatform::s_AchievementDescriptionLoaderCallback = nullptr;
AchievementsCallback* GameCenterPlatform::s_AchievementLoaderCallback = nullptr;
BoolCallback* GameCenterPlatform::s_ProgressCallback = nullptr;
BoolCallback* GameCenterPlatform::s_ScoreCallback = nullptr;
ScoresCallback* GameCenterPlatform::s_ScoreLoaderCallback = nullptr;
BoolCallback* GameCenterPlatform::s_LeaderboardCallback = nullptr;
UsersCallback* GameCenterPlatform::s_UsersCallback = nullptr;
AchievementDescriptionArray* GameCenterPlatform::s_adCache = nullptr;
UserProfileArray* GameCenterPlatform::s_friends = nullptr;
UserProfileArray* GameCenterPlatform::s_users = nullptr;
BoolCallback* GameCenterPlatform::s_ResetAchievements = nullptr;
Impl::LocalUser* GameCenterPlatform::m_LocalUser = nullptr;
lintra::List<GcLeaderboard*>* GameCenterPlatform::m_GcBoards = nullptr;

// The callback classes are named in the signatures below, so they are recorded with them.
static const bool s_CallbackClasses = (BoolCallback::Definition(), DescriptionsCallback::Definition(),
                                       AchievementsCallback::Definition(), ScoresCallback::Definition(),
                                       UsersCallback::Definition(), true);

// clang-format off
LINTRA_CLASS(GameCenterPlatform, "KestoEngine.dll", "KestoEngine.SocialPlatforms.GameCenter", "GameCenterPlatform", lintra::Object, lintra::kClassPublic)
    LINTRA_IMPLEMENTS(ISocialPlatform)
    LINTRA_STATIC_FIELD(s_AuthenticateCallback, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_FriendsCallback, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_AchievementDescriptionLoaderCallback, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_AchievementLoaderCallback, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_ProgressCallback, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_ScoreCallback, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_ScoreLoaderCallback, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_LeaderboardCallback, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_UsersCallback, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_adCache, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_friends, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_users, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_ResetAchievements, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(m_LocalUser, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(m_GcBoards, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_CCTOR(StaticConstructor)
    LINTRA_METHOD(Authenticate, lintra::kMethodPublic)
    LINTRA_METHOD(LoadFriends, lintra::kMethodPublic)
    LINTRA_METHOD(get_localUser, lintra::kMethodPublic)
    LINTRA_METHOD(LoadAchievementDescriptions, lintra::kMethodPublic)
    LINTRA_METHOD(ReportProgress, lintra::kMethodPublic)
    LINTRA_METHOD(LoadAchievements, lintra::kMethodPublic)
    LINTRA_METHOD(ReportScore, lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(LoadScores, void (Self::*)(lintra::String*, ScoresCallback*), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(LoadScores, void (Self::*)(ILeaderboard*, BoolCallback*), lintra::kMethodPublic)
    LINTRA_METHOD(GetLoading, lintra::kMethodPublic)
    LINTRA_METHOD(ShowAchievementsUI, lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(ShowLeaderboardUI, void (Self::*)(), lintra::kMethodPublic)
    LINTRA_METHOD(LoadUsers, lintra::kMethodPublic)
    LINTRA_METHOD(CreateLeaderboard, lintra::kMethodPublic)
    LINTRA_METHOD(CreateAchievement, lintra::kMethodPublic)
    LINTRA_METHOD(ResetAllAchievements, lintra::kMethodPublic)
    LINTRA_METHOD(ShowDefaultAchievementCompletionBanner, lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(ShowLeaderboardUI, void (*)(lintra::String*, TimeScope), lintra::kMethodPublic)
    LINTRA_METHOD(AuthenticateCallbackWrapper, lintra::kMethodPrivate)
    LINTRA_METHOD(ClearFriends, lintra::kMethodPrivate)
    LINTRA_METHOD(SetFriends, lintra::kMethodPrivate)
    LINTRA_METHOD(SetFriendImage, lintra::kMethodPrivate)
    LINTRA_METHOD(TriggerFriendsCallbackWrapper, lintra::kMethodPrivate)
    LINTRA_METHOD(FriendsCallbackWrapper, lintra::kMethodPrivate)
    LINTRA_METHOD(ClearUsers, lintra::kMethodPrivate)
    LINTRA_METHOD(SetUser, lintra::kMethodPrivate)
    LINTRA_METHOD(SetUserImage, lintra::kMethodPrivate)
    LINTRA_METHOD(TriggerUsersCallbackWrapper, lintra::kMethodPrivate)
    LINTRA_METHOD(ClearAchievementDescriptions, lintra::kMethodPrivate)
    LINTRA_METHOD(SetAchievementDescription, lintra::kMethodPrivate)
    LINTRA_METHOD(SetAchievementDescriptionImage, lintra::kMethodPrivate)
    LINTRA_METHOD(TriggerAchievementDescriptionCallback, lintra::kMethodPrivate)
    LINTRA_METHOD(AchievementCallbackWrapper, lintra::kMethodPrivate)
    LINTRA_METHOD(ProgressCallbackWrapper, lintra::kMethodPrivate)
    LINTRA_METHOD(ScoreCallbackWrapper, lintra::kMethodPrivate)
    LINTRA_METHOD(ScoreLoaderCallbackWrapper, lintra::kMethodPrivate)
    LINTRA_METHOD(LeaderboardCallbackWrapper, lintra::kMethodPrivate)
    LINTRA_METHOD(TriggerResetAchievementCallback, lintra::kMethodPrivate)
    LINTRA_METHOD(SafeClearArray, lintra::kMethodPrivate)
    LINTRA_METHOD(SafeSetUserImage, lintra::kMethodPrivate)
    LINTRA_METHOD(PopulateLocalUser, lintra::kMethodPrivate)
    LINTRA_METHOD(VerifyAuthentication, lintra::kMethodPrivate)
    LINTRA_METHOD(FinishFriendsLoad, lintra::kMethodPrivate)
    LINTRA_METHOD(Internal_Authenticate, lintra::kMethodPrivate)
    LINTRA_METHOD(Internal_Authenticated, lintra::kMethodPrivate)
    LINTRA_METHOD(Internal_UserName, lintra::kMethodPrivate)
    LINTRA_METHOD(Internal_UserID, lintra::kMethodPrivate)
    LINTRA_METHOD(Internal_Underage, lintra::kMethodPrivate)
    LINTRA_METHOD(Internal_UserImage, lintra::kMethodPrivate)
    LINTRA_METHOD(Internal_LoadFriends, lintra::kMethodPrivate)
    LINTRA_METHOD(Internal_LoadAchievementDescriptions, lintra::kMethodPrivate)
    LINTRA_METHOD(Internal_LoadAchievements, lintra::kMethodPrivate)
    LINTRA_METHOD(Internal_ReportProgress, lintra::kMethodPrivate)
    LINTRA_METHOD(Internal_ReportScore, lintra::kMethodPrivate)
    LINTRA_METHOD(Internal_LoadScores, lintra::kMethodPrivate)
    LINTRA_METHOD(Internal_ShowAchievementsUI, lintra::kMethodPrivate)
    LINTRA_METHOD(Internal_ShowLeaderboardUI, lintra::kMethodPrivate)
    LINTRA_METHOD(Internal_LoadUsers, lintra::kMethodPrivate)
    LINTRA_METHOD(Internal_ResetAllAchievements, lintra::kMethodPrivate)
    LINTRA_METHOD(Internal_ShowDefaultAchievementBanner, lintra::kMethodPrivate)
    LINTRA_METHOD(Internal_ShowSpecificLeaderboardUI, lintra::kMethodPrivate)
LINTRA_END()
// clang-format on

void LinkGameCenterPlatformClasses()
{
}

namespace
{
// Enough to see a whole load in order; older entries go first.
constexpr size_t kCallbackLogLength = 256;

void EnsureStatics()
{
    lintra::EnsureClassInitialized(&lintra::ClassStorage<GameCenterPlatform>());
}

void Note(const char* name, const std::string& argument)
{
    std::vector<std::string>& log = GameCenterPlatform::CallbackLog();
    if (log.size() >= kCallbackLogLength)
        log.erase(log.begin());
    log.push_back(std::string(name) + "(" + argument + ")");
}

void Note(const char* name, int32_t argument)
{
    Note(name, std::to_string(argument));
}

void Log(const char* message)
{
    Debug::Log(Impl::ManagedText(message));
}

template <class Element, class View = Element>
lintra::ArrayOf<View*>* EmptyArrayOf()
{
    return lintra::NewArrayOf<View*>(lintra::ClassOf<Element*>(), 0);
}
} // namespace

std::vector<std::string>& GameCenterPlatform::CallbackLog()
{
    static std::vector<std::string> s_Log;
    return s_Log;
}

GameCenterPlatform* GameCenterPlatform::New()
{
    auto* platform = lintra::New<GameCenterPlatform>(&lintra::ClassStorage<GameCenterPlatform>());
    platform->ctor();
    return platform;
}

void GameCenterPlatform::StaticConstructor()
{
    s_AuthenticateCallback = nullptr;
    s_FriendsCallback = nullptr;
    s_AchievementDescriptionLoaderCallback = nullptr;
    s_AchievementLoaderCallback = nullptr;
    s_ProgressCallback = nullptr;
    s_ScoreCallback = nullptr;
    s_ScoreLoaderCallback = nullptr;
    s_LeaderboardCallback = nullptr;
    s_UsersCallback = nullptr;
    s_adCache = lintra::NewArrayOf<Impl::AchievementDescription*>(lintra::ClassOf<Impl::AchievementDescription*>(), 0);
    s_friends = lintra::NewArrayOf<Impl::UserProfile*>(lintra::ClassOf<Impl::UserProfile*>(), 0);
    s_users = lintra::NewArrayOf<Impl::UserProfile*>(lintra::ClassOf<Impl::UserProfile*>(), 0);
    s_ResetAchievements = nullptr;
    m_LocalUser = nullptr;
    m_GcBoards = lintra::List<GcLeaderboard*>::New();
}

// --- Operations

void GameCenterPlatform::Authenticate(lintra::Object*, BoolCallback* callback)
{
    EnsureStatics();
    s_AuthenticateCallback = callback;
    Internal_Authenticate();
}

void GameCenterPlatform::LoadFriends(lintra::Object*, BoolCallback* callback)
{
    EnsureStatics();
    s_FriendsCallback = callback;
    Internal_LoadFriends();
}

Impl::LocalUser* GameCenterPlatform::get_localUser()
{
    EnsureStatics();
    if (m_LocalUser == nullptr)
        m_LocalUser = Impl::LocalUser::New();
    if (Internal_Authenticated() && Impl::TextOf(m_LocalUser->get_id()) == "0")
        PopulateLocalUser();
    return m_LocalUser;
}

void GameCenterPlatform::PopulateLocalUser()
{
    EnsureStatics();
    Impl::LocalUser* user = lintra::NotNull(m_LocalUser);
    user->SetAuthenticated(Internal_Authenticated());
    user->SetUserName(Internal_UserName());
    user->SetUserID(Internal_UserID());
    user->SetUnderage(Internal_Underage());
    user->SetImage(Internal_UserImage());
}

bool GameCenterPlatform::VerifyAuthentication()
{
    if (get_localUser()->get_authenticated())
        return true;
    Log("Must authenticate first");
    return false;
}

void GameCenterPlatform::LoadAchievementDescriptions(DescriptionsCallback* callback)
{
    if (!VerifyAuthentication())
    {
        lintra::NotNull(callback)->Invoke(EmptyArrayOf<Impl::AchievementDescription, IAchievementDescription>());
        return;
    }
    s_AchievementDescriptionLoaderCallback = callback;
    Internal_LoadAchievementDescriptions();
}

void GameCenterPlatform::ReportProgress(lintra::String* id, double progress, BoolCallback* callback)
{
    if (!VerifyAuthentication())
    {
        lintra::NotNull(callback)->Invoke(false);
        return;
    }
    s_ProgressCallback = callback;
    Internal_ReportProgress(id, progress);
}

void GameCenterPlatform::LoadAchievements(AchievementsCallback* callback)
{
    if (!VerifyAuthentication())
    {
        lintra::NotNull(callback)->Invoke(EmptyArrayOf<Impl::Achievement, IAchievement>());
        return;
    }
    s_AchievementLoaderCallback = callback;
    Internal_LoadAchievements();
}

void GameCenterPlatform::ReportScore(int64_t score, lintra::String* board, BoolCallback* callback)
{
    if (!VerifyAuthentication())
    {
        lintra::NotNull(callback)->Invoke(false);
        return;
    }
    s_ScoreCallback = callback;
    Internal_ReportScore(score, board);
}

void GameCenterPlatform::LoadScores(lintra::String* category, ScoresCallback* callback)
{
    if (!VerifyAuthentication())
    {
        lintra::NotNull(callback)->Invoke(EmptyArrayOf<Impl::Score, IScore>());
        return;
    }
    s_ScoreLoaderCallback = callback;
    Internal_LoadScores(category);
}

void GameCenterPlatform::LoadScores(ILeaderboard* board, BoolCallback* callback)
{
    if (!VerifyAuthentication())
    {
        lintra::NotNull(callback)->Invoke(false);
        return;
    }
    s_LeaderboardCallback = callback;
    Impl::Leaderboard* leaderboard = lintra::NotNull(lintra::Cast<Impl::Leaderboard>(board));
    GcLeaderboard* load = GcLeaderboard::New(leaderboard);
    m_GcBoards->Add(load);
    lintra::ArrayOf<lintra::String*>* filter = leaderboard->GetUserFilter();
    if (filter != nullptr && filter->Length() > 0)
        load->Internal_LoadScoresWithUsers(leaderboard->get_id(), static_cast<int32_t>(leaderboard->get_timeScope()),
                                           filter);
    else
        load->Internal_LoadScores(leaderboard->get_id(), leaderboard->get_range().from,
                                  leaderboard->get_range().count, static_cast<int32_t>(leaderboard->get_userScope()),
                                  static_cast<int32_t>(leaderboard->get_timeScope()));
}

bool GameCenterPlatform::GetLoading(ILeaderboard* board)
{
    if (!VerifyAuthentication())
        return false;
    auto* leaderboard = lintra::As<Impl::Leaderboard>(board);
    for (int32_t i = 0; i < m_GcBoards->get_Count(); ++i)
    {
        GcLeaderboard* load = m_GcBoards->get_Item(i);
        if (load->Contains(leaderboard))
            return load->Loading();
    }
    return false;
}

void GameCenterPlatform::ShowAchievementsUI()
{
    Internal_ShowAchievementsUI();
}

void GameCenterPlatform::ShowLeaderboardUI()
{
    Internal_ShowLeaderboardUI();
}

void GameCenterPlatform::LoadUsers(lintra::ArrayOf<lintra::String*>* userIDs, UsersCallback* callback)
{
    if (!VerifyAuthentication())
    {
        lintra::NotNull(callback)->Invoke(EmptyArrayOf<Impl::UserProfile, IUserProfile>());
        return;
    }
    s_UsersCallback = callback;
    Internal_LoadUsers(userIDs);
}

Impl::Leaderboard* GameCenterPlatform::CreateLeaderboard()
{
    return Impl::Leaderboard::New();
}

Impl::Achievement* GameCenterPlatform::CreateAchievement()
{
    auto* achievement = lintra::New<Impl::Achievement>(&lintra::ClassStorage<Impl::Achievement>());
    achievement->ctor();
    return achievement;
}

void GameCenterPlatform::ResetAllAchievements(BoolCallback* callback)
{
    EnsureStatics();
    s_ResetAchievements = callback;
    Internal_ResetAllAchievements();
}

void GameCenterPlatform::ShowDefaultAchievementCompletionBanner(bool value)
{
    Internal_ShowDefaultAchievementBanner(value);
}

void GameCenterPlatform::ShowLeaderboardUI(lintra::String* leaderboardID, TimeScope timeScope)
{
    Internal_ShowSpecificLeaderboardUI(leaderboardID, static_cast<int32_t>(timeScope));
}

// --- What the Game Center layer calls

void GameCenterPlatform::AuthenticateCallbackWrapper(int32_t result)
{
    Note("AuthenticateCallbackWrapper", result);
    EnsureStatics();
    if (s_AuthenticateCallback == nullptr)
        return;
    // The local user may not have been asked for yet; filling it needs the object.
    if (m_LocalUser == nullptr)
        m_LocalUser = Impl::LocalUser::New();
    PopulateLocalUser();
    s_AuthenticateCallback->Invoke(result == 1);
}

void GameCenterPlatform::SafeClearArray(UserProfileArray*& array, int32_t size)
{
    if (array == nullptr || array->Length() != size)
        array = lintra::NewArrayOf<Impl::UserProfile*>(lintra::ClassOf<Impl::UserProfile*>(), size);
}

void GameCenterPlatform::SafeSetUserImage(UserProfileArray*& array, Texture2D* texture, int32_t number)
{
    if (texture == nullptr)
    {
        Log("Invalid texture when setting user image");
        texture = Impl::NewTexture(76, 76);
    }
    if (array != nullptr && number >= 0 && number < array->Length())
        lintra::NotNull(array->Elements()[number])->SetImage(texture);
    else
        Log("User number out of bounds when setting image");
}

void GameCenterPlatform::ClearFriends(int32_t size)
{
    Note("ClearFriends", size);
    EnsureStatics();
    SafeClearArray(s_friends, size);
}

void GameCenterPlatform::SetFriends(GcUserProfileData data, int32_t number)
{
    Note("SetFriends", number);
    EnsureStatics();
    data.AddToArray(s_friends, number);
}

void GameCenterPlatform::SetFriendImage(Texture2D* texture, int32_t number)
{
    Note("SetFriendImage", number);
    EnsureStatics();
    SafeSetUserImage(s_friends, texture, number);
}

void GameCenterPlatform::TriggerFriendsCallbackWrapper(int32_t result)
{
    Note("TriggerFriendsCallbackWrapper", result);
    FinishFriendsLoad(result);
}

void GameCenterPlatform::FriendsCallbackWrapper(int32_t result)
{
    Note("FriendsCallbackWrapper", result);
    FinishFriendsLoad(result);
}

void GameCenterPlatform::FinishFriendsLoad(int32_t result)
{
    EnsureStatics();
    if (s_friends != nullptr)
    {
        // Friends that arrive before anyone asked for the local user still find it.
        if (m_LocalUser == nullptr)
            m_LocalUser = Impl::LocalUser::New();
        m_LocalUser->SetFriends(s_friends);
    }
    if (s_FriendsCallback != nullptr)
        s_FriendsCallback->Invoke(result == 1);
}

void GameCenterPlatform::ClearUsers(int32_t size)
{
    Note("ClearUsers", size);
    EnsureStatics();
    SafeClearArray(s_users, size);
}

void GameCenterPlatform::SetUser(GcUserProfileData data, int32_t number)
{
    Note("SetUser", number);
    EnsureStatics();
    data.AddToArray(s_users, number);
}

void GameCenterPlatform::SetUserImage(Texture2D* texture, int32_t number)
{
    Note("SetUserImage", number);
    EnsureStatics();
    SafeSetUserImage(s_users, texture, number);
}

void GameCenterPlatform::TriggerUsersCallbackWrapper()
{
    Note("TriggerUsersCallbackWrapper", "");
    EnsureStatics();
    if (s_UsersCallback != nullptr)
        s_UsersCallback->Invoke(s_users);
}

void GameCenterPlatform::ClearAchievementDescriptions(int32_t size)
{
    Note("ClearAchievementDescriptions", size);
    EnsureStatics();
    // The same count keeps the array, so a caller holding it sees the new load.
    if (s_adCache == nullptr || s_adCache->Length() != size)
        s_adCache = lintra::NewArrayOf<Impl::AchievementDescription*>(
            lintra::ClassOf<Impl::AchievementDescription*>(), size);
}

void GameCenterPlatform::SetAchievementDescription(GcAchievementDescriptionData data, int32_t number)
{
    Note("SetAchievementDescription", number);
    EnsureStatics();
    // Called from the layer's completion handler, where a raised error would reach no script.
    if (s_adCache == nullptr || number < 0 || number >= s_adCache->Length())
    {
        Log("Achievement description number out of bounds when setting description");
        return;
    }
    s_adCache->Elements()[number] = data.ToAchievementDescription();
}

void GameCenterPlatform::SetAchievementDescriptionImage(Texture2D* texture, int32_t number)
{
    Note("SetAchievementDescriptionImage", number);
    EnsureStatics();
    if (s_adCache != nullptr && number >= 0 && number < s_adCache->Length())
        lintra::NotNull(s_adCache->Elements()[number])->SetImage(texture);
    else
        Log("Achievement description number out of bounds when setting image");
}

void GameCenterPlatform::TriggerAchievementDescriptionCallback()
{
    Note("TriggerAchievementDescriptionCallback", "");
    EnsureStatics();
    if (s_AchievementDescriptionLoaderCallback == nullptr || s_adCache == nullptr)
        return;
    if (s_adCache->Length() == 0)
        Log("No achivevement descriptions returned");
    s_AchievementDescriptionLoaderCallback->Invoke(s_adCache);
}

void GameCenterPlatform::AchievementCallbackWrapper(lintra::ArrayOf<GcAchievementData>* result)
{
    Note("AchievementCallbackWrapper", result != nullptr ? result->Length() : -1);
    EnsureStatics();
    if (s_AchievementLoaderCallback == nullptr)
        return;
    lintra::NotNull(result);
    if (result->Length() == 0)
        Log("No achivevements returned");
    auto* achievements = lintra::NewArrayOf<IAchievement*>(lintra::ClassOf<Impl::Achievement*>(), result->Length());
    for (int32_t i = 0; i < result->Length(); ++i)
        achievements->Elements()[i] = result->Elements()[i].ToAchievement();
    s_AchievementLoaderCallback->Invoke(achievements);
}

void GameCenterPlatform::ProgressCallbackWrapper(int32_t success)
{
    Note("ProgressCallbackWrapper", success);
    EnsureStatics();
    if (s_ProgressCallback != nullptr)
        s_ProgressCallback->Invoke(success != 0);
}

void GameCenterPlatform::ScoreCallbackWrapper(int32_t success)
{
    Note("ScoreCallbackWrapper", success);
    EnsureStatics();
    if (s_ScoreCallback != nullptr)
        s_ScoreCallback->Invoke(success != 0);
}

void GameCenterPlatform::ScoreLoaderCallbackWrapper(lintra::ArrayOf<GcScoreData>* result)
{
    Note("ScoreLoaderCallbackWrapper", result != nullptr ? result->Length() : -1);
    EnsureStatics();
    if (s_ScoreLoaderCallback == nullptr)
        return;
    lintra::NotNull(result);
    auto* scores = lintra::NewArrayOf<IScore*>(lintra::ClassOf<Impl::Score*>(), result->Length());
    for (int32_t i = 0; i < result->Length(); ++i)
        scores->Elements()[i] = result->Elements()[i].ToScore();
    s_ScoreLoaderCallback->Invoke(scores);
}

void GameCenterPlatform::LeaderboardCallbackWrapper(int32_t success)
{
    Note("LeaderboardCallbackWrapper", success);
    EnsureStatics();
    if (s_LeaderboardCallback != nullptr)
        s_LeaderboardCallback->Invoke(success != 0);
}

void GameCenterPlatform::TriggerResetAchievementCallback(int32_t result)
{
    Note("TriggerResetAchievementCallback", result);
    EnsureStatics();
    if (s_ResetAchievements != nullptr)
        s_ResetAchievements->Invoke(result != 0);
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

} // namespace KestoEngine::SocialPlatforms::GameCenter
