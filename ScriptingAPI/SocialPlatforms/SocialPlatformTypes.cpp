#include "ScriptingAPI/SocialPlatforms/SocialPlatformTypes.h"

#include "Kits/ClassLibrary/System/Enum.h"

namespace KestoEngine::SocialPlatforms
{
constexpr const char* kNamespace = "KestoEngine.SocialPlatforms";

static const lintra::ClassDefinition& s_UserState = lintra::DefineValueType<UserState>(
    "KestoEngine.dll", kNamespace, "UserState", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());
static const lintra::ClassDefinition& s_UserScope = lintra::DefineValueType<UserScope>(
    "KestoEngine.dll", kNamespace, "UserScope", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());
static const lintra::ClassDefinition& s_TimeScope = lintra::DefineValueType<TimeScope>(
    "KestoEngine.dll", kNamespace, "TimeScope", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());

static const bool s_UserStateNames = System::EnumMembers::DefineNames<UserState>(
    {{"Online", UserState::Online},
     {"OnlineAndAway", UserState::OnlineAndAway},
     {"OnlineAndBusy", UserState::OnlineAndBusy},
     {"Offline", UserState::Offline},
     {"Playing", UserState::Playing}});
static const bool s_UserScopeNames =
    System::EnumMembers::DefineNames<UserScope>({{"Global", UserScope::Global}, {"FriendsOnly", UserScope::FriendsOnly}});
static const bool s_TimeScopeNames = System::EnumMembers::DefineNames<TimeScope>(
    {{"Today", TimeScope::Today}, {"Week", TimeScope::Week}, {"AllTime", TimeScope::AllTime}});

constexpr uint32_t kInterfaceFlags = lintra::kClassPublic | lintra::kClassInterface | lintra::kClassAbstract;

// clang-format off
LINTRA_STRUCT(Range, "KestoEngine.dll", kNamespace, "Range", lintra::kClassPublic)
    LINTRA_FIELD(from, lintra::kFieldPublic)
    LINTRA_FIELD(count, lintra::kFieldPublic)
LINTRA_STRUCT_END()
LINTRA_CLASS(IUserProfile, "KestoEngine.dll", kNamespace, "IUserProfile", lintra::Object, kInterfaceFlags)
LINTRA_END()
LINTRA_CLASS(IAchievement, "KestoEngine.dll", kNamespace, "IAchievement", lintra::Object, kInterfaceFlags)
LINTRA_END()
LINTRA_CLASS(IAchievementDescription, "KestoEngine.dll", kNamespace, "IAchievementDescription", lintra::Object, kInterfaceFlags)
LINTRA_END()
LINTRA_CLASS(IScore, "KestoEngine.dll", kNamespace, "IScore", lintra::Object, kInterfaceFlags)
LINTRA_END()
LINTRA_CLASS(ILocalUser, "KestoEngine.dll", kNamespace, "ILocalUser", lintra::Object, kInterfaceFlags)
    LINTRA_INTERFACE_METHOD(get_authenticated)
LINTRA_END()
LINTRA_CLASS(ILeaderboard, "KestoEngine.dll", kNamespace, "ILeaderboard", lintra::Object, kInterfaceFlags)
    LINTRA_INTERFACE_METHOD(get_id)
    LINTRA_INTERFACE_METHOD(get_userScope)
    LINTRA_INTERFACE_METHOD(get_range)
    LINTRA_INTERFACE_METHOD(get_timeScope)
LINTRA_END()
LINTRA_CLASS(ISocialPlatform, "KestoEngine.dll", kNamespace, "ISocialPlatform", lintra::Object, kInterfaceFlags)
    LINTRA_INTERFACE_METHOD(Authenticate)
    LINTRA_INTERFACE_METHOD(LoadFriends)
LINTRA_END()
// clang-format on

void LinkSocialPlatformTypes()
{
}
} // namespace KestoEngine::SocialPlatforms
