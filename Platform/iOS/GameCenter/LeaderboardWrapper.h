#pragma once

#include "Kits/Host/HostGameKit.h"
#include "Runtime/Mono/ScriptingBackend.h"

#include <memory>
#include <optional>
#include <string>

// Leaderboards: score loads that deliver to a managed GcLeaderboard (its owner) or to the
// managed GameCenterPlatform, and the standard leaderboard view on the shell's root controller.

// The managed owner of a load, held weakly; the handle is freed when the last load that
// delivers to it and the leaderboard handle are gone.
struct GcLeaderboardOwner
{
    explicit GcLeaderboardOwner(ScriptingObject owner);
    ~GcLeaderboardOwner();
    GcLeaderboardOwner(const GcLeaderboardOwner&) = delete;
    GcLeaderboardOwner& operator=(const GcLeaderboardOwner&) = delete;
    ScriptingObject Get() const;

    ScriptingGCHandle handle = 0;
};

// What a managed GcLeaderboard's m_InternalLeaderboard points at.
struct GcLeaderboardHandle
{
    std::shared_ptr<HostGKLeaderboard> leaderboard;
    std::shared_ptr<GcLeaderboardOwner> owner;
};

// Loads the leaderboard; the results go to the owner, or without one to
// GameCenterPlatform.ScoreLoaderCallbackWrapper.
void LoadScoresWithBlock(const std::shared_ptr<HostGKLeaderboard>& leaderboard, std::shared_ptr<GcLeaderboardOwner> owner);

class LeaderboardWrapper
{
public:
    // No category: the default leaderboard.
    void ShowLeaderboardUI(const std::optional<std::string>& category, int32_t timeScope);
    void LeaderboardViewControllerDidFinish(HostGKViewController* controller);
    HostGKLeaderboardViewController* GetLeaderboardController() const { return m_LeaderboardController.get(); }

private:
    std::unique_ptr<HostGKLeaderboardViewController> m_LeaderboardController;
};

LeaderboardWrapper& GetLeaderboardWrapper();
void ResetLeaderboardWrapper();
