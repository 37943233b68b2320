#include "Modules/Navigation/Scene/NavMesh.h"

#include "Modules/Navigation/Core/NavMemory.h"
#include "Modules/Navigation/Core/dtNavMesh.h"
#include "Modules/Navigation/Core/dtNavMeshQuery.h"
#include "Modules/Navigation/Scene/NavMeshManager.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Objects/ClassRegistration.h"

#include <utility>

NavMesh::NavMesh(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
}

NavMesh::~NavMesh()
{
    Cleanup();
}

void NavMesh::RegisterClassCallbacks()
{
    ClassRegistration<NavMesh>::RegisterClassCallbacks();
}

void NavMesh::Awaken(AwakeMode mode)
{
    Base::Awaken(mode);
    Create();
}

void NavMesh::SetMeshData(const uint8_t* data, size_t size)
{
    m_MeshData.AssignRange(data, data + size);
}

void NavMesh::Create()
{
    // The scene's settings may bind the crowd before this asset's own awakening builds it again:
    // the crowd then moves onto the new store, made before the old goes, so that its members are
    // placed again and keep their destinations.
    NavMeshManager* manager = GetNavMeshManager();
    const bool wasLoaded = manager != nullptr && m_TileStore != nullptr && manager->GetLoadedTileStore() == m_TileStore;
    dtNavMesh* oldStore = std::exchange(m_TileStore, nullptr);
    dtNavMeshQuery* oldQuery = std::exchange(m_Query, nullptr);
    std::unique_ptr<HeightMeshQuery> oldHeights = std::move(m_HeightMeshQuery);
    Build();
    if (wasLoaded)
        manager->LoadNavMesh(m_TileStore, m_HeightMeshQuery.get());
    else if (manager != nullptr && oldStore != nullptr)
        manager->NotifyTileStoreDestroyed(oldStore);
    dtNavMeshQuery::destroy(oldQuery);
    dtNavMesh::destroy(oldStore);
}

void NavMesh::Build()
{
    if (m_MeshData.empty())
        return;
    m_TileStore = dtNavMesh::create();
    if (m_TileStore == nullptr ||
        NavFailed(m_TileStore->initFromSet(m_MeshData.data(), static_cast<int32_t>(m_MeshData.size()))))
    {
        ReportLogMessage("Creating NavMesh failed", 0, "", 0, kLogModeError, 0);
        Cleanup();
        return;
    }
    if (m_TileStore->tileCount() == 0)
    {
        Cleanup();
        return;
    }
    m_Query = dtNavMeshQuery::create(m_TileStore, kQueryNodes);
    if (m_Query == nullptr)
    {
        ReportLogMessage("Creating NavMesh failed", 0, "", 0, kLogModeError, 0);
        Cleanup();
        return;
    }
    const dtMeshTile* first = m_TileStore->tileAt(0);
    if (first == nullptr || first->header == nullptr)
        return;
    // Tiles whose detail meshes are height meshes, or terrains under the surface, give heights
    // the polygons alone cannot.
    if ((first->header->flags & kNavTileHeightsFromProvider) != 0 || !m_Heightmaps.empty())
    {
        m_HeightMeshQuery = std::make_unique<HeightMeshQuery>();
        m_HeightMeshQuery->Init(&m_Heightmaps, first->header->walkableClimb * 1.05f);
        m_Query->setHeightProvider(m_HeightMeshQuery.get());
    }
}

void NavMesh::Cleanup()
{
    if (NavMeshManager* manager = GetNavMeshManager(); manager != nullptr && m_TileStore != nullptr)
        manager->NotifyTileStoreDestroyed(m_TileStore);
    dtNavMeshQuery::destroy(m_Query);
    m_Query = nullptr;
    dtNavMesh::destroy(m_TileStore);
    m_TileStore = nullptr;
    m_HeightMeshQuery.reset();
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(NavMesh)
