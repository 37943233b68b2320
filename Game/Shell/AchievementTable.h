#pragma once

#include <array>
#include <cstdint>
#include <string>

// The game's 38 achievements as plain data: the index is the achievement's place in the
// manager's title and identifier lists and in the game state's earned flags.
namespace Game
{
constexpr int32_t kAchievementCount = 38;

// Earned flags of GameManager.AchievementRefBools.
constexpr int32_t kAchievementNotEarned = 0;
constexpr int32_t kAchievementEarned = 1;    // not yet confirmed by the game-services platform
constexpr int32_t kAchievementConfirmed = 2;

extern const std::array<const char*, kAchievementCount> kAchievementTitles;

// The popup icon of an index; the groups follow the index alone (0 for an unknown title).
const char* AchievementIconName(int32_t index);
// The localisation token of the popup text: "ACHIEVEMENT" followed by index + 1 in decimal.
std::string AchievementToken(int32_t index);
} // namespace Game
