#pragma once

#include "Kits/Host/HostGameKit.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "ScriptingAPI/SocialPlatforms/GameCenter/GameCenterData.h"

#include <vector>

// The managed records the Game Center layer fills from the framework's objects. Texts come
// from the framework's UTF-8 strings; a missing (empty) one leaves the field null.

namespace GameCenterRecords
{
using namespace KestoEngine::SocialPlatforms::GameCenter;

GcUserProfileData UserProfile(const HostGKPlayer& player, ScriptingObject image);
GcAchievementDescriptionData AchievementDescription(const HostGKAchievementDescription& description);
GcAchievementData Achievement(const HostGKAchievement& achievement);
GcScoreData Score(const HostGKScore& score);

// Managed arrays of records.
ScriptingArray AchievementArray(const std::vector<HostGKAchievement>& achievements);
ScriptingArray ScoreArray(const std::vector<HostGKScore>& scores);
} // namespace GameCenterRecords
