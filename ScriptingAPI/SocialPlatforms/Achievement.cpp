#include "ScriptingAPI/SocialPlatforms/Achievement.h"

#include "Kits/ClassLibrary/System/Number.h"
#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/SocialPlatforms/SocialText.h"

namespace KestoEngine::SocialPlatforms::Impl
{
// clang-format off
LINTRA_CLASS(Achievement, "KestoEngine.dll", "KestoEngine.SocialPlatforms.Impl", "Achievement", lintra::Object, lintra::kClassPublic)
    LINTRA_IMPLEMENTS(IAchievement)
    LINTRA_FIELD(m_Completed, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Hidden, lintra::kFieldPrivate)
    LINTRA_FIELD(m_LastReportedDate, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Id, lintra::kFieldPrivate)
    LINTRA_FIELD(m_PercentCompleted, lintra::kFieldPrivate)
    LINTRA_CTOR_OVERLOAD(ctor, void (Self::*)(lintra::String*, double, bool, bool, System::DateTime))
    LINTRA_CTOR_OVERLOAD(ctor, void (Self::*)(lintra::String*, double))
    LINTRA_CTOR_OVERLOAD(ctor, void (Self::*)())
    LINTRA_METHOD(get_id, lintra::kMethodPublic)
    LINTRA_METHOD(set_id, lintra::kMethodPublic)
    LINTRA_METHOD(get_percentCompleted, lintra::kMethodPublic)
    LINTRA_METHOD(set_percentCompleted, lintra::kMethodPublic)
    LINTRA_METHOD(get_completed, lintra::kMethodPublic)
    LINTRA_METHOD(get_hidden, lintra::kMethodPublic)
    LINTRA_METHOD(get_lastReportedDate, lintra::kMethodPublic)
    LINTRA_VIRTUAL(ToString, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkAchievementClasses()
{
}

void Achievement::ctor(lintra::String* id, double percentCompleted, bool completed, bool hidden,
                       System::DateTime lastReportedDate)
{
    m_Id = id;
    m_PercentCompleted = percentCompleted;
    m_Completed = completed;
    m_Hidden = hidden;
    m_LastReportedDate = lastReportedDate;
}

void Achievement::ctor(lintra::String* id, double percentCompleted)
{
    ctor(id, percentCompleted, false, false, System::DateTime::get_MinValue());
}

void Achievement::ctor()
{
    ctor(ManagedText("unknown"), 0.0);
}

Achievement* Achievement::New(lintra::String* id, double percentCompleted, bool completed, bool hidden,
                              System::DateTime lastReportedDate)
{
    auto* achievement = lintra::New<Achievement>(&lintra::ClassStorage<Achievement>());
    achievement->ctor(id, percentCompleted, completed, hidden, lastReportedDate);
    return achievement;
}

lintra::String* Achievement::ToString()
{
    return ManagedText(TextOf(m_Id) + " - " + TextOf(System::DoubleMembers::ToString(m_PercentCompleted)) + " - " +
                       TextOf(m_Completed) + " - " + TextOf(m_Hidden) + " - " + m_LastReportedDate.ToText());
}
} // namespace KestoEngine::SocialPlatforms::Impl
