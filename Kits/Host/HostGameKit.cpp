#include "Kits/Host/HostGameKit.h"

#include <algorithm>
#include <iterator>

namespace
{
std::mutex g_InstalledMutex;
std::shared_ptr<HostGameKit> g_Installed;

constexpr std::string_view kClassNames[] = {
    "GKLeaderboardViewController", "GKScore",  "GKAchievement",     "GKAchievementDescription",
    "GKLeaderboard",               "GKPlayer", "GKAchievementViewController", "GKLocalPlayer",
};
} // namespace

HostGameKit::HostGameKit(HostGameKitScript script) : m_Script(std::move(script))
{
    m_Thread = std::thread([this] { RunCompletions(); });
}

HostGameKit::~HostGameKit()
{
    {
        std::lock_guard<std::mutex> lock(m_QueueMutex);
        m_Stopping = true;
    }
    m_QueueChanged.notify_all();
    m_Thread.join();
}

void HostGameKit::RunCompletions()
{
    std::unique_lock<std::mutex> lock(m_QueueMutex);
    for (;;)
    {
        m_QueueChanged.wait(lock, [this] { return m_Stopping || (!m_Held && !m_Queue.empty()); });
        if (m_Queue.empty())
            return;
        std::function<void()> work = std::move(m_Queue.front());
        m_Queue.pop_front();
        m_Running = true;
        lock.unlock();
        work();
        lock.lock();
        m_Running = false;
        m_QueueChanged.notify_all();
    }
}

void HostGameKit::Complete(std::function<void()> work)
{
    {
        std::lock_guard<std::mutex> lock(m_QueueMutex);
        m_Queue.push_back(std::move(work));
    }
    m_QueueChanged.notify_all();
}

void HostGameKit::WaitUntilIdle()
{
    HoldCompletions(false);
    std::unique_lock<std::mutex> lock(m_QueueMutex);
    m_QueueChanged.wait(lock, [this] { return m_Queue.empty() && !m_Running; });
}

void HostGameKit::HoldCompletions(bool hold)
{
    {
        std::lock_guard<std::mutex> lock(m_QueueMutex);
        m_Held = hold;
    }
    m_QueueChanged.notify_all();
}

HostGKErrorOrNone HostGameKit::ErrorFor(std::string_view call) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    const auto found = m_Script.errors.find(std::string(call));
    if (found == m_Script.errors.end())
        return std::nullopt;
    return HostGKError{found->second};
}

void HostGameKit::Record(std::string call)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Calls.push_back(std::move(call));
}

std::vector<std::string> HostGameKit::GetCalls() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Calls;
}

std::vector<HostGKScore> HostGameKit::GetReportedScores() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_ReportedScores;
}

std::vector<HostGKAchievement> HostGameKit::GetReportedAchievements() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_ReportedAchievements;
}

bool HostGameKit::IsAuthenticated() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Authenticated;
}

HostGKPlayer HostGameKit::LocalPlayer() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Script.localPlayer;
}

bool HostGameKit::IsUnderage() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Script.underage;
}

void HostGameKit::Authenticate(std::function<void(HostGKErrorOrNone)> completion)
{
    Record("authenticate");
    HostGKErrorOrNone error = ErrorFor("authenticate");
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Authenticated = !error && m_Script.authenticates;
    }
    Complete([completion = std::move(completion), error] { completion(error); });
}

void HostGameKit::LoadPhoto(const std::string& playerID,
                            std::function<void(std::optional<HostImage>, HostGKErrorOrNone)> completion)
{
    Record("loadPhoto " + playerID);
    std::optional<HostImage> photo;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (playerID == m_Script.localPlayer.playerID)
            photo = m_Script.localPlayer.photo;
        for (const HostGKPlayer& player : m_Script.players)
        {
            if (player.playerID == playerID)
                photo = player.photo;
        }
    }
    HostGKErrorOrNone error = ErrorFor("loadPhoto");
    if (error)
        photo.reset();
    else if (!photo)
        error = HostGKError{"The player has no photo."};
    Complete([completion = std::move(completion), photo = std::move(photo), error] { completion(photo, error); });
}

void HostGameKit::LoadFriends(std::function<void(std::vector<std::string>, HostGKErrorOrNone)> completion)
{
    Record("loadFriends");
    HostGKErrorOrNone error = ErrorFor("loadFriends");
    std::vector<std::string> ids;
    if (!error)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        ids = m_Script.friendIDs;
    }
    Complete([completion = std::move(completion), ids = std::move(ids), error] { completion(ids, error); });
}

void HostGameKit::LoadPlayers(std::vector<std::string> ids,
                              std::function<void(std::vector<HostGKPlayer>, HostGKErrorOrNone)> completion)
{
    Record("loadPlayers " + std::to_string(ids.size()));
    HostGKErrorOrNone error = ErrorFor("loadPlayers");
    std::vector<HostGKPlayer> players;
    if (!error)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        for (const std::string& id : ids)
        {
            const auto found = std::find_if(m_Script.players.begin(), m_Script.players.end(),
                                            [&](const HostGKPlayer& player) { return player.playerID == id; });
            if (found != m_Script.players.end())
                players.push_back(*found);
        }
    }
    Complete([completion = std::move(completion), players = std::move(players), error] { completion(players, error); });
}

void HostGameKit::LoadAchievementDescriptions(
    std::function<void(std::vector<HostGKAchievementDescription>, HostGKErrorOrNone)> completion)
{
    Record("loadAchievementDescriptions");
    HostGKErrorOrNone error = ErrorFor("loadAchievementDescriptions");
    std::vector<HostGKAchievementDescription> descriptions;
    if (!error)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        descriptions = m_Script.descriptions;
    }
    Complete([completion = std::move(completion), descriptions = std::move(descriptions), error] {
        completion(descriptions, error);
    });
}

void HostGameKit::LoadImage(const std::string& descriptionIdentifier,
                            std::function<void(std::optional<HostImage>, HostGKErrorOrNone)> completion)
{
    Record("loadImage " + descriptionIdentifier);
    std::optional<HostImage> image;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        for (const HostGKAchievementDescription& description : m_Script.descriptions)
        {
            if (description.identifier == descriptionIdentifier)
                image = description.image;
        }
    }
    HostGKErrorOrNone error = ErrorFor("loadImage");
    if (error)
        image.reset();
    else if (!image)
        error = HostGKError{"The achievement has no image."};
    Complete([completion = std::move(completion), image = std::move(image), error] { completion(image, error); });
}

void HostGameKit::LoadAchievements(std::function<void(std::vector<HostGKAchievement>, HostGKErrorOrNone)> completion)
{
    Record("loadAchievements");
    HostGKErrorOrNone error = ErrorFor("loadAchievements");
    std::vector<HostGKAchievement> achievements;
    if (!error)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        achievements = m_Script.achievements;
    }
    Complete([completion = std::move(completion), achievements = std::move(achievements), error] {
        completion(achievements, error);
    });
}

void HostGameKit::ReportAchievement(HostGKAchievement achievement, std::function<void(HostGKErrorOrNone)> completion)
{
    Record("reportAchievement " + achievement.identifier);
    HostGKErrorOrNone error = ErrorFor("reportAchievement");
    if (!error)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_ReportedAchievements.push_back(achievement);
        std::erase_if(m_Script.achievements,
                      [&](const HostGKAchievement& a) { return a.identifier == achievement.identifier; });
        m_Script.achievements.push_back(std::move(achievement));
    }
    Complete([completion = std::move(completion), error] { completion(error); });
}

void HostGameKit::ResetAchievements(std::function<void(HostGKErrorOrNone)> completion)
{
    Record("resetAchievements");
    HostGKErrorOrNone error = ErrorFor("resetAchievements");
    if (!error)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Script.achievements.clear();
    }
    Complete([completion = std::move(completion), error] { completion(error); });
}

void HostGameKit::ReportScore(HostGKScore score, std::function<void(HostGKErrorOrNone)> completion)
{
    Record("reportScore " + score.category);
    HostGKErrorOrNone error = ErrorFor("reportScore");
    if (!error)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_ReportedScores.push_back(score);
        m_Script.scores[score.category].push_back(std::move(score));
    }
    Complete([completion = std::move(completion), error] { completion(error); });
}

void HostGameKit::LoadScores(std::shared_ptr<HostGKLeaderboard> leaderboard, std::function<void(HostGKErrorOrNone)> completion)
{
    Record("loadScores " + leaderboard->category);
    HostGKErrorOrNone error = ErrorFor("loadScores");
    leaderboard->isLoading = true;
    std::vector<HostGKScore> all;
    std::optional<std::string> title;
    std::string localID;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        const auto found = m_Script.scores.find(leaderboard->category);
        if (found != m_Script.scores.end())
            all = found->second;
        const auto named = m_Script.titles.find(leaderboard->category);
        if (named != m_Script.titles.end())
            title = named->second;
        localID = m_Script.localPlayer.playerID;
    }
    Complete([leaderboard, completion = std::move(completion), error, all = std::move(all), title, localID] {
        if (!error)
        {
            std::vector<HostGKScore> chosen;
            if (!leaderboard->playerIDs.empty())
            {
                std::copy_if(all.begin(), all.end(), std::back_inserter(chosen), [&](const HostGKScore& score) {
                    return std::find(leaderboard->playerIDs.begin(), leaderboard->playerIDs.end(), score.playerID) !=
                           leaderboard->playerIDs.end();
                });
            }
            else
            {
                // Ranges start at 1.
                const size_t first = static_cast<size_t>(std::max(leaderboard->rangeLocation, 1) - 1);
                const size_t count = static_cast<size_t>(std::max(leaderboard->rangeLength, 0));
                for (size_t i = first; i < all.size() && i - first < count; ++i)
                    chosen.push_back(all[i]);
            }
            leaderboard->scores = std::move(chosen);
            const auto local =
                std::find_if(all.begin(), all.end(), [&](const HostGKScore& score) { return score.playerID == localID; });
            if (local != all.end())
                leaderboard->localPlayerScore = *local;
            leaderboard->maxRange = static_cast<uint32_t>(all.size());
            leaderboard->title = title;
        }
        leaderboard->isLoading = false;
        completion(error);
    });
}

void HostInstallGameKit(std::shared_ptr<HostGameKit> kit)
{
    std::lock_guard<std::mutex> lock(g_InstalledMutex);
    g_Installed = std::move(kit);
}

std::shared_ptr<HostGameKit> HostLoadGameKitBundle(std::string_view path)
{
    if (path != HostGameKit::kBundlePath)
        return nullptr;
    std::lock_guard<std::mutex> lock(g_InstalledMutex);
    return g_Installed;
}

bool HostGameKitClassExists(std::string_view name)
{
    {
        std::lock_guard<std::mutex> lock(g_InstalledMutex);
        if (g_Installed == nullptr)
            return false;
    }
    return std::find(std::begin(kClassNames), std::end(kClassNames), name) != std::end(kClassNames);
}
