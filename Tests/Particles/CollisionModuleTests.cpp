#include "Modules/Particles/CollisionPlaneCache.h"
#include "Modules/Particles/ParticleSystem.h"
#include "Runtime/Objects/Transform.h"
#include "Tests/Particles/ParticleFrameFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace particle_test;

namespace
{
bool Near(const Vector3f& a, const Vector3f& b, float tolerance = 1e-5f)
{
    return Magnitude(a - b) <= tolerance;
}

// The floor y = 0 of a world: every segment that crosses it hits it. It remembers each batch.
class FloorRaycast : public IRaycast
{
public:
    size_t BatchRaycast(const RaycastSegment* segments, size_t count, RaycastBatchResult* results, uint32_t,
                        bool staticOnly) override
    {
        std::vector<int32_t> tags;
        size_t written = 0;
        for (size_t i = 0; i < count; ++i)
        {
            tags.push_back(segments[i].tag);
            starts.push_back(segments[i].start);
            const float a = segments[i].start.y;
            const float b = segments[i].end.y;
            if (!(a > 0.0f && b <= 0.0f))
                continue;
            const float f = a / (a - b);
            RaycastBatchResult& result = results[written++];
            result.segmentIndex = static_cast<int32_t>(i);
            result.hit.point = segments[i].start + (segments[i].end - segments[i].start) * f;
            result.hit.point.y = 0.0f;
            result.hit.normal = Vector3f(0.0f, 1.0f, 0.0f);
            result.hit.colliderInstanceID = colliderID;
            result.hit.bodyInstanceID = bodyID;
        }
        batches.push_back(tags);
        lastStaticOnly = staticOnly;
        return written;
    }
    bool Raycast(const Ray&, float, RaycastModuleHit&, uint32_t) override { return false; }

    std::vector<std::vector<int32_t>> batches;
    std::vector<Vector3f> starts;
    bool lastStaticOnly = false;
    int32_t colliderID = 77;
    int32_t bodyID = 78;
};

class CollisionTest : public ParticleFrameTest
{
protected:
    void SetUp() override
    {
        ParticleFrameTest::SetUp();
        savedRaycast = GetIRaycast();
        SetIRaycast(nullptr);
    }
    void TearDown() override
    {
        SetIRaycast(savedRaycast);
        ParticleFrameTest::TearDown();
    }

    // A stopped world-space system whose collision the test runs step by step.
    ParticleSystem& AddCollidingSystem(int32_t type)
    {
        ParticleSystem& system = AddSystem("Colliding");
        system.GetRuntimeState().playing = false;
        system.RemoveFromManager();
        system.GetMainState().moveWithTransform = false;
        CollisionModule& collision = system.GetCollisionModule();
        collision.enabled = true;
        collision.type = type;
        collision.dampen = 0.0f;
        return system;
    }
    Transform& AddPlane(ParticleSystem& system, const Vector3f& position)
    {
        GameObject* plane = CreateGameObjectWithComponents("Plane", "Transform", nullptr);
        objects.push_back(plane);
        plane->GetTransform()->SetPosition(position);
        system.GetCollisionModule().planes[0] = plane->GetTransform();
        return *plane->GetTransform();
    }
    static void Step(ParticleSystem& system, float dt, int64_t raycasts = 0)
    {
        system.GetRuntimeState().raycastsLeft = raycasts;
        system.GetCollisionModule().Update(system, system.GetParticles(), 0, dt);
    }
    static void Finish(ParticleSystem& system)
    {
        system.EndUpdate();
        system.GetParticles().SetParticleCount(0);
    }

    IRaycast* savedRaycast = nullptr;
};

TEST_F(CollisionTest, PlanesBounceSlideAgeAndKillAsTheSettingsSay)
{
    struct Case
    {
        const char* name;
        float bounce;
        float energyLoss;
        float minKillSpeed;
        Vector3f velocity;
        Vector3f expectedVelocity;
        float expectedLifetime;
        bool survives;
    };
    const Case cases[] = {
        {"full bounce", 1.0f, 0.0f, 0.0f, {1, -2, 0}, {1, 2, 0}, 1.0f, true},
        {"slides", 0.0f, 0.0f, 0.0f, {1, -2, 0}, {1, 0, 0}, 1.0f, true},
        {"half the normal speed", 0.5f, 0.0f, 0.0f, {1, -2, 0}, {1, 1, 0}, 1.0f, true},
        {"double the normal speed", 2.0f, 0.0f, 0.0f, {1, -2, 0}, {1, 4, 0}, 1.0f, true},
        {"a quarter of the lifetime", 1.0f, 0.25f, 0.0f, {1, -2, 0}, {1, 2, 0}, 0.75f, true},
        {"leaves at exactly the kill speed", 0.0f, 0.0f, 2.0f, {2, -1, 0}, {2, 0, 0}, 1.0f, true},
        {"leaves below the kill speed", 0.0f, 0.0f, 2.0f, {1.9f, -1, 0}, {}, 0.0f, false},
        {"resting along the plane", 1.0f, 0.0f, 0.0f, {1, 0, 0}, {1, 0, 0}, 1.0f, true},
    };
    ParticleSystem& system = AddCollidingSystem(CollisionModule::kTypePlanes);
    AddPlane(system, Vector3f(0.0f, 0.0f, 0.0f));
    system.GetCollisionModule().collisionMessages = true;
    for (const Case& c : cases)
    {
        CollisionModule& collision = system.GetCollisionModule();
        collision.bounce = c.bounce;
        collision.energyLossOnCollision = c.energyLoss;
        collision.minKillSpeed = c.minKillSpeed;
        system.BeginUpdate(false, 0.02f);
        ASSERT_EQ(system.GetRuntimeState().collisionPlaneCount, 1);
        const Vector3f start(0.0f, 0.005f, 0.0f);
        PlaceParticle(system.GetParticles(), 0, start, c.velocity);
        Step(system, 0.02f);
        ParticleBuffer& particles = system.GetParticles();
        ASSERT_EQ(particles.GetParticleCount(), c.survives ? 1u : 0u) << c.name;
        if (c.survives)
        {
            EXPECT_TRUE(Near(particles.velocity[0], c.expectedVelocity)) << c.name;
            EXPECT_FLOAT_EQ(particles.lifetime[0], c.expectedLifetime) << c.name;
            if (c.velocity.y == 0.0f)
                EXPECT_EQ(particles.position[0], start) << c.name;
            else
                EXPECT_GE(particles.position[0].y, 0.01f - 1e-5f) << c.name;
        }
        // Planes hold no collider: no events, messages or not.
        EXPECT_TRUE(particles.GetWriteCollisionEvents().empty()) << c.name;
        Finish(system);
    }
}

TEST_F(CollisionTest, MissingPlanesAndAMissingWorldFindNothing)
{
    ParticleSystem& planes = AddCollidingSystem(CollisionModule::kTypePlanes);
    planes.BeginUpdate(false, 0.02f);
    EXPECT_EQ(planes.GetRuntimeState().collisionPlaneCount, 0);
    PlaceParticle(planes.GetParticles(), 0, Vector3f(0, -1, 0), Vector3f(0, -1, 0));
    Step(planes, 0.02f);
    EXPECT_EQ(planes.GetParticles().velocity[0], Vector3f(0, -1, 0));
    Finish(planes);

    ParticleSystem& world = AddCollidingSystem(CollisionModule::kTypeWorld);
    world.BeginUpdate(false, 0.02f);
    PlaceParticle(world.GetParticles(), 0, Vector3f(0, -0.01f, 0), Vector3f(0, -1, 0));
    Step(world, 0.02f, 1);
    EXPECT_EQ(world.GetParticles().velocity[0], Vector3f(0, -1, 0));
    Finish(world);
}

TEST_F(CollisionTest, QualityZeroCastsARayPerParticleAndBounces)
{
    FloorRaycast floor;
    SetIRaycast(&floor);
    ParticleSystem& system = AddCollidingSystem(CollisionModule::kTypeWorld);
    system.GetCollisionModule().collisionMessages = true;
    system.BeginUpdate(false, 0.01f);
    for (size_t i = 0; i < 20; ++i)
        PlaceParticle(system.GetParticles(), i, Vector3f(static_cast<float>(i), -0.05f, 0.0f), Vector3f(0, -10, 0));
    // A particle that does not move casts a ray too short to find anything.
    PlaceParticle(system.GetParticles(), 20, Vector3f(0, 1, 0), Vector3f(0, 0, 0));
    Step(system, 0.01f, 21);
    ASSERT_EQ(floor.batches.size(), 1u);
    EXPECT_EQ(floor.batches[0].size(), 20u);
    EXPECT_FALSE(floor.lastStaticOnly);
    const ParticleBuffer& particles = system.GetParticles();
    for (size_t i = 0; i < 20; ++i)
    {
        EXPECT_TRUE(Near(particles.velocity[i], Vector3f(0, 10, 0))) << i;
        EXPECT_NEAR(particles.position[i].y, 0.05f, 1e-4f) << i;
    }
    EXPECT_EQ(particles.velocity[20], Vector3f(0, 0, 0));
    const DynamicArray<ParticleCollisionEvent>& events = system.GetParticles().GetWriteCollisionEvents();
    ASSERT_EQ(events.size(), 20u);
    EXPECT_EQ(events[0].colliderInstanceID, 77);
    EXPECT_EQ(events[0].otherInstanceID, 78);
    EXPECT_TRUE(Near(events[0].velocity, Vector3f(0, -10, 0)));
    EXPECT_EQ(system.GetRuntimeState().raycastsLeft, 0);
    Finish(system);
}

TEST_F(CollisionTest, QualityOneCastsForABudgetedWindowAndAnswersTheRestFromTheCache)
{
    FloorRaycast floor;
    SetIRaycast(&floor);
    ParticleSystem& system = AddCollidingSystem(CollisionModule::kTypeWorld);
    system.GetCollisionModule().quality = 1;
    std::vector<std::vector<int32_t>> expected;
    const auto range = [](int32_t from, int32_t to) {
        std::vector<int32_t> tags;
        for (int32_t i = from; i < to; ++i)
            tags.push_back(i);
        return tags;
    };
    expected = {range(0, 8), range(8, 16), range(16, 20), range(0, 8)};
    for (int frame = 0; frame < 4; ++frame)
    {
        system.BeginUpdate(false, 0.01f);
        // All in one cell, falling through the floor in this step.
        for (size_t i = 0; i < 20; ++i)
            PlaceParticle(system.GetParticles(), i, Vector3f(1.2f, -0.05f, 0.2f), Vector3f(0, -10, 0));
        Step(system, 0.01f, 8);
        // Those outside the window found the window's plane in the cache.
        for (size_t i = 0; i < 20; ++i)
            EXPECT_TRUE(Near(system.GetParticles().velocity[i], Vector3f(0, 10, 0))) << frame << " " << i;
        Finish(system);
    }
    EXPECT_EQ(floor.batches, expected);
    EXPECT_TRUE(floor.lastStaticOnly);
    EXPECT_EQ(system.GetCollisionModule().GetPlaneCache().size(), 1u);
}

TEST_F(CollisionTest, ASystemMovingWithItsTransformCastsAndReportsInWorldSpace)
{
    FloorRaycast floor;
    SetIRaycast(&floor);
    ParticleSystem& system = AddCollidingSystem(CollisionModule::kTypeWorld);
    system.GetMainState().moveWithTransform = true;
    system.GetCollisionModule().collisionMessages = true;
    system.GetGameObject()->GetTransform()->SetPosition(Vector3f(10.0f, 0.0f, 0.0f));
    system.BeginUpdate(false, 0.01f);
    PlaceParticle(system.GetParticles(), 0, Vector3f(0, -0.05f, 0), Vector3f(0, -10, 0));
    Step(system, 0.01f, 1);
    ASSERT_EQ(floor.starts.size(), 1u);
    EXPECT_TRUE(Near(floor.starts[0], Vector3f(10.0f, 0.05f, 0.0f)));
    // The particle stays in the emitter's space, the event is in the world's.
    EXPECT_NEAR(system.GetParticles().position[0].x, 0.0f, 1e-4f);
    EXPECT_NEAR(system.GetParticles().position[0].y, 0.05f, 1e-4f);
    const DynamicArray<ParticleCollisionEvent>& events = system.GetParticles().GetWriteCollisionEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(Near(events[0].intersection, Vector3f(10.0f, 0.0f, 0.0f), 1e-4f));
    Finish(system);
}

TEST_F(CollisionTest, AParticleKilledByACollisionFiresItsCollisionThenItsDeathChildren)
{
    FloorRaycast floor;
    SetIRaycast(&floor);
    ParticleSystem& system = AddCollidingSystem(CollisionModule::kTypeWorld);
    system.GetCollisionModule().energyLossOnCollision = 1.0f;
    ParticleSystem& onHit = AddSystem("OnHit");
    ParticleSystem& onDeath = AddSystem("OnDeath");
    for (ParticleSystem* child : {&onHit, &onDeath})
    {
        child->GetRuntimeState().playing = false;
        child->RemoveFromManager();
        child->GetMainState().moveWithTransform = false;
        child->GetEmissionModule().rate.scalar = 0.0f;
        child->GetEmissionModule().m_BurstCount = 1;
        child->GetEmissionModule().burstParticleCount[0] = 2;
    }
    system.GetSubModule().enabled = true;
    system.GetSubModule().subEmitters[SubModule::kCollision][0] = &onHit;
    system.GetSubModule().subEmitters[SubModule::kDeath][0] = &onDeath;
    system.GetRuntimeState().queueSubEmits = false;
    system.BeginUpdate(false, 0.01f);
    PlaceParticle(system.GetParticles(), 0, Vector3f(3, -0.05f, 0), Vector3f(0, -10, 0), 0.5f);
    Step(system, 0.01f, 1);
    EXPECT_EQ(system.GetParticleCount(), 0u);
    ASSERT_EQ(onHit.GetStagingParticles().GetParticleCount(), 2u);
    ASSERT_EQ(onDeath.GetStagingParticles().GetParticleCount(), 2u);
    // The collision child starts from where the particle left the floor.
    EXPECT_NEAR(onHit.GetStagingParticles().position[0].y, 0.05f, 1e-4f);
    Finish(system);
    for (ParticleSystem* child : {&onHit, &onDeath})
    {
        child->GetRuntimeState().stopEmitting = true;
        child->Clear();
    }
}

TEST(CollisionPlaneCache, CellsAndDirections)
{
    struct Case
    {
        Vector3f point;
        float voxelSize;
        int32_t x, y, z;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cells[] = {
        {{1.2f, -0.1f, 0.6f}, 0.5f, 2, -1, 1},
        {{0.3f, 1.9f, -0.2f}, 0.5f, 0, 0, -1},
        // Cell sizes that are not positive are the default's.
        {{1.2f, -0.1f, 0.6f}, 0.0f, 2, -1, 1},
        {{1.2f, -0.1f, 0.6f}, -3.0f, 2, -1, 1},
        {{1.2f, -0.1f, 0.6f}, nan, 2, -1, 1},
        // Floors below zero, on and off a cell's edge.
        {{-0.25f, -2.0f, -1.0f}, 0.5f, -1, -1, -2},
        // Quotients beyond 32 bits saturate, at their edge too; NaN is 0.
        {{1e30f, -1e30f, 0.0f}, 0.5f, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(), 0},
        {{1073741760.0f, 0.0f, -1073741824.0f}, 0.5f, 2147483520, 0, std::numeric_limits<int32_t>::min()},
        {{std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(), nan}, 0.5f,
         std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(), 0},
    };
    for (const Case& c : cells)
    {
        const CollisionCell cell = CollisionPlaneCache::ComputeCell(c.point, c.voxelSize);
        EXPECT_EQ(cell.x, c.x) << c.voxelSize;
        EXPECT_EQ(cell.y, c.y) << c.voxelSize;
        EXPECT_EQ(cell.z, c.z) << c.voxelSize;
    }
    struct Direction
    {
        Vector3f direction;
        int index;
    };
    const Direction directions[] = {{{1, 0, 0}, 0},        {{-1, 0.5f, 0}, 1}, {{0.1f, 2, 0}, 2},
                                    {{0.2f, -1, 0.3f}, 3}, {{0.1f, 0.2f, 3}, 4}, {{0, 0, -1}, 5},
                                    {{1, 1, 1}, 0},        {{0, 0, 0}, 1},       {{0, 2, -2}, 2},
                                    {{nan, 1, 0}, 1},      {{1, nan, 2}, 4}};
    for (const Direction& d : directions)
        EXPECT_EQ(CollisionPlaneCache::ComputeDirectionIndex(d.direction), d.index)
            << d.direction.x << " " << d.direction.y << " " << d.direction.z;
}

TEST(CollisionPlaneCache, StoresAPlanePerCellAndDirectionAndReplacesOnAgain)
{
    CollisionPlaneCache cache;
    const Vector3f start(1.2f, -0.1f, 0.6f);
    const CollisionPlaneEntry east{{-1, 0, 0}, 3.0f, 10, 11};
    const CollisionPlaneEntry west{{1, 0, 0}, -1.0f, 20, 21};
    ASSERT_TRUE(cache.Add(start, Vector3f(1, 0, 0), east, 0.5f));
    ASSERT_TRUE(cache.Add(start + Vector3f(0.1f, 0, 0), Vector3f(-1, 0, 0), west, 0.5f));
    EXPECT_EQ(cache.size(), 2u);
    CollisionPlaneEntry found;
    ASSERT_TRUE(cache.Find(start, Vector3f(2, 0.5f, 0), 0.5f, found));
    EXPECT_EQ(found.colliderInstanceID, 10);
    ASSERT_TRUE(cache.Find(start, Vector3f(-2, 0.5f, 0), 0.5f, found));
    EXPECT_EQ(found.otherInstanceID, 21);
    EXPECT_FALSE(cache.Find(start, Vector3f(0, 1, 0), 0.5f, found));
    EXPECT_FALSE(cache.Find(start + Vector3f(1, 0, 0), Vector3f(1, 0, 0), 0.5f, found));

    const CollisionPlaneEntry newer{{0, 0, 1}, 0.5f, 30, 31};
    ASSERT_TRUE(cache.Add(start, Vector3f(1, 0, 0), newer, 0.5f));
    EXPECT_EQ(cache.size(), 2u);
    ASSERT_TRUE(cache.Find(start, Vector3f(1, 0, 0), 0.5f, found));
    EXPECT_EQ(found.normal, Vector3f(0, 0, 1));
    EXPECT_EQ(found.distance, 0.5f);
    EXPECT_EQ(found.colliderInstanceID, 30);
    EXPECT_EQ(found.otherInstanceID, 31);

    // The map's reserved keys: the origin's cell moving +x is the deleted key, and the cell at
    // the saturated corner moving +x the empty one. Both are refused and never found.
    const Vector3f corner(1e30f, 1e30f, 1e30f);
    EXPECT_EQ(CollisionPlaneCache::ComputeKey(Vector3f(0.1f, 0.1f, 0.1f), Vector3f(1, 0, 0), 0.5f),
              CollisionPlaneCache::DeletedKey());
    EXPECT_EQ(CollisionPlaneCache::ComputeKey(corner, Vector3f(1, 0, 0), 0.5f), CollisionPlaneCache::EmptyKey());
    EXPECT_FALSE(cache.Add(Vector3f(0.1f, 0.1f, 0.1f), Vector3f(1, 0, 0), east, 0.5f));
    EXPECT_FALSE(cache.Add(corner, Vector3f(1, 0, 0), east, 0.5f));
    EXPECT_FALSE(cache.Find(corner, Vector3f(1, 0, 0), 0.5f, found));
    EXPECT_FALSE(cache.Find(Vector3f(0.1f, 0.1f, 0.1f), Vector3f(1, 0, 0), 0.5f, found));
    EXPECT_EQ(cache.size(), 2u);
}

TEST(CollisionPlaneCache, FindManyAnswersEachRayAsFindDoes)
{
    // Rays stored, absent, in other directions and on the reserved keys, more of them than the
    // lookup computes ahead and not a multiple of the rays it keys side by side.
    CollisionPlaneCache cache;
    std::vector<Vector3f> starts;
    std::vector<Vector3f> directions;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Vector3f lookDirections[] = {{1, 0, 0}, {-1, 0.5f, 0}, {0.1f, 2, 0}, {0.2f, -1, 0.3f},
                                       {0.1f, 0.2f, 3}, {0, 0, -1}, {0, 0, 0}, {nan, 1, 0}};
    for (int i = 0; i < 37; ++i)
    {
        const Vector3f start(0.7f * static_cast<float>(i) - 9.0f, 1.3f * static_cast<float>(i % 5) - 2.0f,
                             -0.45f * static_cast<float>(i));
        const Vector3f& direction = lookDirections[i % 8];
        if (i % 3 != 0)
            cache.Add(start, direction,
                      CollisionPlaneEntry{{0, 1, 0}, static_cast<float>(i), 100 + i, 200 + i}, 0.5f);
        starts.push_back(i % 7 == 6 ? start + Vector3f(40, 0, 0) : start);
        directions.push_back(i % 11 == 10 ? -direction : direction);
    }
    starts.push_back(Vector3f(0.1f, 0.1f, 0.1f));
    directions.push_back(Vector3f(1, 0, 0));
    starts.push_back(Vector3f(1e30f, 1e30f, 1e30f));
    directions.push_back(Vector3f(1, 0, 0));
    const float infinity = std::numeric_limits<float>::infinity();
    cache.Add(Vector3f(infinity, -1, nan), Vector3f(0, -1, 0), CollisionPlaneEntry{{1, 0, 0}, 3.0f, 7, 8}, 0.5f);
    starts.push_back(Vector3f(infinity, -1, nan));
    directions.push_back(Vector3f(0, -1, 0));

    const size_t count = starts.size();
    const CollisionPlaneEntry untouched{{9, 9, 9}, -9.0f, -9, -9};
    std::vector<CollisionPlaneEntry> entries(count, untouched);
    std::unique_ptr<bool[]> found(new bool[count]);
    const size_t hits = cache.FindMany(starts.data(), directions.data(), count, 0.5f, entries.data(), found.get());
    size_t expectedHits = 0;
    for (size_t i = 0; i < count; ++i)
    {
        CollisionPlaneEntry expected = untouched;
        const bool stored = cache.Find(starts[i], directions[i], 0.5f, expected);
        expectedHits += stored ? 1 : 0;
        EXPECT_EQ(found[i], stored) << i;
        EXPECT_EQ(entries[i].normal, expected.normal) << i;
        EXPECT_EQ(entries[i].distance, expected.distance) << i;
        EXPECT_EQ(entries[i].colliderInstanceID, expected.colliderInstanceID) << i;
        EXPECT_EQ(entries[i].otherInstanceID, expected.otherInstanceID) << i;
    }
    EXPECT_EQ(hits, expectedHits);
    EXPECT_GT(expectedHits, 10u);
    EXPECT_LT(expectedHits, count - 5);
}

TEST(CollisionPlaneCache, KeysAreTheSeededHashOfTheCellWithTheDirection)
{
    // The 64-bit hash's known answers.
    EXPECT_EQ(MurmurHash64A("", 0, 0), 0u);
    const uint64_t a = MurmurHash64A("abcdefghijkl", 12, CollisionPlaneCache::kSeed);
    EXPECT_NE(a, MurmurHash64A("abcdefghijkm", 12, CollisionPlaneCache::kSeed));
    EXPECT_NE(a, MurmurHash64A("abcdefghijkl", 12, 0));
    const CollisionCell cell{2, -1, 1};
    const unsigned char bytes[12] = {2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0};
    EXPECT_EQ(CollisionPlaneCache::HashCell(cell), MurmurHash64A(bytes, 12, CollisionPlaneCache::kSeed));
    EXPECT_EQ(CollisionPlaneCache::ComputeKey(Vector3f(1.2f, -0.1f, 0.6f), Vector3f(0.1f, 0.2f, 0.9f), 0.5f),
              CollisionPlaneCache::HashCell(cell) ^ 4u);
}
} // namespace
