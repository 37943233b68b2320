// The terrain collider: a height-field shape of its terrain data at the game object's position,
// never rotated or scaled by the transform, that rays meet at the heights the terrain reports;
// one upright capsule per tree whose prototype's prefab has a capsule collider (sized by the
// tree's scales, placed on the terrain), none when asked for none, and a clear error with no
// capsule left when the kit refuses one; the shape rebuilt only for new data, kept through any
// notice but the terrain data's destruction, and none without data.
#include "Modules/Terrain/TerrainCollider.h"
#include "Modules/Terrain/TerrainData.h"
#include "Tests/Physics/PhysicsSceneFixture.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tools/TerrainWriter/TerrainAssetWriter.h"

#include "Kits/PhysicsKit/NxActor.h"
#include "Kits/PhysicsKit/NxScene.h"
#include "Kits/PhysicsKit/NxShape.h"
#include "Modules/Terrain/TerrainChangedFlags.h"
#include "Runtime/Foundation/Math/Quaternion.h"

#include <cmath>
#include <limits>

namespace
{
class TerrainColliderTest : public PhysicsSceneTest
{
public:
    TerrainData& MakeHills(const Vector3f& scale = Vector3f(2.0f, 40.0f, 3.0f))
    {
        auto* data = static_cast<TerrainData*>(
            ClassRegistry::CreateObject(TerrainData::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        data->SetName("Hills");
        FillHillHeights(data->GetHeightmap(), 1, scale);
        assets.push_back(data);
        return *data;
    }

    // An inactive prefab with a capsule of the radius, height and centre, on a layer of its own.
    GameObject& MakeTreePrefab(float radius, float height, const Vector3f& center)
    {
        GameObject* prefab =
            CreateGameObjectWithComponentsAndFlags("Tree", false, 0, "Transform", "CapsuleCollider", nullptr);
        prefab->SetLayer(12);
        auto* capsule = static_cast<CapsuleCollider*>(prefab->FindComponentExact(CapsuleCollider::kClassID));
        capsule->SetRadius(radius);
        capsule->SetHeight(height);
        capsule->SetCenter(center);
        gameObjects.push_back(prefab);
        return *prefab;
    }

    static void Plant(TerrainData& data, GameObject* prefab, std::vector<TreeInstance> trees)
    {
        TreePrototype prototype;
        prototype.prefab = PPtr<GameObject>(prefab);
        data.GetTreeDatabase().GetTreePrototypes() = {prototype};
        data.GetTreeDatabase().GetInstances() = std::move(trees);
    }

    static TreeInstance Tree(const Vector3f& position, float widthScale, float heightScale, int32_t index = 0)
    {
        TreeInstance tree;
        tree.position = position;
        tree.widthScale = widthScale;
        tree.heightScale = heightScale;
        tree.index = index;
        return tree;
    }

    TerrainCollider& MakeCollider(TerrainData* data, const Vector3f& position, bool trees = true)
    {
        TerrainCollider& collider = Make<TerrainCollider>("Terrain", position);
        collider.SetCreateTreeColliders(trees);
        collider.SetTerrainData(PPtr<TerrainData>(data));
        return collider;
    }

    static uint32_t ActorCount() { return GetDynamicsScene()->getNbActors(); }
};

bool RayDown(const Collider& collider, float x, float z, RaycastHit& hit)
{
    return collider.Raycast(Ray(Vector3f(x, 1000.0f, z), Vector3f(0.0f, -1.0f, 0.0f)),
                            std::numeric_limits<float>::infinity(), hit);
}
} // namespace

// Turned and scaled by its transform, the terrain still lies unturned at scale 1 where the game
// object stands, and a ray meets it at the height the terrain reports there.
TEST_F(TerrainColliderTest, ARotatedScaledTerrainCollidesUnrotatedAtScaleOneAtItsPosition)
{
    TerrainData& hills = MakeHills();
    TerrainCollider& collider = Make<TerrainCollider>("Terrain", Vector3f(10, -5, 20), Vector3f(3, 0.5f, 2));
    collider.GetGameObject()->GetTransform()->SetRotation(AxisAngleToQuaternion(Normalize(Vector3f(0.3f, 0.8f, -0.2f)), 0.9f));
    collider.SetTerrainData(PPtr<TerrainData>(&hills));
    NxShape* shape = collider.GetShape();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->getType(), NxShapeType::HeightField);
    EXPECT_EQ(shape->getDesc().holeMaterial, TerrainCollider::kHoleMaterial);
    const NxPose pose = shape->getGlobalPose();
    EXPECT_FLOAT_EQ(pose.position.x, 10.0f);
    EXPECT_FLOAT_EQ(pose.position.y, -5.0f);
    EXPECT_FLOAT_EQ(pose.position.z, 20.0f);
    EXPECT_FLOAT_EQ(pose.orientation.w, 1.0f);
    EXPECT_TRUE(collider.IsLinkedToHeightmap());
    const Heightmap& heightmap = hills.GetHeightmap();
    for (const auto& [u, v] : {std::pair{0.25f, 0.5f}, {0.8f, 0.15f}, {0.5f, 0.95f}})
    {
        RaycastHit hit;
        ASSERT_TRUE(RayDown(collider, 10.0f + 64.0f * u, 20.0f + 96.0f * v, hit)) << u << " " << v;
        EXPECT_NEAR(hit.point.y, -5.0f + heightmap.GetInterpolatedHeight(u, v), 1e-3f) << u << " " << v;
    }
    // Beyond the terrain's size at scale 1 there is nothing to meet.
    RaycastHit hit;
    EXPECT_FALSE(RayDown(collider, 10.0f + 64.5f, 30.0f, hit));
    // A move of the transform carries the shape, still unturned.
    collider.GetGameObject()->GetTransform()->SetPosition(Vector3f(0, 0, 0));
    EXPECT_FLOAT_EQ(collider.GetShape()->getGlobalPose().position.x, 0.0f);
    EXPECT_FLOAT_EQ(collider.GetShape()->getGlobalPose().orientation.w, 1.0f);
}

TEST_F(TerrainColliderTest, TheSameDataAgainKeepsTheShapeAndNewDataRebuildsIt)
{
    TerrainData& hills = MakeHills();
    TerrainCollider& collider = MakeCollider(&hills, Vector3f(0, 0, 0));
    NxShape* first = collider.GetShape();
    ASSERT_NE(first, nullptr);
    collider.SetTerrainData(PPtr<TerrainData>(&hills));
    EXPECT_EQ(collider.GetShape(), first);
    const uint32_t actors = ActorCount();
    collider.SetTerrainData(PPtr<TerrainData>(&MakeHills(Vector3f(1, 10, 1))));
    ASSERT_NE(collider.GetShape(), nullptr);
    EXPECT_EQ(ActorCount(), actors);
    // No data: no shape, nothing said.
    ConsoleCapture capture;
    collider.SetTerrainData(PPtr<TerrainData>());
    EXPECT_EQ(collider.GetShape(), nullptr);
    EXPECT_FALSE(collider.IsLinkedToHeightmap());
    EXPECT_TRUE(capture.Prints().empty());
}

// Without a physics module there is no height field to stand on: no shape, nothing said.
TEST_F(TerrainColliderTest, WithoutAPhysicsModuleThereIsNoShapeAndNothingIsSaid)
{
    TerrainData& hills = MakeHills();
    IPhysics* physics = GetIPhysics();
    SetIPhysics(nullptr);
    ConsoleCapture capture;
    TerrainCollider& collider = MakeCollider(&hills, Vector3f(0, 0, 0));
    SetIPhysics(physics);
    EXPECT_EQ(collider.GetShape(), nullptr);
    EXPECT_TRUE(capture.Prints().empty());
}

// A disabled collider takes new data without a shape; enabling it builds one.
TEST_F(TerrainColliderTest, ADisabledColliderBuildsNoShapeUntilEnabled)
{
    TerrainCollider& collider = Make<TerrainCollider>("Terrain", Vector3f(0, 0, 0));
    collider.SetEnabled(false);
    collider.SetTerrainData(PPtr<TerrainData>(&MakeHills()));
    EXPECT_EQ(collider.GetShape(), nullptr);
    collider.SetEnabled(true);
    EXPECT_NE(collider.GetShape(), nullptr);
}

// Only the destruction notice alone takes the shape and the trees away.
TEST_F(TerrainColliderTest, OnlyExactlyWillBeDestroyedCleansUp)
{
    TerrainData& hills = MakeHills();
    Plant(hills, &MakeTreePrefab(0.5f, 4.0f, Vector3f(0, 0, 0)), {Tree(Vector3f(0.5f, 0.2f, 0.5f), 1, 1)});
    TerrainCollider& collider = MakeCollider(&hills, Vector3f(0, 0, 0));
    for (int32_t flags : {kTerrainWillBeDestroyed | kTerrainFlushEverythingImmediately, int32_t(kTerrainHeightmap), 0})
    {
        collider.OnTerrainChanged(flags);
        EXPECT_NE(collider.GetShape(), nullptr) << flags;
        EXPECT_EQ(collider.GetTreeColliderShapes().size(), 1u) << flags;
    }
    collider.OnTerrainChanged(kTerrainWillBeDestroyed);
    EXPECT_EQ(collider.GetShape(), nullptr);
    EXPECT_TRUE(collider.GetTreeColliderShapes().empty());
    EXPECT_FALSE(collider.IsLinkedToHeightmap());
}

// Capsules stand upright on the terrain at the tree's place: radius |widthScale| × radius, the
// cylinder the scaled height less both scaled caps (at least 0.00001), the centre offset scaled
// with its sign, the prefab's layer as the shape's group.
TEST_F(TerrainColliderTest, TreeCapsulesFollowTheTreesScales)
{
    struct Case
    {
        float widthScale, heightScale;
        float radius, height;
    };
    const Case cases[] = {
        {1.0f, 2.0f, 0.5f, 7.0f},
        {-1.5f, 1.0f, 0.75f, 4.0f - 1.5f},
        {1.0f, 0.1f, 0.5f, Collider::kMinKitSize},
        {0.0f, 1.0f, Collider::kMinKitSize, 4.0f},
    };
    const Vector3f center(0.4f, 1.0f, -0.2f);
    GameObject& prefab = MakeTreePrefab(0.5f, 4.0f, center);
    const Vector3f terrainPosition(10, 5, -20);
    for (const Case& c : cases)
    {
        TerrainData& hills = MakeHills();
        const Vector3f size = hills.GetHeightmap().GetSize();
        const Vector3f at(0.25f, 0.3f, 0.75f);
        Plant(hills, &prefab, {Tree(at, c.widthScale, c.heightScale)});
        TerrainCollider& collider = MakeCollider(&hills, terrainPosition);
        ASSERT_EQ(collider.GetTreeColliderShapes().size(), 1u) << c.widthScale;
        const NxShape& capsule = *collider.GetTreeColliderShapes()[0];
        EXPECT_EQ(capsule.getType(), NxShapeType::Capsule);
        EXPECT_FLOAT_EQ(capsule.getRadius(), c.radius) << c.widthScale << " " << c.heightScale;
        EXPECT_FLOAT_EQ(capsule.getHeight(), c.height) << c.widthScale << " " << c.heightScale;
        EXPECT_EQ(capsule.getGroup(), 12);
        EXPECT_EQ(capsule.userData, &collider);
        const NxPose pose = capsule.getGlobalPose();
        EXPECT_FLOAT_EQ(pose.position.x, terrainPosition.x + size.x * at.x + center.x * c.widthScale);
        EXPECT_FLOAT_EQ(pose.position.y, terrainPosition.y + size.y * at.y + center.y * c.heightScale);
        EXPECT_FLOAT_EQ(pose.position.z, terrainPosition.z + size.z * at.z + center.z * c.widthScale);
        EXPECT_FLOAT_EQ(pose.orientation.w, 1.0f);
    }
}

// Trees whose prototype is out of range, whose prefab is gone or has no capsule are left out
// without a word; none are made when the collider is asked for none.
TEST_F(TerrainColliderTest, TreesWithoutACapsuleAndCollidersAskedForNoneMakeNoCapsule)
{
    TerrainData& hills = MakeHills();
    GameObject& bare = *CreateGameObjectWithComponentsAndFlags("Bush", false, 0, "Transform", nullptr);
    gameObjects.push_back(&bare);
    TreePrototype capsule;
    capsule.prefab = PPtr<GameObject>(&MakeTreePrefab(0.5f, 4.0f, Vector3f(0, 0, 0)));
    TreePrototype noCapsule;
    noCapsule.prefab = PPtr<GameObject>(&bare);
    TreePrototype missing;
    missing.prefab = PPtr<GameObject>(-987654);
    hills.GetTreeDatabase().GetTreePrototypes() = {capsule, noCapsule, missing};
    hills.GetTreeDatabase().GetInstances() = {Tree(Vector3f(0.1f, 0, 0.1f), 1, 1, 1), Tree(Vector3f(0.2f, 0, 0.2f), 1, 1, 2),
                                              Tree(Vector3f(0.3f, 0, 0.3f), 1, 1, 3), Tree(Vector3f(0.4f, 0, 0.4f), 1, 1, -1),
                                              Tree(Vector3f(0.5f, 0, 0.5f), 1, 1, 0)};
    ConsoleCapture capture;
    TerrainCollider& planted = MakeCollider(&hills, Vector3f(0, 0, 0));
    ASSERT_EQ(planted.GetTreeColliderShapes().size(), 1u);
    EXPECT_FLOAT_EQ(planted.GetTreeColliderShapes()[0]->getGlobalPose().position.x, 0.5f * 64.0f);
    TerrainCollider& bareCollider = MakeCollider(&hills, Vector3f(0, 0, 0), false);
    EXPECT_TRUE(bareCollider.GetTreeColliderShapes().empty());
    EXPECT_NE(bareCollider.GetShape(), nullptr);
    EXPECT_TRUE(capture.Prints().empty());
}

// A capsule the kit refuses (a tree with a width that is not a number) ends the planting: the
// error is said, every capsule made so far goes, the height field stays.
TEST_F(TerrainColliderTest, ARefusedCapsuleReleasesEveryTreeAndKeepsTheTerrain)
{
    TerrainData& hills = MakeHills();
    Plant(hills, &MakeTreePrefab(0.5f, 4.0f, Vector3f(0, 0, 0)),
          {Tree(Vector3f(0.1f, 0, 0.1f), 1, 1), Tree(Vector3f(0.2f, 0, 0.2f), 1, 1),
           Tree(Vector3f(0.3f, 0, 0.3f), std::numeric_limits<float>::quiet_NaN(), 1)});
    const uint32_t actors = ActorCount();
    ConsoleCapture capture;
    TerrainCollider& collider = MakeCollider(&hills, Vector3f(0, 0, 0));
    EXPECT_TRUE(capture.Contains(TerrainCollider::kTreeCollidersFailed));
    EXPECT_TRUE(collider.GetTreeColliderShapes().empty());
    EXPECT_NE(collider.GetShape(), nullptr);
    EXPECT_EQ(ActorCount(), actors + 1);
}

// The heightmap rebuilds the shapes standing on its height field when it builds it anew, and the
// trees with them; a collider that goes takes its capsules.
TEST_F(TerrainColliderTest, TheHeightmapsRebuildRebuildsTheShapeAndAGoneColliderTakesItsTrees)
{
    TerrainData& hills = MakeHills();
    Plant(hills, &MakeTreePrefab(0.5f, 4.0f, Vector3f(0, 0, 0)), {Tree(Vector3f(0.5f, 0, 0.5f), 1, 1)});
    const uint32_t actors = ActorCount();
    TerrainCollider& collider = MakeCollider(&hills, Vector3f(0, 0, 0));
    EXPECT_EQ(ActorCount(), actors + 2);
    std::vector<int16_t> flat(hills.GetHeightmap().GetRawHeights().size(), 16383);
    hills.GetHeightmap().SetRawHeights(flat.data(), flat.size());
    hills.GetHeightmap().UpdatePhysics();
    RaycastHit hit;
    ASSERT_TRUE(RayDown(collider, 20.0f, 20.0f, hit));
    EXPECT_NEAR(hit.point.y, 40.0f * 16383.0f / 32766.0f, 1e-3f);
    EXPECT_EQ(ActorCount(), actors + 2);
    GameObject* gameObject = collider.GetGameObject();
    std::erase(gameObjects, gameObject);
    DestroyObjectChecked(gameObject, true);
    EXPECT_EQ(ActorCount(), actors);
}
