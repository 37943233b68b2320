#include "Platform/iOS/GameCenter/LeaderboardWrapper.h"

#include "Platform/iOS/GameCenter/GameCenterCallbacks.h"
#include "Platform/iOS/GameCenter/GameCenterPlatformState.h"
#include "Platform/iOS/GameCenter/GameCenterRecords.h"
#include "Platform/iOS/GameCenter/GameKitClasses.h"
#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Mono/ScriptingInvocation.h"

namespace
{
std::unique_ptr<LeaderboardWrapper> g_LeaderboardWrapper;

void DeliverLeaderboardExtras(const HostGKLeaderboard& leaderboard, ScriptingObject owner)
{
    if (leaderboard.localPlayerScore)
    {
        GameCenterRecords::GcScoreData local = GameCenterRecords::Score(*leaderboard.localPlayerScore);
        InvokeGameCenterCallback(
            "SetLocalScore", [&](ScriptingInvocation& invocation) { invocation.AddStruct(&local); }, owner);
    }
    // The unsigned range travels in a 32-bit slot unchanged.
    const int32_t maxRange = static_cast<int32_t>(leaderboard.maxRange);
    InvokeGameCenterCallback("SetMaxRange", [&](ScriptingInvocation& invocation) { invocation.AddInt(maxRange); }, owner);
    const std::string title = leaderboard.title.value_or(std::string());
    InvokeGameCenterCallback(
        "SetTitle", [&](ScriptingInvocation& invocation) { invocation.AddString(title.c_str()); }, owner);
}

void ScoreResult(const HostGKLeaderboard& leaderboard, const HostGKErrorOrNone& error, const GcLeaderboardOwner* owner)
{
    ScriptingObject target = owner != nullptr ? owner->Get() : nullptr;
    const std::vector<HostGKScore> none;
    const std::vector<HostGKScore>& scores = error ? none : leaderboard.scores;
    if (error)
    {
        ConsolePrintf("Failed to load scores %s\n", error->localizedDescription.c_str());
        if (owner != nullptr)
            QueueGameCenterCallback("LeaderboardCallbackWrapper", 0);
    }
    else
    {
        for (size_t i = 0; i < scores.size(); ++i)
            ConsolePrintf("Nr %d: %s - %s - %.0f\n", static_cast<int>(i), scores[i].playerID.c_str(),
                          scores[i].formattedValue.c_str(), scores[i].date);
    }
    ScriptingArray array = GameCenterRecords::ScoreArray(scores);
    if (owner == nullptr)
    {
        InvokeGameCenterCallback("ScoreLoaderCallbackWrapper",
                                 [array](ScriptingInvocation& invocation) { invocation.AddArray(array); });
        return;
    }
    if (error)
        return;
    // A leaderboard collected meanwhile has nobody to deliver to, but its answer still comes.
    if (target != nullptr)
    {
        InvokeGameCenterCallback("SetScores", [array](ScriptingInvocation& invocation) { invocation.AddArray(array); },
                                 target);
        DeliverLeaderboardExtras(leaderboard, target);
    }
    QueueGameCenterCallback("LeaderboardCallbackWrapper", 1);
}
} // namespace

GcLeaderboardOwner::GcLeaderboardOwner(ScriptingObject owner)
    : handle(owner != nullptr ? ScriptingGCHandleNewWeak(owner) : 0)
{
}

GcLeaderboardOwner::~GcLeaderboardOwner()
{
    if (handle != 0)
        ScriptingGCHandleFree(handle);
}

ScriptingObject GcLeaderboardOwner::Get() const
{
    return handle != 0 ? ScriptingGCHandleGetTarget(handle) : nullptr;
}

void LoadScoresWithBlock(const std::shared_ptr<HostGKLeaderboard>& leaderboard, std::shared_ptr<GcLeaderboardOwner> owner)
{
    HostGameKit* kit = GameKitFor(GameKitClass::Leaderboard);
    if (kit == nullptr)
        return;
    kit->LoadScores(leaderboard, [leaderboard, owner = std::move(owner)](HostGKErrorOrNone error) {
        RunGameCenterCompletionOnMainThread([leaderboard, owner, error = std::move(error)] {
            ScoreResult(*leaderboard, error, owner.get());
        });
    });
}

void LeaderboardWrapper::ShowLeaderboardUI(const std::optional<std::string>& category, int32_t timeScope)
{
    if (GameKitFor(GameKitClass::LeaderboardViewController) == nullptr)
        return;
    m_LeaderboardController = std::make_unique<HostGKLeaderboardViewController>();
    m_LeaderboardController->SetDidFinish([this](HostGKViewController* controller) { LeaderboardViewControllerDidFinish(controller); });
    if (category)
    {
        m_LeaderboardController->category = *category;
        m_LeaderboardController->timeScope = timeScope;
    }
    HostViewController* root = GameCenterRootViewController();
    if (root == nullptr)
        return;
    if (ShellIsSystem50OrLater())
        root->PresentViewController(m_LeaderboardController.get(), true, {});
    else
        root->PresentModalViewController(m_LeaderboardController.get(), true);
}

void LeaderboardWrapper::LeaderboardViewControllerDidFinish(HostGKViewController* controller)
{
    if (controller != nullptr)
    {
        if (ShellIsSystem50OrLater())
            controller->DismissViewControllerAnimated(true, {});
        else
            controller->DismissModalViewControllerAnimated(true);
    }
    m_LeaderboardController.reset();
}

LeaderboardWrapper& GetLeaderboardWrapper()
{
    if (g_LeaderboardWrapper == nullptr)
        g_LeaderboardWrapper = std::make_unique<LeaderboardWrapper>();
    return *g_LeaderboardWrapper;
}

void ResetLeaderboardWrapper()
{
    g_LeaderboardWrapper.reset();
}
