#pragma once

#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/SocialPlatforms/SocialPlatformTypes.h"

// KestoEngine.SocialPlatforms.Impl.UserProfile and LocalUser: a player as the social platform
// describes them, and the signed-in player with friends and flags.
namespace KestoEngine::SocialPlatforms::Impl
{
struct UserProfile : IUserProfile
{
    LINTRA_OBJECT(UserProfile, IUserProfile)
    lintra::String* m_UserName;
    lintra::String* m_ID;
    bool m_IsFriend;
    UserState m_State;
    Texture2D* m_Image;

    // "Uninitialized", "0", not a friend, offline, a new 32 x 32 image.
    void ctor();
    void ctor(lintra::String* name, lintra::String* id, bool isFriend, UserState state, Texture2D* image);
    static UserProfile* New(lintra::String* name, lintra::String* id, bool isFriend, UserState state,
                            Texture2D* image);

    lintra::String* get_userName() { return m_UserName; }
    lintra::String* get_id() { return m_ID; }
    bool get_isFriend() { return m_IsFriend; }
    UserState get_state() { return m_State; }
    Texture2D* get_image() { return m_Image; }
    void SetUserName(lintra::String* name) { m_UserName = name; }
    void SetUserID(lintra::String* id) { m_ID = id; }
    void SetImage(Texture2D* image) { m_Image = image; }
    // "<id> - <userName> - <isFriend> - <state>".
    lintra::String* ToString() override;
};

struct LocalUser : UserProfile
{
    LINTRA_OBJECT(LocalUser, UserProfile)
    lintra::ArrayOf<IUserProfile*>* m_Friends;
    bool m_Authenticated;
    bool m_Underage;

    void ctor();
    static LocalUser* New();

    bool get_authenticated() { return m_Authenticated; }
    bool get_underage() { return m_Underage; }
    lintra::ArrayOf<IUserProfile*>* get_friends() { return m_Friends; }
    void SetFriends(lintra::ArrayOf<IUserProfile*>* friends) { m_Friends = friends; }
    void SetAuthenticated(bool value) { m_Authenticated = value; }
    void SetUnderage(bool value) { m_Underage = value; }
};

// A new texture of the given size, as scripts make one.
Texture2D* NewTexture(int32_t width, int32_t height);

void LinkUserProfileClasses();
} // namespace KestoEngine::SocialPlatforms::Impl
