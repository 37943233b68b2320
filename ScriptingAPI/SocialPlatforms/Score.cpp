#include "ScriptingAPI/SocialPlatforms/Score.h"

#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/SocialPlatforms/SocialText.h"

namespace KestoEngine::SocialPlatforms::Impl
{
// clang-format off
LINTRA_CLASS(Score, "KestoEngine.dll", "KestoEngine.SocialPlatforms.Impl", "Score", lintra::Object, lintra::kClassPublic)
    LINTRA_IMPLEMENTS(IScore)
    LINTRA_FIELD(m_Date, lintra::kFieldPrivate)
    LINTRA_FIELD(m_FormattedValue, lintra::kFieldPrivate)
    LINTRA_FIELD(m_UserID, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Rank, lintra::kFieldPrivate)
    LINTRA_FIELD(m_LeaderboardID, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Value, lintra::kFieldPrivate)
    LINTRA_CTOR_OVERLOAD(ctor, void (Self::*)(lintra::String*, int64_t, lintra::String*, System::DateTime, lintra::String*, int32_t))
    LINTRA_CTOR_OVERLOAD(ctor, void (Self::*)(lintra::String*, int64_t))
    LINTRA_METHOD(get_leaderboardID, lintra::kMethodPublic)
    LINTRA_METHOD(set_leaderboardID, lintra::kMethodPublic)
    LINTRA_METHOD(get_value, lintra::kMethodPublic)
    LINTRA_METHOD(set_value, lintra::kMethodPublic)
    LINTRA_METHOD(get_date, lintra::kMethodPublic)
    LINTRA_METHOD(get_formattedValue, lintra::kMethodPublic)
    LINTRA_METHOD(get_userID, lintra::kMethodPublic)
    LINTRA_METHOD(get_rank, lintra::kMethodPublic)
    LINTRA_VIRTUAL(ToString, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkScoreClasses()
{
}

void Score::ctor(lintra::String* leaderboardID, int64_t value, lintra::String* userID, System::DateTime date,
                 lintra::String* formattedValue, int32_t rank)
{
    m_LeaderboardID = leaderboardID;
    m_Value = value;
    m_UserID = userID;
    m_Date = date;
    m_FormattedValue = formattedValue;
    m_Rank = rank;
}

void Score::ctor(lintra::String* leaderboardID, int64_t value)
{
    ctor(leaderboardID, value, ManagedText("0"), System::DateTime::get_Now(), ManagedText(""), -1);
}

Score* Score::New(lintra::String* leaderboardID, int64_t value, lintra::String* userID, System::DateTime date,
                  lintra::String* formattedValue, int32_t rank)
{
    auto* score = lintra::New<Score>(&lintra::ClassStorage<Score>());
    score->ctor(leaderboardID, value, userID, date, formattedValue, rank);
    return score;
}

Score* Score::New(lintra::String* leaderboardID, int64_t value)
{
    auto* score = lintra::New<Score>(&lintra::ClassStorage<Score>());
    score->ctor(leaderboardID, value);
    return score;
}

lintra::String* Score::ToString()
{
    return ManagedText("Rank: '" + std::to_string(m_Rank) + "' Value: '" + std::to_string(m_Value) +
                       "' Category: '" + TextOf(m_LeaderboardID) + "' PlayerID: '" + TextOf(m_UserID) +
                       "' Date: '" + m_Date.ToText());
}
} // namespace KestoEngine::SocialPlatforms::Impl
