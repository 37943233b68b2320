#pragma once

#include "Kits/ClassLibrary/System/Action.h"
#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"

#include <cstdint>

// KestoEngine.SocialPlatforms: the enumerations, the range of a leaderboard and the
// interfaces of the social model. The marker interfaces are the C++ bases of their classes so
// that a UserProfile[] is also an IUserProfile[], as the completion callbacks receive them.
namespace KestoEngine::SocialPlatforms
{
// The managed "internal" access (assembly-wide) of the setters the platform fills.
constexpr uint16_t kMethodInternal = 0x3;

enum class UserState : int32_t
{
    Online = 0,
    OnlineAndAway = 1,
    OnlineAndBusy = 2,
    Offline = 3,
    Playing = 4,
};

enum class UserScope : int32_t
{
    Global = 0,
    FriendsOnly = 1,
};

enum class TimeScope : int32_t
{
    Today = 0,
    Week = 1,
    AllTime = 2,
};

struct Range
{
    int32_t from;
    int32_t count;

    static Range New(int32_t from, int32_t count) { return Range{from, count}; }
};

struct IUserProfile : lintra::Object
{
    LINTRA_OBJECT(IUserProfile, lintra::Object)
};

struct IAchievement : lintra::Object
{
    LINTRA_OBJECT(IAchievement, lintra::Object)
};

struct IAchievementDescription : lintra::Object
{
    LINTRA_OBJECT(IAchievementDescription, lintra::Object)
};

struct IScore : lintra::Object
{
    LINTRA_OBJECT(IScore, lintra::Object)
};

struct ILocalUser : lintra::Object
{
    LINTRA_OBJECT(ILocalUser, lintra::Object)
    bool get_authenticated();
};

struct ILeaderboard : lintra::Object
{
    LINTRA_OBJECT(ILeaderboard, lintra::Object)
    lintra::String* get_id();
    UserScope get_userScope();
    Range get_range();
    TimeScope get_timeScope();
};

using BoolCallback = System::Action<bool>;

// The local user is passed as the object the platform's localUser answered; C++ single
// inheritance cannot make LocalUser an ILocalUser as well as a UserProfile, so the parameter
// is an object whose class implements ILocalUser.
struct ISocialPlatform : lintra::Object
{
    LINTRA_OBJECT(ISocialPlatform, lintra::Object)
    void Authenticate(lintra::Object* user, BoolCallback* callback);
    void LoadFriends(lintra::Object* user, BoolCallback* callback);
};

void LinkSocialPlatformTypes();
} // namespace KestoEngine::SocialPlatforms
