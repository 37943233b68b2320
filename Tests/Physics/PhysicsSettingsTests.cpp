// The physics settings: read cases through the kit-held values and the clamped iteration count,
// the older name of the bounce threshold, Reset, the type tree and a truncated stream.
#include "Modules/Physics/PhysicsManager.h"
#include "Modules/Physics/PhysicsWorld.h"

#include "Kits/PhysicsKit/NxPhysicsSDK.h"
#include "Runtime/Serialize/FormerFieldNameRegistry.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"
#include "Tests/Player/TypeTreeDescription.h"
#include "Tools/Fixtures/TransferSample.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// The settings as a file holds them, written field by field; the bounce threshold under the
// name of the file's time.
struct SettingsStream
{
    Vector3f gravity = Vector3f(0.0f, -9.81f, 0.0f);
    PPtr<Object> material;
    float bounceThreshold = 2.0f;
    float sleepVelocity = 0.15f;
    float sleepAngularVelocity = 0.14f;
    float maxAngularVelocity = 7.0f;
    float minPenetration = 0.01f;
    int32_t solverIterations = 6;
    bool raycastsHitTriggers = true;
    std::vector<uint32_t> matrix = std::vector<uint32_t>(32, 0xFFFFFFFFu);
    const char* bounceName = "m_BounceThreshold";

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(gravity, "m_Gravity");
        transfer.Transfer(material, "m_DefaultMaterial");
        transfer.Transfer(bounceThreshold, bounceName);
        transfer.Transfer(sleepVelocity, "m_SleepVelocity");
        transfer.Transfer(sleepAngularVelocity, "m_SleepAngularVelocity");
        transfer.Transfer(maxAngularVelocity, "m_MaxAngularVelocity");
        transfer.Transfer(minPenetration, "m_MinPenetrationForPenalty");
        transfer.Transfer(solverIterations, "m_SolverIterationCount");
        transfer.Transfer(raycastsHitTriggers, "m_RaycastsHitTriggers");
        transfer.Align();
        transfer.Transfer(matrix, "m_LayerCollisionMatrix");
    }
};

std::vector<uint8_t> Bytes(const BlockMemoryCacheWriter& memory)
{
    std::vector<uint8_t> bytes(memory.GetFileLength());
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = memory.GetBlocks()[i / BlockMemoryCacheWriter::kBlockSize][i % BlockMemoryCacheWriter::kBlockSize];
    return bytes;
}

template <class T>
std::vector<uint8_t> Write(T& value)
{
    BlockMemoryCacheWriter memory(kMemTempAlloc);
    BinaryWriteTransfer writer(0);
    writer.GetCache().InitWrite(memory);
    value.Transfer(writer);
    writer.GetCache().CompleteWriting();
    return Bytes(memory);
}

// Reads the bytes into the object; true when the reader ran past their end.
template <class T>
bool Read(T& value, std::vector<uint8_t> bytes)
{
    // One block, of a whole number of words, holding the bytes.
    const size_t size = bytes.size();
    bytes.resize((size + 4) / 4 * 4);
    uint8_t* block = bytes.data();
    MemoryCacherReadBlocks source(&block, static_cast<int32_t>(size), bytes.size());
    BinaryReadTransfer reader(0);
    reader.GetCache().InitRead(source, 0, size);
    value.Transfer(reader);
    const bool outOfBounds = reader.GetCache().IsOutOfBounds();
    reader.GetCache().End();
    return outOfBounds;
}

// The kit's parameters as they were, put back when a test is done.
class PhysicsSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sdk = GetDynamicsSDK();
        ASSERT_NE(sdk, nullptr);
        for (NxParameter parameter : kParameters)
            saved.push_back(sdk->getParameter(parameter));
    }
    void TearDown() override
    {
        for (size_t i = 0; i < std::size(kParameters); ++i)
            sdk->setParameter(kParameters[i], saved[i]);
    }

    static constexpr NxParameter kParameters[] = {NX_SKIN_WIDTH, NX_DEFAULT_SLEEP_LIN_VEL_SQUARED,
                                                  NX_DEFAULT_SLEEP_ANG_VEL_SQUARED, NX_BOUNCE_THRESHOLD,
                                                  NX_MAX_ANGULAR_VELOCITY};
    NxPhysicsSDK* sdk = nullptr;
    std::vector<float> saved;
};
} // namespace

TEST_F(PhysicsSettingsTest, ReadCasesGoThroughTheKitAndTheClamp)
{
    struct Case
    {
        const char* name;
        void (*change)(SettingsStream&);
        void (*check)(const PhysicsManager&, const NxPhysicsSDK&);
    };
    const Case cases[] = {
        {"iterations -7 read as 1", [](SettingsStream& s) { s.solverIterations = -7; },
         [](const PhysicsManager& m, const NxPhysicsSDK&) { EXPECT_EQ(m.GetSolverIterationCount(), 1); }},
        {"iterations 0 read as 1", [](SettingsStream& s) { s.solverIterations = 0; },
         [](const PhysicsManager& m, const NxPhysicsSDK&) { EXPECT_EQ(m.GetSolverIterationCount(), 1); }},
        {"iterations 101 read as 100", [](SettingsStream& s) { s.solverIterations = 101; },
         [](const PhysicsManager& m, const NxPhysicsSDK&) { EXPECT_EQ(m.GetSolverIterationCount(), 100); }},
        {"iterations 500 read as 100", [](SettingsStream& s) { s.solverIterations = 500; },
         [](const PhysicsManager& m, const NxPhysicsSDK&) { EXPECT_EQ(m.GetSolverIterationCount(), 100); }},
        {"iterations 12 kept", [](SettingsStream& s) { s.solverIterations = 12; },
         [](const PhysicsManager& m, const NxPhysicsSDK&) { EXPECT_EQ(m.GetSolverIterationCount(), 12); }},
        {"old bounce name 1.5 negated into parameter 4",
         [](SettingsStream& s) {
             s.bounceName = "m_BounceTreshold";
             s.bounceThreshold = 1.5f;
         },
         [](const PhysicsManager&, const NxPhysicsSDK& k) { EXPECT_EQ(k.getParameter(NX_BOUNCE_THRESHOLD), -1.5f); }},
        {"sleep velocity 0.2 squared into parameter 2", [](SettingsStream& s) { s.sleepVelocity = 0.2f; },
         [](const PhysicsManager&, const NxPhysicsSDK& k) {
             EXPECT_FLOAT_EQ(k.getParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED), 0.04f);
         }},
        {"sleep angular velocity 0.5 squared into parameter 3", [](SettingsStream& s) { s.sleepAngularVelocity = 0.5f; },
         [](const PhysicsManager&, const NxPhysicsSDK& k) {
             EXPECT_EQ(k.getParameter(NX_DEFAULT_SLEEP_ANG_VEL_SQUARED), 0.25f);
         }},
        {"max angular velocity into parameter 7", [](SettingsStream& s) { s.maxAngularVelocity = 9.0f; },
         [](const PhysicsManager&, const NxPhysicsSDK& k) { EXPECT_EQ(k.getParameter(NX_MAX_ANGULAR_VELOCITY), 9.0f); }},
        {"penetration into parameter 1", [](SettingsStream& s) { s.minPenetration = 0.05f; },
         [](const PhysicsManager&, const NxPhysicsSDK& k) { EXPECT_EQ(k.getParameter(NX_SKIN_WIDTH), 0.05f); }},
        {"gravity, triggers and matrix kept by the manager",
         [](SettingsStream& s) {
             s.gravity = Vector3f(1.0f, 2.0f, 3.0f);
             s.raycastsHitTriggers = false;
             s.matrix[4] = 0x10u;
         },
         [](const PhysicsManager& m, const NxPhysicsSDK&) {
             EXPECT_EQ(m.GetGravity().y, 2.0f);
             EXPECT_FALSE(m.GetRaycastsHitTriggers());
             EXPECT_EQ(m.GetLayerCollisionMatrix()[4], 0x10u);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SettingsStream stream;
        c.change(stream);
        PhysicsManager manager(kMemManager, ObjectCreationMode::Default);
        EXPECT_FALSE(Read(manager, Write(stream)));
        c.check(manager, *sdk);
    }
}

TEST_F(PhysicsSettingsTest, TheOldBounceNameWritesBackUnderTheNewOne)
{
    SettingsStream old;
    old.bounceName = "m_BounceTreshold";
    old.bounceThreshold = 1.5f;
    old.sleepVelocity = 0.2f;
    PhysicsManager manager(kMemManager, ObjectCreationMode::Default);
    Read(manager, Write(old));

    SettingsStream written;
    EXPECT_FALSE(Read(written, Write(manager)));
    EXPECT_EQ(written.bounceThreshold, 1.5f);
    EXPECT_FLOAT_EQ(written.sleepVelocity, 0.2f);
    const std::vector<std::string> lines = DescribeTypeTreeChildren(manager);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "m_BounceThreshold float 4 0x0 v1"), lines.end());

    const FormerFieldNameRegistry::Map& renames = GetFormerFieldNameRegistry()->GetMap();
    const auto rename = renames.find({"PhysicsManager", "m_BounceThreshold"});
    ASSERT_NE(rename, renames.end());
    EXPECT_STREQ(*rename->second.begin(), "m_BounceTreshold");
}

TEST_F(PhysicsSettingsTest, ResetRestoresTheDefaults)
{
    SettingsStream changed;
    changed.gravity = Vector3f(0.0f, 5.0f, 0.0f);
    changed.solverIterations = 40;
    changed.matrix.assign(32, 0u);
    changed.minPenetration = 0.3f;
    PhysicsManager manager(kMemManager, ObjectCreationMode::Default);
    Read(manager, Write(changed));
    manager.Reset();
    EXPECT_EQ(manager.GetGravity().x, 0.0f);
    EXPECT_EQ(manager.GetGravity().y, -9.81f);
    EXPECT_EQ(manager.GetGravity().z, 0.0f);
    EXPECT_EQ(manager.GetLayerCollisionMatrix(), std::vector<uint32_t>(32, 0xFFFFFFFFu));
    EXPECT_EQ(manager.GetSolverIterationCount(), 6);
    EXPECT_EQ(sdk->getParameter(NX_SKIN_WIDTH), 0.01f);
}

TEST_F(PhysicsSettingsTest, TypeTreeHasTheFieldsTypesAndMetaFlags)
{
    PhysicsManager manager(kMemManager, ObjectCreationMode::Default);
    EXPECT_EQ(DescribeTypeTreeChildren(manager), (std::vector<std::string>{
                                                     "Base PhysicsManager -1 0x0 v1",
                                                     "m_Gravity Vector3f 12 0x200800 v1",
                                                     "m_DefaultMaterial PPtr<PhysicMaterial> 8 0x800 v1",
                                                     "m_BounceThreshold float 4 0x0 v1",
                                                     "m_SleepVelocity float 4 0x0 v1",
                                                     "m_SleepAngularVelocity float 4 0x0 v1",
                                                     "m_MaxAngularVelocity float 4 0x0 v1",
                                                     "m_MinPenetrationForPenalty float 4 0x0 v1",
                                                     "m_SolverIterationCount int 4 0x0 v1",
                                                     "m_RaycastsHitTriggers bool 1 0x0 v1 align",
                                                     "m_LayerCollisionMatrix vector -1 0x0 v1",
                                                 }));
    EXPECT_EQ(DescribeTypeTreeChildren(manager, "m_LayerCollisionMatrix.Array"),
              (std::vector<std::string>{"Array Array -1 0x0 v1", "size int 4 0x0 v1", "data unsigned int 4 0x0 v1"}));
}

TEST_F(PhysicsSettingsTest, ATruncatedStreamSetsTheErrorAndKeepsDefaultsForTheRest)
{
    SettingsStream stream;
    stream.gravity = Vector3f(0.0f, -3.0f, 0.0f);
    stream.solverIterations = 20;
    stream.raycastsHitTriggers = false;
    std::vector<uint8_t> bytes = Write(stream);
    // Gravity, the material reference and the bounce threshold; the sleep velocity cut short.
    bytes.resize(12 + 8 + 4 + 2);
    const float bounceBefore = sdk->getParameter(NX_BOUNCE_THRESHOLD);
    const float sleepBefore = sdk->getParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED);
    PhysicsManager manager(kMemManager, ObjectCreationMode::Default);
    ConsoleCapture capture;
    EXPECT_TRUE(Read(manager, bytes));
    EXPECT_TRUE(capture.Contains("Position out of bounds!")) << capture.Text();
    EXPECT_EQ(manager.GetGravity().y, -3.0f);
    EXPECT_EQ(sdk->getParameter(NX_BOUNCE_THRESHOLD), -2.0f);
    EXPECT_NE(bounceBefore, 0.0f);
    EXPECT_EQ(sdk->getParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED), sleepBefore);
    EXPECT_EQ(manager.GetSolverIterationCount(), 6);
    EXPECT_TRUE(manager.GetRaycastsHitTriggers());
    EXPECT_EQ(manager.GetLayerCollisionMatrix(), std::vector<uint32_t>(32, 0xFFFFFFFFu));
}

TEST(PhysicsSettingsWithoutKit, ReadsLeaveTheKitsValuesAloneAndWritesGiveItsDefaults)
{
    PhysicsManager::CleanupClass();
    NxSetStartRefused(true, false);
    {
        ConsoleCapture capture;
        PhysicsManager::InitializeClass();
    }
    ASSERT_EQ(GetDynamicsSDK(), nullptr);
    SettingsStream stream;
    stream.solverIterations = 40;
    stream.bounceThreshold = 9.0f;
    stream.gravity = Vector3f(0.0f, -1.0f, 0.0f);
    PhysicsManager manager(kMemManager, ObjectCreationMode::Default);
    EXPECT_FALSE(Read(manager, Write(stream)));
    EXPECT_EQ(manager.GetSolverIterationCount(), 6);
    EXPECT_EQ(manager.GetGravity().y, -1.0f);

    SettingsStream written;
    EXPECT_FALSE(Read(written, Write(manager)));
    EXPECT_EQ(written.bounceThreshold, 2.0f);
    EXPECT_FLOAT_EQ(written.sleepVelocity, 0.15f);
    EXPECT_FLOAT_EQ(written.sleepAngularVelocity, 0.14f);
    EXPECT_EQ(written.maxAngularVelocity, 7.0f);
    EXPECT_EQ(written.minPenetration, 1.0f);

    PhysicsManager::CleanupClass();
    NxSetStartRefused(false, false);
    PhysicsManager::InitializeClass();
    EXPECT_NE(GetDynamicsSDK(), nullptr);
}
