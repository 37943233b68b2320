#pragma once

#include "Kits/Host/HostGameKit.h"

#include <memory>

// The game-services framework is not linked: its bundle is loaded and its classes looked up by
// name at run time, once, so the engine runs where the framework is missing. A use of a class
// that was not found calls the loader, which does nothing after its first attempt.

enum class GameKitClass
{
    LeaderboardViewController,
    Score,
    Achievement,
    AchievementDescription,
    Leaderboard,
    Player,
    AchievementViewController,
    LocalPlayer,
    Count,
};

void LoadGameKitClasses();
// The framework when that class resolved; null otherwise (messages to it have no effect).
HostGameKit* GameKitFor(GameKitClass which);
// Forgets the attempt and the classes (tests that install another framework).
void ResetGameKitClasses();
