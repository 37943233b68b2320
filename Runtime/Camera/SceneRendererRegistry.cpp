#include "Runtime/Camera/SceneRendererRegistry.h"

#include "Kits/Occlusion/OcclusionData.h"
#include "Kits/Occlusion/OcclusionQuery.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/OcclusionPortal.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"

#include <cstring>

#include <algorithm>

namespace
{
SceneRendererRegistry* g_SceneRendererRegistry = nullptr;
// The renderer components' base class.
constexpr int32_t kRendererClassID = 25;

void ReportInvalidHandle()
{
    ReportLogMessage("Invalid SceneHandle", 0, "", __LINE__, kLogModeError, 0);
}

template <class T>
void ShrinkByOne(DynamicArray<T>& array)
{
    array.ResizeWithValue(array.size() - 1, T{});
}
} // namespace

SceneRendererRegistry::SceneRendererRegistry() = default;

SceneRendererRegistry::~SceneRendererRegistry()
{
    m_IntermediateRenderers.Free();
    FreeOcclusionQuery();
}

int32_t SceneRendererRegistry::RegisterRenderer(BaseRenderer& renderer)
{
    if (AreRemovalsDeferred())
        return -1;
    const AABB& bounds = renderer.GetWorldAABB();
    return AppendNode(&renderer, renderer.GetLayer(), bounds);
}

int32_t SceneRendererRegistry::AppendNode(BaseRenderer* renderer, int32_t layer, const AABB& bounds)
{
    const int32_t handle = static_cast<int32_t>(m_Nodes.size());
    RendererNode node;
    node.renderer = renderer;
    node.layer = static_cast<uint32_t>(layer) > 31u ? 0 : layer;
    m_Nodes.push_back(node);
    m_Bounds.push_back(bounds);
    m_Visibility.push_back(0);
    // A failed growth leaves the arrays of different lengths; undo so they stay parallel.
    if (m_Nodes.size() != m_Bounds.size() || m_Nodes.size() != m_Visibility.size() ||
        m_Nodes.size() != static_cast<size_t>(handle) + 1)
    {
        const size_t count = static_cast<size_t>(handle);
        m_Nodes.ResizeWithValue(std::min(m_Nodes.size(), count), RendererNode{});
        m_Bounds.ResizeWithValue(std::min(m_Bounds.size(), count), AABB::zero);
        m_Visibility.ResizeWithValue(std::min(m_Visibility.size(), count), 0);
        return -1;
    }
    return handle;
}

BaseRenderer* SceneRendererRegistry::UnregisterRenderer(int32_t handle)
{
    if (!IsValidHandle(handle))
    {
        ReportInvalidHandle();
        return nullptr;
    }
    RendererNode& node = m_Nodes[static_cast<size_t>(handle)];
    BaseRenderer* renderer = node.renderer;
    if (AreRemovalsDeferred())
    {
        // Listed once: a second removal of the same handle would later remove another node.
        if (!node.pendingRemoval)
        {
            node.pendingRemoval = 1;
            m_DeferredRemovals.push_back(handle);
        }
        return renderer;
    }
    RemoveNode(handle);
    return renderer;
}

void SceneRendererRegistry::RemoveNode(int32_t handle)
{
    const size_t index = static_cast<size_t>(handle);
    if (index < m_StaticNodeCount)
    {
        RendererNode& node = m_Nodes[index];
        node.renderer = nullptr;
        node.boundsDirty = 0;
        node.pendingRemoval = 0;
        m_Visibility[index] = 0;
        return;
    }
    const size_t last = m_Nodes.size() - 1;
    if (index != last)
    {
        m_Nodes[index] = m_Nodes[last];
        m_Bounds[index] = m_Bounds[last];
        m_Visibility[index] = m_Visibility[last];
        // The old entry now points past the end and is skipped by the refresh.
        if (m_Nodes[index].boundsDirty)
            m_DirtyBounds.push_back(handle);
        if (BaseRenderer* moved = m_Nodes[index].renderer)
            moved->SetSceneHandle(handle);
    }
    ShrinkByOne(m_Nodes);
    ShrinkByOne(m_Bounds);
    ShrinkByOne(m_Visibility);
}

void SceneRendererRegistry::UpdateNode(int32_t handle, const AABB& bounds, int32_t layer, bool willRender,
                                       int32_t lodGroupIndex, uint32_t lodMask)
{
    if (!IsValidHandle(handle))
    {
        ReportInvalidHandle();
        return;
    }
    RendererNode& node = m_Nodes[static_cast<size_t>(handle)];
    m_Bounds[static_cast<size_t>(handle)] = bounds;
    node.boundsDirty = 0;
    node.layer = static_cast<uint32_t>(layer) > 31u ? 0 : layer;
    node.willRender = willRender ? 1 : 0;
    node.lodGroupIndex = lodGroupIndex;
    node.lodMask = lodMask;
}

void SceneRendererRegistry::SetNodeBoundsDirty(int32_t handle)
{
    if (!IsValidHandle(handle))
    {
        ReportInvalidHandle();
        return;
    }
    MarkBoundsDirty(handle);
}

void SceneRendererRegistry::MarkBoundsDirty(int32_t handle)
{
    RendererNode& node = m_Nodes[static_cast<size_t>(handle)];
    if (node.boundsDirty)
        return;
    node.boundsDirty = 1;
    m_DirtyBounds.push_back(handle);
}

void SceneRendererRegistry::SetNodeLayer(int32_t handle, int32_t layer)
{
    if (!IsValidHandle(handle))
    {
        ReportInvalidHandle();
        return;
    }
    m_Nodes[static_cast<size_t>(handle)].layer = static_cast<uint32_t>(layer) > 31u ? 0 : layer;
}

void SceneRendererRegistry::SetNodeWillRender(int32_t handle, bool willRender)
{
    if (!IsValidHandle(handle))
    {
        ReportInvalidHandle();
        return;
    }
    m_Nodes[static_cast<size_t>(handle)].willRender = willRender ? 1 : 0;
}

void SceneRendererRegistry::SetNodeLOD(int32_t handle, int32_t lodGroupIndex, uint32_t lodMask)
{
    if (!IsValidHandle(handle))
    {
        ReportInvalidHandle();
        return;
    }
    RendererNode& node = m_Nodes[static_cast<size_t>(handle)];
    node.lodGroupIndex = lodGroupIndex;
    node.lodMask = lodMask;
}

void SceneRendererRegistry::RefreshDirtyBounds()
{
    for (int32_t handle : m_DirtyBounds)
    {
        if (!IsValidHandle(handle))
            continue;
        RendererNode& node = m_Nodes[static_cast<size_t>(handle)];
        if (!node.boundsDirty)
            continue;
        if (node.renderer != nullptr)
            m_Bounds[static_cast<size_t>(handle)] = node.renderer->GetWorldAABB();
        node.boundsDirty = 0;
    }
    m_DirtyBounds.ResizeWithValue(0, 0);
}

void SceneRendererRegistry::ApplyDeferredRemovals()
{
    if (m_DeferredRemovals.empty() || AreRemovalsDeferred())
        return;
    std::sort(m_DeferredRemovals.begin(), m_DeferredRemovals.end());
    // Largest first, so that a dynamic removal only ever moves a node that is not waiting.
    for (size_t i = m_DeferredRemovals.size(); i-- > 0;)
    {
        const int32_t handle = m_DeferredRemovals[i];
        if (IsValidHandle(handle) && m_Nodes[static_cast<size_t>(handle)].pendingRemoval)
            RemoveNode(handle);
    }
    m_DeferredRemovals.ResizeWithValue(0, 0);
}

void SceneRendererRegistry::RecordVisibleNodes(const int32_t* staticIndices, size_t staticCount,
                                               const int32_t* dynamicIndices, size_t dynamicCount)
{
    const size_t nodeCount = m_Nodes.size();
    for (size_t i = 0; i < staticCount; ++i)
    {
        const size_t index = static_cast<size_t>(staticIndices[i]);
        if (staticIndices[i] >= 0 && index < m_StaticNodeCount)
            m_Visibility[index] |= kVisibleNow;
    }
    for (size_t i = 0; i < dynamicCount; ++i)
    {
        const size_t index = m_StaticNodeCount + static_cast<size_t>(dynamicIndices[i]);
        if (dynamicIndices[i] >= 0 && index < nodeCount)
            m_Visibility[index] |= kVisibleNow;
    }
    DeferRemovals(true);
    for (size_t i = 0; i < nodeCount; ++i)
    {
        if (m_Visibility[i] != kVisibleNow)
            continue;
        m_Visibility[i] |= kVisibleAnnounced;
        if (BaseRenderer* renderer = m_Nodes[i].renderer)
            renderer->BecameVisible();
    }
    DeferRemovals(false);
}

void SceneRendererRegistry::FinishVisibilityFrame()
{
    DeferRemovals(true);
    const size_t nodeCount = m_Nodes.size();
    for (size_t i = 0; i < nodeCount; ++i)
    {
        if (m_Visibility[i] != kVisibleLastFrame)
            continue;
        if (BaseRenderer* renderer = m_Nodes[i].renderer)
            renderer->BecameInvisible();
    }
    for (uint8_t& visibility : m_Visibility)
        visibility = static_cast<uint8_t>((visibility & kVisibleNow) << 1);
    DeferRemovals(false);
}

void SceneRendererRegistry::SwapNodes(size_t a, size_t b)
{
    std::swap(m_Nodes[a], m_Nodes[b]);
    std::swap(m_Bounds[a], m_Bounds[b]);
    std::swap(m_Visibility[a], m_Visibility[b]);
    if (BaseRenderer* renderer = m_Nodes[a].renderer)
        renderer->SetSceneHandle(static_cast<int32_t>(a));
    if (BaseRenderer* renderer = m_Nodes[b].renderer)
        renderer->SetSceneHandle(static_cast<int32_t>(b));
}

void SceneRendererRegistry::ArrangeStaticNodes(BaseRenderer* const* objectRenderers, size_t objectCount)
{
    if (AreRemovalsDeferred())
        return;
    RefreshDirtyBounds();
    DropStaticNodes();
    for (size_t i = 0; i < objectCount; ++i)
    {
        BaseRenderer* renderer = objectRenderers[i];
        const int32_t handle = renderer != nullptr ? renderer->GetSceneHandle() : -1;
        // A renderer listed for two objects stays with the first; the second gets an empty
        // slot, so that every object has exactly one node.
        if (IsValidHandle(handle) && m_Nodes[static_cast<size_t>(handle)].renderer == renderer &&
            m_Nodes[static_cast<size_t>(handle)].occlusionObjectIndex == -1)
        {
            m_Nodes[static_cast<size_t>(handle)].occlusionObjectIndex = static_cast<int32_t>(i);
            continue;
        }
        const int32_t empty = AppendNode(nullptr, 0, AABB::zero);
        if (empty < 0)
        {
            DropStaticNodes();
            return;
        }
        m_Nodes[static_cast<size_t>(empty)].occlusionObjectIndex = static_cast<int32_t>(i);
    }
    for (size_t k = 0; k < m_Nodes.size(); ++k)
    {
        while (m_Nodes[k].occlusionObjectIndex != -1 && static_cast<size_t>(m_Nodes[k].occlusionObjectIndex) != k)
            SwapNodes(k, static_cast<size_t>(m_Nodes[k].occlusionObjectIndex));
    }
    m_StaticNodeCount = objectCount;
}

void SceneRendererRegistry::DropStaticNodes()
{
    if (AreRemovalsDeferred())
        return;
    m_StaticNodeCount = 0;
    for (RendererNode& node : m_Nodes)
        node.occlusionObjectIndex = -1;
    for (size_t i = 0; i < m_Nodes.size();)
    {
        if (m_Nodes[i].renderer == nullptr)
            RemoveNode(static_cast<int32_t>(i));
        else
            ++i;
    }
}

void SceneRendererRegistry::RequestOcclusionRebuild()
{
    DropOcclusionData();
    m_RebuildRequested = true;
}

void SceneRendererRegistry::RebuildIfRequested()
{
    if (!m_RebuildRequested || AreRemovalsDeferred())
        return;
    m_RebuildRequested = false;
    RebuildFromOcclusionData();
}

void SceneRendererRegistry::DropOcclusionData()
{
    FreeOcclusionQuery();
    DropStaticNodes();
}

void SceneRendererRegistry::FreeOcclusionQuery()
{
    m_OcclusionData = nullptr;
    if (m_Query != nullptr)
    {
        occlusion::Query::Destroy(m_Query);
        m_Query = nullptr;
    }
    if (m_QueryBlock != nullptr)
    {
        MemoryFree(m_QueryBlock, kMemCulling);
        m_QueryBlock = nullptr;
    }
    if (m_GateStates != nullptr)
    {
        MemoryFree(m_GateStates, kMemCulling);
        m_GateStates = nullptr;
    }
}

void SceneRendererRegistry::RebuildFromOcclusionData()
{
    if (AreRemovalsDeferred())
        return;
    RefreshDirtyBounds();
    DropOcclusionData();
    auto* settings = static_cast<SceneSettings*>(GetGlobalManagerIfExists(kSceneSettingsSlot));
    const occlusion::Data* data = settings != nullptr ? settings->GetOcclusionData() : nullptr;
    if (occlusion::GetStatus(data) != occlusion::kStatusUsable)
        return;

    const SceneSettings::RendererList& objects = settings->GetPVSObjects();
    const int32_t objectCount = occlusion::GetObjectCount(data);
    DynamicArray<BaseRenderer*> renderers(kMemCulling);
    renderers.ResizeWithValue(static_cast<size_t>(objectCount), nullptr);
    if (renderers.size() != static_cast<size_t>(objectCount))
        return;
    for (int32_t i = 0; i < objectCount; ++i)
    {
        const int32_t user = occlusion::GetObjectUserIndex(data, i);
        if (user < 0 || static_cast<size_t>(user) >= objects.size())
            continue;
        // Only what is loaded: the rebuild never loads an object.
        Object* object = FindObjectByInstanceID(objects[static_cast<size_t>(user)].GetInstanceID());
        if (object == nullptr || !IsDerivedFromChecked(object->GetClassID(), kRendererClassID))
            continue;
        renderers[static_cast<size_t>(i)] = GetRendererOfObject(*object);
    }
    ArrangeStaticNodes(renderers.data(), renderers.size());
    if (m_StaticNodeCount != static_cast<size_t>(objectCount))
        return;

    m_QueryBlock = MemoryAllocate(occlusion::kQueryBlockSize, 16, kMemCulling, 0, "", __LINE__);
    m_Query = occlusion::Query::Construct(m_QueryBlock, occlusion::kQueryBlockSize, data);
    if (m_Query == nullptr)
    {
        DropOcclusionData();
        return;
    }
    m_OcclusionData = data;

    const SceneSettings::PortalList& portals = settings->GetPVSPortals();
    const int32_t gateCount = occlusion::GetGateCount(data);
    if (gateCount == 0 || portals.empty())
        return;
    const size_t stateBytes = occlusion::GetGateStateSize(data);
    m_GateStates = static_cast<uint32_t*>(MemoryAllocate(stateBytes, 4, kMemCulling, 0, "", __LINE__));
    if (m_GateStates == nullptr)
        return;
    std::memset(m_GateStates, 0, stateBytes);
    m_Query->SetGateStates(m_GateStates);
    for (int32_t gate = 0; gate < gateCount; ++gate)
    {
        const int64_t position = static_cast<int64_t>(occlusion::GetGateUserIndex(data, gate)) -
                                 static_cast<int64_t>(objects.size());
        if (position < 0 || static_cast<uint64_t>(position) >= portals.size())
            continue;
        Object* object = FindObjectByInstanceID(portals[static_cast<size_t>(position)].GetInstanceID());
        if (object == nullptr || !IsDerivedFromChecked(object->GetClassID(), OcclusionPortal::kClassID))
            continue;
        auto* portal = static_cast<OcclusionPortal*>(object);
        portal->SetGateIndex(gate);
        occlusion::SetGateState(m_GateStates, gate, portal->IsGateOpen());
    }
}

void SceneRendererRegistry::SetGateOpen(int32_t gate, bool open)
{
    if (m_Query == nullptr)
        return;
    if (static_cast<uint32_t>(gate) >= static_cast<uint32_t>(occlusion::GetGateCount(m_OcclusionData)))
    {
        ReportLogMessage("Invalid portal index", 0, "", __LINE__, kLogModeError, 0);
        return;
    }
    occlusion::SetGateState(m_GateStates, gate, open);
}

void CreateSceneRendererRegistry()
{
    if (g_SceneRendererRegistry == nullptr)
        g_SceneRendererRegistry = new SceneRendererRegistry();
}

void DestroySceneRendererRegistry()
{
    delete g_SceneRendererRegistry;
    g_SceneRendererRegistry = nullptr;
}

bool HasSceneRendererRegistry()
{
    return g_SceneRendererRegistry != nullptr;
}

SceneRendererRegistry& GetSceneRendererRegistry()
{
    return *g_SceneRendererRegistry;
}

void FinishSceneVisibilityFrame()
{
    if (g_SceneRendererRegistry != nullptr)
        g_SceneRendererRegistry->FinishVisibilityFrame();
}

void ClearSceneIntermediateRenderers()
{
    if (g_SceneRendererRegistry != nullptr)
        g_SceneRendererRegistry->ClearSceneIntermediateRenderers();
}
