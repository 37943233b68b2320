// The kit's height fields: rays straight down meet the heights interpolated across each cell's
// own diagonal and pass through holes, hits name the triangle's material, a reload is seen at
// once, refused descriptions change nothing, a field released while shapes stand on it lives
// until they go, and a falling sphere comes to rest on the surface.
#include "Tests/PhysicsKit/KitTestSupport.h"

#include "Kits/PhysicsKit/NxActor.h"
#include "Kits/PhysicsKit/NxHeightField.h"
#include "Kits/PhysicsKit/NxScene.h"
#include "Kits/PhysicsKit/NxShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr uint32_t kSide = 9;
constexpr uint8_t kGround = 2;
constexpr uint8_t kHole = 1;
// The field's corner in the world and its scales.
constexpr float kOriginX = 10.0f;
constexpr float kOriginZ = -5.0f;
constexpr float kRowScale = 2.0f;
constexpr float kColumnScale = 1.5f;
constexpr float kHeightScale = 0.25f;

int16_t RawHeight(uint32_t row, uint32_t column)
{
    return static_cast<int16_t>(int(row * row * 37 + column * 53 + row * column * 11) % 300 - 100);
}

// Every cell split along its (row, column)-(row + 1, column + 1) diagonal but cell (5, 2),
// split across it; cell (3, 4) is a hole.
std::vector<NxHeightFieldSample> MakeSamples(int16_t (*height)(uint32_t, uint32_t))
{
    std::vector<NxHeightFieldSample> samples;
    for (uint32_t row = 0; row < kSide; ++row)
        for (uint32_t column = 0; column < kSide; ++column)
        {
            const uint8_t material = row == 3 && column == 4 ? kHole : kGround;
            samples.push_back(NxHeightFieldSample::make(height(row, column), material, !(row == 5 && column == 2), material));
        }
    return samples;
}

NxHeightFieldDesc Describe(const std::vector<NxHeightFieldSample>& samples)
{
    NxHeightFieldDesc desc;
    desc.nbRows = kSide;
    desc.nbColumns = kSide;
    desc.samples = samples.data();
    return desc;
}

NxHeightFieldShapeDesc ShapeOn(const NxHeightField& field)
{
    NxHeightFieldShapeDesc shape;
    shape.heightField = &field;
    shape.heightScale = kHeightScale;
    shape.rowScale = kRowScale;
    shape.columnScale = kColumnScale;
    shape.holeMaterial = kHole;
    return shape;
}

// The surface's height at a world point, split as the field's cells are.
float ExpectedHeight(float x, float z, int16_t (*height)(uint32_t, uint32_t))
{
    const float fx = (x - kOriginX) / kRowScale;
    const float fz = (z - kOriginZ) / kColumnScale;
    const auto r = static_cast<uint32_t>(fx);
    const auto c = static_cast<uint32_t>(fz);
    const float tx = fx - float(r);
    const float tz = fz - float(c);
    const float h00 = height(r, c) * kHeightScale;
    const float h10 = height(r + 1, c) * kHeightScale;
    const float h01 = height(r, c + 1) * kHeightScale;
    const float h11 = height(r + 1, c + 1) * kHeightScale;
    if (r == 5 && c == 2)
        return tx + tz <= 1.0f ? h00 + tx * (h10 - h00) + tz * (h01 - h00)
                               : h11 + (1.0f - tx) * (h01 - h11) + (1.0f - tz) * (h10 - h11);
    return tx > tz ? h00 + tx * (h10 - h00) + tz * (h11 - h10) : h00 + tz * (h01 - h00) + tx * (h11 - h01);
}

NxRay Down(float x, float z)
{
    return NxRay{NxVec3{x, 60.0f, z}, NxVec3{0.0f, -1.0f, 0.0f}};
}

int16_t FlatHeight(uint32_t, uint32_t)
{
    return 40;
}

// A scene with a height field of the heights on a static actor at the field's corner.
class PhysicsKitHeightFields : public ::testing::Test
{
protected:
    void Build(int16_t (*height)(uint32_t, uint32_t), void (*adjust)(NxHeightFieldShapeDesc&) = nullptr)
    {
        scene = &kit.MakeScene();
        samples = MakeSamples(height);
        field = kit.sdk->createHeightField(Describe(samples));
        ASSERT_NE(field, nullptr);
        NxHeightFieldShapeDesc shape = ShapeOn(*field);
        if (adjust != nullptr)
            adjust(shape);
        ground = KitFixture::MakeActor(*scene, shape, NxVec3{kOriginX, 0.0f, kOriginZ}, false);
        ASSERT_NE(ground, nullptr);
    }
    void TearDown() override
    {
        if (ground != nullptr)
            scene->releaseActor(*ground);
        if (field != nullptr && !released)
            kit.sdk->releaseHeightField(*field);
    }

    KitFixture kit;
    NxScene* scene = nullptr;
    std::vector<NxHeightFieldSample> samples;
    NxHeightField* field = nullptr;
    NxActor* ground = nullptr;
    bool released = false;
};
} // namespace

TEST_F(PhysicsKitHeightFields, RaysStraightDownMeetTheHeightOfEachCellsOwnSplitAndPassThroughHoles)
{
    Build(&RawHeight);
    EXPECT_EQ(kit.sdk->getNbHeightFields(), 1u);
    // Below the hole, a floor the ray reaches through it.
    NxActor* floor = KitFixture::MakeActor(*scene, KitFixture::Box(NxVec3{100.0f, 1.0f, 100.0f}), NxVec3{0.0f, -200.0f, 0.0f}, false);

    struct Case
    {
        const char* name;
        float cellX, cellZ; // in cells from the corner
    };
    const Case cases[] = {
        {"below the diagonal", 1.7f, 0.2f},
        {"above the diagonal", 0.3f, 6.9f},
        {"on the diagonal", 2.5f, 2.5f},
        {"a steep cell", 7.6f, 1.1f},
        {"the cell split across", 5.8f, 2.7f},
        {"the cell split across, near side", 5.1f, 2.3f},
        {"near the far corner", 7.99f, 7.98f},
    };
    for (const Case& c : cases)
    {
        const float x = kOriginX + c.cellX * kRowScale;
        const float z = kOriginZ + c.cellZ * kColumnScale;
        NxRaycastHit hit;
        const NxShape* shape = scene->raycastClosestShape(Down(x, z), NX_ALL_SHAPES, hit);
        ASSERT_NE(shape, nullptr) << c.name;
        EXPECT_EQ(&shape->getActor(), ground) << c.name;
        EXPECT_NEAR(hit.worldImpact.y, ExpectedHeight(x, z, &RawHeight), 1e-4f) << c.name;
        EXPECT_EQ(hit.materialIndex, kGround) << c.name;
        EXPECT_GT(hit.worldNormal.y, 0.0f) << c.name;
    }
    NxRaycastHit hit;
    const NxShape* below = scene->raycastClosestShape(Down(kOriginX + 3.4f * kRowScale, kOriginZ + 4.6f * kColumnScale),
                                                      NX_ALL_SHAPES, hit);
    ASSERT_NE(below, nullptr);
    EXPECT_EQ(&below->getActor(), floor);
    EXPECT_NEAR(hit.worldImpact.y, -199.0f, 1e-3f);
    scene->releaseActor(*ground);
    ground = nullptr;
    kit.sdk->releaseHeightField(*field);
    released = true;
    EXPECT_EQ(kit.sdk->getNbHeightFields(), 0u);
}

TEST_F(PhysicsKitHeightFields, HitsNameTheTrianglesMaterialWithTheShapesHighBits)
{
    Build(&RawHeight, [](NxHeightFieldShapeDesc& shape) {
        shape.materialIndexHighBits = 3;
        shape.holeMaterial = kNxNoHoleMaterial;
    });
    NxRaycastHit hit;
    // Without a hole material the former hole is ground of its own material.
    ASSERT_NE(scene->raycastClosestShape(Down(kOriginX + 3.4f * kRowScale, kOriginZ + 4.6f * kColumnScale),
                                         NX_ALL_SHAPES, hit),
              nullptr);
    EXPECT_EQ(hit.materialIndex, (3 << 7) | kHole);
    ASSERT_NE(scene->raycastClosestShape(Down(kOriginX + 1.5f, kOriginZ + 1.5f), NX_ALL_SHAPES, hit), nullptr);
    EXPECT_EQ(hit.materialIndex, (3 << 7) | kGround);
}

TEST_F(PhysicsKitHeightFields, AReloadIsSeenAtOnceAndARefusedDescriptionChangesNothing)
{
    Build(&RawHeight);
    const NxShape& shape = *ground->getShapes()[0];
    const float x = kOriginX + 1.7f * kRowScale;
    const float z = kOriginZ + 0.2f * kColumnScale;

    const std::vector<NxHeightFieldSample> flat = MakeSamples(&FlatHeight);
    ASSERT_TRUE(field->loadFromDesc(Describe(flat)));
    NxRaycastHit hit;
    ASSERT_TRUE(shape.raycast(Down(x, z), 1000.0f, kNxRaycastAllHints, hit, false));
    EXPECT_NEAR(hit.worldImpact.y, 40.0f * kHeightScale, 1e-4f);
    EXPECT_EQ(field->getMinHeight(), 40);
    EXPECT_EQ(field->getMaxHeight(), 40);

    NxHeightFieldDesc refused = Describe(samples);
    refused.nbRows = 1;
    EXPECT_FALSE(field->loadFromDesc(refused));
    EXPECT_EQ(field->getNbRows(), kSide);
    ASSERT_TRUE(shape.raycast(Down(x, z), 1000.0f, kNxRaycastAllHints, hit, false));
    EXPECT_NEAR(hit.worldImpact.y, 40.0f * kHeightScale, 1e-4f);

    refused.samples = nullptr;
    refused.nbRows = kSide;
    EXPECT_EQ(kit.sdk->createHeightField(refused), nullptr);
    ASSERT_FALSE(kit.stream.errors.empty());
    EXPECT_NE(kit.stream.errors.back().find("createHeightField"), std::string::npos);
    // A shape without its field, or with a scale of 0, is refused as any invalid shape.
    NxHeightFieldShapeDesc noField;
    EXPECT_FALSE(noField.isValid());
    NxHeightFieldShapeDesc flatScale = ShapeOn(*field);
    flatScale.heightScale = 0.0f;
    EXPECT_FALSE(flatScale.isValid());

    // Released while the shape stands on it: the count drops and the field keeps answering
    // until the actor goes.
    kit.sdk->releaseHeightField(*field);
    released = true;
    EXPECT_EQ(kit.sdk->getNbHeightFields(), 0u);
    EXPECT_EQ(field->getReferenceCount(), 1u);
    ASSERT_TRUE(shape.raycast(Down(x, z), 1000.0f, kNxRaycastAllHints, hit, false));
}

TEST_F(PhysicsKitHeightFields, AFallingSphereComesToRestOnTheSurface)
{
    Build(&FlatHeight);
    NxActor* ball = KitFixture::MakeActor(*scene, KitFixture::Sphere(0.5f), NxVec3{kOriginX + 6.0f, 14.0f, kOriginZ + 5.0f}, true);
    ASSERT_NE(ball, nullptr);
    for (int i = 0; i < 150; ++i)
    {
        scene->simulate(0.02f);
        scene->flushStream();
        scene->fetchResults(NX_RIGID_BODY_FINISHED, true);
    }
    EXPECT_NEAR(ball->getGlobalPosition().y, 40.0f * kHeightScale + 0.5f, 0.05f);
    scene->releaseActor(*ball);
}

// A box pushed across a field whose triangles are ice slides on, though the shape's own material
// is rough: contacts take the touched triangle's material.
TEST_F(PhysicsKitHeightFields, ContactsTakeTheTouchedTrianglesMaterial)
{
    scene = &kit.MakeScene();
    NxMaterialDesc iceDesc;
    iceDesc.frictionCombineMode = NxCombineMode::Min;
    NxMaterialDesc roughDesc;
    roughDesc.dynamicFriction = roughDesc.staticFriction = 1.0f;
    roughDesc.frictionCombineMode = NxCombineMode::Max;
    const auto ice = uint8_t(scene->createMaterial(iceDesc)->getMaterialIndex());
    const auto rough = uint16_t(scene->createMaterial(roughDesc)->getMaterialIndex());
    for (uint32_t i = 0; i < kSide * kSide; ++i)
        samples.push_back(NxHeightFieldSample::make(0, ice, true, ice));
    field = kit.sdk->createHeightField(Describe(samples));
    ASSERT_NE(field, nullptr);
    NxHeightFieldShapeDesc shape = ShapeOn(*field);
    shape.materialIndex = rough;
    shape.holeMaterial = kNxNoHoleMaterial;
    ground = KitFixture::MakeActor(*scene, shape, NxVec3{kOriginX, 0.0f, kOriginZ}, false);
    ASSERT_NE(ground, nullptr);
    NxActor* box = KitFixture::MakeActor(*scene, KitFixture::Box(NxVec3{0.5f, 0.5f, 0.5f}),
                                         NxVec3{kOriginX + 2.0f, 0.5f, kOriginZ + 6.0f}, true);
    ASSERT_NE(box, nullptr);
    box->setLinearVelocity(NxVec3{4.0f, 0.0f, 0.0f});
    for (int i = 0; i < 50; ++i)
    {
        scene->simulate(0.02f);
        scene->flushStream();
        scene->fetchResults(NX_RIGID_BODY_FINISHED, true);
    }
    EXPECT_NEAR(box->getGlobalPosition().y, 0.5f, 0.05f);
    EXPECT_GT(box->getGlobalPosition().x - kOriginX, 5.0f);
    scene->releaseActor(*box);
}

