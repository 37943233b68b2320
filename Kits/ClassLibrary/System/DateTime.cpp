#include "Kits/ClassLibrary/System/DateTime.h"

#include "Kits/ClassLibrary/System/String.h"
#include "Runtime/Foundation/Log/FormatString.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace System
{
// clang-format off
LINTRA_STRUCT(TimeSpan, lintra::kCorlibName, "System", "TimeSpan", lintra::kClassPublic | lintra::kClassSerializable)
    LINTRA_FIELD(_ticks, lintra::kFieldPrivate)
LINTRA_STRUCT_END()
LINTRA_STRUCT(DateTime, lintra::kCorlibName, "System", "DateTime", lintra::kClassPublic | lintra::kClassSerializable)
    LINTRA_FIELD(dateData, lintra::kFieldPrivate)
LINTRA_STRUCT_END()
// clang-format on

namespace
{
constexpr int64_t kDaysFrom0001To1970 = 719162;
constexpr int64_t kUnixEpochTicks = kDaysFrom0001To1970 * TimeSpan::TicksPerDay;
constexpr int64_t kMaxAddMilliseconds = 3652059LL * 86400000LL; // the whole calendar, exclusive

// Civil date of a day count from 1970-01-01 and back (proleptic Gregorian calendar).
struct CivilDate
{
    int32_t year;
    int32_t month;
    int32_t day;
};

int64_t DaysFromCivil(int32_t year, int32_t month, int32_t day)
{
    const int64_t y = year - (month <= 2 ? 1 : 0);
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yearOfEra = y - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

CivilDate CivilFromDays(int64_t days)
{
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t mp = (5 * dayOfYear + 2) / 153;
    const int32_t day = static_cast<int32_t>(dayOfYear - (153 * mp + 2) / 5 + 1);
    const int32_t month = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int32_t>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0)), month, day};
}

CivilDate CivilOf(const DateTime& date)
{
    return CivilFromDays(date.get_Ticks() / TimeSpan::TicksPerDay - kDaysFrom0001To1970);
}

DateTime Make(int64_t ticks, DateTimeKind kind)
{
    return DateTime{static_cast<uint64_t>(ticks) | (static_cast<uint64_t>(kind) << 62)};
}

bool TicksInRange(int64_t ticks)
{
    return ticks >= DateTime::MinTicks && ticks <= DateTime::MaxTicks;
}

[[noreturn]] void RaiseOutOfRange(const char* message)
{
    lintra::RaiseNew<ArgumentOutOfRangeException>(message);
}

// Local time minus universal time at the universal instant `utcTicks`.
int64_t LocalOffsetAtUniversal(int64_t utcTicks)
{
    const std::time_t seconds = static_cast<std::time_t>((utcTicks - kUnixEpochTicks) / TimeSpan::TicksPerSecond);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr)
        return 0;
    return static_cast<int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond;
}

// The offset that applies to a local wall-clock time (the one in force at the instant it
// names; the second look settles times next to a daylight-saving change).
int64_t LocalOffsetAtLocal(int64_t localTicks)
{
    const int64_t guess = LocalOffsetAtUniversal(localTicks);
    return LocalOffsetAtUniversal(localTicks - guess);
}

int64_t ClampTicks(int64_t ticks)
{
    return ticks < DateTime::MinTicks ? DateTime::MinTicks : (ticks > DateTime::MaxTicks ? DateTime::MaxTicks : ticks);
}

int64_t UtcNowTicks()
{
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return kUnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count() / 100;
}

TimeSpan Interval(double value, double scale)
{
    if (std::isnan(value))
        lintra::RaiseNew<ArgumentException>("TimeSpan does not accept floating point Not-a-Number values.");
    const double milliseconds = value * scale + (value >= 0 ? 0.5 : -0.5);
    constexpr double kLimit = static_cast<double>(INT64_MAX / TimeSpan::TicksPerMillisecond);
    if (!(milliseconds <= kLimit && milliseconds >= -kLimit))
        lintra::RaiseNew<OverflowException>("TimeSpan overflowed because the duration is too long.");
    return TimeSpan{static_cast<int64_t>(milliseconds) * TimeSpan::TicksPerMillisecond};
}

// Reads 1 to `maxDigits` digits (exactly `maxDigits` when `exact`).
bool ReadNumber(std::string_view text, size_t& at, size_t maxDigits, bool exact, int32_t& value)
{
    size_t digits = 0;
    value = 0;
    while (at < text.size() && digits < maxDigits && text[at] >= '0' && text[at] <= '9')
    {
        value = value * 10 + (text[at++] - '0');
        ++digits;
    }
    return exact ? digits == maxDigits : digits > 0;
}

bool ReadChar(std::string_view text, size_t& at, char c)
{
    if (at < text.size() && text[at] == c)
    {
        ++at;
        return true;
    }
    return false;
}

bool ValidDate(int32_t year, int32_t month, int32_t day)
{
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DateTime::DaysInMonth(year, month);
}
} // namespace

TimeSpan TimeSpan::FromDays(double value)
{
    return Interval(value, 86400000.0);
}
TimeSpan TimeSpan::FromHours(double value)
{
    return Interval(value, 3600000.0);
}
TimeSpan TimeSpan::FromMinutes(double value)
{
    return Interval(value, 60000.0);
}
TimeSpan TimeSpan::FromSeconds(double value)
{
    return Interval(value, 1000.0);
}
TimeSpan TimeSpan::FromMilliseconds(double value)
{
    return Interval(value, 1.0);
}

bool DateTime::IsLeapYear(int32_t year)
{
    if (year < 1 || year > 9999)
        RaiseArgumentOutOfRange("year", "Year must be between 1 and 9999.");
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int32_t DateTime::DaysInMonth(int32_t year, int32_t month)
{
    if (month < 1 || month > 12)
        RaiseArgumentOutOfRange("month", "Month must be between one and twelve.");
    constexpr int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

DateTime DateTime::FromTicks(int64_t ticks, DateTimeKind kind)
{
    if (!TicksInRange(ticks))
        RaiseArgumentOutOfRange("ticks", "Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
    return Make(ticks, kind);
}

DateTime DateTime::New(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                       DateTimeKind kind)
{
    if (!ValidDate(year, month, day))
        RaiseOutOfRange("Year, Month, and Day parameters describe an un-representable DateTime.");
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        RaiseOutOfRange("Hour, Minute, and Second parameters describe an un-representable DateTime.");
    const int64_t days = DaysFromCivil(year, month, day) + kDaysFrom0001To1970;
    return Make(days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
                    second * TimeSpan::TicksPerSecond,
                kind);
}

DateTime DateTime::get_UtcNow()
{
    return Make(UtcNowTicks(), DateTimeKind::Utc);
}

DateTime DateTime::get_Now()
{
    const int64_t utc = UtcNowTicks();
    return Make(ClampTicks(utc + LocalOffsetAtUniversal(utc)), DateTimeKind::Local);
}

int32_t DateTime::get_Year() const
{
    return CivilOf(*this).year;
}

int32_t DateTime::get_Month() const
{
    return CivilOf(*this).month;
}

int32_t DateTime::get_Day() const
{
    return CivilOf(*this).day;
}

DateTime DateTime::get_Date() const
{
    return Make(get_Ticks() - get_Ticks() % TimeSpan::TicksPerDay, get_Kind());
}

DateTime DateTime::AddTicks(int64_t value) const
{
    int64_t ticks = 0;
    if (__builtin_add_overflow(get_Ticks(), value, &ticks) || !TicksInRange(ticks))
        RaiseArgumentOutOfRange("value", "The added or subtracted value results in an un-representable DateTime.");
    return Make(ticks, get_Kind());
}

DateTime DateTime::AddMilliseconds(double value) const
{
    // Rounded to the millisecond, as the class library does for every fractional add.
    const double milliseconds = value + (value >= 0 ? 0.5 : -0.5);
    if (!(milliseconds > -static_cast<double>(kMaxAddMilliseconds) && milliseconds < static_cast<double>(kMaxAddMilliseconds)))
        RaiseArgumentOutOfRange("value", "Value to add was out of range.");
    return AddTicks(static_cast<int64_t>(milliseconds) * TimeSpan::TicksPerMillisecond);
}

DateTime DateTime::AddSeconds(double value) const
{
    return AddMilliseconds(value * 1000.0);
}

DateTime DateTime::AddMinutes(double value) const
{
    return AddMilliseconds(value * 60000.0);
}

DateTime DateTime::AddHours(double value) const
{
    return AddMilliseconds(value * 3600000.0);
}

DateTime DateTime::AddDays(double value) const
{
    return AddMilliseconds(value * 86400000.0);
}

DateTime DateTime::ToUniversalTime() const
{
    if (get_Kind() == DateTimeKind::Utc)
        return *this;
    return Make(ClampTicks(get_Ticks() - LocalOffsetAtLocal(get_Ticks())), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const
{
    if (get_Kind() == DateTimeKind::Local)
        return *this;
    return Make(ClampTicks(get_Ticks() + LocalOffsetAtUniversal(get_Ticks())), DateTimeKind::Local);
}

std::string DateTime::ToText() const
{
    const CivilDate date = CivilOf(*this);
    return FormatString("%02d/%02d/%04d %02d:%02d:%02d", date.month, date.day, date.year, get_Hour(), get_Minute(),
                        get_Second());
}

String* DateTime::ToString() const
{
    return StringMembers::FromUTF8(ToText());
}

bool DateTime::TryParse(std::string_view text, DateTime& result)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    size_t at = 0;
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    int32_t first = 0;
    if (!ReadNumber(text, at, 4, false, first))
        return false;
    bool isoDate = false;
    if (at == 4 && ReadChar(text, at, '-'))
    {
        isoDate = true;
        year = first;
        if (!ReadNumber(text, at, 2, false, month) || !ReadChar(text, at, '-') || !ReadNumber(text, at, 2, false, day))
            return false;
    }
    else
    {
        month = first;
        if (at > 2 || !ReadChar(text, at, '/') || !ReadNumber(text, at, 2, false, day) || !ReadChar(text, at, '/') ||
            !ReadNumber(text, at, 4, true, year))
            return false;
    }
    int64_t fractionTicks = 0;
    bool zoned = false;
    int32_t zoneMinutes = 0;
    if (at < text.size())
    {
        // The ISO form: "T" between date and time, a fraction of the second, a zone.
        const bool iso = isoDate && ReadChar(text, at, 'T');
        if (!iso)
        {
            if (!ReadChar(text, at, ' '))
                return false;
            while (ReadChar(text, at, ' '))
            {
            }
        }
        if (!ReadNumber(text, at, 2, false, hour) || !ReadChar(text, at, ':') || !ReadNumber(text, at, 2, false, minute))
            return false;
        if (ReadChar(text, at, ':') && !ReadNumber(text, at, 2, false, second))
            return false;
        if (iso && ReadChar(text, at, '.'))
        {
            int64_t scale = TimeSpan::TicksPerSecond;
            const size_t digits = at;
            while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            {
                scale /= 10;
                fractionTicks += (text[at] - '0') * scale;
                ++at;
            }
            if (at == digits)
                return false;
        }
        if (iso && ReadChar(text, at, 'Z'))
            zoned = true;
        else if (iso && at < text.size() && (text[at] == '+' || text[at] == '-'))
        {
            const int32_t sign = text[at] == '-' ? -1 : 1;
            ++at;
            int32_t zoneHours = 0;
            int32_t zoneRest = 0;
            if (!ReadNumber(text, at, 2, true, zoneHours))
                return false;
            ReadChar(text, at, ':');
            if (!ReadNumber(text, at, 2, true, zoneRest) || zoneHours > 14 || zoneRest > 59)
                return false;
            zoned = true;
            zoneMinutes = sign * (zoneHours * 60 + zoneRest);
        }
    }
    if (at != text.size() || !ValidDate(year, month, day) || hour > 23 || minute > 59 || second > 59)
        return false;
    result = New(year, month, day, hour, minute, second);
    if (fractionTicks != 0)
        result = result.AddTicks(fractionTicks);
    if (zoned)
    {
        const int64_t ticks = result.get_Ticks() - zoneMinutes * TimeSpan::TicksPerMinute;
        if (ticks < MinTicks || ticks > MaxTicks)
            return false;
        result = Make(ticks, DateTimeKind::Utc);
    }
    return true;
}

int64_t DateTime::ToFileTimeUtc() const
{
    const int64_t ticks = ToUniversalTime().get_Ticks() - kFileTimeOffsetTicks;
    if (ticks < 0)
        RaiseArgumentOutOfRange("date", "Not a valid Win32 FileTime.");
    return ticks;
}

DateTime DateTime::Parse(String* text)
{
    if (text == nullptr)
        RaiseArgumentNull("s");
    DateTime result{};
    if (!TryParse(StringMembers::ToUTF8(text), result))
        lintra::RaiseNew<FormatException>("String was not recognized as a valid DateTime.");
    return result;
}
} // namespace System
