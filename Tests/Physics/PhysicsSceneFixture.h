#pragma once
// The physics manager in its slot over the main scene, and game objects with colliders made
// the way scripts and scenes make them, destroyed after each test.
#include "Modules/Physics/PhysicsClasses.h"
#include "Modules/Physics/PhysicsWorld.h"

#include "Kits/PhysicsKit/NxPhysicsSDK.h"

#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"

#include <gtest/gtest.h>

#include <vector>

class PhysicsSceneTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_NE(GetDynamicsScene(), nullptr);
        manager = static_cast<PhysicsManager*>(
            ClassRegistry::CreateObject(PhysicsManager::kClassID, 0, kMemManager, ObjectCreationMode::Default));
        SetGlobalManager(kPhysicsManagerSlot, manager);
        manager->Reset();
        manager->Awaken(AwakeMode::ManagerFromCode);
    }
    void TearDown() override
    {
        for (GameObject* gameObject : gameObjects)
            DestroyObjectChecked(gameObject, true);
        for (Object* object : assets)
            DestroyObjectChecked(object, true);
        SetGlobalManager(kPhysicsManagerSlot, nullptr);
        DeleteObject(manager);
    }

    // A game object at the position with a collider of the class, scaled when asked.
    template <class T>
    T& Make(const char* name, const Vector3f& position, const Vector3f& scale = Vector3f(1.0f, 1.0f, 1.0f))
    {
        GameObject* gameObject = CreateGameObjectWithComponents(name, "Transform", T::kClassName, nullptr);
        gameObjects.push_back(gameObject);
        gameObject->GetTransform()->SetPosition(position);
        gameObject->GetTransform()->SetLocalScale(scale);
        return *static_cast<T*>(gameObject->FindComponentExact(T::kClassID));
    }

    PhysicMaterial& MakeMaterial(const char* name)
    {
        auto* material = static_cast<PhysicMaterial*>(
            ClassRegistry::CreateObject(PhysicMaterial::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        material->Reset();
        material->SetName(name);
        material->Awaken(AwakeMode::CreatedFromCode);
        assets.push_back(material);
        return *material;
    }

    PhysicsManager* manager = nullptr;
    std::vector<GameObject*> gameObjects;
    std::vector<Object*> assets;
};
