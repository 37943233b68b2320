#include "Platform/iOS/GameCenter/PlayerWrapper.h"

#include "Platform/iOS/GameCenter/GameCenterCallbacks.h"
#include "Platform/iOS/GameCenter/GameCenterPlatformState.h"
#include "Platform/iOS/GameCenter/GameCenterRecords.h"
#include "Platform/iOS/GameCenter/GameCenterTextures.h"
#include "Platform/iOS/GameCenter/GameKitClasses.h"
#include "Runtime/Mono/ScriptingInvocation.h"

namespace PlayerWrapper
{
namespace
{
size_t g_PhotoCompletions = 0;

void DeliverProfile(bool friends, const HostGKPlayer& player, ScriptingObject image, int32_t index)
{
    GameCenterRecords::GcUserProfileData data = GameCenterRecords::UserProfile(player, image);
    InvokeGameCenterCallback(friends ? "SetFriends" : "SetUser", [&](ScriptingInvocation& invocation) {
        invocation.AddStruct(&data);
        invocation.AddInt(index);
    });
}
} // namespace

void Authenticate()
{
    GameCenterPlatformState& state = GetGameCenterPlatformState();
    HostGameKit* kit = GameKitFor(GameKitClass::LocalPlayer);
    if (!state.IsAvailable() || kit == nullptr)
    {
        InvokeGameCenterCallback("AuthenticateCallbackWrapper", 0);
        return;
    }
    if (kit->IsAuthenticated())
    {
        InvokeGameCenterCallback("AuthenticateCallbackWrapper", 1);
        return;
    }
    kit->Authenticate([kit](HostGKErrorOrNone) {
        RunGameCenterCompletionOnMainThread([kit] {
            if (!kit->IsAuthenticated())
            {
                QueueGameCenterCallback("AuthenticateCallbackWrapper", 0);
                return;
            }
            if (!IsSystemVersionAtLeast("5.0"))
            {
                GetGameCenterPlatformState().SetImage(CreatePlaceholderTexture());
                QueueGameCenterCallback("AuthenticateCallbackWrapper", 1);
                return;
            }
            kit->LoadPhoto(kit->LocalPlayer().playerID, [](std::optional<HostImage> photo, HostGKErrorOrNone error) {
                RunGameCenterCompletionOnMainThread([photo = std::move(photo), error = std::move(error)] {
                    GetGameCenterPlatformState().SetImage(TextureFromPhoto(photo, error));
                    QueueGameCenterCallback("AuthenticateCallbackWrapper", 1);
                });
            });
        });
    });
}

void LoadFriends()
{
    HostGameKit* kit = GameKitFor(GameKitClass::LocalPlayer);
    if (kit == nullptr)
        return;
    // An error of this step is not looked at: the IDs that came are loaded.
    kit->LoadFriends([](std::vector<std::string> ids, HostGKErrorOrNone) {
        RunGameCenterCompletionOnMainThread([ids = std::move(ids)] { LoadUsers(ids, true); });
    });
}

void LoadUsers(const std::vector<std::string>& ids, bool friends)
{
    if (ids.empty())
    {
        TriggerCallback(friends);
        return;
    }
    HostGameKit* kit = GameKitFor(GameKitClass::Player);
    if (kit == nullptr)
        return;
    kit->LoadPlayers(ids, [friends](std::vector<HostGKPlayer> players, HostGKErrorOrNone error) {
        RunGameCenterCompletionOnMainThread([friends, players = std::move(players), error = std::move(error)] {
            if (error || players.empty())
                TriggerCallback(friends);
            else
                ProcessUsers(players, friends);
        });
    });
}

void ProcessUsers(const std::vector<HostGKPlayer>& players, bool friends)
{
    const int32_t count = static_cast<int32_t>(players.size());
    InvokeGameCenterCallback(friends ? "ClearFriends" : "ClearUsers", count);
    const bool photos = IsSystemVersionAtLeast("5.0");
    for (int32_t i = 0; i < count; ++i)
        DeliverProfile(friends, players[i], photos ? nullptr : CreatePlaceholderTexture(), i);
    HostGameKit* kit = GameKitFor(GameKitClass::Player);
    if (players.empty() || !photos || kit == nullptr)
    {
        TriggerCallback(friends);
        return;
    }
    const size_t total = players.size();
    for (int32_t i = 0; i < count; ++i)
    {
        kit->LoadPhoto(players[i].playerID, [friends, i, total](std::optional<HostImage> photo, HostGKErrorOrNone error) {
            RunGameCenterCompletionOnMainThread([friends, i, total, photo = std::move(photo), error = std::move(error)] {
                ScriptingObject texture = TextureFromPhoto(photo, error);
                InvokeGameCenterCallback(friends ? "SetFriendImage" : "SetUserImage", [&](ScriptingInvocation& invocation) {
                    invocation.AddObject(texture);
                    invocation.AddInt(i);
                });
                // Shared by every load of players: two loads at once share one count.
                if (++g_PhotoCompletions == total)
                {
                    g_PhotoCompletions = 0;
                    TriggerCallback(friends);
                }
            });
        });
    }
}

void TriggerCallback(bool friends)
{
    if (friends)
        QueueGameCenterCallback("TriggerFriendsCallbackWrapper", 1);
    else
        QueueGameCenterCallback("TriggerUsersCallbackWrapper");
}

void ResetCounters()
{
    g_PhotoCompletions = 0;
}
} // namespace PlayerWrapper
