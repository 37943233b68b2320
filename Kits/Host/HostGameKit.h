#pragma once

#include "Kits/Host/HostViewController.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// Our stand-in for the platform's game-services framework. It is absent unless a program or a
// test installs one; then the framework's bundle loads and its classes ("GKLocalPlayer",
// "GKPlayer", "GKAchievement", ...) resolve by name. The installed kit is scripted: it answers
// from the players, achievements and leaderboards it was given, fails the calls it was told to
// fail, and runs every completion on a thread of its own, in the order the calls were made.

// An image as the platform hands it over: its size in points and its PNG encoding.
struct HostImage
{
    float width = 0.0f;
    float height = 0.0f;
    std::vector<uint8_t> png;
};

struct HostGKError
{
    std::string localizedDescription;
};
using HostGKErrorOrNone = std::optional<HostGKError>;

struct HostGKPlayer
{
    std::string playerID;
    std::string alias;
    bool isFriend = false;
    // None: loading the photo fails with no image.
    std::optional<HostImage> photo;
};

struct HostGKAchievementDescription
{
    std::string identifier;
    std::string title;
    std::string achievedDescription;
    std::string unachievedDescription;
    bool hidden = false;
    int32_t maximumPoints = 0;
    // None: loading the image fails.
    std::optional<HostImage> image;
};

struct HostGKAchievement
{
    std::string identifier;
    double percentComplete = 0.0;
    bool completed = false;
    bool hidden = false;
    // Seconds since 1970.
    double lastReportedDate = 0.0;
    bool showsCompletionBanner = false;
};

struct HostGKScore
{
    std::string category;
    int64_t value = 0;
    // Seconds since 1970.
    double date = 0.0;
    std::string formattedValue;
    std::string playerID;
    int32_t rank = 0;
};

// A leaderboard request and, once loaded, its results. The kit writes the results on its
// thread before the completion runs; isLoading is true in between.
struct HostGKLeaderboard
{
    std::string category;
    // Empty: every player of the player scope.
    std::vector<std::string> playerIDs;
    int32_t timeScope = 2;
    int32_t playerScope = 0;
    int32_t rangeLocation = 1;
    int32_t rangeLength = 10;
    std::atomic<bool> isLoading{false};

    std::vector<HostGKScore> scores;
    std::optional<HostGKScore> localPlayerScore;
    uint32_t maxRange = 0;
    std::optional<std::string> title;
};

// What the scripted kit answers.
struct HostGameKitScript
{
    // Whether authentication succeeds.
    bool authenticates = true;
    HostGKPlayer localPlayer;
    bool underage = false;
    std::vector<std::string> friendIDs;
    // Every player the kit can look up (friends among them).
    std::vector<HostGKPlayer> players;
    std::vector<HostGKAchievementDescription> descriptions;
    std::vector<HostGKAchievement> achievements;
    // Scores and titles by leaderboard category.
    std::map<std::string, std::vector<HostGKScore>> scores;
    std::map<std::string, std::string> titles;
    // Calls that fail, by name ("authenticate", "loadFriends", "loadPlayers", "loadPhoto",
    // "loadAchievementDescriptions", "loadImage", "loadAchievements", "reportAchievement",
    // "resetAchievements", "reportScore", "loadScores"), with the error's description.
    std::map<std::string, std::string> errors;
};

class HostGameKit
{
public:
    static constexpr const char* kBundlePath = "/System/Library/Frameworks/GameKit.framework";

    explicit HostGameKit(HostGameKitScript script);
    // Finishes the completions already queued.
    ~HostGameKit();
    HostGameKit(const HostGameKit&) = delete;
    HostGameKit& operator=(const HostGameKit&) = delete;

    // The local player.
    bool IsAuthenticated() const;
    HostGKPlayer LocalPlayer() const;
    bool IsUnderage() const;
    void Authenticate(std::function<void(HostGKErrorOrNone)> completion);

    void LoadPhoto(const std::string& playerID, std::function<void(std::optional<HostImage>, HostGKErrorOrNone)> completion);
    void LoadFriends(std::function<void(std::vector<std::string>, HostGKErrorOrNone)> completion);
    // The players known among the IDs, in the IDs' order.
    void LoadPlayers(std::vector<std::string> ids, std::function<void(std::vector<HostGKPlayer>, HostGKErrorOrNone)> completion);

    void LoadAchievementDescriptions(
        std::function<void(std::vector<HostGKAchievementDescription>, HostGKErrorOrNone)> completion);
    void LoadImage(const std::string& descriptionIdentifier,
                   std::function<void(std::optional<HostImage>, HostGKErrorOrNone)> completion);
    void LoadAchievements(std::function<void(std::vector<HostGKAchievement>, HostGKErrorOrNone)> completion);
    // The reported achievement replaces the kit's one of that identifier.
    void ReportAchievement(HostGKAchievement achievement, std::function<void(HostGKErrorOrNone)> completion);
    void ResetAchievements(std::function<void(HostGKErrorOrNone)> completion);
    void ReportScore(HostGKScore score, std::function<void(HostGKErrorOrNone)> completion);
    // Fills the leaderboard from the category's scores (the range, or the listed players), the
    // local player's score among them, the count as maximum range and the category's title.
    void LoadScores(std::shared_ptr<HostGKLeaderboard> leaderboard, std::function<void(HostGKErrorOrNone)> completion);

    // Every call made, in order, with its main argument ("loadPhoto G:1"); any thread.
    std::vector<std::string> GetCalls() const;
    std::vector<HostGKScore> GetReportedScores() const;
    std::vector<HostGKAchievement> GetReportedAchievements() const;
    // Returns once every completion queued so far has run; releases held completions first.
    void WaitUntilIdle();
    // While held, completions queue up and none runs, so that a test can see a request in flight
    // before its answer; the kit's thread would otherwise race the test's next look.
    void HoldCompletions(bool hold);
    // Whether the calling thread is the kit's completion thread.
    bool IsCompletionThread() const { return std::this_thread::get_id() == m_Thread.get_id(); }

private:
    HostGKErrorOrNone ErrorFor(std::string_view call) const;
    void Record(std::string call);
    void Complete(std::function<void()> work);
    void RunCompletions();

    mutable std::mutex m_Mutex;
    HostGameKitScript m_Script;
    bool m_Authenticated = false;
    std::vector<std::string> m_Calls;
    std::vector<HostGKScore> m_ReportedScores;
    std::vector<HostGKAchievement> m_ReportedAchievements;

    std::mutex m_QueueMutex;
    std::condition_variable m_QueueChanged;
    std::deque<std::function<void()>> m_Queue;
    bool m_Running = false;
    bool m_Stopping = false;
    bool m_Held = false;
    std::thread m_Thread;
};

// The installed kit (none by default); installing replaces the one before.
void HostInstallGameKit(std::shared_ptr<HostGameKit> kit);
// Opens a framework bundle: the installed kit for the kit's path, otherwise none.
std::shared_ptr<HostGameKit> HostLoadGameKitBundle(std::string_view path);
// The kit's classes resolve by name while a kit is installed.
bool HostGameKitClassExists(std::string_view name);

// The kit's standard views: a controller with a delegate told when the player is done with it
// (Finish stands for the player's "Done").
class HostGKViewController : public HostViewController
{
public:
    void SetDidFinish(std::function<void(HostGKViewController*)> didFinish) { m_DidFinish = std::move(didFinish); }
    // The delegate may let the controller go while it is told.
    void Finish()
    {
        const std::function<void(HostGKViewController*)> didFinish = m_DidFinish;
        if (didFinish)
            didFinish(this);
    }

private:
    std::function<void(HostGKViewController*)> m_DidFinish;
};

class HostGKAchievementViewController : public HostGKViewController
{
};

class HostGKLeaderboardViewController : public HostGKViewController
{
public:
    std::string category;
    int32_t timeScope = 2;
};
