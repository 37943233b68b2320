#pragma once
// Keeps the Animation components that are to be updated in two lists: the physics list, run in
// every fixed step, and the normal list, run once per frame after the scripts' Update.

#include "Runtime/Foundation/Utilities/IntrusiveList.h"

class LegacyAnimationManager
{
public:
    IntrusiveList& GetNormalList() { return m_NormalList; }
    IntrusiveList& GetPhysicsList() { return m_PhysicsList; }
    // The player loop's hook: the physics list inside a fixed step, the normal list otherwise,
    // each component with the time manager's current time.
    void Update();
    void Update(bool fixedStep, double time);

private:
    IntrusiveList m_NormalList;
    IntrusiveList m_PhysicsList;
};

// Made by the Animation class's start: installs the player loop's hook and publishes the
// network state provider. The clean-up unlinks every component and withdraws both.
void CreateLegacyAnimationManager();
void DestroyLegacyAnimationManager();
LegacyAnimationManager* GetLegacyAnimationManager();
