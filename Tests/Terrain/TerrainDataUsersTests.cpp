// A terrain data's users and notices: a null game object counts as ID 0, notices go out in
// ascending instance ID and skip users whose game object is gone without forgetting them, awake
// tells users to flush everything once the patch tables are complete, and destruction tells them
// it goes before its heightmap and height field do.
#include "Modules/Terrain/TerrainData.h"
#include "Tests/Terrain/TerrainMessageListener.h"
#include "Tools/TerrainWriter/TerrainAssetWriter.h"

#include "Kits/PhysicsKit/NxPhysicsSDK.h"
#include "Modules/Physics/PhysicsWorld.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace
{
class TerrainUsersTest : public ::testing::Test
{
public:
    void SetUp() override { HeardTerrainNotices().clear(); }
    void TearDown() override
    {
        OnTerrainNotice() = nullptr;
        for (GameObject* user : users)
            if (user != nullptr)
                DestroyObjectChecked(user, true);
        if (terrain != nullptr)
            DeleteObject(terrain);
    }

    TerrainData& MakeTerrain()
    {
        terrain = static_cast<TerrainData*>(
            ClassRegistry::CreateObject(TerrainData::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        FillHillHeights(terrain->GetHeightmap(), 0, Vector3f(1.0f, 20.0f, 1.0f), false);
        return *terrain;
    }

    GameObject& MakeUser(const char* name)
    {
        users.push_back(CreateGameObjectWithComponents(name, "Transform", TerrainListener::kClassName, nullptr));
        return *users.back();
    }

    TerrainData* terrain = nullptr;
    std::vector<GameObject*> users;
};
} // namespace

TEST_F(TerrainUsersTest, ANullGameObjectCountsAsIdZero)
{
    TerrainData& data = MakeTerrain();
    EXPECT_FALSE(data.HasUser(nullptr));
    data.AddUser(nullptr);
    EXPECT_TRUE(data.HasUser(nullptr));
    data.AddUser(nullptr);
    EXPECT_EQ(data.GetUsers().size(), 1u);
    GameObject& user = MakeUser("User");
    EXPECT_FALSE(data.HasUser(&user));
    data.AddUser(&user);
    EXPECT_TRUE(data.HasUser(&user));
    data.RemoveUser(nullptr);
    EXPECT_FALSE(data.HasUser(nullptr));
    EXPECT_TRUE(data.HasUser(&user));
}

TEST_F(TerrainUsersTest, NoticesGoInAscendingOrderAndSkipVanishedUsersWithoutForgettingThem)
{
    TerrainData& data = MakeTerrain();
    GameObject& first = MakeUser("First");
    GameObject& second = MakeUser("Second");
    GameObject& third = MakeUser("Third");
    for (GameObject* user : {&third, &first, &second})
        data.AddUser(user);
    std::vector<int32_t> ascending = {first.GetInstanceID(), second.GetInstanceID(), third.GetInstanceID()};
    std::sort(ascending.begin(), ascending.end());

    data.NotifyUsers(kTerrainTreeInstances);
    ASSERT_EQ(HeardTerrainNotices().size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(HeardTerrainNotices()[i].first, ascending[i]);
        EXPECT_EQ(HeardTerrainNotices()[i].second, kTerrainTreeInstances);
    }

    const int32_t vanished = second.GetInstanceID();
    DestroyObjectChecked(&second, true);
    users[1] = nullptr;
    HeardTerrainNotices().clear();
    data.NotifyUsers(kTerrainHeightmap);
    EXPECT_EQ(HeardTerrainNotices().size(), 2u);
    EXPECT_EQ(std::count_if(HeardTerrainNotices().begin(), HeardTerrainNotices().end(),
                            [vanished](const auto& notice) { return notice.first == vanished; }),
              0);
    EXPECT_EQ(data.GetUsers().count(vanished), 1u);
}

TEST_F(TerrainUsersTest, AwakeTellsUsersToFlushOnceThePatchTablesAreComplete)
{
    TerrainData& data = MakeTerrain();
    data.AddUser(&MakeUser("User"));
    float errorWhenHeard = -1.0f;
    OnTerrainNotice() = [&data, &errorWhenHeard](int32_t) {
        errorWhenHeard = data.GetHeightmap().GetPrecomputedErrors()[0];
    };
    data.Awaken(AwakeMode::CreatedFromCode);
    // Twice: once from the tree database's new prototypes, once from the terrain data.
    ASSERT_EQ(HeardTerrainNotices().size(), 2u);
    for (const auto& [user, flags] : HeardTerrainNotices())
        EXPECT_EQ(flags, kTerrainFlushEverythingImmediately);
    EXPECT_EQ(errorWhenHeard, 0.0f);
}

TEST_F(TerrainUsersTest, DestructionTellsTheUsersFirstWhileTheHeightFieldStillStands)
{
    ASSERT_NE(GetDynamicsSDK(), nullptr);
    TerrainData& data = MakeTerrain();
    data.AddUser(&MakeUser("User"));
    data.Awaken(AwakeMode::CreatedFromCode);
    ASSERT_NE(data.GetHeightmap().GetNxHeightField(), nullptr);
    const uint32_t fields = GetDynamicsSDK()->getNbHeightFields();
    HeardTerrainNotices().clear();
    uint32_t fieldsWhenHeard = 0;
    OnTerrainNotice() = [&fieldsWhenHeard](int32_t) { fieldsWhenHeard = GetDynamicsSDK()->getNbHeightFields(); };
    DeleteObject(terrain);
    terrain = nullptr;
    ASSERT_EQ(HeardTerrainNotices().size(), 1u);
    EXPECT_EQ(HeardTerrainNotices()[0].second, kTerrainWillBeDestroyed);
    EXPECT_EQ(fieldsWhenHeard, fields);
    EXPECT_EQ(GetDynamicsSDK()->getNbHeightFields(), fields - 1);
}
