#pragma once

#include <cstdint>

// The manager table: one slot per engine singleton, each with the manager's class ID and the
// live manager. Global managers sit in slots 0-16, per-scene managers in 17-21.

class Object;

enum ManagerSlot : int32_t
{
    kPlayerSettingsSlot = 0,
    kInputManagerSlot = 1,
    kTagManagerSlot = 2,
    kAudioManagerSlot = 3,
    kScriptMapperSlot = 4,
    kMonoManagerSlot = 5,
    kGraphicsSettingsSlot = 6,
    kTimeManagerSlot = 7,
    kDelayedCallManagerSlot = 8,
    kPhysicsManagerSlot = 9,
    kBuildSettingsSlot = 10,
    kQualitySettingsSlot = 11,
    kResourceManagerSlot = 12,
    kNetworkManagerSlot = 13,
    kMasterServerInterfaceSlot = 14,
    kNavMeshLayersSlot = 15,
    kPhysics2DSettingsSlot = 16,
    kSceneSettingsSlot = 17,
    kRenderSettingsSlot = 18,
    kHaloManagerSlot = 19,
    kLightmapSettingsSlot = 20,
    kNavMeshSettingsSlot = 21,
    kManagerSlotCount = 22,
    kFirstLevelManagerSlot = kSceneSettingsSlot,
};

struct ManagerContext
{
    Object* managers[kManagerSlotCount];
    int32_t classIDs[kManagerSlotCount];
};

// The class name each slot holds.
extern const char* const kManagerSlotClassNames[kManagerSlotCount];

// Every class ID to -1, then each to the registered ID of its slot's class name.
void InitializeManagerClassIDs();
ManagerContext& GetManagerTable();

// Callers of GetGlobalManager rely on the slot being filled.
Object* GetGlobalManager(int32_t slot);
Object* GetGlobalManagerIfExists(int32_t slot);
bool HasGlobalManager(int32_t slot);
void SetGlobalManager(int32_t slot, Object* manager);

// The player draws to its one main screen: no display answers for any index.
void* GetDisplayForIndex(int32_t displayIndex);
void ActivateDisplay(void* display);
