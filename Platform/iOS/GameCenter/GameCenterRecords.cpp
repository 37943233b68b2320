#include "Platform/iOS/GameCenter/GameCenterRecords.h"

#include "Runtime/Mono/CommonScriptingClasses.h"

#include <limits>

namespace GameCenterRecords
{
namespace
{
lintra::String* Text(const std::string& text)
{
    return text.empty() ? nullptr : static_cast<lintra::String*>(ScriptingStringNew(text.c_str()));
}

// Seconds cut to whole ones, held within 32 bits.
int32_t TruncatedSeconds(double seconds)
{
    if (!(seconds > -2147483648.0))
        return std::numeric_limits<int32_t>::min();
    if (!(seconds < 2147483647.0))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(seconds);
}

template <class Record>
ScriptingClass RecordClass(ScriptingClass common)
{
    return common != nullptr ? common : &lintra::ClassStorage<Record>();
}

template <class Record, class Source, class Fill>
ScriptingArray RecordArray(ScriptingClass klass, const std::vector<Source>& sources, Fill fill)
{
    const int count = static_cast<int>(sources.size());
    ScriptingArray array = ScriptingArrayNew(klass, count);
    for (int i = 0; i < count; ++i)
        *static_cast<Record*>(ScriptingArrayElementAddress(array, i, sizeof(Record))) = fill(sources[i]);
    return array;
}
} // namespace

GcUserProfileData UserProfile(const HostGKPlayer& player, ScriptingObject image)
{
    GcUserProfileData data{};
    data.userName = Text(player.alias);
    data.userID = Text(player.playerID);
    data.isFriend = player.isFriend ? 1 : 0;
    data.image = static_cast<KestoEngine::Texture2D*>(image);
    return data;
}

GcAchievementDescriptionData AchievementDescription(const HostGKAchievementDescription& description)
{
    GcAchievementDescriptionData data{};
    data.m_Identifier = Text(description.identifier);
    data.m_Title = Text(description.title);
    data.m_Image = nullptr;
    data.m_AchievedDescription = Text(description.achievedDescription);
    data.m_UnachievedDescription = Text(description.unachievedDescription);
    data.m_Hidden = description.hidden ? 1 : 0;
    data.m_Points = description.maximumPoints;
    return data;
}

GcAchievementData Achievement(const HostGKAchievement& achievement)
{
    GcAchievementData data{};
    data.m_Identifier = Text(achievement.identifier);
    data.m_PercentCompleted = achievement.percentComplete;
    data.m_Completed = achievement.completed ? 1 : 0;
    data.m_Hidden = achievement.hidden ? 1 : 0;
    data.m_LastReportedDate = TruncatedSeconds(achievement.lastReportedDate);
    return data;
}

GcScoreData Score(const HostGKScore& score)
{
    GcScoreData data{};
    data.m_Category = Text(score.category);
    const uint64_t bits = static_cast<uint64_t>(score.value);
    data.m_ValueLow = static_cast<int32_t>(static_cast<uint32_t>(bits & 0xFFFFFFFFu));
    data.m_ValueHigh = static_cast<int32_t>(static_cast<uint32_t>(bits >> 32));
    data.m_Date = TruncatedSeconds(score.date);
    data.m_FormattedValue = Text(score.formattedValue);
    data.m_PlayerID = Text(score.playerID);
    data.m_Rank = score.rank;
    return data;
}

ScriptingArray AchievementArray(const std::vector<HostGKAchievement>& achievements)
{
    return RecordArray<GcAchievementData>(RecordClass<GcAchievementData>(GetCommonScriptingClasses().gcAchievementData),
                                          achievements, Achievement);
}

ScriptingArray ScoreArray(const std::vector<HostGKScore>& scores)
{
    return RecordArray<GcScoreData>(RecordClass<GcScoreData>(GetCommonScriptingClasses().gcScoreData), scores, Score);
}
} // namespace GameCenterRecords
