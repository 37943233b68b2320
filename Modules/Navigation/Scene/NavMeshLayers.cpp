#include "Modules/Navigation/Scene/NavMeshLayers.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ManagerContext.h"

NavMeshLayers::NavMeshLayers(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    Reset();
}

void NavMeshLayers::RegisterClassCallbacks()
{
    ClassRegistration<NavMeshLayers>::RegisterClassCallbacks();
}

void NavMeshLayers::Reset()
{
    Base::Reset();
    // User layers keep their names: a reset gives back the costs, not the project's words.
    for (NavMeshLayerData& layer : m_Layers)
    {
        layer.cost = 1.0f;
        layer.editType = 3;
    }
    m_Layers[0] = {"Default", 1.0f, 2};
    m_Layers[1] = {"Not Walkable", 1.0f, 0};
    m_Layers[2] = {"Jump", 2.0f, 2};
}

float NavMeshLayers::GetLayerCost(uint32_t layer) const
{
    if (layer >= static_cast<uint32_t>(kLayerCount))
    {
        ReportLogMessage("Index out of bounds", 0, "", 0, kLogModeError, 0);
        return 0.0f;
    }
    return m_Layers[layer].cost;
}

void NavMeshLayers::SetLayerCost(uint32_t layer, float cost)
{
    if (layer < static_cast<uint32_t>(kLayerCount))
        m_Layers[layer].cost = cost;
}

NavMeshLayers* GetNavMeshLayers()
{
    Object* layers = GetGlobalManagerIfExists(kNavMeshLayersSlot);
    return layers != nullptr && layers->GetClassID() == NavMeshLayers::kClassID ? static_cast<NavMeshLayers*>(layers)
                                                                                 : nullptr;
}

void CollectLayerCosts(float (&costs)[NavMeshLayers::kLayerCount])
{
    const NavMeshLayers* layers = GetNavMeshLayers();
    for (uint32_t i = 0; i < static_cast<uint32_t>(NavMeshLayers::kLayerCount); ++i)
        costs[i] = layers != nullptr ? layers->GetLayerCost(i) : 1.0f;
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(NavMeshLayers)
