#pragma once

#include "Kits/Host/HostGameKit.h"

#include <map>
#include <memory>
#include <string>

// Achievements: their descriptions (with images), the player's achievements and a cache of
// them by identifier (absent until the first load, replaced by each full load), progress
// reports through the cache, and the standard achievements view on the shell's root controller.
class AchievementWrapper
{
public:
    void LoadAchievementDescriptions();
    void LoadAchievements();
    // Progress in percent.
    void ReportProgress(const std::string& identifier, double progress);
    void ReportProgressWithCache(const std::string& identifier, double progress);
    void ShowAchievementsUI();
    void AchievementViewControllerDidFinish(HostGKViewController* controller);

    HostGKAchievementViewController* GetAchievementsView() const { return m_AchievementsView.get(); }
    bool HasCache() const { return m_Cache != nullptr; }

private:
    std::unique_ptr<HostGKAchievementViewController> m_AchievementsView;
    std::unique_ptr<std::map<std::string, HostGKAchievement>> m_Cache;
};

// The process's presenter, made on first use.
AchievementWrapper& GetAchievementWrapper();
void SetShowsCompletionBanner(bool shows);
bool ShowsCompletionBanner();
// Forgets the presenter, its cache, the banner flag and the image counter (tests).
void ResetAchievementWrapper();
