#include "Runtime/Objects/ManagerContext.h"

#include "Runtime/Objects/ClassRegistry.h"

#include <cassert>

namespace
{
ManagerContext g_ManagerContext = {};

bool IsValidSlot(int32_t slot)
{
    return slot >= 0 && slot < kManagerSlotCount;
}
} // namespace

const char* const kManagerSlotClassNames[kManagerSlotCount] = {
    "PlayerSettings",   "InputManager",   "TagManager",        "AudioManager",
    "ScriptMapper",     "MonoManager",    "GraphicsSettings",  "TimeManager",
    "DelayedCallManager", "PhysicsManager", "BuildSettings",   "QualitySettings",
    "ResourceManager",  "NetworkManager", "MasterServerInterface", "NavMeshLayers",
    "Physics2DSettings", "SceneSettings", "RenderSettings",    "HaloManager",
    "LightmapSettings", "NavMeshSettings",
};

void InitializeManagerClassIDs()
{
    for (int32_t slot = 0; slot < kManagerSlotCount; ++slot)
        g_ManagerContext.classIDs[slot] = -1;
    for (int32_t slot = 0; slot < kManagerSlotCount; ++slot)
        g_ManagerContext.classIDs[slot] = ClassRegistry::FindClassIDByCString(kManagerSlotClassNames[slot]);
}

ManagerContext& GetManagerTable()
{
    return g_ManagerContext;
}

Object* GetGlobalManager(int32_t slot)
{
    assert(IsValidSlot(slot));
    return IsValidSlot(slot) ? g_ManagerContext.managers[slot] : nullptr;
}

Object* GetGlobalManagerIfExists(int32_t slot)
{
    return IsValidSlot(slot) ? g_ManagerContext.managers[slot] : nullptr;
}

bool HasGlobalManager(int32_t slot)
{
    return GetGlobalManagerIfExists(slot) != nullptr;
}

void SetGlobalManager(int32_t slot, Object* manager)
{
    assert(IsValidSlot(slot));
    if (IsValidSlot(slot))
        g_ManagerContext.managers[slot] = manager;
}

void* GetDisplayForIndex(int32_t)
{
    return nullptr;
}

void ActivateDisplay(void*)
{
}
