#include "Kits/ClassLibrary/System/Number.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Tests/ClassLibrary/ClassLibraryTestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace System;
namespace SM = System::StringMembers;

namespace
{
enum class Outcome
{
    Value,
    Format,
    Overflow,
};

struct IntCase
{
    const char* text;
    Outcome outcome;
    int64_t value;
};

struct RealCase
{
    const char* text;
    Outcome outcome;
    double value;
};

template <class Parse>
Outcome OutcomeOf(Parse&& parse)
{
    try
    {
        parse();
        return Outcome::Value;
    }
    catch (lintra::ManagedException& thrown)
    {
        if (lintra::ExceptionIsInstance(thrown, &lintra::ClassStorage<FormatException>()))
            return Outcome::Format;
        EXPECT_TRUE(lintra::ExceptionIsInstance(thrown, &lintra::ClassStorage<OverflowException>()));
        return Outcome::Overflow;
    }
}
} // namespace

TEST(NumberParse, Int32AndInt64TakeIntegerStyleText)
{
    const std::vector<IntCase> cases = {
        {"0", Outcome::Value, 0},
        {"42", Outcome::Value, 42},
        {"-17", Outcome::Value, -17},
        {"+8", Outcome::Value, 8},
        {"  12 \t\r\n", Outcome::Value, 12},
        {"007", Outcome::Value, 7},
        {"-0", Outcome::Value, 0},
        {"2147483647", Outcome::Value, 2147483647},
        {"-2147483648", Outcome::Value, -2147483648LL},
        {"2147483648", Outcome::Overflow, 0},
        {"-2147483649", Outcome::Overflow, 0},
        {"99999999999999999999999", Outcome::Overflow, 0},
        {"", Outcome::Format, 0},
        {"   ", Outcome::Format, 0},
        {"-", Outcome::Format, 0},
        {"+-1", Outcome::Format, 0},
        {"1 2", Outcome::Format, 0},
        {"1.0", Outcome::Format, 0},
        {"1,000", Outcome::Format, 0},
        {"0x10", Outcome::Format, 0},
        {"12a", Outcome::Format, 0},
        {"99999999999x", Outcome::Format, 0}, // malformed wins over too large
        {"\xc2\xa0" "5", Outcome::Format, 0},  // only the blank and tab to carriage return are white space
        {"\xef\xbc\x95", Outcome::Format, 0},  // a full-width digit is no digit
    };
    for (const IntCase& c : cases)
    {
        String* text = SM::FromUTF8(c.text);
        int32_t parsed = -1;
        EXPECT_EQ(OutcomeOf([&] { parsed = Int32Members::Parse(text); }), c.outcome) << '"' << c.text << '"';
        int32_t tried = -1;
        EXPECT_EQ(Int32Members::TryParse(text, tried), c.outcome == Outcome::Value) << c.text;
        if (c.outcome == Outcome::Value)
        {
            EXPECT_EQ(parsed, c.value) << c.text;
            EXPECT_EQ(tried, c.value) << c.text;
        }
        else
            EXPECT_EQ(tried, 0) << c.text;
    }
    EXPECT_EQ(Int64Members::Parse(SM::FromUTF8("-9223372036854775808")), INT64_MIN);
    EXPECT_EQ(Int64Members::Parse(SM::FromUTF8(" 2147483648 ")), 2147483648LL);
    EXPECT_EQ(OutcomeOf([] { Int64Members::Parse(SM::FromUTF8("9223372036854775808")); }), Outcome::Overflow);
    EXPECT_EQ(RaisedMessage<OverflowException>([] { Int32Members::Parse(SM::FromUTF8("3000000000")); }),
              "Value was either too large or too small for an Int32.");
    EXPECT_EQ(RaisedMessage<FormatException>([] { Int32Members::Parse(SM::FromUTF8("x")); }),
              "Input string was not in a correct format.");
    EXPECT_EQ(RaisedMessage<ArgumentNullException>([] { Int32Members::Parse(nullptr); }), "Value cannot be null.\nParameter name: s");
    int32_t untouched = 5;
    EXPECT_FALSE(Int32Members::TryParse(static_cast<String*>(nullptr), untouched));
    EXPECT_EQ(untouched, 0);
}

TEST(NumberParse, SingleAndDoubleTakeFloatStyleTextInTheInvariantCulture)
{
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<RealCase> cases = {
        {"0", Outcome::Value, 0.0},
        {"12.5", Outcome::Value, 12.5},
        {"-1", Outcome::Value, -1.0},
        {"+.5", Outcome::Value, 0.5},
        {"5.", Outcome::Value, 5.0},
        {" 1e3 ", Outcome::Value, 1000.0},
        {"2.5E-2", Outcome::Value, 0.025},
        {"1e+2", Outcome::Value, 100.0},
        {"1,234.5", Outcome::Value, 1234.5}, // group separators in the whole part
        {"1,,2", Outcome::Value, 12.0},
        {"Infinity", Outcome::Value, inf},
        {"-Infinity", Outcome::Value, -inf},
        {" Infinity ", Outcome::Value, inf},
        {"1e-400", Outcome::Value, 0.0}, // too small reads as zero
        {"1e400", Outcome::Overflow, 0},
        {"-1e309", Outcome::Overflow, 0},
        {"", Outcome::Format, 0},
        {".", Outcome::Format, 0},
        {"-", Outcome::Format, 0},
        {"1e", Outcome::Format, 0},
        {"1e+", Outcome::Format, 0},
        {",5", Outcome::Format, 0},
        {"1.5.2", Outcome::Format, 0},
        {"1,5e,3", Outcome::Format, 0},
        {"12,5.", Outcome::Value, 125.0},
        {"infinity", Outcome::Format, 0},
        {"+Infinity", Outcome::Format, 0},
        {"nan", Outcome::Format, 0},
        {"0x1p3", Outcome::Format, 0},
        {"1 000", Outcome::Format, 0},
        {"1.5f", Outcome::Format, 0},
    };
    for (const RealCase& c : cases)
    {
        String* text = SM::FromUTF8(c.text);
        double parsed = -1;
        EXPECT_EQ(OutcomeOf([&] { parsed = DoubleMembers::Parse(text); }), c.outcome) << '"' << c.text << '"';
        double tried = -1;
        EXPECT_EQ(DoubleMembers::TryParse(text, tried), c.outcome == Outcome::Value) << c.text;
        if (c.outcome == Outcome::Value)
        {
            EXPECT_EQ(parsed, c.value) << c.text;
            EXPECT_EQ(tried, c.value) << c.text;
        }
    }
    EXPECT_TRUE(std::isnan(DoubleMembers::Parse(SM::FromUTF8("NaN"))));
    EXPECT_EQ(DoubleMembers::Parse(SM::FromUTF8("0.1")), 0.1); // correctly rounded
    EXPECT_EQ(SingleMembers::Parse(SM::FromUTF8("0.1")), 0.1f);
    EXPECT_EQ(SingleMembers::Parse(SM::FromUTF8("-12.5")), -12.5f);
    EXPECT_EQ(SingleMembers::Parse(SM::FromUTF8("3.4028234e38")), std::numeric_limits<float>::max());
    EXPECT_EQ(RaisedMessage<OverflowException>([] { SingleMembers::Parse(SM::FromUTF8("1e39")); }),
              "Value was either too large or too small for a Single.");
    EXPECT_EQ(RaisedMessage<OverflowException>([] { DoubleMembers::Parse(SM::FromUTF8("1e999")); }),
              "Value was either too large or too small for a Double.");
    float single = 1;
    EXPECT_FALSE(SingleMembers::TryParse(SM::FromUTF8("1e39"), single));
    EXPECT_EQ(single, 0.0f);
}

// The process locale never changes what a number text means.
TEST(NumberParse, IgnoresTheProcessLocale)
{
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    const bool switched = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") != nullptr;
    EXPECT_EQ(DoubleMembers::Parse(SM::FromUTF8("12.5")), 12.5);
    EXPECT_EQ(SM::ToUTF8(DoubleMembers::ToString(12.5)), "12.5");
    std::setlocale(LC_NUMERIC, before.c_str());
    if (!switched)
        GTEST_LOG_(INFO) << "no comma-decimal locale installed; checked in the current one only";
}

TEST(NumberParse, BooleanTakesTrueAndFalseInAnyCase)
{
    struct Case
    {
        const char* text;
        bool valid;
        bool value;
    };
    const std::vector<Case> cases = {
        {"True", true, true},   {"False", true, false}, {"true", true, true},   {"FALSE", true, false},
        {" tRuE\t", true, true}, {"yes", false, false},  {"1", false, false},    {"", false, false},
        {"True!", false, false},
    };
    for (const Case& c : cases)
    {
        bool tried = !c.value;
        EXPECT_EQ(BooleanMembers::TryParse(SM::FromUTF8(c.text), tried), c.valid) << c.text;
        if (c.valid)
            EXPECT_EQ(BooleanMembers::Parse(SM::FromUTF8(c.text)), c.value) << c.text;
        else
            EXPECT_EQ(RaisedMessage<FormatException>([&] { BooleanMembers::Parse(SM::FromUTF8(c.text)); }),
                      "String was not recognized as a valid Boolean.");
    }
    EXPECT_EQ(SM::ToUTF8(BooleanMembers::ToString(true)), "True");
}

TEST(NumberToString, FormatsGoToTheInvariantFormatter)
{
    EXPECT_EQ(SM::ToUTF8(Int32Members::ToString(-42)), "-42");
    EXPECT_EQ(SM::ToUTF8(Int32Members::ToString(12345, SM::FromUTF8("#,#"))), "12,345");
    EXPECT_EQ(SM::ToUTF8(Int32Members::ToString(7, SM::FromUTF8("D3"))), "007");
    EXPECT_EQ(SM::ToUTF8(Int32Members::ToString(255, SM::FromUTF8("X"))), "FF");
    EXPECT_EQ(SM::ToUTF8(Int64Members::ToString(INT64_MIN)), "-9223372036854775808");
    EXPECT_EQ(SM::ToUTF8(SingleMembers::ToString(59.9f, SM::FromUTF8("F2"))), "59.90");
    EXPECT_EQ(SM::ToUTF8(SingleMembers::ToString(0.1f)), "0.1");
    EXPECT_EQ(SM::ToUTF8(DoubleMembers::ToString(1.0 / 3.0)), "0.333333333333333");
    EXPECT_EQ(SM::ToUTF8(DoubleMembers::ToString(0.125, SM::FromUTF8("P1"))), "12.5 %");
    // What the save file writes reads back the same.
    for (float value : {-1.0f, 12.5f, 0.3f, 1e-5f, 123456.7f})
        EXPECT_EQ(SingleMembers::Parse(SingleMembers::ToString(value)), value);
}
