#include "Kits/ClassLibrary/System/DateTime.h"
#include "Tests/ClassLibrary/ClassLibraryTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

using namespace System;
namespace SM = System::StringMembers;

TEST(DateTime, CalendarDatesAndTicksConvertBothWays)
{
    const struct
    {
        int32_t year, month, day, hour, minute, second;
        int64_t ticks;
    } cases[] = {
        {1, 1, 1, 0, 0, 0, 0},
        {1970, 1, 1, 0, 0, 0, 621355968000000000},
        {2001, 1, 1, 0, 0, 0, 631139040000000000},
        {2000, 2, 29, 23, 59, 59, 630874655990000000},
        {2100, 3, 1, 0, 0, 0, 662431392000000000},
        {9999, 12, 31, 23, 59, 59, DateTime::MaxTicks - 9999999},
    };
    for (const auto& c : cases)
    {
        const DateTime date = DateTime::New(c.year, c.month, c.day, c.hour, c.minute, c.second, DateTimeKind::Utc);
        EXPECT_EQ(date.get_Ticks(), c.ticks) << c.year;
        EXPECT_EQ(date.get_Kind(), DateTimeKind::Utc);
        const DateTime back = DateTime::FromTicks(c.ticks);
        EXPECT_EQ(back.get_Year(), c.year);
        EXPECT_EQ(back.get_Month(), c.month);
        EXPECT_EQ(back.get_Day(), c.day);
        EXPECT_EQ(back.get_Hour(), c.hour);
        EXPECT_EQ(back.get_Minute(), c.minute);
        EXPECT_EQ(back.get_Second(), c.second);
    }
    EXPECT_EQ(DateTime::get_MinValue().get_Ticks(), 0);
    EXPECT_EQ(DateTime::get_MaxValue().get_Ticks(), DateTime::MaxTicks);
}

TEST(DateTime, UnrepresentableDatesRaiseArgumentOutOfRange)
{
    const int32_t bad[][6] = {{2001, 2, 29, 0, 0, 0}, {0, 1, 1, 0, 0, 0},  {10000, 1, 1, 0, 0, 0},
                              {2000, 13, 1, 0, 0, 0}, {2000, 4, 31, 0, 0, 0}, {2000, 1, 1, 24, 0, 0},
                              {2000, 1, 1, 0, 60, 0}, {2000, 1, 1, 0, 0, -1}};
    for (const auto& c : bad)
        RaisedMessage<ArgumentOutOfRangeException>([&] { DateTime::New(c[0], c[1], c[2], c[3], c[4], c[5]); });
    RaisedMessage<ArgumentOutOfRangeException>([] { DateTime::FromTicks(-1); });
    RaisedMessage<ArgumentOutOfRangeException>([] { DateTime::get_MaxValue().AddTicks(1); });
    RaisedMessage<ArgumentOutOfRangeException>([] { DateTime::get_MinValue().AddSeconds(-1); });
    RaisedMessage<ArgumentOutOfRangeException>([] { DateTime::get_MinValue().AddDays(1e300); });
}

TEST(DateTime, ArithmeticRoundsFractionsToTheMillisecondAndSpansIgnoreTheKind)
{
    const DateTime start = DateTime::New(2024, 2, 28, 22, 0, 0, DateTimeKind::Local);
    const DateTime later = start.AddDays(1.5);
    EXPECT_EQ(later.get_Day(), 1);
    EXPECT_EQ(later.get_Month(), 3) << "2024 is a leap year";
    EXPECT_EQ(later.get_Kind(), DateTimeKind::Local);
    EXPECT_EQ(start.AddMilliseconds(0.4), start);
    EXPECT_EQ(start.AddMilliseconds(0.5).get_Ticks() - start.get_Ticks(), TimeSpan::TicksPerMillisecond);
    EXPECT_EQ(start.AddMilliseconds(-0.5).get_Ticks() - start.get_Ticks(), -TimeSpan::TicksPerMillisecond);

    const DateTime evening = DateTime::New(2024, 2, 29, 22, 0, 0, DateTimeKind::Local);
    const TimeSpan span = DateTime::New(2024, 3, 1, 0, 1, 30, DateTimeKind::Utc) - evening;
    EXPECT_DOUBLE_EQ(span.get_TotalMinutes(), 121.5);
    EXPECT_DOUBLE_EQ(span.get_TotalSeconds(), 7290.0);
    EXPECT_DOUBLE_EQ(span.get_TotalDays(), 7290.0 / 86400.0);
    EXPECT_EQ(span.get_Hours(), 2);
    EXPECT_EQ(span.get_Minutes(), 1);
    EXPECT_EQ(span.get_Seconds(), 30);
    const TimeSpan back = evening - DateTime::New(2024, 2, 29, 22, 1, 30);
    EXPECT_EQ(back.get_Days(), 0);
    EXPECT_EQ(back.get_Minutes(), -1) << "parts keep the span's sign";
    EXPECT_EQ(back.get_Seconds(), -30);
    EXPECT_EQ(evening + span - span, evening);

    EXPECT_EQ(TimeSpan::FromSeconds(1.0005).get_Ticks(), 10010000);
    EXPECT_EQ(TimeSpan::FromDays(-0.5).get_Ticks(), -TimeSpan::TicksPerDay / 2);
    RaisedMessage<ArgumentException>([] { TimeSpan::FromDays(std::nan("")); });
    RaisedMessage<OverflowException>([] { TimeSpan::FromDays(1e30); });
}

TEST(DateTime, DefaultTextIsShortDateAndLongTimeAndParsesBack)
{
    const DateTime date = DateTime::New(2024, 1, 2, 13, 5, 9, DateTimeKind::Utc);
    EXPECT_EQ(SM::ToUTF8(date.ToString()), "01/02/2024 13:05:09");
    const DateTime parsed = DateTime::Parse(date.ToString());
    EXPECT_EQ(parsed, date);
    EXPECT_EQ(parsed.get_Kind(), DateTimeKind::Unspecified);

    const struct
    {
        const char* text;
        int64_t ticks;
    } good[] = {
        {"  1/2/2024 1:05:09 ", DateTime::New(2024, 1, 2, 1, 5, 9).get_Ticks()},
        {"12/31/9999", DateTime::New(9999, 12, 31).get_Ticks()},
        {"2024-03-01 00:01", DateTime::New(2024, 3, 1, 0, 1, 0).get_Ticks()},
    };
    for (const auto& c : good)
        EXPECT_EQ(DateTime::Parse(SM::FromUTF8(c.text)).get_Ticks(), c.ticks) << c.text;

    for (const char* bad : {"", "13/01/2024 00:00:00", "02/30/2024", "01/02/24", "01/02/2024 24:00:00",
                            "01/02/2024 10", "01/02/2024x", "2024-1-2-3", "01/02/2024 10:00:00 PM"})
        EXPECT_EQ(RaisedMessage<FormatException>([&] { DateTime::Parse(SM::FromUTF8(bad)); }),
                  "String was not recognized as a valid DateTime.")
            << bad;
    RaisedMessage<ArgumentNullException>([] { DateTime::Parse(nullptr); });
}

// The ISO form the services write: a zone makes the Utc date-time of that instant; without
// one the date-time stays Unspecified. Its file time counts from 1601 in universal time.
TEST(DateTime, IsoTextsWithZonesParseToTheirInstant)
{
    const struct
    {
        const char* text;
        DateTime expected;
        DateTimeKind kind;
    } good[] = {
        {"2014-02-03T09:00:00Z", DateTime::New(2014, 2, 3, 9, 0, 0, DateTimeKind::Utc), DateTimeKind::Utc},
        {"2014-02-03T10:30:00+01:30", DateTime::New(2014, 2, 3, 9, 0, 0, DateTimeKind::Utc), DateTimeKind::Utc},
        {"2014-02-03T04:00:00-0500", DateTime::New(2014, 2, 3, 9, 0, 0, DateTimeKind::Utc), DateTimeKind::Utc},
        {"2014-12-31T23:59:59.5Z", DateTime::New(2014, 12, 31, 23, 59, 59, DateTimeKind::Utc).AddTicks(5000000),
         DateTimeKind::Utc},
        {"2014-02-03T09:00", DateTime::New(2014, 2, 3, 9, 0, 0), DateTimeKind::Unspecified},
    };
    for (const auto& c : good)
    {
        DateTime parsed{};
        ASSERT_TRUE(DateTime::TryParse(c.text, parsed)) << c.text;
        EXPECT_EQ(parsed.get_Ticks(), c.expected.get_Ticks()) << c.text;
        EXPECT_EQ(parsed.get_Kind(), c.kind) << c.text;
    }
    for (const char* bad : {"2014-02-03T", "2014-02-03T09:00:00.Z", "2014-02-03T09:00:00+25:00", "01/02/2014T09:00",
                            "2014-02-03T09:00:00Q", "0001-01-01T00:00:00+01:00"})
    {
        DateTime parsed{};
        EXPECT_FALSE(DateTime::TryParse(bad, parsed)) << bad;
    }
    EXPECT_EQ(DateTime::New(1601, 1, 1, 0, 0, 0, DateTimeKind::Utc).ToFileTimeUtc(), 0);
    EXPECT_EQ(DateTime::New(2014, 2, 3, 9, 0, 0, DateTimeKind::Utc).ToFileTimeUtc(), 130358916000000000);
    RaisedMessage<ArgumentOutOfRangeException>([] { DateTime::New(1600, 12, 31, 0, 0, 0, DateTimeKind::Utc).ToFileTimeUtc(); });
}

namespace
{
// A fixed time zone with daylight saving (UTC-5, UTC-4 from the second Sunday of March to the
// first Sunday of November) for the length of a test.
class DateTimeInZone : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* zone = std::getenv("TZ");
        m_HadZone = zone != nullptr;
        if (m_HadZone)
            m_Zone = zone;
        setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
        tzset();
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
} // namespace

TEST_F(DateTimeInZone, LocalAndUniversalTimeFollowTheZoneAndTheKind)
{
    const struct
    {
        int32_t month, utcHour, localHour;
    } cases[] = {{1, 12, 7}, {7, 12, 8}};
    for (const auto& c : cases)
    {
        const DateTime utc = DateTime::New(2024, c.month, 1, c.utcHour, 0, 0, DateTimeKind::Utc);
        const DateTime local = utc.ToLocalTime();
        EXPECT_EQ(local.get_Hour(), c.localHour);
        EXPECT_EQ(local.get_Kind(), DateTimeKind::Local);
        EXPECT_EQ(local.ToUniversalTime(), utc);
        EXPECT_EQ(local.ToUniversalTime().get_Kind(), DateTimeKind::Utc);
        // An unspecified date-time is local time on the way out and universal time on the way in.
        const DateTime unspecified = DateTime::New(2024, c.month, 1, c.localHour, 0, 0);
        EXPECT_EQ(unspecified.ToUniversalTime(), utc);
        EXPECT_EQ(DateTime::New(2024, c.month, 1, c.utcHour, 0, 0).ToLocalTime(), local);
    }
    const DateTime utc = DateTime::New(2024, 7, 1, 12, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(utc.ToUniversalTime().get_Ticks(), utc.get_Ticks());
    EXPECT_EQ(DateTime::get_MinValue().ToUniversalTime().get_Ticks(), DateTime::get_MinValue().get_Ticks() + 5 * TimeSpan::TicksPerHour);
    EXPECT_EQ(DateTime::get_MinValue().ToLocalTime().get_Ticks(), 0) << "clamped to the smallest date-time";

    const DateTime now = DateTime::get_Now();
    const DateTime utcNow = DateTime::get_UtcNow();
    EXPECT_EQ(now.get_Kind(), DateTimeKind::Local);
    EXPECT_EQ(utcNow.get_Kind(), DateTimeKind::Utc);
    EXPECT_LT(std::abs((now.ToUniversalTime() - utcNow).get_TotalMinutes()), 1.0);
}
