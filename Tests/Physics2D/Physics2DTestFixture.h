#pragma once

// A time manager on a clock the test moves and the 2D settings in their slot, as the player has
// them, with game objects that carry rigid bodies.
#include "Modules/Physics2D/Box2DAdapter.h"
#include "Modules/Physics2D/Physics2DManager.h"
#include "Modules/Physics2D/Physics2DSettings.h"
#include "Modules/Physics2D/Physics2DWorld.h"
#include "Modules/Physics2D/Rigidbody2D.h"

#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/TimeManager.h"

#include <gtest/gtest.h>

#include <vector>

class Physics2DTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(GetPhysics2DManager(), nullptr);
        ResetPlayerLoopState();
        time = static_cast<TimeManager*>(
            ClassRegistry::CreateObject(TimeManager::kClassID, 0, kMemManager, ObjectCreationMode::Default));
        SetGlobalManager(kTimeManagerSlot, time);
        time->SetRealtimeClock(RealtimeClock{&VirtualNow, this});
        time->Awaken(AwakeMode::ManagerFromCode);
        time->ResetTime();
        settings = static_cast<Physics2DSettings*>(
            ClassRegistry::CreateObject(Physics2DSettings::kClassID, 0, kMemManager, ObjectCreationMode::Default));
        SetGlobalManager(kPhysics2DSettingsSlot, settings);
        settings->Awaken(AwakeMode::ManagerFromCode);
        manager = GetPhysics2DManager();
    }
    void TearDown() override
    {
        for (GameObject* gameObject : roots)
            DestroyObjectChecked(gameObject, true);
        SetGlobalManager(kPhysics2DSettingsSlot, nullptr);
        DeleteObject(settings);
        SetWorldGravity2D(*GetPhysics2DWorld(), Vector2f(0.0f, -9.81f));
        SetGlobalManager(kTimeManagerSlot, nullptr);
        DeleteObject(time);
        ResetPlayerLoopState();
    }

    static double VirtualNow(void* user) { return static_cast<Physics2DTest*>(user)->now; }
    void Frame(double seconds)
    {
        now += seconds;
        PlayerLoop(true, false);
    }

    // A game object at the pose, under the parent when one is given.
    GameObject* MakeObject(const Vector3f& position, Transform* parent = nullptr,
                           const Quaternionf& rotation = Quaternionf::identity())
    {
        GameObject* gameObject = CreateGameObjectWithComponents("Body", "Transform", nullptr);
        Transform* transform = gameObject->GetTransform();
        if (parent != nullptr)
            transform->SetParent(parent);
        else
            roots.push_back(gameObject);
        transform->SetPositionAndRotation(position, rotation);
        return gameObject;
    }

    static Rigidbody2D& AddBody(GameObject& gameObject)
    {
        Component* body = AddComponentByName(gameObject, "Rigidbody2D", nullptr);
        EXPECT_NE(body, nullptr);
        return *static_cast<Rigidbody2D*>(body);
    }

    Rigidbody2D& MakeBody(const Vector3f& position, Transform* parent = nullptr,
                          const Quaternionf& rotation = Quaternionf::identity())
    {
        return AddBody(*MakeObject(position, parent, rotation));
    }

    TimeManager* time = nullptr;
    Physics2DSettings* settings = nullptr;
    Physics2DManager* manager = nullptr;
    double now = 50.0;
    std::vector<GameObject*> roots;
};
