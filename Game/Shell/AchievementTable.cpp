#include "Game/Shell/AchievementTable.h"

namespace Game
{
const std::array<const char*, kAchievementCount> kAchievementTitles = {
    // Slides analysed.
    "Cheers", "Thanks", "Many Thanks", "So Grateful", "That's Amazing", "Hard Work Acknowledged", "Heroic!",
    "Incredible!",
    // Community matches on the world map.
    "Community Match!", "Harmony",
    // World tiles upgraded.
    "Reverser Of The Quibs", "The Quibs Are With You", "Friend Of The Quibs", "What Are The Quibs?",
    "Saviour Of The Quibs",
    // Reversi wins by mode: '1', '2', '5', '4', '3'.
    "Energize Beginner", "Energize Specialist", "Domination Master", "Target Beginner", "Target Specialist",
    "Target Master", "Combo Beginner", "Combo Specialist", "Combo Master", "Gems Beginner", "Gems Specialist",
    "Gems Master", "Flags Beginner", "Flags Specialist", "Flags Master",
    // Worlds.
    "The First Step", "Champion Of The Quibs", "Extraquibinary",
    // Reversi feats.
    "Total Domination", "Master Upgrader", "Frosty!", "Splish Splash Sploosh", "Like Magic",
};

const char* AchievementIconName(int32_t index)
{
    if (index >= 33)
        return "feats_android";
    if (index >= 28)
        return "world_android";
    if (index >= 10)
        return "gamemode_android";
    if (index >= 8)
        return "bonuses_android";
    return "slides_android";
}

std::string AchievementToken(int32_t index)
{
    return "ACHIEVEMENT" + std::to_string(index + 1);
}
} // namespace Game
