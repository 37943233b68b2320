// GameCenterPlatform.Internal_LoadUsers without Game Center: the users callback is answered at
// once with nobody found, as the other requests answer "not available".
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/Application/GameCenter.h"

#include <gtest/gtest.h>

namespace GameCenterUsersApiTests
{
using KestoEngine::SocialPlatforms::GameCenter::GameCenterPlatform;

namespace
{
TEST(GameCenterUsersApi, LoadingUsersAnswersAnEmptyListAtOnce)
{
    auto* ids = lintra::NewArrayOf<lintra::String*>(lintra::ClassOf<lintra::String*>(), 2);
    ids->Elements()[0] = System::StringMembers::FromUTF8("G:1");
    ids->Elements()[1] = System::StringMembers::FromUTF8("G:2");
    for (lintra::ArrayOf<lintra::String*>* request : {ids, static_cast<lintra::ArrayOf<lintra::String*>*>(nullptr)})
    {
        GameCenterPlatform::s_Users = nullptr;
        GameCenterPlatform::Internal_LoadUsers(request);
        ASSERT_NE(GameCenterPlatform::s_Users, nullptr);
        EXPECT_EQ(GameCenterPlatform::s_Users->Length(), 0);
    }
    GameCenterPlatform::s_Users = nullptr;
}
} // namespace
} // namespace GameCenterUsersApiTests
