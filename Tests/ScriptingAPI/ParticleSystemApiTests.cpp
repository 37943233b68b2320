#include "Kits/Lintra/LintraRegistration.h"
#include "Modules/Particles/ParticleSystem.h"
#include "Modules/Particles/ParticleSystemManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/MessageDefinition.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ScriptingObjectConversion.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "ScriptingAPI/Particles/ParticleSystem.h"
#include "Tests/ScriptingAPI/GameObjectApiFixture.h"

#include <cmath>

// A game script that counts the particle collisions it is told of.
struct CollisionCounter : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(CollisionCounter, KestoEngine::MonoBehaviour)
    int32_t collisions;
    KestoEngine::GameObject* lastOther;
    void OnParticleCollision(KestoEngine::GameObject* other)
    {
        ++collisions;
        lastOther = other;
    }
};

// clang-format off
LINTRA_CLASS(CollisionCounter, "Assembly-CSharp.dll", "", "CollisionCounter", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_FIELD(collisions, lintra::kFieldPublic)
    LINTRA_FIELD(lastOther, lintra::kFieldPublic)
    LINTRA_METHOD(OnParticleCollision, lintra::kMethodPrivate)
LINTRA_END()
// clang-format on

namespace ParticleSystemApiTests
{
namespace
{
class ParticleSystemApiTest : public GameObjectApiTest
{
protected:
    void SetUp() override
    {
        GameObjectApiTest::SetUp();
        if (GetParticleSystemManager() == nullptr)
            ParticleSystem::InitializeClass();
        // Engine messages reach scripts as in the player, whose start-up runs every class's
        // initialisation before the tables are built.
        const MessageHandlerTable* table = GetMessageHandlerTable();
        ASSERT_NE(table, nullptr);
        if (!table->HasMessageSupport(::MonoBehaviour::kClassID, kOnParticleCollision.messageID))
        {
            ::MonoBehaviour::InitializeClass();
            BuildMessageTables();
        }
    }

    // The script asset that adding the counter made for its class goes with the objects.
    void TearDown() override
    {
        GameObjectApiTest::TearDown();
        if (MonoScript* script = FindScriptForClass(&lintra::ClassStorage<CollisionCounter>()))
            DeleteObject(script);
    }

    // A game object with a stopped system, under `parent` when one is given.
    ::GameObject& NewObject(const char* name, bool withSystem, ::GameObject* parent = nullptr)
    {
        KestoEngine::GameObject* managed = NewGameObject(name);
        ::GameObject& native = *ScriptingObjectTo<::GameObject>(managed);
        if (parent != nullptr)
            native.GetTransform()->SetParent(parent->GetTransform());
        if (withSystem)
            Stop(*static_cast<::ParticleSystem*>(AddComponentByName(native, "ParticleSystem", nullptr)));
        return native;
    }

    static ::ParticleSystem& SystemOf(::GameObject& gameObject)
    {
        return *static_cast<::ParticleSystem*>(gameObject.FindComponentDerivedFrom(::ParticleSystem::kClassID));
    }
    static KestoEngine::ParticleSystem* ManagedSystemOf(::GameObject& gameObject)
    {
        return static_cast<KestoEngine::ParticleSystem*>(CreateOrGetScriptingWrapper(&SystemOf(gameObject)));
    }
    static void Stop(::ParticleSystem& system)
    {
        system.GetRuntimeState().stopEmitting = true;
        system.Clear();
        system.GetRuntimeState().needRestart = true;
    }
};

TEST_F(ParticleSystemApiTest, PlayAndIsAliveReachTheSystemsBelowThroughSystemsOnly)
{
    // root -> a (system), root -> b (none) -> c (system)
    ::GameObject& root = NewObject("Root", true);
    ::GameObject& a = NewObject("A", true, &root);
    ::GameObject& b = NewObject("B", false, &root);
    ::GameObject& c = NewObject("C", true, &b);
    KestoEngine::ParticleSystem* managed = ManagedSystemOf(root);
    EXPECT_FALSE(managed->IsAlive());

    lintra::ArrayOf<KestoEngine::ParticleSystem*>* systems = KestoEngine::ParticleSystem::GetParticleSystems(managed);
    ASSERT_EQ(systems->Length(), 2);
    EXPECT_EQ(systems->At(0), managed);
    EXPECT_EQ(systems->At(1), ManagedSystemOf(a));

    managed->Play();
    EXPECT_TRUE(SystemOf(root).GetRuntimeState().playing);
    EXPECT_TRUE(SystemOf(a).GetRuntimeState().playing);
    EXPECT_FALSE(SystemOf(c).GetRuntimeState().playing);

    // Alive while any of them lives; without children only the root counts.
    Stop(SystemOf(root));
    EXPECT_TRUE(managed->IsAlive());
    EXPECT_FALSE(managed->IsAlive(false));
    Stop(SystemOf(a));
    EXPECT_FALSE(managed->IsAlive());
    managed->Play(false);
    EXPECT_TRUE(SystemOf(root).GetRuntimeState().playing);
    EXPECT_FALSE(SystemOf(a).GetRuntimeState().playing);
    Stop(SystemOf(root));
}

TEST_F(ParticleSystemApiTest, SettersStoreWhatTheSystemUses)
{
    ::GameObject& gameObject = NewObject("Effect", true);
    ::ParticleSystem& system = SystemOf(gameObject);
    KestoEngine::ParticleSystem* managed = ManagedSystemOf(gameObject);

    managed->set_startColor(KestoEngine::Color(1.5f, -0.25f, 0.5f, std::nanf("")));
    EXPECT_EQ(system.GetInitialModule().startColor.maxColor, ColorRGBA(255, 0, 128, 0));
    managed->set_startColor(KestoEngine::Color(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_EQ(system.GetInitialModule().startColor.maxColor, ColorRGBA(51, 102, 153, 255));
    EXPECT_EQ(system.GetInitialModule().startColor.minMaxState, MinMaxGradientMode::Color);

    managed->set_maxParticles(77);
    EXPECT_EQ(system.GetInitialModule().maxNumParticles, 77);
    managed->set_maxParticles(-5);
    EXPECT_EQ(system.GetInitialModule().maxNumParticles, 0);

    managed->set_simulationSpace(KestoEngine::ParticleSystemSimulationSpace::World);
    EXPECT_FALSE(system.GetMainState().moveWithTransform);
    managed->set_simulationSpace(KestoEngine::ParticleSystemSimulationSpace::Local);
    EXPECT_TRUE(system.GetMainState().moveWithTransform);
    managed->set_loop(false);
    EXPECT_FALSE(system.GetMainState().looping);
}

TEST_F(ParticleSystemApiTest, CallsOnAMissingSystemRaiseNullReference)
{
    ::GameObject& gameObject = NewObject("Gone", true);
    KestoEngine::ParticleSystem* managed = ManagedSystemOf(gameObject);
    DestroyObjectChecked(&SystemOf(gameObject), true);
    const std::function<void()> calls[] = {
        [&] { managed->Play(); },
        [&] { managed->Play(false); },
        [&] { managed->IsAlive(); },
        [&] { managed->IsAlive(false); },
        [&] { managed->set_loop(true); },
        [&] { managed->set_maxParticles(3); },
    };
    for (const auto& call : calls)
        EXPECT_EQ(CatchRaise(call).className, "System.NullReferenceException");
}

TEST_F(ParticleSystemApiTest, CollisionsGiveOnePairOfMessagesPerObjectAndFrame)
{
    ::GameObject& effect = NewObject("Effect", true);
    ::GameObject& wall = NewObject("Wall", false);
    ::GameObject& gone = NewObject("Gone", false);
    KestoEngine::GameObject* managedEffect = static_cast<KestoEngine::GameObject*>(CreateOrGetScriptingWrapper(&effect));
    KestoEngine::GameObject* managedWall = static_cast<KestoEngine::GameObject*>(CreateOrGetScriptingWrapper(&wall));
    auto* onEffect = static_cast<CollisionCounter*>(managedEffect->AddComponent<CollisionCounter>());
    auto* onWall = static_cast<CollisionCounter*>(managedWall->AddComponent<CollisionCounter>());
    ::ParticleSystem& system = SystemOf(effect);
    system.GetCollisionModule().collisionMessages = true;
    system.GetRuntimeState().needRestart = true;
    system.Play();
    system.GetParticles().SetParticleCount(1); // still alive after the frame
    const int32_t goneID = gone.GetInstanceID();
    DestroyObjectChecked(&gone, true);
    // Sorted by the other object's ID as the collision module leaves them.
    for (int32_t id : {goneID, wall.GetInstanceID(), wall.GetInstanceID()})
    {
        ParticleCollisionEvent event{};
        event.otherInstanceID = id;
        system.GetParticles().AddCollisionEvent(event);
    }
    ParticleSystem::CompleteFrameSimulation();
    EXPECT_EQ(onEffect->collisions, 1);
    EXPECT_EQ(onEffect->lastOther, managedWall);
    EXPECT_EQ(onWall->collisions, 1);
    EXPECT_EQ(onWall->lastOther, managedEffect);
    // The next frame has no events of its own.
    ParticleSystem::CompleteFrameSimulation();
    EXPECT_EQ(onEffect->collisions, 1);
    system.GetParticles().SetParticleCount(0);
    Stop(system);
}

// The world below y = 0 is one collider, "Wall"'s.
class WallBelow : public IRaycast
{
public:
    explicit WallBelow(int32_t id) : wallID(id) {}
    size_t BatchRaycast(const RaycastSegment* segments, size_t count, RaycastBatchResult* results, uint32_t,
                        bool) override
    {
        size_t written = 0;
        for (size_t i = 0; i < count; ++i)
        {
            if (!(segments[i].start.y > 0.0f && segments[i].end.y <= 0.0f))
                continue;
            results[written].segmentIndex = static_cast<int32_t>(i);
            results[written].hit.point = Vector3f(segments[i].start.x, 0.0f, segments[i].start.z);
            results[written].hit.normal = Vector3f(0.0f, 1.0f, 0.0f);
            results[written].hit.colliderInstanceID = wallID;
            results[written].hit.bodyInstanceID = wallID;
            ++written;
        }
        return written;
    }
    bool Raycast(const Ray&, float, RaycastModuleHit&, uint32_t) override { return false; }
    int32_t wallID;
};

TEST_F(ParticleSystemApiTest, ParticlesHittingTheWorldTellBothObjectsOnceAFrame)
{
    ::GameObject& effect = NewObject("Effect", true);
    ::GameObject& wall = NewObject("Wall", false);
    KestoEngine::GameObject* managedEffect = static_cast<KestoEngine::GameObject*>(CreateOrGetScriptingWrapper(&effect));
    KestoEngine::GameObject* managedWall = static_cast<KestoEngine::GameObject*>(CreateOrGetScriptingWrapper(&wall));
    auto* onEffect = static_cast<CollisionCounter*>(managedEffect->AddComponent<CollisionCounter>());
    auto* onWall = static_cast<CollisionCounter*>(managedWall->AddComponent<CollisionCounter>());
    WallBelow world(wall.GetTransform()->GetInstanceID());
    IRaycast* saved = GetIRaycast();
    SetIRaycast(&world);
    ::ParticleSystem& system = SystemOf(effect);
    CollisionModule& collision = system.GetCollisionModule();
    collision.enabled = true;
    collision.type = CollisionModule::kTypeWorld;
    collision.collisionMessages = true;
    system.GetMainState().moveWithTransform = false;
    system.GetRuntimeState().needRestart = true;
    system.Play();
    // Three particles cross the floor in this step: three events, one pair of messages.
    ParticleBuffer& particles = system.GetParticles();
    particles.SetParticleCount(3);
    for (size_t i = 0; i < 3; ++i)
    {
        particles.position[i] = Vector3f(static_cast<float>(i), -0.05f, 0.0f);
        particles.velocity[i] = Vector3f(0.0f, -10.0f, 0.0f);
        particles.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
        particles.lifetime[i] = 1.0f;
        particles.startLifetime[i] = 1.0f;
    }
    system.GetRuntimeState().raycastsLeft = 3;
    collision.Update(system, particles, 0, 0.01f);
    ASSERT_EQ(particles.GetWriteCollisionEvents().size(), 3u);
    ParticleSystem::CompleteFrameSimulation();
    EXPECT_EQ(onEffect->collisions, 1);
    EXPECT_EQ(onEffect->lastOther, managedWall);
    EXPECT_EQ(onWall->collisions, 1);
    EXPECT_EQ(onWall->lastOther, managedEffect);
    SetIRaycast(saved);
    particles.SetParticleCount(0);
    Stop(system);
}
} // namespace
} // namespace ParticleSystemApiTests
