#pragma once
// Terrains as the scripting component makes them: a native instance on a game object with a
// transform, over hills made by the terrain writer, and cameras that cull them one at a time as
// the registry's current camera, with the time manager's frames counted by hand.
#include "Modules/Terrain/TerrainInstance.h"
#include "Modules/Terrain/TerrainManager.h"
#include "Modules/Terrain/TerrainData.h"
#include "Tools/TerrainWriter/TerrainAssetWriter.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/TimeManager.h"

#include <gtest/gtest.h>

#include <vector>

class TerrainSceneTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_NE(GetITerrainManager(), nullptr);
        DestroyCameraRegistry();
        CreateCameraRegistry();
        m_Time = static_cast<TimeManager*>(
            ClassRegistry::CreateObject(TimeManager::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        SetGlobalManager(kTimeManagerSlot, m_Time);
    }
    void TearDown() override
    {
        for (TerrainInstance* terrain : m_Terrains)
        {
            terrain->OnDisable();
            DestroyTerrainInstance(terrain);
        }
        for (GameObject* gameObject : m_GameObjects)
            DestroyObjectChecked(gameObject, true);
        for (Object* asset : m_Assets)
            DestroyObjectChecked(asset, true);
        SetGlobalManager(kTimeManagerSlot, nullptr);
        DeleteObject(m_Time);
        DestroyCameraRegistry();
        CreateCameraRegistry();
    }

    static TerrainManager& Manager() { return *static_cast<TerrainManager*>(GetITerrainManager()); }

    // The writer's hills of 16 × 2^levels + 1 samples a side, awakened as a loaded asset.
    TerrainData& MakeHills(int32_t levels = 1, const Vector3f& scale = Vector3f(2.0f, 40.0f, 2.0f))
    {
        auto* data = static_cast<TerrainData*>(
            ClassRegistry::CreateObject(TerrainData::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        data->SetName("Hills");
        FillHillHeights(data->GetHeightmap(), levels, scale);
        m_Assets.push_back(data);
        return *data;
    }

    GameObject& MakeGameObject(const char* name, const Vector3f& position, const char* component = nullptr)
    {
        GameObject* gameObject = CreateGameObjectWithComponents(name, "Transform", component, nullptr);
        gameObject->GetTransform()->SetPosition(position);
        m_GameObjects.push_back(gameObject);
        return *gameObject;
    }

    // An instance on a game object of its own, given the data and enabled.
    TerrainInstance& MakeTerrain(const char* name, TerrainData* data, const Vector3f& position = Vector3f(0, 0, 0))
    {
        TerrainInstance* terrain = CreateTerrainInstance(&MakeGameObject(name, position));
        terrain->SetTerrainData(PPtr<TerrainData>(data));
        terrain->OnEnable();
        m_Terrains.push_back(terrain);
        return *terrain;
    }

    Camera& MakeCamera(const char* name)
    {
        return *static_cast<Camera*>(MakeGameObject(name, Vector3f(0, 10, -10), "Camera").FindComponentExact(
            Camera::kClassID));
    }

    // One cull of every enabled terrain by the camera, as its render does.
    static void Cull(Camera& camera)
    {
        GetCameraRegistry().SetCurrentCamera(&camera);
        Manager().CullAllTerrains(camera.GetCullingMask());
    }

    void AdvanceFrames(int32_t frames)
    {
        for (int32_t i = 0; i < frames; ++i)
            m_Time->Update();
    }

    std::vector<GameObject*> m_GameObjects;
    std::vector<Object*> m_Assets;
    std::vector<TerrainInstance*> m_Terrains;
    TimeManager* m_Time = nullptr;
};
