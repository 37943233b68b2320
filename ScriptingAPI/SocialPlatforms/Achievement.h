#pragma once

#include "Kits/ClassLibrary/System/DateTime.h"
#include "ScriptingAPI/SocialPlatforms/SocialPlatformTypes.h"

// KestoEngine.SocialPlatforms.Impl.Achievement: the local player's progress on one achievement.
namespace KestoEngine::SocialPlatforms::Impl
{
struct Achievement : IAchievement
{
    LINTRA_OBJECT(Achievement, IAchievement)
    bool m_Completed;
    bool m_Hidden;
    System::DateTime m_LastReportedDate;
    lintra::String* m_Id;
    double m_PercentCompleted;

    void ctor(lintra::String* id, double percentCompleted, bool completed, bool hidden,
              System::DateTime lastReportedDate);
    // Neither completed nor hidden, reported at the smallest date-time.
    void ctor(lintra::String* id, double percentCompleted);
    // "unknown" at 0.
    void ctor();
    static Achievement* New(lintra::String* id, double percentCompleted, bool completed, bool hidden,
                            System::DateTime lastReportedDate);

    lintra::String* get_id() { return m_Id; }
    void set_id(lintra::String* value) { m_Id = value; }
    double get_percentCompleted() { return m_PercentCompleted; }
    void set_percentCompleted(double value) { m_PercentCompleted = value; }
    bool get_completed() { return m_Completed; }
    bool get_hidden() { return m_Hidden; }
    System::DateTime get_lastReportedDate() { return m_LastReportedDate; }
    // "<id> - <percentCompleted> - <completed> - <hidden> - <lastReportedDate>".
    lintra::String* ToString() override;
};

void LinkAchievementClasses();
} // namespace KestoEngine::SocialPlatforms::Impl
