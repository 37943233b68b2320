#pragma once

#include "ScriptingAPI/SocialPlatforms/GameCenter/GameCenterData.h"
#include "ScriptingAPI/SocialPlatforms/Leaderboard.h"

// KestoEngine.SocialPlatforms.GameCenter.GcLeaderboard: one leaderboard load in the Game Center
// layer. The layer calls the four setters by name on the object that started the load; they
// fill the Leaderboard it was made for.
namespace KestoEngine::SocialPlatforms::GameCenter
{
struct GcLeaderboard : lintra::Object
{
    LINTRA_OBJECT(GcLeaderboard, lintra::Object)
    intptr_t m_InternalLeaderboard;
    Impl::Leaderboard* m_GenericLeaderboard;

    void ctor(Impl::Leaderboard* board);
    static GcLeaderboard* New(Impl::Leaderboard* board);
    // Releases the native load, then the base finaliser runs whatever Dispose raised.
    void Finalize() override;

    // The very board held (reference identity).
    bool Contains(Impl::Leaderboard* board);
    void SetScores(lintra::ArrayOf<GcScoreData>* scoreDatas);
    void SetLocalScore(GcScoreData scoreData);
    void SetMaxRange(uint32_t maxRange);
    void SetTitle(lintra::String* title);

    void Internal_LoadScores(lintra::String* category, int32_t from, int32_t count, int32_t playerScope,
                             int32_t timeScope);
    void Internal_LoadScoresWithUsers(lintra::String* category, int32_t timeScope,
                                      lintra::ArrayOf<lintra::String*>* userIDs);
    bool Loading();
    void Dispose();
};

void LinkGcLeaderboardClasses();
} // namespace KestoEngine::SocialPlatforms::GameCenter
