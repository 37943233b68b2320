#pragma once

#include "ScriptingAPI/SocialPlatforms/SocialPlatformTypes.h"

// KestoEngine.SocialPlatforms.Impl.Leaderboard: which scores to load (board, range, scopes, an
// optional list of players) and, once loaded, what came back.
namespace KestoEngine::SocialPlatforms::Impl
{
struct Leaderboard : ILeaderboard
{
    LINTRA_OBJECT(Leaderboard, ILeaderboard)
    bool m_Loading;
    IScore* m_LocalUserScore;
    uint32_t m_MaxRange;
    lintra::ArrayOf<IScore*>* m_Scores;
    lintra::String* m_Title;
    lintra::ArrayOf<lintra::String*>* m_UserIDs;
    lintra::String* m_Id;
    UserScope m_UserScope;
    Range m_Range;
    TimeScope m_TimeScope;

    // "Invalid", range (1, 10), global, all time, nothing loaded.
    void ctor();
    static Leaderboard* New();

    lintra::String* get_id() { return m_Id; }
    void set_id(lintra::String* value) { m_Id = value; }
    UserScope get_userScope() { return m_UserScope; }
    void set_userScope(UserScope value) { m_UserScope = value; }
    Range get_range() { return m_Range; }
    void set_range(Range value) { m_Range = value; }
    TimeScope get_timeScope() { return m_TimeScope; }
    void set_timeScope(TimeScope value) { m_TimeScope = value; }
    bool get_loading() { return m_Loading; }
    IScore* get_localUserScore() { return m_LocalUserScore; }
    uint32_t get_maxRange() { return m_MaxRange; }
    lintra::ArrayOf<IScore*>* get_scores() { return m_Scores; }
    lintra::String* get_title() { return m_Title; }

    void SetLocalUserScore(IScore* score) { m_LocalUserScore = score; }
    void SetMaxRange(uint32_t maxRange) { m_MaxRange = maxRange; }
    void SetScores(lintra::ArrayOf<IScore*>* scores) { m_Scores = scores; }
    void SetTitle(lintra::String* title) { m_Title = title; }
    // The players whose scores to load instead of a range; empty for none.
    void SetUserFilter(lintra::ArrayOf<lintra::String*>* userIDs) { m_UserIDs = userIDs; }
    lintra::ArrayOf<lintra::String*>* GetUserFilter() { return m_UserIDs; }
    lintra::String* ToString() override;
};

void LinkLeaderboardClasses();
} // namespace KestoEngine::SocialPlatforms::Impl
