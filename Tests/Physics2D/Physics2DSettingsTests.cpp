// The 2D physics settings and material: their file layout, the consistency check, the layer
// test, gravity and the solver tunables pushed into the world.
#include "Modules/Physics2D/Box2DAdapter.h"
#include "Modules/Physics2D/Physics2DSettings.h"
#include "Modules/Physics2D/Physics2DWorld.h"
#include "Modules/Physics2D/PhysicsMaterial2D.h"

#include "Runtime/Serialize/FormerFieldNameRegistry.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"
#include "Tests/Player/TypeTreeDescription.h"
#include "Tools/Fixtures/TransferSample.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// The settings as a file lays them out, written field by field.
struct SettingsStream
{
    float gravity[2] = {0.0f, -9.81f};
    int32_t materialFileID = 0;
    int32_t materialPathID = 0;
    int32_t iterations[2] = {8, 3};
    float tunables[11] = {1.0f, 0.2f, 8.0f, 100.0f, 360.0f, 0.01f, 0.2f, 0.75f, 0.5f, 0.01f, 2.0f};
    uint8_t switches[3] = {1, 1, 0};
    std::vector<uint32_t> matrix = std::vector<uint32_t>(32, 0xFFFFFFFFu);

    std::vector<uint8_t> Bytes() const
    {
        std::vector<uint8_t> bytes;
        const auto append = [&bytes](const void* data, size_t size) {
            const auto* begin = static_cast<const uint8_t*>(data);
            bytes.insert(bytes.end(), begin, begin + size);
        };
        append(gravity, sizeof(gravity));
        append(&materialFileID, 4);
        append(&materialPathID, 4);
        append(iterations, sizeof(iterations));
        append(tunables, sizeof(tunables));
        append(switches, sizeof(switches));
        bytes.resize((bytes.size() + 3) / 4 * 4, 0);
        const uint32_t count = static_cast<uint32_t>(matrix.size());
        append(&count, 4);
        append(matrix.data(), matrix.size() * 4);
        return bytes;
    }
};

template <class T>
std::vector<uint8_t> Write(T& object)
{
    BlockMemoryCacheWriter memory(kMemTempAlloc);
    WriteToMemory(object, memory);
    std::vector<uint8_t> bytes(memory.GetFileLength());
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = memory.GetBlocks()[i / BlockMemoryCacheWriter::kBlockSize][i % BlockMemoryCacheWriter::kBlockSize];
    return bytes;
}

// Reads the bytes into the object; true when the reader stayed within them.
template <class T>
bool Read(T& object, std::vector<uint8_t> bytes)
{
    const size_t size = bytes.size();
    bytes.resize((size + 4) / 4 * 4);
    uint8_t* block = bytes.data();
    MemoryCacherReadBlocks source(&block, static_cast<int32_t>(size), bytes.size());
    return ReadFromSource(object, source, size) <= size;
}

class Physics2DSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(GetPhysics2DWorld(), nullptr);
        savedTunables = GetAppliedSolverTunables2D();
    }
    void TearDown() override
    {
        SetWorldGravity2D(*GetPhysics2DWorld(), Vector2f(0.0f, -9.81f));
        ApplySolverTunables2D(GetPhysics2DWorld(), savedTunables);
        for (b2Body* body : bodies)
            DestroyBody2D(*GetPhysics2DWorld(), body);
    }

    b2Body* MakeSleepingBody(Body2DType type, float gravityScale)
    {
        Body2DDefinition definition;
        definition.type = type;
        definition.gravityScale = gravityScale;
        definition.awake = false;
        bodies.push_back(CreateBody2D(*GetPhysics2DWorld(), definition));
        return bodies.back();
    }

    SolverTunables2D savedTunables;
    std::vector<b2Body*> bodies;
};
} // namespace

TEST_F(Physics2DSettingsTest, ANewObjectHasTheDefaultsAndAFullLayerMatrix)
{
    Physics2DSettings settings(kMemManager, ObjectCreationMode::Default);
    EXPECT_EQ(settings.GetGravity().x, 0.0f);
    EXPECT_EQ(settings.GetGravity().y, -9.81f);
    EXPECT_EQ(settings.GetVelocityIterations(), 8);
    EXPECT_EQ(settings.GetPositionIterations(), 3);
    EXPECT_TRUE(settings.GetRaycastsHitTriggers());
    EXPECT_TRUE(settings.GetRaycastsStartInColliders());
    EXPECT_FALSE(settings.GetChangeStopsCallbacks());
    ASSERT_EQ(settings.GetLayerCollisionMatrix().size(), 32u);
    for (uint32_t entry : settings.GetLayerCollisionMatrix())
        EXPECT_EQ(entry, 0xFFFFFFFFu);
}

TEST_F(Physics2DSettingsTest, TheFileLayoutIsWrittenAndReadBackFieldByField)
{
    SettingsStream stream;
    stream.gravity[0] = 3.0f;
    stream.gravity[1] = -4.0f;
    stream.iterations[0] = 12;
    stream.tunables[0] = 2.5f;
    stream.switches[2] = 1;
    stream.matrix[8] = ~(1u << 9);

    Physics2DSettings settings(kMemManager, ObjectCreationMode::Default);
    ASSERT_TRUE(Read(settings, stream.Bytes()));
    EXPECT_EQ(settings.GetGravity().x, 3.0f);
    EXPECT_EQ(settings.GetGravity().y, -4.0f);
    EXPECT_EQ(settings.GetVelocityIterations(), 12);
    EXPECT_EQ(settings.GetVelocityThreshold(), 2.5f);
    EXPECT_TRUE(settings.GetChangeStopsCallbacks());
    EXPECT_EQ(settings.GetLayerCollisionMatrix()[8], ~(1u << 9));
    // Two floats, the reference, two ints, eleven floats, three bytes and their padding, the
    // matrix with its count.
    EXPECT_EQ(Write(settings), stream.Bytes());
    EXPECT_EQ(stream.Bytes().size(), 8u + 8u + 8u + 44u + 4u + 4u + 128u);
}

TEST_F(Physics2DSettingsTest, TheTypeTreeFlagsTheGravityAndAlignsAfterTheSwitches)
{
    Physics2DSettings settings(kMemManager, ObjectCreationMode::Default);
    const std::vector<std::string> lines = DescribeTypeTreeChildren(settings);
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[0], "Base Physics2DSettings -1 0x0 v1");
    EXPECT_EQ(lines[1], "m_Gravity Vector2f 8 0x200000 v1");
    EXPECT_EQ(lines[2], "m_DefaultMaterial PPtr<PhysicsMaterial2D> 8 0x0 v1");
    EXPECT_EQ(lines[3], "m_VelocityIterations int 4 0x0 v1");
    EXPECT_EQ(lines[10], "m_MinPenetrationForPenalty float 4 0x0 v1");
    EXPECT_EQ(lines[16], "m_RaycastsHitTriggers bool 1 0x0 v1");
    EXPECT_EQ(lines[17], "m_RaycastsStartInColliders bool 1 0x0 v1");
    EXPECT_EQ(lines[18], "m_ChangeStopsCallbacks bool 1 0x0 v1 align");
    EXPECT_EQ(lines[19], "m_LayerCollisionMatrix vector -1 0x1 v1");
    const std::vector<std::string> array = DescribeTypeTreeChildren(settings, "m_LayerCollisionMatrix.Array");
    ASSERT_EQ(array.size(), 3u);
    EXPECT_EQ(array[2], "data unsigned int 4 0x1 v1");
}

TEST_F(Physics2DSettingsTest, TheOldCallbackSwitchNameIsRegisteredForTheNewOne)
{
    const FormerFieldNameRegistry::Map& renames = GetFormerFieldNameRegistry()->GetMap();
    const auto rename = renames.find({"Physics2DSettings", "m_ChangeStopsCallbacks"});
    ASSERT_NE(rename, renames.end());
    EXPECT_STREQ(*rename->second.begin(), "m_DeleteStopsCallbacks");
}

TEST_F(Physics2DSettingsTest, TheConsistencyCheckClampsAndFillsAShortMatrix)
{
    struct Case
    {
        const char* name;
        void (*change)(SettingsStream&);
        void (*check)(const Physics2DSettings&);
    };
    const Case cases[] = {
        {"velocity iterations 0 become 1", [](SettingsStream& s) { s.iterations[0] = 0; },
         [](const Physics2DSettings& p) { EXPECT_EQ(p.GetVelocityIterations(), 1); }},
        {"position iterations -5 become 1", [](SettingsStream& s) { s.iterations[1] = -5; },
         [](const Physics2DSettings& p) { EXPECT_EQ(p.GetPositionIterations(), 1); }},
        {"skin radius 5 becomes 1", [](SettingsStream& s) { s.tunables[5] = 5.0f; },
         [](const Physics2DSettings& p) { EXPECT_EQ(p.GetMinPenetrationForPenalty(), 1.0f); }},
        {"velocity threshold 0 becomes 0.0001", [](SettingsStream& s) { s.tunables[0] = 0.0f; },
         [](const Physics2DSettings& p) { EXPECT_EQ(p.GetVelocityThreshold(), 0.0001f); }},
        {"velocity threshold 2e6 becomes 1e6", [](SettingsStream& s) { s.tunables[0] = 2.0e6f; },
         [](const Physics2DSettings& p) { EXPECT_EQ(p.GetVelocityThreshold(), 1.0e6f); }},
        {"gravity is not clamped", [](SettingsStream& s) { s.gravity[1] = -5.0e7f; },
         [](const Physics2DSettings& p) { EXPECT_EQ(p.GetGravity().y, -5.0e7f); }},
        {"a matrix of 3 entries gets 29 colliding ones",
         [](SettingsStream& s) { s.matrix = {1u, 2u, 3u}; },
         [](const Physics2DSettings& p) {
             ASSERT_EQ(p.GetLayerCollisionMatrix().size(), 32u);
             EXPECT_EQ(p.GetLayerCollisionMatrix()[2], 3u);
             EXPECT_EQ(p.GetLayerCollisionMatrix()[3], 0xFFFFFFFFu);
             EXPECT_EQ(p.GetLayerCollisionMatrix()[31], 0xFFFFFFFFu);
             EXPECT_FALSE(p.GetIgnoreLayerCollision(31, 0));
             EXPECT_TRUE(p.GetIgnoreLayerCollision(1, 0));
         }},
        {"an empty matrix collides everywhere", [](SettingsStream& s) { s.matrix.clear(); },
         [](const Physics2DSettings& p) {
             ASSERT_EQ(p.GetLayerCollisionMatrix().size(), 32u);
             EXPECT_FALSE(p.GetIgnoreLayerCollision(20, 7));
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SettingsStream stream;
        c.change(stream);
        Physics2DSettings settings(kMemManager, ObjectCreationMode::Default);
        ASSERT_TRUE(Read(settings, stream.Bytes()));
        settings.CheckConsistency();
        c.check(settings);
    }
}

TEST_F(Physics2DSettingsTest, ALayerTestReadsOneEntryAndRefusesLayersOutsideTheMatrix)
{
    Physics2DSettings settings(kMemManager, ObjectCreationMode::Default);
    settings.SetLayerCollisionMask(8, ~(1u << 9));
    EXPECT_TRUE(settings.GetIgnoreLayerCollision(8, 9));
    EXPECT_FALSE(settings.GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(settings.GetIgnoreLayerCollision(8, 8));

    const std::pair<int32_t, int32_t> outside[] = {{-1, 0}, {32, 0}, {0, -1}, {0, 32}};
    for (const auto& [a, b] : outside)
    {
        ConsoleCapture console;
        EXPECT_FALSE(settings.GetIgnoreLayerCollision(a, b)) << a << " " << b;
        EXPECT_TRUE(console.Contains("Failed GetIgnoreLayerCollision : layer numbers must be between 0 and 31"))
            << a << " " << b;
    }
}

TEST_F(Physics2DSettingsTest, LoadedGravityWakesSleepingBodiesThatFeelIt)
{
    b2Body* pulled = MakeSleepingBody(Body2DType::Dynamic, 1.0f);
    b2Body* weightless = MakeSleepingBody(Body2DType::Dynamic, 0.0f);
    b2Body* kinematic = MakeSleepingBody(Body2DType::Kinematic, 1.0f);

    SettingsStream still;
    still.gravity[0] = 0.0f;
    still.gravity[1] = 0.0f;
    Physics2DSettings settings(kMemManager, ObjectCreationMode::Default);
    ASSERT_TRUE(Read(settings, still.Bytes()));
    settings.Awaken(AwakeMode::ManagerFromCode);
    EXPECT_EQ(GetWorldGravity2D(*GetPhysics2DWorld()).y, 0.0f);
    EXPECT_FALSE(IsBodyAwake2D(*pulled));
    EXPECT_FALSE(IsBodyAwake2D(*weightless));

    SettingsStream loaded;
    loaded.gravity[0] = 3.0f;
    loaded.gravity[1] = -4.0f;
    ASSERT_TRUE(Read(settings, loaded.Bytes()));
    settings.Awaken(AwakeMode::ManagerFromCode);
    EXPECT_EQ(GetWorldGravity2D(*GetPhysics2DWorld()).x, 3.0f);
    EXPECT_EQ(GetWorldGravity2D(*GetPhysics2DWorld()).y, -4.0f);
    EXPECT_TRUE(IsBodyAwake2D(*pulled));
    EXPECT_FALSE(IsBodyAwake2D(*weightless));
    EXPECT_FALSE(IsBodyAwake2D(*kinematic));
}

TEST_F(Physics2DSettingsTest, SolverSettingsReachFixturesAndTheAppliedRecord)
{
    Body2DDefinition definition;
    definition.type = Body2DType::Dynamic;
    bodies.push_back(CreateBody2D(*GetPhysics2DWorld(), definition));
    b2Fixture* box = CreateBoxFixture2D(*bodies.back(), Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f), false, nullptr);
    b2Fixture* circle = CreateCircleFixture2D(*bodies.back(), 0.5f, Vector2f(0.0f, 0.0f), false, nullptr);

    SettingsStream stream;
    stream.tunables[0] = 3.0f;  // velocity threshold
    stream.tunables[2] = 10.0f; // angular correction, degrees
    stream.tunables[4] = 90.0f; // rotation per step, degrees
    stream.tunables[5] = 0.05f; // skin radius
    Physics2DSettings settings(kMemManager, ObjectCreationMode::Default);
    ASSERT_TRUE(Read(settings, stream.Bytes()));
    settings.Awaken(AwakeMode::ManagerFromCode);

    EXPECT_EQ(GetFixtureRestitutionThreshold2D(*box), 3.0f);
    EXPECT_EQ(GetFixtureRestitutionThreshold2D(*circle), 3.0f);
    EXPECT_EQ(GetFixtureShapeRadius2D(*box), 0.05f);
    EXPECT_EQ(GetFixtureShapeRadius2D(*circle), 0.5f);
    const SolverTunables2D& applied = GetAppliedSolverTunables2D();
    EXPECT_FLOAT_EQ(applied.maxAngularCorrection, 10.0f * 0.017453292f);
    EXPECT_FLOAT_EQ(applied.maxRotation, 90.0f * 0.017453292f);
    EXPECT_FLOAT_EQ(applied.maxRotationSquared, applied.maxRotation * applied.maxRotation);
    EXPECT_EQ(applied.maxTranslationSquared, 10000.0f);
    EXPECT_FLOAT_EQ(applied.angularSleepTolerance, 2.0f * 0.017453292f);

    // The rest stay compiled into the library: the defaults except the per-step limits.
    const SolverTunables2D builtIn = GetBuiltInSolverTunables2D();
    EXPECT_EQ(builtIn.maxTranslation, 2.0f);
    EXPECT_FLOAT_EQ(builtIn.maxRotation, 90.0f * 0.017453292f);
    EXPECT_FLOAT_EQ(builtIn.maxLinearCorrection, 0.2f);
    EXPECT_FLOAT_EQ(builtIn.timeToSleep, 0.5f);
}

TEST(PhysicsMaterial2D, DefaultsLayoutAndClamps)
{
    PhysicsMaterial2D material(kMemBaseObject, ObjectCreationMode::Default);
    EXPECT_EQ(material.GetFriction(), 0.4f);
    EXPECT_EQ(material.GetBounciness(), 0.0f);
    const std::vector<std::string> lines = DescribeTypeTreeChildren(material);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1].rfind("m_Name string", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2], "friction float 4 0x800 v1");
    EXPECT_EQ(lines[3], "bounciness float 4 0x800 v1");

    const std::pair<float, float> cases[] = {{-1.0f, 0.0f}, {200000.0f, 100000.0f}, {0.7f, 0.7f}};
    for (const auto& [given, kept] : cases)
    {
        material.SetName("Ice");
        material.SetFriction(given);
        material.SetBounciness(given);
        PhysicsMaterial2D copy(kMemBaseObject, ObjectCreationMode::Default);
        ASSERT_TRUE(Read(copy, Write(material)));
        EXPECT_EQ(copy.GetName(), "Ice");
        copy.CheckConsistency();
        EXPECT_EQ(copy.GetFriction(), kept) << given;
        EXPECT_EQ(copy.GetBounciness(), kept) << given;
    }
}
