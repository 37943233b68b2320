#include "Runtime/Foundation/Geometry/Ray.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Tests/Particles/LegacyParticleFixtures.h"

#include <cmath>
#include <utility>

namespace
{
// The collision messages the legacy collider sent: (receiving game object, argument game object).
std::vector<std::pair<int32_t, int32_t>> s_CollisionMessages;
// A handler that destroys the receiving game object at once, as a script might.
bool s_DestroyOnCollision = false;

// A floor at y = 0 facing up, over the whole world; hits name the floor's game object.
class FloorRaycast : public IRaycast
{
public:
    size_t BatchRaycast(const RaycastSegment*, size_t, RaycastBatchResult*, uint32_t, bool) override { return 0; }
    bool Raycast(const Ray& ray, float maxDistance, RaycastModuleHit& hit, uint32_t layerMask) override
    {
        ++casts;
        if ((layerMask & 1u) == 0 || ray.m_Origin.y < 0.0f || ray.m_Direction.y >= 0.0f)
            return false;
        const float t = ray.m_Origin.y / -ray.m_Direction.y;
        if (t > maxDistance)
            return false;
        hit.point = ray.GetPoint(t);
        hit.normal = Vector3f(0.0f, 1.0f, 0.0f);
        hit.colliderInstanceID = floorID;
        return true;
    }
    int32_t floorID = 0;
    int casts = 0;
};

class RaycastScope
{
public:
    explicit RaycastScope(IRaycast* raycast) : m_Previous(GetIRaycast()) { SetIRaycast(raycast); }
    ~RaycastScope() { SetIRaycast(m_Previous); }

private:
    IRaycast* m_Previous;
};

Particle NewParticle(const Vector3f& position, const Vector3f& velocity, float energy = 5.0f)
{
    Particle p{};
    p.position = position;
    p.velocity = velocity;
    p.size = 1.0f;
    p.energy = p.startEnergy = energy;
    p.color = ColorRGBA(255, 255, 255, 255);
    return p;
}
} // namespace

void RegisterLegacyCollisionRecorder()
{
    RegisterMessageHandler(
        WorldParticleCollider::kClassID, kOnParticleCollision,
        [](Object* receiver, int32_t, const MessagePayload& payload) {
            auto* component = static_cast<Component*>(receiver);
            auto* other = static_cast<Object*>(payload.value.pointer);
            s_CollisionMessages.emplace_back(component->GetGameObjectInstanceID(),
                                             other != nullptr ? other->GetInstanceID() : 0);
            if (s_DestroyOnCollision)
                DestroyObjectChecked(component->GetGameObject(), false);
        },
        kOnParticleCollision.parameterKind);
}

// Animator ---------------------------------------------------------------------------------------

TEST_F(LegacyParticleTest, ANewbornShowsTheFirstColourKeyWithA256thOfTheNext)
{
    GameObject& gameObject = NewPointEmitter("Colours");
    auto& animator = Get<ParticleAnimator>(gameObject);
    animator.m_ColorAnimation[0] = ColorRGBA(0, 0, 0, 0);
    animator.m_ColorAnimation[1] = ColorRGBA(255, 128, 0, 255);
    auto& emitter = Get<EllipsoidParticleEmitter>(gameObject);
    emitter.UpdateParticleSystem(0.1f);
    ASSERT_FALSE(emitter.GetParticles().empty());
    const ColorRGBA color = emitter.GetParticles()[0].color;
    // From key 1 toward key 0 by 255/256 of the way.
    EXPECT_EQ(color.r, 0);
    EXPECT_EQ(color.g, 0);
    EXPECT_EQ(color.a, 0);
    animator.m_ColorAnimation[0] = ColorRGBA(0, 0, 0, 0);
    animator.m_ColorAnimation[1] = ColorRGBA(0, 0, 0, 0);
    animator.m_ColorAnimation[0] = ColorRGBA(255, 255, 255, 255);
    emitter.ClearParticles();
    emitter.UpdateParticleSystem(0.1f);
    ASSERT_FALSE(emitter.GetParticles().empty());
    EXPECT_EQ(emitter.GetParticles()[0].color.r, 254);
}

TEST_F(LegacyParticleTest, TheAnimatorTurnsGrowsDampsAndFreezes)
{
    ParticleAnimator animator(kMemBaseObject, ObjectCreationMode::Default);
    ParticleEmitterInfo info;
    info.maxEmitterParticleSize = 1.0f;
    info.maxEnergy = 2.0f;
    const float dt = 0.1f;
    const struct
    {
        const char* name;
        Vector3f axis;
        float sizeGrow, damping;
        bool stop;
        Vector3f velocity;
        float size;
    } rows[] = {
        {"about z", Vector3f(0, 0, 1), 0.0f, 1.0f, false, Vector3f(1.0f, dt, 0.0f), 1.0f},
        {"about y", Vector3f(0, 1, 0), 0.0f, 1.0f, false, Vector3f(1.0f, 0.0f, -dt), 1.0f},
        {"growing", Vector3f(), 1.0f, 1.0f, false, Vector3f(1.0f, 0.0f, 0.0f), std::pow(2.0f, dt)},
        {"no damping", Vector3f(), 0.0f, 0.0f, false, Vector3f(0.0f, 0.0f, 0.0f), 1.0f},
        {"stopped", Vector3f(0, 0, 1), 1.0f, 0.0f, true, Vector3f(1.0f, 0.0f, 0.0f), 1.0f},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        animator.m_WorldRotationAxis = row.axis;
        animator.m_SizeGrow = row.sizeGrow;
        animator.m_Damping = row.damping;
        animator.m_StopSimulation = row.stop;
        ParticleArray particles;
        particles.push_back(NewParticle(Vector3f(), Vector3f(1.0f, 0.0f, 0.0f)));
        animator.UpdateAnimator(particles, info, dt);
        ASSERT_EQ(particles.size(), 1u);
        EXPECT_NEAR(particles[0].velocity.x, row.velocity.x, 1e-6f);
        EXPECT_NEAR(particles[0].velocity.y, row.velocity.y, 1e-6f);
        EXPECT_NEAR(particles[0].velocity.z, row.velocity.z, 1e-6f);
        EXPECT_FLOAT_EQ(particles[0].size, row.size);
        EXPECT_FLOAT_EQ(particles[0].energy, row.stop ? 5.0f : 5.0f - dt);
        if (!row.stop)
        {
            EXPECT_EQ(info.boundsMin, particles[0].position);
        }
    }
    // sizeGrow 1 doubles a size each second: ten frames of 0.1 s.
    animator.m_StopSimulation = false;
    animator.m_SizeGrow = 1.0f;
    ParticleArray particles;
    particles.push_back(NewParticle(Vector3f(), Vector3f()));
    for (int frame = 0; frame < 10; ++frame)
        animator.UpdateAnimator(particles, info, dt);
    EXPECT_NEAR(particles[0].size, 2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(info.maxParticleSize, 4.0f);
}

TEST_F(LegacyParticleTest, AnAutodestructingBurstPlaysOnceAndItsGameObjectGoesAfterTheLastParticle)
{
    GameObject& gameObject = NewPointEmitter("Once");
    const int32_t id = gameObject.GetInstanceID();
    auto& emitter = Get<EllipsoidParticleEmitter>(gameObject);
    emitter.m_OneShot = true;
    emitter.m_MinEmission = emitter.m_MaxEmission = 3.0f;
    emitter.m_MinEnergy = emitter.m_MaxEnergy = 0.15f;
    Get<ParticleAnimator>(gameObject).SetAutodestruct(true);
    // The delayed destruction needs the clock and the delayed-call manager.
    double realtime = 0.0;
    auto* time = static_cast<TimeManager*>(
        ClassRegistry::CreateObject(TimeManager::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    time->SetRealtimeClock(RealtimeClock{[](void* seconds) { return *static_cast<double*>(seconds); }, &realtime});
    time->ResetTime();
    time->SetTime(10.0);
    SetGlobalManager(kTimeManagerSlot, time);
    auto* calls = static_cast<DelayedCallManager*>(
        ClassRegistry::CreateObject(DelayedCallManager::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    SetGlobalManager(kDelayedCallManagerSlot, calls);
    DelayedCallManager& delayed = *calls;
    const size_t callsBefore = delayed.GetCallCount();
    std::vector<size_t> counts;
    for (int frame = 0; frame < 4; ++frame)
    {
        emitter.UpdateParticleSystem(0.1f);
        counts.push_back(emitter.GetParticles().size());
    }
    // Born, alive, died; the frame after emits no new burst and hands the game object over.
    EXPECT_EQ(counts, (std::vector<size_t>{3, 3, 0, 0}));
    EXPECT_EQ(delayed.GetCallCount(), callsBefore + 1);
    delayed.Update(kRunDynamicFrameRate);
    EXPECT_EQ(FindObjectByInstanceID(id), nullptr);
    SetGlobalManager(kDelayedCallManagerSlot, nullptr);
    SetGlobalManager(kTimeManagerSlot, nullptr);
    DeleteObject(calls);
    DeleteObject(time);
}

// Collider ---------------------------------------------------------------------------------------

TEST_F(LegacyParticleTest, AFallingParticleBouncesOffTheFloorAndBothGameObjectsHearOfIt)
{
    GameObject& floor = NewObject("Floor", "WorldParticleCollider");
    GameObject& gameObject = NewObject("Rain", "EllipsoidParticleEmitter", "WorldParticleCollider");
    FloorRaycast floorCast;
    floorCast.floorID = floor.GetInstanceID();
    const RaycastScope scope(&floorCast);
    auto& collider = Get<WorldParticleCollider>(gameObject);
    collider.m_BounceFactor = 0.25f;
    collider.m_SendCollisionMessage = true;
    collider.m_CollisionEnergyLoss = 1.0f;
    s_CollisionMessages.clear();

    ParticleArray particles;
    // Moved by the animator this frame from y = 0.4 to 0.4 - 8 × 0.1: below the floor.
    particles.push_back(NewParticle(Vector3f(0.0f, -0.4f, 0.0f), Vector3f(0.0f, -8.0f, 0.0f)));
    // At rest: never cast.
    particles.push_back(NewParticle(Vector3f(5.0f, 1.0f, 0.0f), Vector3f()));
    ParticleEmitterInfo info;
    collider.UpdateParticleCollider(particles, info, 0.1f);
    ASSERT_EQ(particles.size(), 2u);
    EXPECT_EQ(floorCast.casts, 1);
    EXPECT_NEAR(particles[0].velocity.y, 2.0f, 1e-5f);
    EXPECT_NEAR(particles[0].position.y, 0.51f, 1e-5f);
    EXPECT_FLOAT_EQ(particles[0].energy, 4.0f);
    EXPECT_EQ(s_CollisionMessages, (std::vector<std::pair<int32_t, int32_t>>{
                                       {gameObject.GetInstanceID(), floor.GetInstanceID()},
                                       {floor.GetInstanceID(), gameObject.GetInstanceID()}}));

    // Nothing on no layer; a hit taking all the energy removes the particle.
    collider.m_CollidesWith.m_Bits = 0;
    particles[0] = NewParticle(Vector3f(0.0f, -0.4f, 0.0f), Vector3f(0.0f, -8.0f, 0.0f));
    collider.UpdateParticleCollider(particles, info, 0.1f);
    EXPECT_NEAR(particles[0].velocity.y, -8.0f, 1e-5f);
    collider.m_CollidesWith.m_Bits = 1;
    collider.m_CollisionEnergyLoss = 10.0f;
    collider.UpdateParticleCollider(particles, info, 0.1f);
    EXPECT_EQ(particles.size(), 1u);
}

TEST_F(LegacyParticleTest, LocalSpaceParticlesCollideInTheWorldAndAHandlerCannotFreeTheEmitter)
{
    GameObject& gameObject = NewObject("Local Rain", "EllipsoidParticleEmitter", "WorldParticleCollider");
    gameObject.GetTransform()->SetPosition(Vector3f(0.0f, 2.0f, 0.0f));
    FloorRaycast floorCast;
    floorCast.floorID = gameObject.GetInstanceID();
    const RaycastScope scope(&floorCast);
    auto& collider = Get<WorldParticleCollider>(gameObject);
    collider.m_BounceFactor = 0.5f;
    collider.m_SendCollisionMessage = true;
    ParticleArray particles;
    // Local y -2.4 is world -0.4.
    particles.push_back(NewParticle(Vector3f(0.0f, -2.4f, 0.0f), Vector3f(0.0f, -8.0f, 0.0f)));
    ParticleEmitterInfo info;
    info.useWorldSpace = false;
    s_DestroyOnCollision = true;
    collider.UpdateParticleCollider(particles, info, 0.1f);
    s_DestroyOnCollision = false;
    EXPECT_NE(FindObjectByInstanceID(gameObject.GetInstanceID()), nullptr);
    ASSERT_EQ(particles.size(), 1u);
    EXPECT_NEAR(particles[0].position.y, 0.51f - 2.0f, 1e-5f);
    EXPECT_NEAR(particles[0].velocity.y, 4.0f, 1e-5f);
}

TEST_F(LegacyParticleTest, WithoutARaycastNothingCollides)
{
    const RaycastScope scope(nullptr);
    WorldParticleCollider collider(kMemBaseObject, ObjectCreationMode::Default);
    collider.Reset();
    ParticleArray particles;
    particles.push_back(NewParticle(Vector3f(0.0f, -0.4f, 0.0f), Vector3f(0.0f, -8.0f, 0.0f)));
    ParticleEmitterInfo info;
    collider.UpdateParticleCollider(particles, info, 0.1f);
    EXPECT_EQ(particles[0].velocity.y, -8.0f);
}
