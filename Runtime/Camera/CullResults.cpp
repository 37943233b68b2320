#include "Runtime/Camera/CullResults.h"

#include "Runtime/Camera/CullingArrays.h"


namespace
{
// Main thread only, as all culling is.
CullingArrays* g_FreeArrays = nullptr;
size_t g_FreeArrayCount = 0;
} // namespace

void CullingArrays::Clear()
{
    for (DynamicArray<int32_t>& indices : visibleIndices)
        indices.ResizeUninitialized(0);
    visibleNodes.ResizeUninitialized(0);
    lodMasks.ResizeUninitialized(0);
    lodFades.ResizeUninitialized(0);
    willRenderObjects.ResizeUninitialized(0);
    activeLights.Clear();
    lightIndices.ResizeUninitialized(0);
    lightOffsets.ResizeUninitialized(0);
    shadowedLights.ResizeUninitialized(0);
}

CullResults::CullResults() = default;

CullResults::~CullResults()
{
    if (m_Arrays == nullptr)
        return;
    m_Arrays->Clear();
    m_Arrays->nextFree = g_FreeArrays;
    g_FreeArrays = m_Arrays;
    ++g_FreeArrayCount;
}

CullingArrays& CullResults::GetArrays()
{
    if (m_Arrays != nullptr)
        return *m_Arrays;
    if (g_FreeArrays != nullptr)
    {
        m_Arrays = g_FreeArrays;
        g_FreeArrays = m_Arrays->nextFree;
        m_Arrays->nextFree = nullptr;
        --g_FreeArrayCount;
    }
    else
        m_Arrays = new CullingArrays();
    return *m_Arrays;
}

DynamicArray<int32_t>& CullResults::GetVisibleIndices(int list)
{
    return GetArrays().visibleIndices[list];
}

DynamicArray<VisibleNode>& CullResults::GetVisibleNodes()
{
    return GetArrays().visibleNodes;
}

size_t CullResults::GetVisibleNodeCount() const
{
    return m_Arrays != nullptr ? m_Arrays->visibleNodes.size() : 0;
}

DynamicArray<uint8_t>& CullResults::GetLODMasks()
{
    return GetArrays().lodMasks;
}

DynamicArray<float>& CullResults::GetLODFades()
{
    return GetArrays().lodFades;
}

ActiveLights& CullResults::GetActiveLights()
{
    return GetArrays().activeLights;
}

DynamicArray<int32_t>& CullResults::GetLightIndices()
{
    return GetArrays().lightIndices;
}

DynamicArray<int32_t>& CullResults::GetLightOffsets()
{
    return GetArrays().lightOffsets;
}

DynamicArray<int32_t>& CullResults::GetShadowedLights()
{
    return GetArrays().shadowedLights;
}

const int32_t* CullResults::GetNodeLights(size_t node, size_t& count)
{
    const CullingArrays& arrays = GetArrays();
    if (node + 1 >= arrays.lightOffsets.size())
    {
        count = 0;
        return nullptr;
    }
    const int32_t begin = arrays.lightOffsets[node];
    count = static_cast<size_t>(arrays.lightOffsets[node + 1] - begin);
    return arrays.lightIndices.data() + begin;
}

void FreeCullingArrayPool()
{
    while (g_FreeArrays != nullptr)
    {
        CullingArrays* next = g_FreeArrays->nextFree;
        delete g_FreeArrays;
        g_FreeArrays = next;
    }
    g_FreeArrayCount = 0;
}

size_t GetCullingArrayPoolSize()
{
    return g_FreeArrayCount;
}
