#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "Tests/ClassLibrary/ClassLibraryTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using namespace System;
namespace SM = System::StringMembers;

namespace
{
std::string FormatOne(Object* value, const std::string& format)
{
    return SM::ToUTF8(SM::Format(SM::FromUTF8("{0:" + format + "}"), value));
}
} // namespace

TEST(ClassLibraryFormat, TheGamesTimerTextPadsSecondsToTwoDigits)
{
    EXPECT_EQ(SM::ToUTF8(SM::Format(SM::FromUTF8("{0:0}:{1:00}"), lintra::BoxValue(1), lintra::BoxValue(5))), "1:05");
    // The timer passes floored floats.
    EXPECT_EQ(SM::ToUTF8(SM::Format(SM::FromUTF8("{0:0}:{1:00}"), lintra::BoxValue(1.0f), lintra::BoxValue(59.0f))), "1:59");
    EXPECT_EQ(SM::ToUTF8(SM::Format(SM::FromUTF8("{0:0}:{1:00}"), lintra::BoxValue(0.0f), lintra::BoxValue(0.0f))), "0:00");
}

TEST(ClassLibraryFormat, CustomNumericFormats)
{
    struct Case
    {
        Object* value;
        const char* format;
        const char* expected;
    };
    const std::vector<Case> cases = {
        // Zero placeholders pad; extra integer digits are all written; rounding is half away from zero.
        {lintra::BoxValue(5), "0", "5"},
        {lintra::BoxValue(1234), "0", "1234"},
        {lintra::BoxValue(7), "00", "07"},
        {lintra::BoxValue(123), "00", "123"},
        {lintra::BoxValue(uint8_t{200}), "0000", "0200"},
        {lintra::BoxValue(2.5), "0", "3"},
        {lintra::BoxValue(-2.5), "0", "-3"},
        {lintra::BoxValue(0.4), "0", "0"},
        {lintra::BoxValue(-0.4), "0", "0"},
        {lintra::BoxValue(-0.0), "0.0", "0.0"},
        {lintra::BoxValue(3.14159f), "0.0", "3.1"},
        {lintra::BoxValue(0.05f), "0.0", "0.1"},
        {lintra::BoxValue(0.012), "0.000", "0.012"},
        {lintra::BoxValue(2), "0.00", "2.00"},
        {lintra::BoxValue(1.005), "0.00", "1.01"},
        {lintra::BoxValue(0.125f), "0.00", "0.13"},
        {lintra::BoxValue(3.14159), "00.00", "03.14"},
        {lintra::BoxValue(123.456), "00.00", "123.46"},
        {lintra::BoxValue(-1.5f), "00.00", "-01.50"},
        // Digit placeholders write nothing for leading or trailing zeros, nor a bare point.
        {lintra::BoxValue(0), "#", ""},
        {lintra::BoxValue(42), "#", "42"},
        {lintra::BoxValue(0.5), "#", "1"},
        {lintra::BoxValue(3.14159), "#.##", "3.14"},
        {lintra::BoxValue(0.5), "#.##", ".5"},
        {lintra::BoxValue(2.0f), "#.##", "2"},
        {lintra::BoxValue(0.001), "#.##", ""},
        {lintra::BoxValue(1.10), "0.0#", "1.1"},
        {lintra::BoxValue(1.125), "0.0#", "1.13"},
        // Groups of three; commas ending the integer part divide by a thousand.
        {lintra::BoxValue(1234567), "#,##0", "1,234,567"},
        {lintra::BoxValue(999), "#,##0", "999"},
        {lintra::BoxValue(0), "#,##0", "0"},
        {lintra::BoxValue(-1234), "#,##0", "-1,234"},
        {lintra::BoxValue(1234.5), "#,##0", "1,235"},
        {lintra::BoxValue(INT64_MIN), "#,##0", "-9,223,372,036,854,775,808"},
        {lintra::BoxValue(1234), "#,#", "1,234"},
        {lintra::BoxValue(5), "#,#", "5"},
        {lintra::BoxValue(0), "#,#", ""},
        {lintra::BoxValue(1234567.891), "#,##0.00", "1,234,567.89"},
        {lintra::BoxValue(12345678), "0,,", "12"},
        {lintra::BoxValue(1234567), "#,##0,K", "1,235K"},
        // Percent and per mille scale the value.
        {lintra::BoxValue(0.25), "0%", "25%"},
        {lintra::BoxValue(0.125f), "0%", "13%"},
        {lintra::BoxValue(1), "0%", "100%"},
        {lintra::BoxValue(0.0125), "0.0%", "1.3%"},
        {lintra::BoxValue(0.0125), "0\xE2\x80\xB0", "13\xE2\x80\xB0"},
        // Literal text; the minus sign goes first.
        {lintra::BoxValue(7), "0' pts'", "7 pts"},
        {lintra::BoxValue(5), "\\#0", "#5"},
        {lintra::BoxValue(5), "\"#,0.\"0", "#,0.5"},
        {lintra::BoxValue(-5), "$0", "-$5"},
        {lintra::BoxValue(90), "0 s", "90 s"},
        // Sections: positive; negative (no minus of its own); zero, also for what rounds to zero.
        {lintra::BoxValue(1.25), "0.0;(0.0);zero", "1.3"},
        {lintra::BoxValue(-1.25), "0.0;(0.0);zero", "(1.3)"},
        {lintra::BoxValue(0), "0.0;(0.0);zero", "zero"},
        {lintra::BoxValue(-0.01), "0.0;(0.0);zero", "zero"},
        {lintra::BoxValue(-0.01), "0.0;(0.0)", "0.0"},
        {lintra::BoxValue(-5), "#;minus #", "minus 5"},
        {lintra::BoxValue(-5), "0;;zero", "-5"},
        {lintra::BoxValue(0), "0;-0;'none';ignored", "none"},
        {lintra::BoxValue(15), "0';'0", "1;5"},
        // Non-finite values keep their names; standard formats stay standard.
        {lintra::BoxValue(std::nan("")), "0.00", "NaN"},
        {lintra::BoxValue(-INFINITY), "#,##0", "-Infinity"},
        {lintra::BoxValue(1234567), "n0", "1,234,567"},
        {lintra::BoxValue(3.14159f), "F1", "3.1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatOne(c.value, c.format), c.expected) << c.format;
}
