// Local notifications from scripts: the fire date handed to the host in seconds since the
// platform's 2001 reference date (universal and local times), and the schedule as scripts
// list it.
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Host/HostLocalNotifications.h"
#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/Application/PlatformServices.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace LocalNotificationApiTests
{
using KestoEngine::LocalNotification;
using KestoEngine::NotificationServices;
using System::DateTime;
using System::DateTimeKind;

namespace
{
// A fresh notification made as a script's `new LocalNotification()`.
LocalNotification* NewNotification()
{
    auto* notification = lintra::New<LocalNotification>(&lintra::ClassStorage<LocalNotification>());
    notification->ctor();
    return notification;
}

// The fire date the host holds for the one scheduled notification of a script.
double ScheduledFireDate(DateTime fireDate)
{
    NotificationServices::CancelAllLocalNotifications();
    LocalNotification* notification = NewNotification();
    notification->set_fireDate(fireDate);
    NotificationServices::ScheduleLocalNotification(notification);
    const std::vector<HostLocalNotification> scheduled = HostSharedLocalNotifications().GetScheduled();
    NotificationServices::CancelAllLocalNotifications();
    notification->Destroy();
    return scheduled.size() == 1 ? scheduled[0].fireDate : -1.0;
}

// The process's time zone set for the length of a test.
class InTimeZone : public ::testing::Test
{
protected:
    void SetZone(const char* zone)
    {
        setenv("TZ", zone, 1);
        tzset();
    }
    void SetUp() override
    {
        const char* zone = std::getenv("TZ");
        m_HadZone = zone != nullptr;
        if (m_HadZone)
            m_Zone = zone;
    }
    void TearDown() override
    {
        if (m_HadZone)
            setenv("TZ", m_Zone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_HadZone = false;
    std::string m_Zone;
};

TEST_F(InTimeZone, FireDatesAreSecondsSinceTheReferenceDateInUniversalTime)
{
    SetZone("TEST-2");
    const DateTime secondDay = DateTime::New(2001, 1, 2, 0, 0, 0, DateTimeKind::Utc).AddMilliseconds(250);
    struct Case
    {
        DateTime fireDate;
        double seconds;
    };
    const Case cases[] = {
        {DateTime::New(2001, 1, 1, 0, 0, 0, DateTimeKind::Utc), 0.0},
        {DateTime::New(2001, 1, 1, 0, 0, 1, DateTimeKind::Utc).AddMilliseconds(500), 1.5},
        {secondDay, 86400.25},
        // The same wall-clock time in a zone two hours ahead is two hours earlier.
        {DateTime::FromTicks(secondDay.get_Ticks(), DateTimeKind::Local), 86400.25 - 7200},
        {DateTime::FromTicks(secondDay.get_Ticks(), DateTimeKind::Unspecified), 86400.25 - 7200},
        {DateTime::New(2000, 12, 31, 23, 0, 0, DateTimeKind::Utc), -3600.0},
    };
    for (const Case& test : cases)
        EXPECT_DOUBLE_EQ(ScheduledFireDate(test.fireDate), test.seconds) << test.fireDate.ToText();
}

TEST(LocalNotificationApi, SchedulingAddsOneListedEntryAndCancellingAllEmptiesTheList)
{
    NotificationServices::CancelAllLocalNotifications();
    LocalNotification* first = NewNotification();
    first->set_alertBody(System::StringMembers::FromUTF8("Come back"));
    NotificationServices::ScheduleLocalNotification(first);
    lintra::ArrayOf<LocalNotification*>* listed = NotificationServices::get_scheduledLocalNotifications();
    ASSERT_EQ(listed->Length(), 1);
    // Listed wrappers are made without their constructor, each over its own copy.
    EXPECT_NE(listed->Elements()[0]->m_Ptr, 0);
    EXPECT_NE(listed->Elements()[0]->m_Ptr, first->m_Ptr);
    EXPECT_EQ(System::StringMembers::ToUTF8(listed->Elements()[0]->get_alertBody()), "Come back");

    LocalNotification* second = NewNotification();
    NotificationServices::ScheduleLocalNotification(second);
    lintra::ArrayOf<LocalNotification*>* both = NotificationServices::get_scheduledLocalNotifications();
    EXPECT_EQ(both->Length(), 2);

    NotificationServices::CancelAllLocalNotifications();
    EXPECT_EQ(NotificationServices::get_scheduledLocalNotifications()->Length(), 0);
    // The copies are released here rather than by finalisers the test never runs.
    for (lintra::ArrayOf<LocalNotification*>* copies : {listed, both})
        for (int32_t i = 0; i < copies->Length(); ++i)
            copies->Elements()[i]->Destroy();
    first->Destroy();
    second->Destroy();
}
} // namespace
} // namespace LocalNotificationApiTests
