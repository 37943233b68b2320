#include "Platform/iOS/GameCenter/AchievementWrapper.h"

#include "Platform/iOS/GameCenter/GameCenterCallbacks.h"
#include "Platform/iOS/GameCenter/GameCenterPlatformState.h"
#include "Platform/iOS/GameCenter/GameCenterRecords.h"
#include "Platform/iOS/GameCenter/GameCenterTextures.h"
#include "Platform/iOS/GameCenter/GameKitClasses.h"
#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Mono/ScriptingInvocation.h"

#include <cstdio>
#include <vector>

namespace
{
std::unique_ptr<AchievementWrapper> g_AchievementWrapper;
bool g_ShowsCompletionBanner = false;
size_t g_ImageCompletions = 0;

std::unique_ptr<std::map<std::string, HostGKAchievement>> CacheOf(const std::vector<HostGKAchievement>& achievements)
{
    auto cache = std::make_unique<std::map<std::string, HostGKAchievement>>();
    for (const HostGKAchievement& achievement : achievements)
        (*cache)[achievement.identifier] = achievement;
    return cache;
}

void ReportAchievement(HostGameKit& kit, const HostGKAchievement& achievement)
{
    kit.ReportAchievement(achievement, [](HostGKErrorOrNone error) {
        RunGameCenterCompletionOnMainThread(
            [failed = error.has_value()] { QueueGameCenterCallback("ProgressCallbackWrapper", failed ? 0 : 1); });
    });
}
} // namespace

void AchievementWrapper::LoadAchievementDescriptions()
{
    HostGameKit* kit = GameKitFor(GameKitClass::AchievementDescription);
    if (kit == nullptr)
        return;
    kit->LoadAchievementDescriptions([kit](std::vector<HostGKAchievementDescription> descriptions, HostGKErrorOrNone error) {
        RunGameCenterCompletionOnMainThread([kit, descriptions = std::move(descriptions), error = std::move(error)] {
            if (error)
            {
                ConsolePrintf("Failed to load achievement descriptions %s\n", error->localizedDescription.c_str());
                QueueGameCenterCallback("ClearAchievementDescriptions", 0);
                QueueGameCenterCallback("TriggerAchievementDescriptionCallback");
                return;
            }
            const int32_t count = static_cast<int32_t>(descriptions.size());
            InvokeGameCenterCallback("ClearAchievementDescriptions", count);
            if (count == 0)
            {
                QueueGameCenterCallback("TriggerAchievementDescriptionCallback");
                return;
            }
            for (int32_t i = 0; i < count; ++i)
            {
                GameCenterRecords::GcAchievementDescriptionData data =
                    GameCenterRecords::AchievementDescription(descriptions[i]);
                InvokeGameCenterCallback("SetAchievementDescription", [&](ScriptingInvocation& invocation) {
                    invocation.AddStruct(&data);
                    invocation.AddInt(i);
                });
                kit->LoadImage(descriptions[i].identifier, [i, count](std::optional<HostImage> image, HostGKErrorOrNone failed) {
                    RunGameCenterCompletionOnMainThread([i, count, image = std::move(image), failed = std::move(failed)] {
                        ++g_ImageCompletions;
                        // A failed image is counted but gives no call.
                        if (!failed && image)
                        {
                            ScriptingObject texture = TextureFromImage(*image);
                            InvokeGameCenterCallback("SetAchievementDescriptionImage", [&](ScriptingInvocation& invocation) {
                                invocation.AddObject(texture);
                                invocation.AddInt(i);
                            });
                        }
                        if (g_ImageCompletions == static_cast<size_t>(count))
                        {
                            g_ImageCompletions = 0;
                            QueueGameCenterCallback("TriggerAchievementDescriptionCallback");
                        }
                    });
                });
            }
        });
    });
}

void AchievementWrapper::LoadAchievements()
{
    HostGameKit* kit = GameKitFor(GameKitClass::Achievement);
    if (kit == nullptr)
        return;
    kit->LoadAchievements([this](std::vector<HostGKAchievement> achievements, HostGKErrorOrNone error) {
        RunGameCenterCompletionOnMainThread([this, achievements = std::move(achievements), error = std::move(error)] {
            std::vector<HostGKAchievement> delivered;
            if (error)
            {
                ConsolePrintf("Failed to load achievements %s\n", error->localizedDescription.c_str());
            }
            else
            {
                delivered = achievements;
                for (size_t i = 0; i < achievements.size(); ++i)
                    ConsolePrintf("Nr %d: %s - %d - %.0f\n", static_cast<int>(i), achievements[i].identifier.c_str(),
                                  achievements[i].completed ? 1 : 0, achievements[i].lastReportedDate);
                m_Cache = CacheOf(achievements);
            }
            ScriptingArray array = GameCenterRecords::AchievementArray(delivered);
            InvokeGameCenterCallback("AchievementCallbackWrapper",
                                     [array](ScriptingInvocation& invocation) { invocation.AddArray(array); });
        });
    });
}

void AchievementWrapper::ReportProgress(const std::string& identifier, double progress)
{
    if (m_Cache != nullptr)
        ReportProgressWithCache(identifier, progress);
    HostGameKit* kit = GameKitFor(GameKitClass::Achievement);
    if (kit == nullptr)
        return;
    // The achievements are loaded again in every case; a failed load ends the report.
    kit->LoadAchievements([this, identifier, progress](std::vector<HostGKAchievement> achievements, HostGKErrorOrNone error) {
        RunGameCenterCompletionOnMainThread([this, identifier, progress, achievements = std::move(achievements),
                                             error = std::move(error)] {
            if (error)
                return;
            if (m_Cache == nullptr)
                m_Cache = CacheOf(achievements);
            ReportProgressWithCache(identifier, progress);
        });
    });
}

void AchievementWrapper::ReportProgressWithCache(const std::string& identifier, double progress)
{
    HostGameKit* kit = GameKitFor(GameKitClass::Achievement);
    if (m_Cache == nullptr)
        m_Cache = std::make_unique<std::map<std::string, HostGKAchievement>>();
    const auto cached = m_Cache->find(identifier);
    if (cached != m_Cache->end())
    {
        HostGKAchievement& achievement = cached->second;
        const bool report = achievement.percentComplete < 100.0 && achievement.percentComplete < progress;
        if (report)
            achievement.percentComplete = progress;
        if (report && kit != nullptr)
            ReportAchievement(*kit, achievement);
        else
            QueueGameCenterCallback("ProgressCallbackWrapper", 0);
        return;
    }
    HostGKAchievement achievement;
    achievement.identifier = identifier;
    achievement.percentComplete = progress;
    if (IsSystemVersionAtLeast("5.0"))
        achievement.showsCompletionBanner = g_ShowsCompletionBanner;
    (*m_Cache)[identifier] = achievement;
    if (kit != nullptr)
        ReportAchievement(*kit, achievement);
    else
        QueueGameCenterCallback("ProgressCallbackWrapper", 0);
}

void AchievementWrapper::ShowAchievementsUI()
{
    if (GameKitFor(GameKitClass::AchievementViewController) == nullptr)
        return;
    HostViewController* root = GameCenterRootViewController();
    m_AchievementsView = std::make_unique<HostGKAchievementViewController>();
    m_AchievementsView->SetDidFinish([this](HostGKViewController* controller) { AchievementViewControllerDidFinish(controller); });
    if (root == nullptr)
        return;
    if (ShellIsSystem50OrLater())
        root->PresentViewController(m_AchievementsView.get(), true, {});
    else
        root->PresentModalViewController(m_AchievementsView.get(), true);
}

void AchievementWrapper::AchievementViewControllerDidFinish(HostGKViewController* controller)
{
    // Kept until it is off the screen.
    std::unique_ptr<HostGKAchievementViewController> finished = std::move(m_AchievementsView);
    if (controller == nullptr)
        return;
    if (ShellIsSystem50OrLater())
        controller->DismissViewControllerAnimated(true, {});
    else
        controller->DismissModalViewControllerAnimated(true);
}

AchievementWrapper& GetAchievementWrapper()
{
    if (g_AchievementWrapper == nullptr)
        g_AchievementWrapper = std::make_unique<AchievementWrapper>();
    return *g_AchievementWrapper;
}

void SetShowsCompletionBanner(bool shows)
{
    g_ShowsCompletionBanner = shows;
}

bool ShowsCompletionBanner()
{
    return g_ShowsCompletionBanner;
}

void ResetAchievementWrapper()
{
    g_AchievementWrapper.reset();
    g_ShowsCompletionBanner = false;
    g_ImageCompletions = 0;
}
