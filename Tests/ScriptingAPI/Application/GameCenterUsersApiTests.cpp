// GameCenterPlatform.Internal_LoadUsers without the game-services framework: an empty or
// missing list is answered at the end of a frame without asking anyone; a list of IDs goes to
// a framework that is not there and so is never answered.
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Platform/iOS/GameCenter/GameCenterCallbacks.h"
#include "Kits/ClassLibrary/System/LambdaDelegate.h"
#include "Kits/Lintra/LintraClassInit.h"
#include "ScriptingAPI/SocialPlatforms/GameCenter/GameCenterPlatform.h"

#include <gtest/gtest.h>

namespace GameCenterUsersApiTests
{
using KestoEngine::SocialPlatforms::IUserProfile;
using KestoEngine::SocialPlatforms::GameCenter::GameCenterPlatform;
using KestoEngine::SocialPlatforms::GameCenter::UsersCallback;

namespace
{
int32_t g_UsersLoaded = 0;

TEST(GameCenterUsersApi, AnEmptyListIsAnsweredAtTheEndOfTheFrameAndIDsWaitForTheFramework)
{
    ClearGameCenterCallbacks();
    lintra::EnsureClassInitialized(&lintra::ClassStorage<GameCenterPlatform>());
    GameCenterPlatform::s_UsersCallback =
        System::DelegateFromLambda<UsersCallback>([](lintra::ArrayOf<IUserProfile*>*) { ++g_UsersLoaded; });
    auto* ids = lintra::NewArrayOf<lintra::String*>(lintra::ClassOf<lintra::String*>(), 2);
    ids->Elements()[0] = System::StringMembers::FromUTF8("G:1");
    ids->Elements()[1] = System::StringMembers::FromUTF8("G:2");
    auto* empty = lintra::NewArrayOf<lintra::String*>(lintra::ClassOf<lintra::String*>(), 0);
    struct Case
    {
        lintra::ArrayOf<lintra::String*>* request;
        int32_t answers;
    };
    for (const Case test : {Case{empty, 1}, Case{nullptr, 1}, Case{ids, 0}})
    {
        const int32_t before = g_UsersLoaded;
        GameCenterPlatform::Internal_LoadUsers(test.request);
        EXPECT_EQ(g_UsersLoaded, before) << "not answered inside the call";
        RunGameCenterCallbacks();
        EXPECT_EQ(g_UsersLoaded, before + test.answers);
    }
    ClearGameCenterCallbacks();
    GameCenterPlatform::s_UsersCallback = nullptr;
}
} // namespace
} // namespace GameCenterUsersApiTests
