// The heightmap's physics height field: awake builds it through the published physics module
// (rows along x, columns along z, every cell split along its diagonal), a sample packs the raw
// height with the default material's index twice, a kit ray straight down meets the heights the
// terrain interpolates, a second awake reloads the same field, colliders standing on it are
// rebuilt and set free when it goes, and without a physics module nothing is built or said.
#include "Modules/Physics/PhysicsHeightField.h"
#include "Modules/Terrain/TerrainData.h"
#include "Tests/Physics/PhysicsSceneFixture.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tools/TerrainWriter/TerrainAssetWriter.h"

#include "Kits/PhysicsKit/NxActor.h"
#include "Kits/PhysicsKit/NxHeightField.h"
#include "Kits/PhysicsKit/NxScene.h"
#include "Kits/PhysicsKit/NxShape.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace
{
class CountingCollider final : public HeightmapColliderLink
{
public:
    void RebuildShape() override { ++rebuilds; }
    int rebuilds = 0;
};

class HeightmapPhysicsTest : public PhysicsSceneTest
{
public:
    TerrainData& MakeTerrain(int32_t levels, const Vector3f& scale)
    {
        auto* terrain = static_cast<TerrainData*>(
            ClassRegistry::CreateObject(TerrainData::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        terrain->SetName("Hills");
        FillHillHeights(terrain->GetHeightmap(), levels, scale);
        assets.push_back(terrain);
        return *terrain;
    }

    static uint32_t LiveFields() { return GetDynamicsSDK()->getNbHeightFields(); }
};
} // namespace

TEST_F(HeightmapPhysicsTest, AwakeBuildsTheHeightFieldWithEachSampleSplitAlongItsDiagonal)
{
    const uint32_t before = LiveFields();
    TerrainData& terrain = MakeTerrain(1, Vector3f(2.0f, 60.0f, 3.0f));
    PhysicMaterial& ground = MakeMaterial("Ground");
    // Material index 1 is the physics manager's own.
    const auto material = uint32_t(ground.GetMaterialIndex());
    ASSERT_GE(material, 2u);
    ASSERT_LT(material, 128u);
    Heightmap& heightmap = terrain.GetHeightmap();
    heightmap.SetDefaultPhysicMaterial(&ground);
    terrain.Awaken(AwakeMode::CreatedFromCode);
    EXPECT_EQ(LiveFields(), before + 1);
    PhysicsHeightField* field = heightmap.GetNxHeightField();
    ASSERT_NE(field, nullptr);
    const NxHeightField& kit = *field->heightField;
    EXPECT_EQ(kit.getNbRows(), uint32_t(heightmap.GetWidth()));
    EXPECT_EQ(kit.getNbColumns(), uint32_t(heightmap.GetLength()));
    EXPECT_EQ(kit.getConvexEdgeThreshold(), 4.0f);
    for (const auto& [x, z] : {std::pair{0, 0}, {5, 9}, {32, 32}})
    {
        const NxHeightFieldSample sample = kit.getSample(uint32_t(x), uint32_t(z));
        EXPECT_EQ(sample.height(), heightmap.GetRawHeights()[size_t(z) + size_t(x) * 33]);
        EXPECT_TRUE(sample.tessFlag());
        EXPECT_EQ(sample.materialIndex0(), material);
        EXPECT_EQ(sample.materialIndex1(), material);
    }

    // Raw 513 packs as the height with the material in both triangle fields.
    std::vector<int16_t> raw(33 * 33, 513);
    heightmap.SetRawHeights(raw.data(), raw.size());
    DynamicArray<uint32_t> samples(kMemTempAlloc);
    HeightFieldDescription description;
    ASSERT_TRUE(heightmap.BuildHeightFieldDescription(samples, description));
    EXPECT_EQ(samples[0], (material << 24) | (1u << 23) | (material << 16) | 513u);
    EXPECT_EQ(description.rows, 33u);
    EXPECT_EQ(description.format, 1u);
    EXPECT_EQ(description.sampleStride, 4u);

    // A second awake reloads the field it has.
    terrain.Awaken(AwakeMode::CreatedFromCode);
    EXPECT_EQ(heightmap.GetNxHeightField(), field);
    EXPECT_EQ(field->heightField->getSample(7, 7).height(), 513);
    EXPECT_EQ(LiveFields(), before + 1);

    // A reference to something that is not a physic material gives material 0.
    heightmap.SetDefaultPhysicMaterial(PPtr<PhysicMaterial>(terrain.GetInstanceID()));
    EXPECT_EQ(heightmap.GetMaterialIndex(), 0);
    std::erase(assets, &terrain);
    DestroyObjectChecked(&terrain, true);
    EXPECT_EQ(LiveFields(), before);
}

TEST_F(HeightmapPhysicsTest, AKitRayStraightDownMeetsTheInterpolatedHeight)
{
    TerrainData& terrain = MakeTerrain(2, Vector3f(1.5f, 60.0f, 2.5f));
    terrain.Awaken(AwakeMode::CreatedFromCode);
    const Heightmap& heightmap = terrain.GetHeightmap();
    PhysicsHeightField* field = terrain.GetHeightmap().GetNxHeightField();
    ASSERT_NE(field, nullptr);
    NxHeightFieldShapeDesc shape;
    shape.heightField = field->heightField;
    shape.heightScale = heightmap.GetScale().y / Heightmap::kMaxRawHeight;
    shape.rowScale = heightmap.GetScale().x;
    shape.columnScale = heightmap.GetScale().z;
    shape.holeMaterial = 1;
    NxActorDesc desc;
    desc.globalPose.position = NxVec3{100.0f, -5.0f, 40.0f};
    desc.shapes = &shape;
    desc.shapeCount = 1;
    NxActor* actor = GetDynamicsScene()->createActor(desc);
    ASSERT_NE(actor, nullptr);
    const Vector3f size = heightmap.GetSize();
    std::mt19937 random(56);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int i = 0; i < 40; ++i)
    {
        const float u = unit(random), v = unit(random);
        const NxRay ray{NxVec3{100.0f + u * size.x, 80.0f, 40.0f + v * size.z}, NxVec3{0.0f, -1.0f, 0.0f}};
        NxRaycastHit hit;
        ASSERT_TRUE(actor->getShapes()[0]->raycast(ray, 1000.0f, kNxRaycastAllHints, hit, false)) << i;
        EXPECT_NEAR(hit.worldImpact.y + 5.0f, heightmap.GetInterpolatedHeight(u, v), 1e-4f) << u << ", " << v;
    }
    GetDynamicsScene()->releaseActor(*actor);
}

TEST_F(HeightmapPhysicsTest, CollidersOnTheFieldAreRebuiltAndSetFreeWhenItGoes)
{
    TerrainData& terrain = MakeTerrain(0, Vector3f(1.0f, 10.0f, 1.0f));
    CountingCollider first;
    CountingCollider second;
    terrain.GetHeightmap().LinkCollider(first);
    terrain.GetHeightmap().LinkCollider(second);
    terrain.Awaken(AwakeMode::CreatedFromCode);
    EXPECT_EQ(first.rebuilds, 1);
    EXPECT_EQ(second.rebuilds, 1);
    second.Unlink();
    terrain.GetHeightmap().UpdatePhysics();
    EXPECT_EQ(first.rebuilds, 2);
    EXPECT_EQ(second.rebuilds, 1);
    std::erase(assets, &terrain);
    DestroyObjectChecked(&terrain, true);
    EXPECT_FALSE(first.IsLinked());
}

TEST_F(HeightmapPhysicsTest, WithoutAPhysicsModuleNothingIsBuiltOrSaid)
{
    TerrainData& terrain = MakeTerrain(1, Vector3f(1.0f, 10.0f, 1.0f));
    IPhysics* published = GetIPhysics();
    SetIPhysics(nullptr);
    const uint32_t before = LiveFields();
    ConsoleCapture capture;
    terrain.Awaken(AwakeMode::CreatedFromCode);
    EXPECT_EQ(terrain.GetHeightmap().GetNxHeightField(), nullptr);
    EXPECT_EQ(LiveFields(), before);
    EXPECT_TRUE(capture.Prints().empty()) << capture.Text();
    SetIPhysics(published);
}
