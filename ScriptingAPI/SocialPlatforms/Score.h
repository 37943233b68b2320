#pragma once

#include "Kits/ClassLibrary/System/DateTime.h"
#include "ScriptingAPI/SocialPlatforms/SocialPlatformTypes.h"

// KestoEngine.SocialPlatforms.Impl.Score: one player's value on a leaderboard.
namespace KestoEngine::SocialPlatforms::Impl
{
struct Score : IScore
{
    LINTRA_OBJECT(Score, IScore)
    System::DateTime m_Date;
    lintra::String* m_FormattedValue;
    lintra::String* m_UserID;
    int32_t m_Rank;
    lintra::String* m_LeaderboardID;
    int64_t m_Value;

    void ctor(lintra::String* leaderboardID, int64_t value, lintra::String* userID, System::DateTime date,
              lintra::String* formattedValue, int32_t rank);
    // By user "0" now, without formatted value, rank -1.
    void ctor(lintra::String* leaderboardID, int64_t value);
    static Score* New(lintra::String* leaderboardID, int64_t value, lintra::String* userID, System::DateTime date,
                      lintra::String* formattedValue, int32_t rank);
    static Score* New(lintra::String* leaderboardID, int64_t value);

    lintra::String* get_leaderboardID() { return m_LeaderboardID; }
    void set_leaderboardID(lintra::String* value) { m_LeaderboardID = value; }
    int64_t get_value() { return m_Value; }
    void set_value(int64_t value) { m_Value = value; }
    System::DateTime get_date() { return m_Date; }
    lintra::String* get_formattedValue() { return m_FormattedValue; }
    lintra::String* get_userID() { return m_UserID; }
    int32_t get_rank() { return m_Rank; }
    // "Rank: '<rank>' Value: '<value>' Category: '<leaderboardID>' PlayerID: '<userID>' Date: '<date>".
    lintra::String* ToString() override;
};

void LinkScoreClasses();
} // namespace KestoEngine::SocialPlatforms::Impl
