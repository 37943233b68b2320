// Physic materials: what reaches the kit (bounciness clamped, anisotropy by the direction's
// length), what is serialized, the default material in kit material 0, colliders naming their
// material's index, and materials made anew with a rebuilt scene.
#include "Tests/Physics/PhysicsSceneFixture.h"

#include "Kits/PhysicsKit/NxShape.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Serialize/FormerFieldNameRegistry.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"
#include "Tests/Support/ConsoleCapture.h"

namespace
{
const NxMaterialDesc& KitDesc(const PhysicMaterial& material)
{
    return material.GetKitMaterial()->getDesc();
}
} // namespace

class PhysicMaterialTest : public PhysicsSceneTest
{
};

TEST_F(PhysicMaterialTest, BouncinessIsKeptAsGivenAndSimulatedWithinTheKitsRange)
{
    struct Case
    {
        float bounciness;
        float kitRestitution;
    };
    for (const Case c : {Case{1.4f, 1.0f}, Case{1.7f, 1.0f}, Case{-0.5f, 0.0f}, Case{0.3f, 0.3f}})
    {
        SCOPED_TRACE(c.bounciness);
        PhysicMaterial& material = MakeMaterial("Bouncy");
        material.SetBounciness(c.bounciness);
        ASSERT_NE(material.GetKitMaterial(), nullptr);
        EXPECT_FLOAT_EQ(KitDesc(material).restitution, c.kitRestitution);
        PhysicMaterial read(kMemBaseObject, ObjectCreationMode::Default);
        const std::vector<uint8_t> bytes = WriteObjectBytes(material);
        EXPECT_EQ(ReadObjectBytes(read, bytes), bytes.size());
        EXPECT_EQ(read.GetBounciness(), c.bounciness);
        EXPECT_EQ(read.GetName(), "Bouncy");
    }
    const FormerFieldNameRegistry::Map& renames = GetFormerFieldNameRegistry()->GetMap();
    const auto rename = renames.find({"PhysicMaterial", "bounciness"});
    ASSERT_NE(rename, renames.end());
    EXPECT_STREQ(*rename->second.begin(), "bouncyness");
}

TEST_F(PhysicMaterialTest, TheKitMaterialCarriesEverySettingAndAnisotropyByDirection)
{
    PhysicMaterial& material = MakeMaterial("Rough");
    material.SetDynamicFriction(0.7f);
    material.SetStaticFriction(0.9f);
    material.SetDynamicFriction2(0.2f);
    material.SetStaticFriction2(0.3f);
    material.SetFrictionCombine(2);
    material.SetBounceCombine(3);
    const NxMaterialDesc& desc = KitDesc(material);
    EXPECT_FLOAT_EQ(desc.dynamicFriction, 0.7f);
    EXPECT_FLOAT_EQ(desc.staticFriction, 0.9f);
    EXPECT_FLOAT_EQ(desc.dynamicFrictionV, 0.2f);
    EXPECT_FLOAT_EQ(desc.staticFrictionV, 0.3f);
    EXPECT_EQ(desc.frictionCombineMode, NxCombineMode::Multiply);
    EXPECT_EQ(desc.restitutionCombineMode, NxCombineMode::Max);

    struct Case
    {
        Vector3f direction;
        bool anisotropic;
        NxVec3 kitDirection;
    };
    const Case cases[] = {{Vector3f(0.0f, 0.05f, 0.0f), false, NxVec3{0, 0, 0}},
                          {Vector3f(0.0f, 2.0f, 0.0f), true, NxVec3{0, 1, 0}},
                          {Vector3f(3.0f, 0.0f, 4.0f), true, NxVec3{0.6f, 0, 0.8f}},
                          {Vector3f(0.0f, 0.0f, 0.0f), false, NxVec3{0, 0, 0}}};
    for (const Case& c : cases)
    {
        material.SetFrictionDirection2(c.direction);
        EXPECT_EQ((KitDesc(material).flags & PhysicMaterial::kAnisotropicFlag) != 0, c.anisotropic);
        EXPECT_FLOAT_EQ(KitDesc(material).dirOfAnisotropy.x, c.kitDirection.x);
        EXPECT_FLOAT_EQ(KitDesc(material).dirOfAnisotropy.y, c.kitDirection.y);
        EXPECT_FLOAT_EQ(KitDesc(material).dirOfAnisotropy.z, c.kitDirection.z);
    }
}

TEST_F(PhysicMaterialTest, TheDefaultMaterialIsKitMaterialZeroAndEditsReachItAtOnce)
{
    NxScene& scene = *GetDynamicsScene();
    EXPECT_FLOAT_EQ(scene.getMaterialFromIndex(0)->getDesc().dynamicFriction, 0.6f);
    PhysicMaterial& material = MakeMaterial("Default");
    manager->SetDefaultMaterial(PPtr<PhysicMaterial>(&material));
    EXPECT_FLOAT_EQ(scene.getMaterialFromIndex(0)->getDesc().dynamicFriction, 0.4f);
    material.SetDynamicFriction(0.9f);
    EXPECT_FLOAT_EQ(scene.getMaterialFromIndex(0)->getDesc().dynamicFriction, 0.9f);
    material.SetBounciness(1.4f);
    EXPECT_FLOAT_EQ(scene.getMaterialFromIndex(0)->getDesc().restitution, 1.0f);

    // A collider without a material uses kit material 0; one with a material, its index.
    BoxCollider& plain = Make<BoxCollider>("Plain", {});
    EXPECT_EQ(plain.GetShape()->getMaterial(), 0u);
    PhysicMaterial& ice = MakeMaterial("Ice");
    BoxCollider& icy = Make<BoxCollider>("Icy", Vector3f(5, 0, 0));
    icy.SetMaterial(PPtr<PhysicMaterial>(&ice));
    EXPECT_EQ(icy.GetShape()->getMaterial(), static_cast<uint16_t>(ice.GetMaterialIndex()));
    EXPECT_GT(ice.GetMaterialIndex(), 0);
    EXPECT_EQ(GetIPhysics()->GetColliderMaterialID(icy), ice.GetInstanceID());
    EXPECT_EQ(GetIPhysics()->GetColliderMaterialID(plain), 0);
    manager->SetDefaultMaterial(PPtr<PhysicMaterial>());
    EXPECT_FLOAT_EQ(scene.getMaterialFromIndex(0)->getDesc().dynamicFriction, 0.6f);
}

TEST_F(PhysicMaterialTest, AMaterialTheKitRefusesLeavesItsCollidersOnTheDefaultMaterial)
{
    auto* material = static_cast<PhysicMaterial*>(
        ClassRegistry::CreateObject(PhysicMaterial::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    assets.push_back(material);
    material->Reset();
    material->SetName("Broken");
    ConsoleCapture console;
    material->SetDynamicFriction(-1.0f);
    EXPECT_TRUE(console.Contains("Invalid physics material Broken"));
    EXPECT_EQ(material->GetKitMaterial(), nullptr);
    EXPECT_EQ(material->GetMaterialIndex(), 0);
    BoxCollider& box = Make<BoxCollider>("Box", {});
    box.SetMaterial(PPtr<PhysicMaterial>(material));
    EXPECT_EQ(box.GetShape()->getMaterial(), 0u);
}

TEST_F(PhysicMaterialTest, AfterARebuiltSceneEveryMaterialHasAValidIndexAndItsSettings)
{
    PhysicMaterial& first = MakeMaterial("First");
    first.SetDynamicFriction(0.25f);
    PhysicMaterial& second = MakeMaterial("Second");
    second.SetBounciness(0.75f);
    second.SetFrictionDirection2(Vector3f(0.0f, 0.0f, 5.0f));
    NxScene* before = GetDynamicsScene();
    ASSERT_EQ(before->getNbActors(), 0u);
    PhysicsManager::RebuildEmptyScene();
    NxScene* after = GetDynamicsScene();
    ASSERT_NE(after, nullptr);
    for (PhysicMaterial* material : {&first, &second})
    {
        ASSERT_NE(material->GetKitMaterial(), nullptr);
        EXPECT_GT(material->GetMaterialIndex(), 0);
        EXPECT_EQ(after->getMaterialFromIndex(static_cast<uint16_t>(material->GetMaterialIndex())),
                  material->GetKitMaterial());
    }
    EXPECT_FLOAT_EQ(KitDesc(first).dynamicFriction, 0.25f);
    EXPECT_FLOAT_EQ(KitDesc(second).restitution, 0.75f);
    EXPECT_FLOAT_EQ(KitDesc(second).dirOfAnisotropy.z, 1.0f);
    EXPECT_NE(first.GetMaterialIndex(), second.GetMaterialIndex());
}
