#pragma once
// Navigation in a scene without a player: meshes made by the navigation builder and awakened,
// agents on game objects of their own, the manager stepped by hand.
#include "Modules/Navigation/Core/dtNavMesh.h"
#include "Modules/Navigation/Crowd/dtCrowdSim.h"
#include "Modules/Navigation/Scene/NavMeshCarving.h"
#include "Modules/Navigation/Scene/NavMeshManager.h"
#include "Modules/Navigation/Scene/NavigationClasses.h"
#include "Tools/NavMeshBuilder/NavMeshGrid.h"

#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"

#include <gtest/gtest.h>

#include <vector>

// 16 x 16 metres flat at height 0 from the origin, in 2 x 2 tiles of 4 x 4 cells.
inline std::vector<uint8_t> FlatSquareSet()
{
    return navbuilder::WriteGridSet(navbuilder::Grid(2, 2, 4, 8.0f));
}

class NavigationSceneTest : public ::testing::Test
{
public:
    void TearDown() override
    {
        for (GameObject* gameObject : m_GameObjects)
            DestroyObjectChecked(gameObject, true);
        for (Object* asset : m_Assets)
            DestroyObjectChecked(asset, true);
        Manager().UnloadNavMesh();
    }

    static NavMeshManager& Manager() { return *GetNavMeshManager(); }

    template <class T>
    T& MakeObject()
    {
        auto* made = static_cast<T*>(ClassRegistry::CreateObject(T::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        m_Assets.push_back(made);
        return *made;
    }

    NavMesh& MakeMesh(const std::vector<uint8_t>& set)
    {
        NavMesh& mesh = MakeObject<NavMesh>();
        mesh.SetMeshData(set.data(), set.size());
        mesh.Awaken(AwakeMode::CreatedFromCode);
        return mesh;
    }

    void Load(const NavMesh& mesh) { Manager().LoadNavMesh(mesh.GetTileStore(), mesh.GetHeightMeshQuery()); }

    // Inactive ones are switched on by the caller once their components are set up.
    GameObject& MakeGameObject(const Vector3f& position, bool active = true)
    {
        GameObject* gameObject = CreateGameObjectWithComponentsAndFlags("Navigation Test", active, 0, "Transform", nullptr);
        gameObject->GetTransform()->SetPosition(position);
        m_GameObjects.push_back(gameObject);
        return *gameObject;
    }

    NavMeshAgent& MakeAgent(const Vector3f& position, const Vector3f& scale = Vector3f(1.0f, 1.0f, 1.0f))
    {
        GameObject& gameObject = MakeGameObject(position);
        gameObject.GetTransform()->SetLocalScale(scale);
        return *static_cast<NavMeshAgent*>(AddComponentByName(gameObject, "NavMeshAgent", nullptr));
    }

    static const dtCrowdMember& Member(const NavMeshAgent& agent)
    {
        return *Manager().GetCrowd()->member(agent.GetCrowdHandle());
    }
    static Vector3f MemberPosition(const NavMeshAgent& agent)
    {
        const float* p = Member(agent).position;
        return Vector3f(p[0], p[1], p[2]);
    }
    static Transform& TransformOf(Component& component) { return *component.GetGameObject()->GetTransform(); }

private:
    std::vector<GameObject*> m_GameObjects;
    std::vector<Object*> m_Assets;
};

// A scene whose NavMeshSettings (in their global slot) name a mesh of the given set.
class NavigationSceneWithSettingsTest : public NavigationSceneTest
{
public:
    void TearDown() override
    {
        NavigationSceneTest::TearDown();
        SetGlobalManager(kNavMeshSettingsSlot, nullptr);
    }

    // The scene's settings naming a mesh of the set, awakened.
    void BindScene(const std::vector<uint8_t>& set)
    {
        m_Mesh = &MakeMesh(set);
        m_Settings = &MakeObject<NavMeshSettings>();
        SetGlobalManager(kNavMeshSettingsSlot, m_Settings);
        m_Settings->SetNavMesh(PPtr<NavMesh>(m_Mesh));
        m_Settings->Awaken(AwakeMode::CreatedFromCode);
    }

    // Half extents (radius, height, radius) with no renderer on the object.
    NavMeshObstacle& MakeObstacle(const Vector3f& position, bool carve, float radius = 1.0f, float height = 1.0f,
                                  float threshold = 0.0f)
    {
        GameObject& holder = MakeGameObject(position, false);
        auto* obstacle = static_cast<NavMeshObstacle*>(AddComponentByName(holder, "NavMeshObstacle", nullptr));
        obstacle->SetRadius(radius);
        obstacle->SetHeight(height);
        obstacle->SetMoveThreshold(threshold);
        obstacle->SetCarving(carve);
        holder.Activate();
        obstacle->Awaken(AwakeMode::CreatedFromCode);
        return *obstacle;
    }

    const dtMeshTile& Tile(int32_t slot) const { return *m_Mesh->GetTileStore()->tileAt(slot); }

    NavMesh* m_Mesh = nullptr;
    NavMeshSettings* m_Settings = nullptr;
};
