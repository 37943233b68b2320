#pragma once

#include "Runtime/Foundation/Utilities/DynamicArray.h"

#include <cstdint>
#include <string>
#include <vector>

class LoadAwakeQueue;
class Object;

// Filling the manager table: the settings managers before the graphics device exists, the
// remaining global managers after it, and the per-scene managers whenever a scene is installed.

struct ManagerCandidate
{
    int32_t classID;
    int32_t instanceID;
};

// Both answer the empty text on success, else the start-up error.
std::string PreloadGlobalManagers(const std::string& path);
std::string PlayerLoadGlobalManagers(const std::string& path);
void InstallLoadedManagers(LoadAwakeQueue& queue);
void CollectLevelGameManagers(DynamicArray<int32_t>& instanceIDs);
void DestroyLevelGameManagers();

// The steps above, open for tests.
void CollectGlobalManagersInFile(const std::string& path, std::vector<ManagerCandidate>& list);
Object* FindCollectedManager(const std::vector<ManagerCandidate>& list, int32_t classID);
std::string ValidateGlobalManagers();
Object* CreateManagerFromCode(int32_t classID);
