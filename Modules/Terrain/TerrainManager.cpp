#include "Modules/Terrain/TerrainManager.h"

#include "Modules/Terrain/TerrainData.h"
#include "Modules/Terrain/TerrainInstance.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectOfClass.h"
#include "Runtime/Shaders/Assets/Material.h"

#include <algorithm>
#include <limits>

PhysicsHeightField* TerrainManager::GetPhysicsHeightField(Heightmap& heightmap)
{
    return heightmap.GetNxHeightField();
}

int32_t TerrainManager::GetPhysicMaterialIndex(const Heightmap& heightmap)
{
    return heightmap.GetMaterialIndex();
}

Vector3f TerrainManager::GetHeightmapSize(const Heightmap& heightmap)
{
    return heightmap.GetSize();
}

bool TerrainManager::GetHeightAtPoint(const Object* terrainData, const Vector3f& terrainPosition, const Vector3f& point,
                                      float& height)
{
    if (terrainData == nullptr || !IsDerivedFromChecked(terrainData->GetClassID(), TerrainData::kClassID))
        return false;
    const Heightmap& heightmap = static_cast<const TerrainData*>(terrainData)->GetHeightmap();
    const Vector3f size = heightmap.GetSize();
    const float u = (point.x - terrainPosition.x) * (1.0f / size.x);
    const float v = (point.z - terrainPosition.z) * (1.0f / size.z);
    // Written so that a terrain without samples (u and v not numbers) answers no height either.
    if (!(u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f))
        return false;
    height = terrainPosition.y + heightmap.GetInterpolatedHeight(u, v);
    return true;
}

bool TerrainManager::IsListed(const TerrainInstance* terrain) const
{
    return std::find(m_Terrains.begin(), m_Terrains.end(), terrain) != m_Terrains.end();
}

void TerrainManager::CullAllTerrains(uint32_t cullingMask)
{
    Camera* camera = GetCameraRegistry().GetCurrentCamera();
    m_CulledTerrains.ResizeUninitialized(0);
    for (TerrainInstance* terrain : m_Terrains)
    {
        const GameObject* gameObject = terrain->GetGameObject();
        if (gameObject == nullptr || (cullingMask & (1u << gameObject->GetLayer())) == 0)
            continue;
        m_CulledTerrains.push_back(terrain);
        terrain->FlushWhenMoved();
        terrain->DropStaleRenderers();
        terrain->ApplyPendingChanges();
        TerrainCameraRenderers* set = terrain->GetCurrentRenderers();
        if (set == nullptr || camera == nullptr)
            continue;
        if (TerrainData* terrainData = set->terrain->GetTerrainData())
            terrainData->GetSplatDatabase().RecalculateBasemapIfDirty();
        const int32_t flags = terrain->GetEditorRenderFlags();
        if ((flags & kTerrainDrawHeightmap) == 0)
            continue;
        // A terrain drawing its heightmap alone draws every patch with the splat materials.
        const float basemapDistance =
            flags == kTerrainDrawHeightmap ? std::numeric_limits<float>::max() : terrain->GetBasemapDistance();
        set->terrain->SelectLOD(*camera, terrain->GetHeightmapMaximumLOD(), terrain->GetHeightmapPixelError(),
                                basemapDistance);
    }

    const int32_t cameraID = camera != nullptr ? camera->GetInstanceID() : 0;
    // A neighbour is read only while it is enabled: a script may have destroyed the terrain it
    // named, whose instance is then no longer listed.
    const auto rendererOf = [&](const TerrainInstance* neighbor) {
        return neighbor != nullptr && IsListed(neighbor) ? neighbor->FindTerrainRenderer(cameraID) : nullptr;
    };
    const auto drawnRenderer = [&](const TerrainInstance* terrain) -> TerrainRenderer* {
        TerrainRenderer* renderer = terrain->FindTerrainRenderer(cameraID);
        return renderer != nullptr && (terrain->GetEditorRenderFlags() & kTerrainDrawHeightmap) != 0 ? renderer
                                                                                                     : nullptr;
    };
    for (TerrainInstance* terrain : m_CulledTerrains)
        if (TerrainRenderer* renderer = drawnRenderer(terrain))
            renderer->SetNeighbors(rendererOf(terrain->GetLeftNeighbor()), rendererOf(terrain->GetTopNeighbor()),
                                   rendererOf(terrain->GetRightNeighbor()), rendererOf(terrain->GetBottomNeighbor()));
    if (camera == nullptr)
        return;
    for (TerrainInstance* terrain : m_CulledTerrains)
        if (TerrainRenderer* renderer = drawnRenderer(terrain))
            renderer->EnforceLevelDifference();
    for (TerrainInstance* terrain : m_CulledTerrains)
        if (TerrainRenderer* renderer = drawnRenderer(terrain))
            renderer->RenderStep(camera, terrain->GetGameObject()->GetLayer(), terrain->GetCastShadows(),
                                 ResolveObjectOfClass(terrain->GetMaterialTemplate()));
    RenderTrees(*camera);
}

void TerrainManager::RenderTrees(Camera& camera)
{
    constexpr int32_t kDirectionalLight = 1;
    for (TerrainInstance* terrain : m_CulledTerrains)
    {
        if (!DrawsTrees(*terrain))
            continue;
        TreeRenderer* trees = terrain->FindTreeRenderer(camera.GetInstanceID());
        if (trees == nullptr)
            continue;
        const int32_t layer = terrain->GetGameObject()->GetLayer();
        m_TreeLights.ResizeUninitialized(0);
        if (HasLightManager())
            GetLightManager().GetLightsOfType(kDirectionalLight, layer, m_TreeLights);
        trees->Render(camera, m_TreeLights, layer, terrain->GetTreeBillboardDistance(), terrain->GetTreeDistance(),
                      terrain->GetTreeCrossFadeLength());
    }
    m_TreeLights.ResizeUninitialized(0);
}

bool TerrainManager::DrawsTrees(const TerrainInstance& terrain)
{
    constexpr float kNoTreesWithin = 0.001f;
    return (terrain.GetEditorRenderFlags() & kTerrainDrawTrees) != 0 && terrain.GetDrawTreesAndFoliage() &&
           terrain.GetTreeDistance() > kNoTreesWithin;
}

void TerrainManager::AddTerrain(TerrainInstance& terrain)
{
    if (!IsListed(&terrain))
        m_Terrains.push_back(&terrain);
    m_ActiveTerrain = &terrain;
}

void TerrainManager::RemoveTerrain(TerrainInstance& terrain)
{
    TerrainInstance** found = std::find(m_Terrains.begin(), m_Terrains.end(), &terrain);
    if (found != m_Terrains.end())
    {
        std::move(found + 1, m_Terrains.end(), found);
        m_Terrains.ResizeUninitialized(m_Terrains.size() - 1);
    }
    // Nor does the last cull's list keep a terrain that left.
    TerrainInstance** culled = std::find(m_CulledTerrains.begin(), m_CulledTerrains.end(), &terrain);
    if (culled != m_CulledTerrains.end())
    {
        std::move(culled + 1, m_CulledTerrains.end(), culled);
        m_CulledTerrains.ResizeUninitialized(m_CulledTerrains.size() - 1);
    }
    if (m_ActiveTerrain == &terrain)
        m_ActiveTerrain = nullptr;
}

void TerrainManager::CollectTerrainRenderers(const RendererNode*& nodes, const AABB*& bounds, size_t& count)
{
    m_TreeNodes.ResizeUninitialized(0);
    m_TreeBounds.ResizeUninitialized(0);
    for (TerrainInstance* terrain : m_Terrains)
    {
        if (!DrawsTrees(*terrain))
            continue;
        if (TerrainCameraRenderers* set = terrain->GetCurrentRenderers())
            set->trees->CollectVisibleTrees(m_TreeNodes, m_TreeBounds);
    }
    nodes = m_TreeNodes.data();
    bounds = m_TreeBounds.data();
    count = m_TreeNodes.size();
}

void CreateTerrainManager()
{
    // The engine started again in the same process keeps the manager it made the first time.
    if (GetITerrainManager() == nullptr)
        SetITerrainManager(new TerrainManager());
}

void DestroyTerrainManager()
{
    ITerrainManager* manager = GetITerrainManager();
    SetITerrainManager(nullptr);
    delete manager;
}
