#include "Runtime/Camera/LightManager.h"

#include "Runtime/Camera/Light.h"

namespace
{
LightManager* g_LightManager = nullptr;
} // namespace

LightManager::LightManager() = default;

LightManager::~LightManager()
{
    while (m_First != nullptr)
        RemoveLight(*m_First);
}

void LightManager::AddLight(Light& light)
{
    RemoveLight(light);
    light.m_PreviousInList = m_Last;
    light.m_NextInList = nullptr;
    if (m_Last != nullptr)
        m_Last->m_NextInList = &light;
    else
        m_First = &light;
    m_Last = &light;
    ++m_Count;
}

void LightManager::RemoveLight(Light& light)
{
    const bool linked = light.m_PreviousInList != nullptr || light.m_NextInList != nullptr || m_First == &light;
    if (!linked)
        return;
    if (light.m_PreviousInList != nullptr)
        light.m_PreviousInList->m_NextInList = light.m_NextInList;
    else
        m_First = light.m_NextInList;
    if (light.m_NextInList != nullptr)
        light.m_NextInList->m_PreviousInList = light.m_PreviousInList;
    else
        m_Last = light.m_PreviousInList;
    light.m_PreviousInList = nullptr;
    light.m_NextInList = nullptr;
    --m_Count;
}

Light* LightManager::GetNext(const Light& light)
{
    return light.m_NextInList;
}

void LightManager::GetLightsOfType(int32_t type, int32_t layer, DynamicArray<Light*>& output) const
{
    const uint32_t layerBit = 1u << (static_cast<uint32_t>(layer) & 31u);
    for (Light* light = m_First; light != nullptr; light = light->m_NextInList)
    {
        if (light->GetType() == type && (light->GetCullingMask() & layerBit) != 0)
            output.push_back(light);
    }
}

void CreateLightManager()
{
    if (g_LightManager == nullptr)
        g_LightManager = new LightManager();
}

void DestroyLightManager()
{
    delete g_LightManager;
    g_LightManager = nullptr;
}

bool HasLightManager()
{
    return g_LightManager != nullptr;
}

LightManager& GetLightManager()
{
    return *g_LightManager;
}
