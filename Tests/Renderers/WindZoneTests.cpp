#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Renderers/PerlinNoise.h"
#include "Runtime/Renderers/WindZone.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"
#include "Tools/Fixtures/MadeObjects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace wind_zone_tests
{
void ExpectForce(const Vector4f& force, const Vector4f& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(force.x, expected.x, tolerance);
    EXPECT_NEAR(force.y, expected.y, tolerance);
    EXPECT_NEAR(force.z, expected.z, tolerance);
    EXPECT_NEAR(force.w, expected.w, tolerance);
}

class WindZoneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GameObject::InitializeClass();
        m_Time = static_cast<TimeManager*>(
            ClassRegistry::CreateObject(TimeManager::kClassID, 0, kMemManager, ObjectCreationMode::Default));
        m_Time->ResetTime();
        SetGlobalManager(kTimeManagerSlot, m_Time);
    }
    void TearDown() override
    {
        m_Made.DeleteAll();
        SetGlobalManager(kTimeManagerSlot, nullptr);
        DeleteObject(m_Time);
        GameObject::CleanupClass();
    }

    // A zone on an active object at the position, facing +z turned by the rotation.
    WindZone* MakeZone(int32_t mode, const Vector3f& position, const Quaternionf& rotation = Quaternionf::identity())
    {
        GameObject* gameObject = m_Made.Make<GameObject>();
        Transform* transform = m_Made.Make<Transform>();
        gameObject->AddComponentEntry(transform);
        transform->SetPosition(position);
        transform->SetRotation(rotation);
        WindZone* zone = m_Made.Make<WindZone>();
        zone->SetMode(mode);
        gameObject->AddComponentEntry(zone);
        gameObject->Awaken(AwakeMode::LoadedOnDemand);
        transform->Awaken(AwakeMode::LoadedOnDemand);
        zone->Awaken(AwakeMode::CreatedFromCode);
        gameObject->SetActive(true);
        return zone;
    }

    static std::vector<WindZone*> ListedZones()
    {
        std::vector<WindZone*> zones;
        WindZoneList& list = GetWindZoneList();
        for (UserListNode<WindZone>* node = list.next; node != &list; node = node->next)
            zones.push_back(node->owner);
        return zones;
    }

    MadeObjects m_Made;
    TimeManager* m_Time = nullptr;
};

// A quarter turn about y takes +z to +x.
const Quaternionf kFacingPlusX(0.0f, std::sqrt(0.5f), 0.0f, std::sqrt(0.5f));
const AABB kUnitBoxAtOrigin(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));

TEST_F(WindZoneTest, TheListHoldsEnabledZonesOfActiveObjectsInTheOrderTheyWereEnabled)
{
    EXPECT_TRUE(ListedZones().empty());
    ExpectForce(GetWindForceAt(GetWindZoneList(), kUnitBoxAtOrigin), Vector4f(0, 0, 0, 0));
    WindZone* first = MakeZone(0, Vector3f(0, 0, 0));
    WindZone* second = MakeZone(1, Vector3f(1, 0, 0));
    EXPECT_EQ(ListedZones(), (std::vector<WindZone*>{first, second}));
    first->SetEnabled(false);
    EXPECT_EQ(ListedZones(), (std::vector<WindZone*>{second}));
    first->SetEnabled(true);
    EXPECT_EQ(ListedZones(), (std::vector<WindZone*>{second, first}));
    second->GetGameObject()->SetActive(false);
    EXPECT_EQ(ListedZones(), (std::vector<WindZone*>{first}));
    m_Made.DeleteAll();
    EXPECT_TRUE(ListedZones().empty()) << "a destroyed zone leaves the list";
}

TEST_F(WindZoneTest, DirectionalAndSphericalForces)
{
    WindZone* directional = MakeZone(0, Vector3f(0, 0, 0), kFacingPlusX);
    directional->SetWindMain(2.0f);
    directional->SetWindTurbulence(0.5f);
    directional->SetWindPulseMagnitude(0.0f);
    for (const Vector3f& where : {Vector3f(0, 0, 0), Vector3f(100, -5, 30)})
        for (const float time : {0.0f, 17.5f})
            ExpectForce(directional->ComputeWindForce(AABB(where, Vector3f(1, 1, 1)), time), Vector4f(2, 0, 0, 0.5f));

    // At t = 0 over a box centred at the origin the phase is 0: the pulse is magnitude x 0.999 + 1.
    WindZone* pulsing = MakeZone(0, Vector3f(0, 0, 0));
    const float pulse = 0.5f * 0.999f + 1.0f;
    ExpectForce(pulsing->ComputeWindForce(kUnitBoxAtOrigin, 0.0f), Vector4f(0, 0, pulse, pulse));
    EXPECT_NEAR(pulsing->GetPulsedWindMain(0.0f), pulse, 1e-6f);

    WindZone* spherical = MakeZone(1, Vector3f(0, 0, 0));
    spherical->SetRadius(4.0f);
    spherical->SetWindPulseMagnitude(0.0f);
    // Beyond the radius: nothing; holding the zone: the whole pulse, towards the box's upper half.
    ExpectForce(spherical->ComputeWindForce(AABB(Vector3f(10, 0, 0), Vector3f(1, 1, 1)), 0.0f), Vector4f(0, 0, 0, 0));
    ExpectForce(spherical->ComputeWindForce(AABB(Vector3f(0, 1, 0), Vector3f(2, 2, 2)), 0.0f), Vector4f(0, 1, 0, 1));
    // Two units from the box's face: a = 1 - 4 / 16.
    const Vector4f partial = spherical->ComputeWindForce(AABB(Vector3f(3, 0, 0), Vector3f(1, 0, 1)), 0.0f);
    ExpectForce(partial, Vector4f(0.75f, 0, 0, 0.75f));
    spherical->SetRadius(0.0f);
    ExpectForce(spherical->ComputeWindForce(kUnitBoxAtOrigin, 0.0f), Vector4f(0, 0, 0, 0));
}

TEST_F(WindZoneTest, OppositeZonesCancelTheirWindButAddTheirTurbulenceAtTheLevelTime)
{
    const Quaternionf facingMinusX(0.0f, -std::sqrt(0.5f), 0.0f, std::sqrt(0.5f));
    WindZone* east = MakeZone(0, Vector3f(0, 0, 0), kFacingPlusX);
    WindZone* west = MakeZone(0, Vector3f(5, 0, 0), facingMinusX);
    m_Time->SetTime(3.0);
    const Vector4f sum = GetWindForceAt(GetWindZoneList(), kUnitBoxAtOrigin);
    ExpectForce(sum, Vector4f(0, 0, 0, 2.0f * east->ComputeWindForce(kUnitBoxAtOrigin, 3.0f).w));
    EXPECT_NEAR(sum.w, east->ComputeWindForce(kUnitBoxAtOrigin, 3.0f).w + west->ComputeWindForce(kUnitBoxAtOrigin, 3.0f).w,
                1e-6f);
}

TEST_F(WindZoneTest, RoundTripsItsFields)
{
    WindZone* zone = m_Made.Make<WindZone>();
    EXPECT_EQ(zone->GetRadius(), 20.0f);
    EXPECT_EQ(zone->GetWindPulseFrequency(), 0.01f);
    zone->SetMode(1);
    zone->SetRadius(7.5f);
    zone->SetWindMain(3.0f);
    zone->SetWindTurbulence(0.25f);
    zone->SetWindPulseMagnitude(2.0f);
    zone->SetWindPulseFrequency(0.5f);
    const std::vector<uint8_t> bytes = WriteObjectBytes(*zone);
    WindZone* read = m_Made.Make<WindZone>();
    EXPECT_EQ(ReadObjectBytes(*read, bytes), bytes.size());
    EXPECT_EQ(WriteObjectBytes(*read), bytes);
    EXPECT_EQ(read->GetMode(), 1);
    EXPECT_EQ(read->GetWindPulseFrequency(), 0.5f);
}

TEST(PerlinNoise, IsZeroAtIntegersEvenInBothAxesAndRepeatsEvery256Units)
{
    for (const float x : {0.0f, 1.0f, 7.0f, 255.0f, 1000.0f})
        EXPECT_EQ(PerlinNoise::Noise(x, 3.0f), 0.0f) << x;
    bool varies = false;
    for (float x = 0.13f; x < 20.0f; x += 1.37f)
    {
        const float y = x * 0.61f + 0.2f;
        const float value = PerlinNoise::Noise(x, y);
        EXPECT_EQ(PerlinNoise::Noise(-x, y), value);
        EXPECT_EQ(PerlinNoise::Noise(x, -y), value);
        EXPECT_NEAR(PerlinNoise::Noise(x + 256.0f, y), value, 2e-4f) << "the fraction keeps fewer bits past 256";
        EXPECT_GE(value, -1.0f);
        EXPECT_LE(value, 1.0f);
        varies = varies || std::fabs(value) > 0.05f;
    }
    EXPECT_TRUE(varies);
    // Terrain data can hold anything; a coordinate without a cell gives no noise.
    EXPECT_EQ(PerlinNoise::Noise(NAN, 1.5f), 0.0f);
    EXPECT_EQ(PerlinNoise::Noise(INFINITY, 1.5f), 0.0f);
}
} // namespace wind_zone_tests
