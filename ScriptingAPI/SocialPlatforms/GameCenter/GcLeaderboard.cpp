#include "ScriptingAPI/SocialPlatforms/GameCenter/GcLeaderboard.h"

#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraException.h"
#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/Core/InternalCallBinding.h"

namespace KestoEngine::SocialPlatforms::GameCenter
{
// clang-format off
LINTRA_CLASS(GcLeaderboard, "KestoEngine.dll", "KestoEngine.SocialPlatforms.GameCenter", "GcLeaderboard", lintra::Object, lintra::kClassPublic)
    LINTRA_FIELD(m_InternalLeaderboard, lintra::kFieldPrivate)
    LINTRA_FIELD(m_GenericLeaderboard, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(Contains, kMethodInternal)
    LINTRA_METHOD(SetScores, kMethodInternal)
    LINTRA_METHOD(SetLocalScore, kMethodInternal)
    LINTRA_METHOD(SetMaxRange, kMethodInternal)
    LINTRA_METHOD(SetTitle, kMethodInternal)
    LINTRA_METHOD(Internal_LoadScores, kMethodInternal)
    LINTRA_METHOD(Internal_LoadScoresWithUsers, kMethodInternal)
    LINTRA_METHOD(Loading, kMethodInternal)
    LINTRA_METHOD(Dispose, kMethodInternal)
LINTRA_END()
// clang-format on

void LinkGcLeaderboardClasses()
{
}

void GcLeaderboard::ctor(Impl::Leaderboard* board)
{
    m_GenericLeaderboard = board;
}

GcLeaderboard* GcLeaderboard::New(Impl::Leaderboard* board)
{
    auto* made = lintra::New<GcLeaderboard>(&lintra::ClassStorage<GcLeaderboard>());
    made->ctor(board);
    return made;
}

void GcLeaderboard::Finalize()
{
    lintra::TryFinally([this] { Dispose(); }, [this] { lintra::Object::Finalize(); });
}

bool GcLeaderboard::Contains(Impl::Leaderboard* board)
{
    return m_GenericLeaderboard == board;
}

void GcLeaderboard::SetScores(lintra::ArrayOf<GcScoreData>* scoreDatas)
{
    if (m_GenericLeaderboard == nullptr)
        return;
    lintra::NotNull(scoreDatas);
    const int32_t count = scoreDatas->Length();
    auto* scores = lintra::NewArrayOf<IScore*>(lintra::ClassOf<Impl::Score*>(), count);
    for (int32_t i = 0; i < count; ++i)
        scores->Elements()[i] = scoreDatas->Elements()[i].ToScore();
    m_GenericLeaderboard->SetScores(scores);
}

void GcLeaderboard::SetLocalScore(GcScoreData scoreData)
{
    if (m_GenericLeaderboard != nullptr)
        m_GenericLeaderboard->SetLocalUserScore(scoreData.ToScore());
}

void GcLeaderboard::SetMaxRange(uint32_t maxRange)
{
    if (m_GenericLeaderboard != nullptr)
        m_GenericLeaderboard->SetMaxRange(maxRange);
}

void GcLeaderboard::SetTitle(lintra::String* title)
{
    if (m_GenericLeaderboard != nullptr)
        m_GenericLeaderboard->SetTitle(title);
}

void GcLeaderboard::Internal_LoadScores(lintra::String* category, int32_t from, int32_t count, int32_t playerScope,
                                        int32_t timeScope)
{
    static void (*s_Function)(GcLeaderboard*, lintra::String*, int32_t, int32_t, int32_t, int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.SocialPlatforms.GameCenter.GcLeaderboard::Internal_LoadScores(System."
                                 "String,System.Int32,System.Int32,System.Int32,System.Int32)")(
        this, category, from, count, playerScope, timeScope);
}

void GcLeaderboard::Internal_LoadScoresWithUsers(lintra::String* category, int32_t timeScope,
                                                 lintra::ArrayOf<lintra::String*>* userIDs)
{
    static void (*s_Function)(GcLeaderboard*, lintra::String*, int32_t, lintra::ArrayOf<lintra::String*>*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.SocialPlatforms.GameCenter.GcLeaderboard::Internal_LoadScoresWithUsers("
                                 "System.String,System.Int32,System.String[])")(this, category, timeScope, userIDs);
}

bool GcLeaderboard::Loading()
{
    static int32_t (*s_Function)(GcLeaderboard*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.SocialPlatforms.GameCenter.GcLeaderboard::Loading()")(this) != 0;
}

void GcLeaderboard::Dispose()
{
    static void (*s_Function)(GcLeaderboard*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.SocialPlatforms.GameCenter.GcLeaderboard::Dispose()")(this);
}
} // namespace KestoEngine::SocialPlatforms::GameCenter
