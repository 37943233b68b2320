#include "ScriptingAPI/SocialPlatforms/Leaderboard.h"

#include "Kits/ClassLibrary/System/Enum.h"
#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/SocialPlatforms/Score.h"
#include "ScriptingAPI/SocialPlatforms/SocialText.h"

namespace KestoEngine::SocialPlatforms::Impl
{
// clang-format off
LINTRA_CLASS(Leaderboard, "KestoEngine.dll", "KestoEngine.SocialPlatforms.Impl", "Leaderboard", lintra::Object, lintra::kClassPublic)
    LINTRA_IMPLEMENTS(ILeaderboard)
    LINTRA_FIELD(m_Loading, lintra::kFieldPrivate)
    LINTRA_FIELD(m_LocalUserScore, lintra::kFieldPrivate)
    LINTRA_FIELD(m_MaxRange, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Scores, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Title, lintra::kFieldPrivate)
    LINTRA_FIELD(m_UserIDs, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Id, lintra::kFieldPrivate)
    LINTRA_FIELD(m_UserScope, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Range, lintra::kFieldPrivate)
    LINTRA_FIELD(m_TimeScope, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_id, lintra::kMethodPublic)
    LINTRA_METHOD(set_id, lintra::kMethodPublic)
    LINTRA_METHOD(get_userScope, lintra::kMethodPublic)
    LINTRA_METHOD(set_userScope, lintra::kMethodPublic)
    LINTRA_METHOD(get_range, lintra::kMethodPublic)
    LINTRA_METHOD(set_range, lintra::kMethodPublic)
    LINTRA_METHOD(get_timeScope, lintra::kMethodPublic)
    LINTRA_METHOD(set_timeScope, lintra::kMethodPublic)
    LINTRA_METHOD(get_loading, lintra::kMethodPublic)
    LINTRA_METHOD(get_localUserScore, lintra::kMethodPublic)
    LINTRA_METHOD(get_maxRange, lintra::kMethodPublic)
    LINTRA_METHOD(get_scores, lintra::kMethodPublic)
    LINTRA_METHOD(get_title, lintra::kMethodPublic)
    LINTRA_METHOD(SetLocalUserScore, kMethodInternal)
    LINTRA_METHOD(SetMaxRange, kMethodInternal)
    LINTRA_METHOD(SetScores, kMethodInternal)
    LINTRA_METHOD(SetTitle, kMethodInternal)
    LINTRA_METHOD(SetUserFilter, lintra::kMethodPublic)
    LINTRA_METHOD(GetUserFilter, kMethodInternal)
    LINTRA_VIRTUAL(ToString, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkLeaderboardClasses()
{
}

void Leaderboard::ctor()
{
    m_Id = ManagedText("Invalid");
    m_Range = Range{1, 10};
    m_UserScope = UserScope::Global;
    m_TimeScope = TimeScope::AllTime;
    m_Loading = false;
    m_LocalUserScore = Score::New(ManagedText("Invalid"), 0);
    m_MaxRange = 0;
    m_Scores = lintra::NewArrayOf<IScore*>(lintra::ClassOf<Score*>(), 0);
    m_Title = ManagedText("Invalid");
    m_UserIDs = lintra::NewArrayOf<lintra::String*>(lintra::ClassOf<lintra::String*>(), 0);
}

Leaderboard* Leaderboard::New()
{
    auto* board = lintra::New<Leaderboard>(&lintra::ClassStorage<Leaderboard>());
    board->ctor();
    return board;
}

lintra::String* Leaderboard::ToString()
{
    const int32_t scores = m_Scores != nullptr ? m_Scores->Length() : 0;
    const int32_t users = m_UserIDs != nullptr ? m_UserIDs->Length() : 0;
    return ManagedText("ID: '" + TextOf(m_Id) + "' Title: '" + TextOf(m_Title) + "' Loading: '" +
                       TextOf(m_Loading) + "' Range: [" + std::to_string(m_Range.from) + "," +
                       std::to_string(m_Range.count) + "] MaxRange: '" + std::to_string(m_MaxRange) +
                       "' Scores: '" + std::to_string(scores) + "' UserScope: '" +
                       TextOf(System::EnumMembers::ToString(m_UserScope)) + "' TimeScope: '" +
                       TextOf(System::EnumMembers::ToString(m_TimeScope)) + "' UserFilter: '" +
                       std::to_string(users));
}
} // namespace KestoEngine::SocialPlatforms::Impl
