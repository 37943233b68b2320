#include "Modules/Particles/ParticleSystem.h"
#include "Modules/Particles/ParticleSystemManager.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/GenerateTypeTree.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
std::vector<std::string> ChildNames(const TypeTree& node)
{
    std::vector<std::string> names;
    for (const TypeTree& child : node.m_Children)
        names.emplace_back(child.m_Name.c_str());
    return names;
}

// Every module and the main state away from its defaults.
void ChangeEverything(ParticleSystem& system)
{
    ParticleSystemMainState& main = system.GetMainState();
    main.lengthInSec = 3.25f;
    main.startDelay = 0.5f;
    main.speed = 1.75f;
    main.randomSeed = 99;
    main.looping = false;
    main.prewarm = true;
    main.playOnAwake = false;
    main.moveWithTransform = false;

    InitialModule& initial = system.GetInitialModule();
    initial.startLifetime.scalar = 7.125f;
    initial.startSpeed.minMaxState = MinMaxCurveMode::TwoScalars;
    SetCurveConstant(initial.startSpeed.minCurve, 2.0f);
    initial.startColor.minMaxState = MinMaxGradientMode::TwoColors;
    initial.startColor.minColor = ColorRGBA(10, 20, 30, 40);
    initial.startSize.scalar = 0.25f;
    initial.startRotation.minMaxState = MinMaxCurveMode::Curve;
    initial.gravityModifier = 0.5f;
    initial.inheritVelocity = 0.125f;
    initial.maxNumParticles = 77;

    ShapeModule& shape = system.GetShapeModule();
    shape.type = ShapeModule::kBox;
    shape.angle = 33.5f;
    shape.boxY = 2.5f;
    shape.placementMode = 2;
    shape.randomDirection = true;

    EmissionModule& emission = system.GetEmissionModule();
    emission.enabled = false;
    emission.m_Type = 1;
    emission.rate.scalar = 12.0f;
    emission.burstParticleCount[1] = 5;
    emission.burstTime[1] = 0.75f;
    emission.m_BurstCount = 2;

    system.GetSizeModule().enabled = true;
    system.GetSizeModule().curve.scalar = 1.5f;
    system.GetRotationModule().enabled = true;
    system.GetRotationModule().curve.scalar = 3.0f;
    system.GetColorModule().enabled = true;
    system.GetColorModule().gradient.minMaxState = MinMaxGradientMode::Gradient;
    system.GetColorModule().gradient.maxGradient.m_Keys[1] = ColorRGBA(1, 2, 3, 4);
    UVModule& uv = system.GetUVModule();
    uv.enabled = true;
    uv.tilesX = 4;
    uv.tilesY = 3;
    uv.rowIndex = 2;
    uv.cycles = 6.0f;
    uv.randomRow = false;
    system.GetVelocityModule().enabled = true;
    system.GetVelocityModule().y.scalar = -2.0f;
    system.GetVelocityModule().inWorldSpace = true;
    system.GetForceModule().enabled = true;
    system.GetForceModule().randomizePerFrame = true;
    system.GetExternalForcesModule().enabled = true;
    system.GetExternalForcesModule().multiplier = 0.375f;
    ClampVelocityModule& limit = system.GetClampVelocityModule();
    limit.enabled = true;
    limit.separateAxis = true;
    limit.magnitude.scalar = 4.0f;
    limit.dampen = 0.625f;
    system.GetSizeBySpeedModule().enabled = true;
    system.GetSizeBySpeedModule().range = Vector2f(3.0625f, 4.0625f);
    system.GetRotationBySpeedModule().enabled = true;
    system.GetRotationBySpeedModule().range = Vector2f(0.5f, 8.0f);
    system.GetColorBySpeedModule().enabled = true;
    system.GetColorBySpeedModule().range = Vector2f(1.0f, 9.0f);
    CollisionModule& collision = system.GetCollisionModule();
    collision.enabled = true;
    collision.type = 1;
    collision.bounce = 1.375f;
    collision.minKillSpeed = 0.3f;
    collision.collidesWith.m_Bits = 0xF0F0u;
    collision.quality = 2;
    collision.voxelSize = 0.8125f;
    collision.collisionMessages = true;
    system.GetSubModule().enabled = true;
}

// Replaces the only occurrence of `from`'s bytes in the stream by `to`'s.
void Patch(std::vector<uint8_t>& bytes, float from, float to)
{
    uint8_t pattern[4];
    std::memcpy(pattern, &from, 4);
    auto found = std::search(bytes.begin(), bytes.end(), pattern, pattern + 4);
    ASSERT_NE(found, bytes.end()) << from;
    ASSERT_EQ(std::search(found + 1, bytes.end(), pattern, pattern + 4), bytes.end()) << from << " is not unique";
    std::memcpy(&*found, &to, 4);
}

class ParticleSystemTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (GameObject* gameObject : objects)
            DestroyObjectChecked(gameObject, true);
        ASSERT_NE(GetParticleSystemManager(), nullptr);
        EXPECT_EQ(GetParticleSystemManager()->activeSystems.size(), 0u);
    }

    ParticleSystem& AddSystem(const char* name = "Effect")
    {
        GameObject* gameObject = CreateGameObjectWithComponents(name, "Transform", nullptr);
        objects.push_back(gameObject);
        Component* system = AddComponentByName(*gameObject, "ParticleSystem", nullptr);
        EXPECT_NE(system, nullptr);
        return *static_cast<ParticleSystem*>(system);
    }

    std::vector<GameObject*> objects;
};
} // namespace

TEST(ParticleSystemData, ANewSystemHasItsDefaults)
{
    ParticleSystem system(kMemBaseObject, ObjectCreationMode::Default);
    const ParticleSystemMainState& main = system.GetMainState();
    EXPECT_EQ(main.lengthInSec, 5.0f);
    EXPECT_EQ(main.speed, 1.0f);
    EXPECT_TRUE(main.looping);
    EXPECT_TRUE(main.playOnAwake);
    EXPECT_TRUE(main.moveWithTransform);
    EXPECT_EQ(system.GetInitialModule().maxNumParticles, 1000);
    EXPECT_EQ(system.GetInitialModule().startLifetime.Evaluate(0.5f, 0.5f), 1.0f);
    EXPECT_EQ(system.GetShapeModule().type, ShapeModule::kCone);
    EXPECT_EQ(system.GetShapeModule().angle, 25.0f);
    EXPECT_TRUE(system.GetInitialModule().enabled);
    EXPECT_TRUE(system.GetShapeModule().enabled);
    EXPECT_TRUE(system.GetEmissionModule().enabled);
    EXPECT_FALSE(system.GetSizeModule().enabled);
    EXPECT_FALSE(system.GetCollisionModule().enabled);
    EXPECT_EQ(system.GetCollisionModule().collidesWith.m_Bits, 0xFFFFFFFFu);
    EXPECT_EQ(system.GetEmissionModule().burstParticleCount[3], 30);
    EXPECT_TRUE(system.GetUVModule().randomRow);
    EXPECT_EQ(system.GetManagerIndex(), -1);
    EXPECT_FALSE(system.IsAlive());
    int32_t tilesX = 0, tilesY = 0;
    system.GetNumTiles(tilesX, tilesY);
    EXPECT_EQ(tilesX, 1);
    EXPECT_EQ(tilesY, 1);
}

TEST(ParticleSystemData, EveryModuleReadsBackAndRewritesTheSameBytes)
{
    ParticleSystem written(kMemBaseObject, ObjectCreationMode::Default);
    ChangeEverything(written);
    const std::vector<uint8_t> bytes = WriteObjectBytes(written);

    ParticleSystem read(kMemBaseObject, ObjectCreationMode::Default);
    EXPECT_EQ(ReadObjectBytes(read, bytes), bytes.size());
    EXPECT_EQ(WriteObjectBytes(read), bytes);
    EXPECT_EQ(read.GetMainState().lengthInSec, 3.25f);
    EXPECT_FALSE(read.GetMainState().moveWithTransform);
    EXPECT_EQ(read.GetInitialModule().startSpeed.Evaluate(0.0f, 0.0f), 2.0f);
    EXPECT_EQ(read.GetInitialModule().startColor.minColor, ColorRGBA(10, 20, 30, 40));
    EXPECT_EQ(read.GetInitialModule().maxNumParticles, 77);
    EXPECT_EQ(read.GetShapeModule().type, ShapeModule::kBox);
    EXPECT_FALSE(read.GetEmissionModule().enabled);
    EXPECT_EQ(read.GetEmissionModule().burstTime[1], 0.75f);
    EXPECT_EQ(read.GetColorModule().gradient.maxGradient.m_Keys[1], ColorRGBA(1, 2, 3, 4));
    EXPECT_EQ(read.GetUVModule().rowIndex, 2);
    EXPECT_EQ(read.GetClampVelocityModule().dampen, 0.625f);
    EXPECT_EQ(read.GetCollisionModule().collidesWith.m_Bits, 0xF0F0u);
    EXPECT_TRUE(read.GetCollisionModule().collisionMessages);
    EXPECT_TRUE(read.GetSubModule().enabled);
    EXPECT_TRUE(read.GetRuntimeState().invalidateProcedural);
    int32_t tilesX = 0, tilesY = 0;
    read.GetNumTiles(tilesX, tilesY);
    EXPECT_EQ(tilesX, 4);
    EXPECT_EQ(tilesY, 3);
}

TEST(ParticleSystemData, TheTypeTreeListsTheMainStateThenTheModulesInOrder)
{
    ParticleSystem system(kMemBaseObject, ObjectCreationMode::Default);
    TypeTree tree;
    GenerateTypeTree(system, tree, 0);
    EXPECT_EQ(tree.m_Name, "Base");
    EXPECT_EQ(tree.m_Type, "ParticleSystem");
    const std::vector<std::string> expected = {
        "m_GameObject", "lengthInSec", "startDelay", "speed", "randomSeed", "looping", "prewarm", "playOnAwake",
        "moveWithTransform", "InitialModule", "ShapeModule", "EmissionModule", "SizeModule", "RotationModule",
        "ColorModule", "UVModule", "VelocityModule", "ForceModule", "ExternalForcesModule", "ClampVelocityModule",
        "SizeBySpeedModule", "RotationBySpeedModule", "ColorBySpeedModule", "CollisionModule", "SubModule"};
    EXPECT_EQ(ChildNames(tree), expected);
    for (const TypeTree& child : tree.m_Children)
    {
        if (std::string(child.m_Name.c_str()).ends_with("Module"))
        {
            EXPECT_EQ(child.m_Type, child.m_Name);
        }
    }
    const TypeTree* shape = TypeTree::FindNodeByPath(tree, "ShapeModule");
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->m_Version, 2);
    EXPECT_EQ(shape->m_Children.front().m_Name, "enabled");
    const TypeTree* range = TypeTree::FindNodeByPath(tree, "SizeBySpeedModule.range");
    ASSERT_NE(range, nullptr);
    EXPECT_NE(range->m_MetaFlags & 0x200000u, 0u);
    const TypeTree* curve = TypeTree::FindNodeByPath(tree, "InitialModule.startLifetime");
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(ChildNames(*curve), (std::vector<std::string>{"scalar", "maxCurve", "minCurve", "minMaxState"}));
    const TypeTree* colour = TypeTree::FindNodeByPath(tree, "InitialModule.startColor.maxGradient");
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->m_Type, "GradientNEW");
}

TEST(ParticleSystemData, StoredValuesOutOfRangeAreClampedOnRead)
{
    struct Case
    {
        float written;
        float stored;
        float (*readBack)(ParticleSystem&);
        float expected;
    };
    const Case cases[] = {
        {3.25f, 0.05f, [](ParticleSystem& s) { return s.GetMainState().lengthInSec; }, 0.1f},
        {3.25f, 1e6f, [](ParticleSystem& s) { return s.GetMainState().lengthInSec; }, 100000.0f},
        {1.75f, -2.0f, [](ParticleSystem& s) { return s.GetMainState().speed; }, 0.0f},
        {7.125f, 0.01f, [](ParticleSystem& s) { return s.GetInitialModule().startLifetime.scalar; }, 0.05f},
        {33.5f, 120.0f, [](ParticleSystem& s) { return s.GetShapeModule().angle; }, 90.0f},
        {1.375f, 3.0f, [](ParticleSystem& s) { return s.GetCollisionModule().bounce; }, 2.0f},
        {6.0f, 3.5f, [](ParticleSystem& s) { return s.GetUVModule().cycles; }, 3.0f},
        {3.0625f, 3.0f, [](ParticleSystem& s) { return s.GetSizeBySpeedModule().range.x; }, 2.999f},
        {0.8125f, -1.0f, [](ParticleSystem& s) { return s.GetCollisionModule().voxelSize; }, 0.5f},
    };
    ParticleSystem written(kMemBaseObject, ObjectCreationMode::Default);
    ChangeEverything(written);
    const std::vector<uint8_t> bytes = WriteObjectBytes(written);
    for (const Case& c : cases)
    {
        std::vector<uint8_t> patched = bytes;
        Patch(patched, c.written, c.stored);
        if (c.written == 3.0625f)
            Patch(patched, 4.0625f, 3.0f);
        ParticleSystem read(kMemBaseObject, ObjectCreationMode::Default);
        ReadObjectBytes(read, patched);
        EXPECT_FLOAT_EQ(c.readBack(read), c.expected) << c.written << " stored as " << c.stored;
    }
}

TEST(ParticleSystemData, AStreamThatEndsEarlyStillGetsTheClamps)
{
    ParticleSystem written(kMemBaseObject, ObjectCreationMode::Default);
    ChangeEverything(written);
    std::vector<uint8_t> bytes = WriteObjectBytes(written);
    Patch(bytes, 3.25f, 0.05f);
    // The game object reference and the duration; the rest reads as zeros.
    bytes.resize(12);
    ParticleSystem read(kMemBaseObject, ObjectCreationMode::Default);
    ReadObjectBytes(read, bytes);
    EXPECT_EQ(read.GetMainState().lengthInSec, 0.1f);
    EXPECT_EQ(read.GetMainState().speed, 0.0f);
    EXPECT_EQ(read.GetShapeModule().radius, 0.01f);
    EXPECT_EQ(read.GetInitialModule().startLifetime.scalar, 0.05f);
    EXPECT_EQ(read.GetCollisionModule().particleRadius, 0.01f);
    EXPECT_EQ(read.GetCollisionModule().voxelSize, 0.5f);
    EXPECT_EQ(read.GetUVModule().tilesX, 1);
    EXPECT_EQ(read.GetUVModule().cycles, 1.0f);
}

TEST_F(ParticleSystemTest, AddedFromCodeItPlaysWithItsRenderer)
{
    ParticleSystem& system = AddSystem();
    GameObject& gameObject = *system.GetGameObject();
    EXPECT_NE(gameObject.FindComponentDerivedFrom(ParticleSystem::kRendererClassID), nullptr);
    // Play on awake in the player: listed with the manager and alive.
    EXPECT_TRUE(system.GetRuntimeState().playing);
    EXPECT_TRUE(system.IsAlive());
    EXPECT_GE(system.GetManagerIndex(), 0);
}

TEST_F(ParticleSystemTest, PlayClearAndDeactivateKeepTheManagerListRight)
{
    ParticleSystem& a = AddSystem("A");
    ParticleSystem& b = AddSystem("B");
    ParticleSystem& c = AddSystem("C");
    ParticleSystemManager& manager = *GetParticleSystemManager();
    ASSERT_EQ(manager.activeSystems.size(), 3u);

    // Removing the first moves the last into its slot.
    a.GetRuntimeState().stopEmitting = true;
    a.Clear();
    EXPECT_FALSE(a.GetRuntimeState().playing);
    EXPECT_EQ(a.GetManagerIndex(), -1);
    ASSERT_EQ(manager.activeSystems.size(), 2u);
    EXPECT_EQ(manager.activeSystems[0], &c);
    EXPECT_EQ(c.GetManagerIndex(), 0);
    // A fresh cycle: not alive until played again.
    a.GetRuntimeState().needRestart = true;
    EXPECT_FALSE(a.IsAlive());
    a.GetMainState().startDelay = 1.5f;
    a.Play();
    EXPECT_TRUE(a.IsAlive());
    EXPECT_EQ(a.GetRuntimeState().delayT, 1.5f);
    EXPECT_EQ(a.GetManagerIndex(), 2);
    a.Play();
    EXPECT_EQ(manager.activeSystems.size(), 3u);

    // Inactive objects do not play, and deactivation clears and unlists.
    b.GetGameObject()->SetActive(false);
    EXPECT_EQ(b.GetManagerIndex(), -1);
    EXPECT_TRUE(b.GetRuntimeState().needRestart);
    EXPECT_TRUE(b.GetRuntimeState().stopEmitting);
    b.Play();
    EXPECT_EQ(b.GetManagerIndex(), -1);
    EXPECT_EQ(manager.activeSystems.size(), 2u);
}

TEST_F(ParticleSystemTest, ADestroyedSystemNeverStaysListed)
{
    // Listed first, then freed without being deactivated.
    auto* freed = static_cast<ParticleSystem*>(
        ClassRegistry::CreateObject(ParticleSystem::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    ASSERT_NE(freed, nullptr);
    freed->AddToManager();
    ParticleSystem& kept = AddSystem("Kept");
    ParticleSystemManager& manager = *GetParticleSystemManager();
    ASSERT_EQ(manager.activeSystems.size(), 2u);
    EXPECT_EQ(kept.GetManagerIndex(), 1);
    DeleteObject(freed);
    ASSERT_EQ(manager.activeSystems.size(), 1u);
    EXPECT_EQ(manager.activeSystems[0], &kept);
    EXPECT_EQ(kept.GetManagerIndex(), 0);
}
