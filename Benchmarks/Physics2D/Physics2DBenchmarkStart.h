#pragma once

#include "Modules/Physics2D/Physics2DSettings.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Player/TimeManager.h"

// The classes started as the player starts them and the time manager and 2D settings in their
// slots, once for every benchmark of the program whichever fixture asks first.
inline void StartPhysics2DForBenchmarks()
{
    static bool s_Started = false;
    if (s_Started)
        return;
    s_Started = true;
    CreateMessageTables();
    InitializeManagerClassIDs();
    ClassRegistry::RunInitializeClassCallbacks();
    BuildMessageTables();
    auto* time = static_cast<TimeManager*>(
        ClassRegistry::CreateObject(TimeManager::kClassID, 0, kMemManager, ObjectCreationMode::Default));
    SetGlobalManager(kTimeManagerSlot, time);
    auto* settings = static_cast<Physics2DSettings*>(
        ClassRegistry::CreateObject(Physics2DSettings::kClassID, 0, kMemManager, ObjectCreationMode::Default));
    SetGlobalManager(kPhysics2DSettingsSlot, settings);
    settings->Awaken(AwakeMode::ManagerFromCode);
}
