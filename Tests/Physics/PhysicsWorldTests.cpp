// The physics world as the module's class start-up makes it: the SDK, the two scenes, the
// published module objects and the hooks; the fixed step writing poses back in depth order;
// the stopped clock in the player's frame; the rebuild of an empty scene; a kit that refuses.
#include "Modules/Physics/PhysicsManager.h"
#include "Modules/Physics/PhysicsWorld.h"

#include "Kits/PhysicsKit/NxPhysicsSDK.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/LevelLoadingHooks.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/TimeManager.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <string>
#include <vector>

namespace
{
NxActor* MakeBall(NxScene& scene, float y)
{
    NxShapeDesc shape;
    shape.type = NxShapeType::Sphere;
    shape.radius = 0.5f;
    NxBodyDesc body;
    NxActorDesc actor;
    actor.globalPose.position = NxVec3{0.0f, y, 0.0f};
    actor.shapes = &shape;
    actor.shapeCount = 1;
    actor.body = &body;
    return scene.createActor(actor);
}

double FallenY(double y0, int steps)
{
    return y0 - 9.81 * 0.02 * 0.02 * steps * (steps + 1) / 2.0;
}

// The manager in its slot and a time manager on a clock the test moves, as the player has them.
class PhysicsWorldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(GetDynamicsSDK(), nullptr);
        ResetPlayerLoopState();
        time = static_cast<TimeManager*>(
            ClassRegistry::CreateObject(TimeManager::kClassID, 0, kMemManager, ObjectCreationMode::Default));
        SetGlobalManager(kTimeManagerSlot, time);
        time->SetRealtimeClock(RealtimeClock{&VirtualNow, this});
        time->Awaken(AwakeMode::ManagerFromCode);
        time->ResetTime();
        manager = static_cast<PhysicsManager*>(
            ClassRegistry::CreateObject(PhysicsManager::kClassID, 0, kMemManager, ObjectCreationMode::Default));
        ASSERT_NE(manager, nullptr);
        SetGlobalManager(kPhysicsManagerSlot, manager);
        manager->Reset();
        manager->Awaken(AwakeMode::ManagerFromCode);
    }
    void TearDown() override
    {
        for (GameObject* gameObject : gameObjects)
            DestroyObjectChecked(gameObject, true);
        NxScene& scene = *GetDynamicsScene();
        for (NxActor* actor : actors)
            scene.releaseActor(*actor);
        SetPlayerLoopObserver(nullptr);
        SetGlobalManager(kPhysicsManagerSlot, nullptr);
        DeleteObject(manager);
        SetGlobalManager(kTimeManagerSlot, nullptr);
        DeleteObject(time);
        ResetPlayerLoopState();
    }

    static double VirtualNow(void* user) { return static_cast<PhysicsWorldTest*>(user)->now; }
    void Frame(double seconds)
    {
        now += seconds;
        PlayerLoop(true, false);
    }

    // A game object whose Transform a falling ball drives, under the parent when one is given.
    PhysicsBodyLink& MakeBody(float y, Transform* parent = nullptr)
    {
        GameObject* gameObject = CreateGameObjectWithComponents("Body", "Transform", nullptr);
        Transform* transform = gameObject->GetTransform();
        // A child goes with its parent.
        if (parent != nullptr)
            transform->SetParent(parent);
        else
            gameObjects.push_back(gameObject);
        transform->SetPosition(Vector3f(0.0f, y, 0.0f));
        links.emplace_back();
        PhysicsBodyLink& link = links.back();
        link.transform = transform;
        link.actor = MakeBall(*GetDynamicsScene(), y);
        actors.push_back(link.actor);
        manager->PlaceInDepthOrder(link, transform->GetDepth());
        return link;
    }

    TimeManager* time = nullptr;
    PhysicsManager* manager = nullptr;
    double now = 50.0;
    std::vector<GameObject*> gameObjects;
    std::vector<NxActor*> actors;
    std::list<PhysicsBodyLink> links;
};
} // namespace

TEST_F(PhysicsWorldTest, TheClassStartUpMakesTheWorldPublishesTheModuleAndSetsTheHooks)
{
    NxPhysicsSDK& sdk = *GetDynamicsSDK();
    NxScene* main = GetDynamicsScene();
    NxScene* parked = GetInactiveActorScene();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(parked, nullptr);
    EXPECT_NE(main, parked);
    EXPECT_EQ(sdk.getParameter(NX_PARAMETER_98), 0.0f);
    EXPECT_EQ(sdk.getParameter(NX_CONTINUOUS_CD), 1.0f);
    EXPECT_EQ(sdk.getParameter(NX_PARAMETER_73), 0.01f);
    EXPECT_NE(GetIPhysics(), nullptr);
    EXPECT_NE(GetIRaycast(), nullptr);

    const PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    EXPECT_NE(hooks.physicsBeforeFirstFixedStep, nullptr);
    EXPECT_NE(hooks.physicsFixedStep, nullptr);
    EXPECT_NE(hooks.physicsInterpolation, nullptr);
    EXPECT_NE(hooks.physicsStoppedClock, nullptr);
    EXPECT_NE(hooks.physicsCloth, nullptr);
    EXPECT_NE(GetLevelLoadingHooks().reawakePhysicsManager, nullptr);
    bool rebuildRegistered = false;
    for (int i = 0; i < CallbackArray::kSlotCount; ++i)
        rebuildRegistered |= GetGlobalCallbacks()[GlobalCallbacks::kDidDestroyPreviousScene].SlotAt(i) ==
                             &PhysicsManager::RebuildEmptyScene;
    EXPECT_TRUE(rebuildRegistered);

    // Contact reports by actor group from {0, 6, 14}; the scene's three materials.
    EXPECT_EQ(main->getActorGroupPairFlags(0, 0), 0u);
    EXPECT_EQ(main->getActorGroupPairFlags(0, 1), 6u);
    EXPECT_EQ(main->getActorGroupPairFlags(1, 2), 14u);
    EXPECT_EQ(main->getActorGroupPairFlags(2, 2), 14u);
    // Other tests may have added materials since.
    EXPECT_GE(main->getNbMaterials(), 3u);
    NxMaterialDesc second;
    main->getMaterialFromIndex(2)->saveToDesc(second);
    EXPECT_EQ(second.flags, 16u);
    NxMaterialDesc defaults;
    main->getMaterialFromIndex(0)->saveToDesc(defaults);
    EXPECT_EQ(defaults.dynamicFriction, 0.6f);
    EXPECT_EQ(defaults.staticFriction, 0.6f);
    EXPECT_NE(main->getUserContactReport(), nullptr);
    EXPECT_NE(main->getUserTriggerReport(), nullptr);
}

TEST_F(PhysicsWorldTest, GravityIsTheSettingsNotTheKits)
{
    manager->SetGravity(Vector3f(0.0f, -4.0f, 0.0f));
    GetDynamicsScene()->setGravity(NxVec3{0.0f, -20.0f, 0.0f});
    EXPECT_EQ(GetIPhysics()->GetGravity().y, -4.0f);
    manager->Awaken(AwakeMode::ManagerFromCode);
    EXPECT_EQ(GetDynamicsScene()->getGravity().y, -4.0f);
}

TEST_F(PhysicsWorldTest, FixedStepsWriteFallingPosesBackParentsFirst)
{
    PhysicsBodyLink& parent = MakeBody(10.0f);
    // Made first, so it would be written first if depth did not decide.
    PhysicsBodyLink& child = MakeBody(20.0f, parent.transform);
    manager->PlaceInDepthOrder(child, child.transform->GetDepth());
    manager->PlaceInDepthOrder(parent, parent.transform->GetDepth());
    ASSERT_EQ(child.transform->GetDepth(), 1);
    constexpr int kSteps = 10;
    for (int i = 0; i < kSteps; ++i)
        manager->FixedStep();
    EXPECT_NEAR(parent.transform->GetPosition().y, FallenY(10.0, kSteps), 1e-4);
    EXPECT_NEAR(child.transform->GetPosition().y, FallenY(20.0, kSteps), 1e-4);
    EXPECT_TRUE(manager->GetColliderTransformMessages());
}

TEST_F(PhysicsWorldTest, SleepingAndTransformDrivenBodiesKeepTheirTransforms)
{
    PhysicsBodyLink& sleeping = MakeBody(5.0f);
    PhysicsBodyLink& driven = MakeBody(60.0f);
    driven.poseDrivenByTransform = true;
    sleeping.actor->putToSleep();
    manager->FixedStep();
    EXPECT_EQ(sleeping.transform->GetPosition().y, 5.0f);
    EXPECT_EQ(driven.transform->GetPosition().y, 60.0f);
    EXPECT_LT(driven.actor->getGlobalPosition().y, 60.0f);
}

TEST_F(PhysicsWorldTest, HierarchiesDeeperThanTheListsShareTheLastOneWithAnError)
{
    PhysicsBodyLink link;
    ConsoleCapture capture;
    manager->PlaceInDepthOrder(link, 62);
    EXPECT_FALSE(capture.Contains("Too deep hierarchy"));
    manager->PlaceInDepthOrder(link, 63);
    EXPECT_TRUE(capture.Contains(
        "Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange"));
    EXPECT_TRUE(link.IsLinked());
    link.Unlink();
}

TEST_F(PhysicsWorldTest, TheFramesFixedStepsMoveBodiesAndAStoppedClockStepsWithoutTime)
{
    PhysicsBodyLink& body = MakeBody(10.0f);
    static std::vector<PlayerLoopStep> trace;
    trace.clear();
    SetPlayerLoopObserver([](PlayerLoopStep step) { trace.push_back(step); });
    const auto count = [](PlayerLoopStep step) { return std::count(trace.begin(), trace.end(), step); };
    // Past the two fixed-size frames after a reset.
    Frame(0.0);
    Frame(0.0);
    const int stepsBefore = static_cast<int>(count(PlayerLoopStep::PhysicsFixedStep));
    trace.clear();
    Frame(0.1);
    const int steps = static_cast<int>(count(PlayerLoopStep::PhysicsFixedStep));
    EXPECT_GE(steps, 4);
    EXPECT_EQ(count(PlayerLoopStep::PhysicsStoppedClock), 0);
    EXPECT_NEAR(body.transform->GetPosition().y, FallenY(10.0, stepsBefore + steps), 1e-4);

    time->SetTimeScale(0.0f);
    const float y = body.actor->getGlobalPosition().y;
    trace.clear();
    for (int i = 0; i < 3; ++i)
        Frame(0.1);
    EXPECT_EQ(count(PlayerLoopStep::PhysicsStoppedClock), 3);
    EXPECT_EQ(count(PlayerLoopStep::PhysicsFixedStep), 0);
    EXPECT_EQ(body.actor->getGlobalPosition().y, y);
    time->SetTimeScale(1.0f);
}

TEST_F(PhysicsWorldTest, InterpolatedBodiesShowTheirPoseBetweenTheLastTwoStepsAndExtrapolatedOnesAhead)
{
    PhysicsBodyLink& interpolated = MakeBody(10.0f);
    interpolated.interpolation = RigidbodyInterpolation::Interpolate;
    PhysicsBodyLink& extrapolated = MakeBody(10.0f);
    extrapolated.transform->SetPosition(Vector3f(5.0f, 10.0f, 0.0f));
    extrapolated.actor->setGlobalPose(NxPose{NxVec3{5.0f, 10.0f, 0.0f}, NxQuat{}});
    extrapolated.interpolation = RigidbodyInterpolation::Extrapolate;
    InterpolationRecord records[2];
    records[0].body = &interpolated;
    records[1].body = &extrapolated;
    Frame(0.0);
    Frame(0.0);
    // Added between fixed steps: nothing is shown until a step has recorded a pose.
    for (InterpolationRecord& record : records)
        manager->AddInterpolatedBody(record);
    const float before = interpolated.transform->GetPosition().y;
    Frame(0.001);
    EXPECT_EQ(interpolated.transform->GetPosition().y, before);

    for (const double seconds : {0.03, 0.025, 0.013})
    {
        SCOPED_TRACE(seconds);
        Frame(seconds);
        const double elapsed = time->GetDynamicTime().m_CurFrameTime - time->GetFixedCurTime();
        const float t = static_cast<float>(elapsed / time->GetFixedDeltaTime());
        ASSERT_GE(t, 0.0f);
        ASSERT_LE(t, 1.0f);
        const float actorY = interpolated.actor->getGlobalPosition().y;
        EXPECT_NEAR(interpolated.transform->GetPosition().y, t * actorY + (1.0f - t) * records[0].position.y, 1e-4);
        EXPECT_LE(records[0].position.y, before);
        EXPECT_GT(records[0].position.y, actorY);
        const NxActor& ahead = *extrapolated.actor;
        EXPECT_NEAR(extrapolated.transform->GetPosition().y,
                    ahead.getGlobalPosition().y + elapsed * ahead.getLinearVelocity().y, 1e-4);
    }
    // The first fixed step of the next frame starts from the simulated pose.
    manager->CopyBodyPosesToTransforms();
    EXPECT_EQ(interpolated.transform->GetPosition().y, interpolated.actor->getGlobalPosition().y);
    for (InterpolationRecord& record : records)
        record.Unlink();
}

TEST_F(PhysicsWorldTest, AnEmptyMainSceneIsRebuiltAndOneHoldingAnActorStays)
{
    NxScene* parked = GetInactiveActorScene();
    NxMaterialDesc desc;
    GetDynamicsScene()->createMaterial(desc);
    ASSERT_EQ(GetDynamicsScene()->getNbMaterials(), 4u);
    GetDynamicsScene()->setGroupCollisionFlag(7, 9, false);
    PhysicsManager::RebuildEmptyScene();
    NxScene* rebuilt = GetDynamicsScene();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->getNbMaterials(), 3u);
    EXPECT_EQ(GetInactiveActorScene(), parked);
    EXPECT_NE(rebuilt->getUserTriggerReport(), nullptr);
    EXPECT_NE(rebuilt->getUserContactReport(), nullptr);
    EXPECT_NE(rebuilt->getUserNotify(), nullptr);
    EXPECT_TRUE(rebuilt->getGroupCollisionFlag(7, 9)) << "the manager awoke and applied its matrix";

    MakeBody(3.0f);
    rebuilt->createMaterial(desc);
    PhysicsManager::RebuildEmptyScene();
    EXPECT_EQ(GetDynamicsScene(), rebuilt);
    EXPECT_EQ(rebuilt->getNbMaterials(), 4u);
}

TEST(PhysicsModuleStart, AKitThatRefusesLeavesEveryHookDoingNothing)
{
    PhysicsManager::CleanupClass();
    EXPECT_EQ(GetIPhysics(), nullptr);
    EXPECT_EQ(GetIRaycast(), nullptr);
    EXPECT_EQ(GetPlayerLoopHooks().physicsFixedStep, nullptr);

    NxSetStartRefused(true, false);
    {
        ConsoleCapture capture;
        PhysicsManager::InitializeClass();
        const std::string text = capture.Text();
        const size_t first = text.find("Couldn't load physics");
        ASSERT_NE(first, std::string::npos) << text;
        EXPECT_EQ(text.find("Couldn't load physics", first + 1), std::string::npos) << text;
    }
    EXPECT_EQ(GetDynamicsSDK(), nullptr);
    EXPECT_EQ(GetDynamicsScene(), nullptr);
    EXPECT_NE(GetIPhysics(), nullptr);
    PhysicsManager manager(kMemManager, ObjectCreationMode::Default);
    SetGlobalManager(kPhysicsManagerSlot, &manager);
    const PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    for (void (*hook)() : {hooks.physicsBeforeFirstFixedStep, hooks.physicsFixedStep, hooks.physicsInterpolation,
                           hooks.physicsStoppedClock, hooks.physicsCloth, GetLevelLoadingHooks().reawakePhysicsManager})
    {
        ASSERT_NE(hook, nullptr);
        hook();
    }
    PhysicsManager::RebuildEmptyScene();
    EXPECT_EQ(GetIPhysics()->GetGravity().y, -9.81f);
    SetGlobalManager(kPhysicsManagerSlot, nullptr);
    PhysicsManager::CleanupClass();

    // Cooking refused: the world is made all the same.
    NxSetStartRefused(false, true);
    {
        ConsoleCapture capture;
        PhysicsManager::InitializeClass();
        EXPECT_TRUE(capture.Contains("Couldn't load physics \n") || capture.Contains("Couldn't load physics "));
    }
    EXPECT_NE(GetDynamicsScene(), nullptr);
    PhysicsManager::CleanupClass();
    NxSetStartRefused(false, false);
    PhysicsManager::InitializeClass();
    EXPECT_NE(GetDynamicsScene(), nullptr);
}
