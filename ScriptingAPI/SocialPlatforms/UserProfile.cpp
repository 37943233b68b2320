#include "ScriptingAPI/SocialPlatforms/UserProfile.h"

#include "Kits/ClassLibrary/System/Enum.h"
#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/SocialPlatforms/SocialText.h"

namespace KestoEngine::SocialPlatforms::Impl
{
constexpr const char* kNamespace = "KestoEngine.SocialPlatforms.Impl";
constexpr int32_t kDefaultImageSize = 32;

// clang-format off
LINTRA_CLASS(UserProfile, "KestoEngine.dll", kNamespace, "UserProfile", lintra::Object, lintra::kClassPublic)
    LINTRA_IMPLEMENTS(IUserProfile)
    LINTRA_FIELD(m_UserName, lintra::kFieldPrivate)
    LINTRA_FIELD(m_ID, lintra::kFieldPrivate)
    LINTRA_FIELD(m_IsFriend, lintra::kFieldPrivate)
    LINTRA_FIELD(m_State, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Image, lintra::kFieldPrivate)
    LINTRA_CTOR_OVERLOAD(ctor, void (Self::*)())
    LINTRA_CTOR_OVERLOAD(ctor, void (Self::*)(lintra::String*, lintra::String*, bool, UserState, Texture2D*))
    LINTRA_METHOD(get_userName, lintra::kMethodPublic)
    LINTRA_METHOD(get_id, lintra::kMethodPublic)
    LINTRA_METHOD(get_isFriend, lintra::kMethodPublic)
    LINTRA_METHOD(get_state, lintra::kMethodPublic)
    LINTRA_METHOD(get_image, lintra::kMethodPublic)
    LINTRA_METHOD(SetUserName, kMethodInternal)
    LINTRA_METHOD(SetUserID, kMethodInternal)
    LINTRA_METHOD(SetImage, kMethodInternal)
    LINTRA_VIRTUAL(ToString, lintra::kMethodPublic)
LINTRA_END()
LINTRA_CLASS(LocalUser, "KestoEngine.dll", kNamespace, "LocalUser", UserProfile, lintra::kClassPublic)
    LINTRA_IMPLEMENTS(ILocalUser)
    LINTRA_FIELD(m_Friends, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Authenticated, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Underage, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_authenticated, lintra::kMethodPublic)
    LINTRA_METHOD(get_underage, lintra::kMethodPublic)
    LINTRA_METHOD(get_friends, lintra::kMethodPublic)
    LINTRA_METHOD(SetFriends, kMethodInternal)
    LINTRA_METHOD(SetAuthenticated, kMethodInternal)
    LINTRA_METHOD(SetUnderage, kMethodInternal)
LINTRA_END()
// clang-format on

void LinkUserProfileClasses()
{
}

Texture2D* NewTexture(int32_t width, int32_t height)
{
    auto* texture = lintra::New<Texture2D>(&lintra::ClassStorage<Texture2D>());
    texture->ctor(width, height);
    return texture;
}

void UserProfile::ctor()
{
    ctor(ManagedText("Uninitialized"), ManagedText("0"), false, UserState::Offline,
         NewTexture(kDefaultImageSize, kDefaultImageSize));
}

void UserProfile::ctor(lintra::String* name, lintra::String* id, bool isFriend, UserState state, Texture2D* image)
{
    m_UserName = name;
    m_ID = id;
    m_IsFriend = isFriend;
    m_State = state;
    m_Image = image;
}

UserProfile* UserProfile::New(lintra::String* name, lintra::String* id, bool isFriend, UserState state,
                              Texture2D* image)
{
    auto* profile = lintra::New<UserProfile>(&lintra::ClassStorage<UserProfile>());
    profile->ctor(name, id, isFriend, state, image);
    return profile;
}

lintra::String* UserProfile::ToString()
{
    return ManagedText(TextOf(m_ID) + " - " + TextOf(m_UserName) + " - " + TextOf(m_IsFriend) + " - " +
                       TextOf(System::EnumMembers::ToString(m_State)));
}

void LocalUser::ctor()
{
    UserProfile::ctor();
    m_Friends = lintra::NewArrayOf<IUserProfile*>(lintra::ClassOf<UserProfile*>(), 0);
    m_Authenticated = false;
    m_Underage = false;
}

LocalUser* LocalUser::New()
{
    auto* user = lintra::New<LocalUser>(&lintra::ClassStorage<LocalUser>());
    user->ctor();
    return user;
}
} // namespace KestoEngine::SocialPlatforms::Impl
