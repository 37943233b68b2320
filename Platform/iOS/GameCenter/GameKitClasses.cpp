#include "Platform/iOS/GameCenter/GameKitClasses.h"

#include <array>

namespace
{
constexpr std::array<const char*, static_cast<size_t>(GameKitClass::Count)> kClassNames = {
    "GKLeaderboardViewController", "GKScore",  "GKAchievement",
    "GKAchievementDescription",    "GKLeaderboard", "GKPlayer",
    "GKAchievementViewController", "GKLocalPlayer",
};

struct LoadedClasses
{
    bool attempted = false;
    std::shared_ptr<HostGameKit> framework;
    std::array<bool, static_cast<size_t>(GameKitClass::Count)> found = {};
};

LoadedClasses g_Classes;
} // namespace

void LoadGameKitClasses()
{
    if (g_Classes.attempted)
        return;
    g_Classes.attempted = true;
    g_Classes.framework = HostLoadGameKitBundle(HostGameKit::kBundlePath);
    if (g_Classes.framework == nullptr)
        return;
    for (size_t i = 0; i < kClassNames.size(); ++i)
        g_Classes.found[i] = HostGameKitClassExists(kClassNames[i]);
}

HostGameKit* GameKitFor(GameKitClass which)
{
    const size_t index = static_cast<size_t>(which);
    if (!g_Classes.found[index])
        LoadGameKitClasses();
    return g_Classes.found[index] ? g_Classes.framework.get() : nullptr;
}

void ResetGameKitClasses()
{
    g_Classes = LoadedClasses();
}
