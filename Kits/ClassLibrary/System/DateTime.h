#pragma once

#include "Kits/ClassLibrary/System/Exceptions.h"

#include <cstdint>
#include <string>

// System.DateTime and System.TimeSpan as the scripts use them: the clock (local and UTC),
// calendar parts, arithmetic, conversion between local and universal time, and the default
// text of a date-time with its parser. Ticks are 100-nanosecond units; a date-time counts them
// from 0001-01-01 00:00:00 in the Gregorian calendar. Texts use the invariant culture, as the
// engine's numbers do.
namespace System
{
enum class DateTimeKind : int32_t
{
    Unspecified = 0,
    Utc = 1,
    Local = 2,
};

struct TimeSpan
{
    static constexpr int64_t TicksPerMillisecond = 10000;
    static constexpr int64_t TicksPerSecond = TicksPerMillisecond * 1000;
    static constexpr int64_t TicksPerMinute = TicksPerSecond * 60;
    static constexpr int64_t TicksPerHour = TicksPerMinute * 60;
    static constexpr int64_t TicksPerDay = TicksPerHour * 24;

    int64_t _ticks;

    int64_t get_Ticks() const { return _ticks; }
    // Whole parts, truncated toward zero, with the sign of the span.
    int32_t get_Days() const { return static_cast<int32_t>(_ticks / TicksPerDay); }
    int32_t get_Hours() const { return static_cast<int32_t>(_ticks / TicksPerHour % 24); }
    int32_t get_Minutes() const { return static_cast<int32_t>(_ticks / TicksPerMinute % 60); }
    int32_t get_Seconds() const { return static_cast<int32_t>(_ticks / TicksPerSecond % 60); }
    int32_t get_Milliseconds() const { return static_cast<int32_t>(_ticks / TicksPerMillisecond % 1000); }
    double get_TotalDays() const { return static_cast<double>(_ticks) / TicksPerDay; }
    double get_TotalHours() const { return static_cast<double>(_ticks) / TicksPerHour; }
    double get_TotalMinutes() const { return static_cast<double>(_ticks) / TicksPerMinute; }
    double get_TotalSeconds() const { return static_cast<double>(_ticks) / TicksPerSecond; }
    double get_TotalMilliseconds() const { return static_cast<double>(_ticks) / TicksPerMillisecond; }

    // The value rounded to the millisecond; a span beyond Int64 ticks raises
    // System.OverflowException, NaN System.ArgumentException.
    static TimeSpan FromDays(double value);
    static TimeSpan FromHours(double value);
    static TimeSpan FromMinutes(double value);
    static TimeSpan FromSeconds(double value);
    static TimeSpan FromMilliseconds(double value);

    friend bool operator==(TimeSpan, TimeSpan) = default;
    friend auto operator<=>(TimeSpan, TimeSpan) = default;
};

struct DateTime
{
    static constexpr int64_t MinTicks = 0;
    static constexpr int64_t MaxTicks = 3155378975999999999; // 9999-12-31 23:59:59.9999999

    // The ticks in the low 62 bits, the kind in the top two, as the class library keeps them.
    uint64_t dateData;

    // A date-time of the given ticks; ticks outside MinValue..MaxValue raise
    // System.ArgumentOutOfRangeException.
    static DateTime FromTicks(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    // Components out of range raise System.ArgumentOutOfRangeException.
    static DateTime New(int32_t year, int32_t month, int32_t day, int32_t hour = 0, int32_t minute = 0,
                        int32_t second = 0, DateTimeKind kind = DateTimeKind::Unspecified);
    static DateTime get_MinValue() { return DateTime{0}; }
    static DateTime get_MaxValue() { return DateTime{static_cast<uint64_t>(MaxTicks)}; }
    static DateTime get_Now();
    static DateTime get_UtcNow();
    static bool IsLeapYear(int32_t year);
    static int32_t DaysInMonth(int32_t year, int32_t month);

    int64_t get_Ticks() const { return static_cast<int64_t>(dateData & 0x3FFFFFFFFFFFFFFFull); }
    DateTimeKind get_Kind() const { return static_cast<DateTimeKind>(dateData >> 62); }
    int32_t get_Year() const;
    int32_t get_Month() const;
    int32_t get_Day() const;
    int32_t get_Hour() const { return static_cast<int32_t>(get_Ticks() / TimeSpan::TicksPerHour % 24); }
    int32_t get_Minute() const { return static_cast<int32_t>(get_Ticks() / TimeSpan::TicksPerMinute % 60); }
    int32_t get_Second() const { return static_cast<int32_t>(get_Ticks() / TimeSpan::TicksPerSecond % 60); }
    int32_t get_Millisecond() const { return static_cast<int32_t>(get_Ticks() / TimeSpan::TicksPerMillisecond % 1000); }
    DateTime get_Date() const;
    TimeSpan get_TimeOfDay() const { return TimeSpan{get_Ticks() % TimeSpan::TicksPerDay}; }

    // The result keeps the kind. The double forms round the value to the millisecond first; a
    // result outside MinValue..MaxValue raises System.ArgumentOutOfRangeException.
    DateTime Add(TimeSpan value) const { return AddTicks(value._ticks); }
    DateTime AddTicks(int64_t value) const;
    DateTime AddMilliseconds(double value) const;
    DateTime AddSeconds(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddDays(double value) const;
    // The kinds are not compared: only the ticks count.
    TimeSpan Subtract(DateTime value) const { return TimeSpan{get_Ticks() - value.get_Ticks()}; }
    DateTime Subtract(TimeSpan value) const { return AddTicks(-value._ticks); }

    // A Utc date-time stays as it is; Local and Unspecified ones are taken as local time.
    DateTime ToUniversalTime() const;
    // A Local date-time stays as it is; Utc and Unspecified ones are taken as universal time.
    DateTime ToLocalTime() const;

    // "MM/dd/yyyy HH:mm:ss" (short date, a blank, long time, no zone).
    std::string ToText() const;
    String* ToString() const;
    // Reads the text ToString gives (the time may be left out), "yyyy-MM-dd[ HH:mm:ss]" or the
    // ISO form "yyyy-MM-ddTHH:mm[:ss[.fraction]][Z|+hh:mm|-hh:mm]"; blanks around it are ignored.
    // The result's kind is Unspecified, except that a text with a zone gives the Utc date-time
    // of that instant. Null raises System.ArgumentNullException, anything else
    // System.FormatException.
    static DateTime Parse(String* text);
    static bool TryParse(std::string_view text, DateTime& result);
    // 100-nanosecond intervals since 1601-01-01 in universal time; an earlier date-time raises
    // System.ArgumentOutOfRangeException.
    int64_t ToFileTimeUtc() const;
    static constexpr int64_t kFileTimeOffsetTicks = 504911232000000000; // 1601-01-01

    friend bool operator==(DateTime a, DateTime b) { return a.get_Ticks() == b.get_Ticks(); }
    friend auto operator<=>(DateTime a, DateTime b) { return a.get_Ticks() <=> b.get_Ticks(); }
    friend TimeSpan operator-(DateTime a, DateTime b) { return a.Subtract(b); }
    friend DateTime operator-(DateTime a, TimeSpan b) { return a.Subtract(b); }
    friend DateTime operator+(DateTime a, TimeSpan b) { return a.Add(b); }
};
} // namespace System
