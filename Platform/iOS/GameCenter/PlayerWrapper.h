#pragma once

#include "Kits/Host/HostGameKit.h"

#include <string>
#include <vector>

// The local player, friends and other players: authentication, then profiles and photos handed
// to the managed GameCenterPlatform one by one. Photo completions count in one process-wide
// counter shared by friends and users.
namespace PlayerWrapper
{
void Authenticate();
void LoadFriends();
// friends: the IDs are the local player's friends (their callbacks), else looked-up users.
void LoadUsers(const std::vector<std::string>& ids, bool friends);
void ProcessUsers(const std::vector<HostGKPlayer>& players, bool friends);
void TriggerCallback(bool friends);
void ResetCounters();
} // namespace PlayerWrapper
