#include "Kits/ClassLibrary/System/Enum.h"
#include "Kits/ClassLibrary/System/Math.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Tests/ClassLibrary/ClassLibraryTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace System;
namespace SM = System::StringMembers;

namespace
{
enum class AwsDatasetVersion : int32_t
{
    Dev = 0,
    Production = 1,
    Simple = 2,
};
enum class Sides : uint8_t
{
    None = 0,
    Left = 1,
    Right = 2,
    Both = 3,
    Top = 4,
};

static const lintra::ClassDefinition& s_AwsDatasetVersion = lintra::DefineValueType<AwsDatasetVersion>(
    "Assembly-CSharp.dll", "", "AwsDatasetVersion", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());
static const bool s_AwsDatasetVersionNames = EnumMembers::DefineNames<AwsDatasetVersion>(
    {{"Dev", AwsDatasetVersion::Dev}, {"Production", AwsDatasetVersion::Production}, {"Simple", AwsDatasetVersion::Simple}});
static const lintra::ClassDefinition& s_Sides =
    lintra::DefineValueType<Sides>("Assembly-CSharp.dll", "EnumTests", "Sides", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());
static const bool s_SidesNames = EnumMembers::DefineNames<Sides>(
    {{"None", Sides::None}, {"Left", Sides::Left}, {"Right", Sides::Right}, {"Both", Sides::Both}, {"Top", Sides::Top}}, true);
} // namespace

TEST(EnumMembers, ToStringGivesTheNameOrTheNumber)
{
    EXPECT_EQ(SM::ToUTF8(EnumMembers::ToString(AwsDatasetVersion::Production)), "Production");
    EXPECT_EQ(SM::ToUTF8(EnumMembers::ToString(static_cast<AwsDatasetVersion>(7))), "7");
    EXPECT_EQ(SM::ToUTF8(EnumMembers::ToString(static_cast<AwsDatasetVersion>(-2))), "-2");
    // A flags enum writes combinations in ascending order, and the number when bits are left.
    EXPECT_EQ(SM::ToUTF8(EnumMembers::ToString(Sides::Both)), "Both");
    EXPECT_EQ(SM::ToUTF8(EnumMembers::ToString(static_cast<Sides>(5))), "Left, Top");
    EXPECT_EQ(SM::ToUTF8(EnumMembers::ToString(static_cast<Sides>(7))), "Both, Top");
    EXPECT_EQ(SM::ToUTF8(EnumMembers::ToString(static_cast<Sides>(8))), "8");
    EXPECT_EQ(SM::ToUTF8(EnumMembers::ToString(static_cast<Sides>(200))), "200");
    // Boxed, as string building and formatting see an enum.
    EXPECT_EQ(SM::ToUTF8(lintra::BoxValue(AwsDatasetVersion::Simple)->ToString()), "Simple");
    EXPECT_EQ(SM::ToUTF8(SM::Format(SM::FromUTF8("{0}|{0:G}|{0:D}|{0:X}|{1}|{2:F}"), lintra::BoxValue(AwsDatasetVersion::Simple),
                                    lintra::BoxValue(static_cast<Sides>(5)), lintra::BoxValue(static_cast<AwsDatasetVersion>(3)))),
              "Simple|Simple|2|00000002|Left, Top|Production, Simple");
}

TEST(EnumMembers, ParseTakesNamesNumbersAndCombinations)
{
    struct Case
    {
        const char* text;
        bool ignoreCase;
        int outcome; // 0 value, 1 ArgumentException, 2 OverflowException
        int64_t value;
    };
    const std::vector<Case> cases = {
        {"Production", false, 0, 1},
        {"dev", true, 0, 0}, // the save file may hold the lower-case name
        {"dev", false, 1, 0},
        {"  Simple ", false, 0, 2},
        {"1", false, 0, 1},
        {"42", false, 0, 42}, // numbers need not be named
        {"-3", false, 0, -3},
        {"+2", false, 0, 2},
        {"Dev, Production", false, 0, 1},
        {"Simple,Production", false, 0, 3},
        {"Production,", false, 1, 0},
        {"Staging", true, 1, 0},
        {"", false, 1, 0},
        {"   ", false, 1, 0},
        {"99999999999", false, 2, 0},
    };
    for (const Case& c : cases)
    {
        String* text = SM::FromUTF8(c.text);
        AwsDatasetVersion tried = AwsDatasetVersion::Simple;
        EXPECT_EQ(EnumMembers::TryParse(text, c.ignoreCase, tried), c.outcome == 0) << c.text;
        if (c.outcome == 0)
        {
            EXPECT_EQ(static_cast<int64_t>(EnumMembers::Parse<AwsDatasetVersion>(text, c.ignoreCase)), c.value) << c.text;
            EXPECT_EQ(static_cast<int64_t>(tried), c.value) << c.text;
        }
        else if (c.outcome == 1)
            RaisedMessage<ArgumentException>([&] { EnumMembers::Parse<AwsDatasetVersion>(text, c.ignoreCase); });
        else
            RaisedMessage<OverflowException>([&] { EnumMembers::Parse<AwsDatasetVersion>(text, c.ignoreCase); });
    }
    EXPECT_EQ(RaisedMessage<ArgumentException>([] { EnumMembers::Parse<AwsDatasetVersion>(SM::FromUTF8("Staging")); }),
              "Requested value 'Staging' was not found.");
    EXPECT_EQ(RaisedMessage<ArgumentException>([] { EnumMembers::Parse<AwsDatasetVersion>(SM::FromUTF8(" ")); }),
              "Must specify valid information for parsing in the string.");
    RaisedMessage<ArgumentNullException>([] { EnumMembers::Parse<AwsDatasetVersion>(nullptr); });
    RaisedMessage<OverflowException>([] { EnumMembers::Parse<Sides>(SM::FromUTF8("256")); });
    EXPECT_EQ(EnumMembers::Parse<Sides>(SM::FromUTF8("Left, Top")), static_cast<Sides>(5));

    // Enum.Parse(Type, string) boxes the value as the enum.
    Object* boxed = EnumMembers::Parse(lintra::ClassGetTypeObject(lintra::ClassOf<AwsDatasetVersion>()), SM::FromUTF8("Simple"));
    EXPECT_EQ(boxed->klass, lintra::ClassOf<AwsDatasetVersion>());
    EXPECT_EQ(lintra::Unbox<AwsDatasetVersion>(boxed), AwsDatasetVersion::Simple);
    RaisedMessage<ArgumentException>(
        [] { EnumMembers::Parse(lintra::ClassGetTypeObject(lintra::ClassOf<int32_t>()), SM::FromUTF8("1")); });
}

TEST(Math, RoundsHalvesToEvenUnlessToldOtherwise)
{
    struct Case
    {
        double value;
        double toEven;
        double awayFromZero;
    };
    const std::vector<Case> cases = {
        {0.5, 0, 1}, {1.5, 2, 2}, {2.5, 2, 3}, {-0.5, -0.0, -1}, {-1.5, -2, -2}, {-2.5, -2, -3},
        {2.4, 2, 2}, {2.6, 3, 3}, {-2.6, -3, -3}, {1e17, 1e17, 1e17},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Math::Round(c.value), c.toEven) << c.value;
        EXPECT_EQ(Math::Round(c.value, MidpointRounding::AwayFromZero), c.awayFromZero) << c.value;
    }
    EXPECT_EQ(Math::Round(1.25, 1), 1.2);
    EXPECT_EQ(Math::Round(1.35, 1), 1.4);
    EXPECT_EQ(Math::Round(1.25, 1, MidpointRounding::AwayFromZero), 1.3);
    EXPECT_EQ(Math::Round(123.456, 0), 123.0);
    EXPECT_TRUE(std::isnan(Math::Round(std::nan(""))));
    EXPECT_EQ(Math::Round(-INFINITY), -INFINITY);
    EXPECT_EQ(RaisedMessage<ArgumentOutOfRangeException>([] { Math::Round(1.0, 16); }),
              "Rounding digits must be between 0 and 15, inclusive.\nParameter name: digits");
}

TEST(Math, EdgesOfAbsSignMinMaxAndTheRest)
{
    EXPECT_EQ(Math::Abs(-5), 5);
    EXPECT_EQ(Math::Abs(INT32_MAX), INT32_MAX);
    EXPECT_EQ(RaisedMessage<OverflowException>([] { Math::Abs(INT32_MIN); }),
              "Negation of the minimum value of a two's complement number is invalid.");
    RaisedMessage<OverflowException>([] { Math::Abs(INT64_MIN); });
    EXPECT_EQ(Math::Abs(-0.0), 0.0);
    EXPECT_FALSE(std::signbit(Math::Abs(-0.0)));
    EXPECT_EQ(Math::Sign(-3), -1);
    EXPECT_EQ(Math::Sign(0.0f), 0);
    EXPECT_EQ(Math::Sign(2.5), 1);
    EXPECT_EQ(RaisedMessage<lintra::ArithmeticException>([] { Math::Sign(std::nan("")); }),
              "Function does not accept floating point Not-a-Number values.");
    EXPECT_EQ(Math::Max(3, 7), 7);
    EXPECT_EQ(Math::Min(int64_t{-1}, int64_t{4}), -1);
    EXPECT_TRUE(std::isnan(Math::Max(1.0, std::nan(""))));
    EXPECT_TRUE(std::isnan(Math::Min(std::nanf(""), 1.0f)));
    EXPECT_EQ(Math::Floor(-1.5), -2.0);
    EXPECT_EQ(Math::Ceiling(-1.5), -1.0);
    EXPECT_EQ(Math::Truncate(-1.7), -1.0);
    EXPECT_EQ(Math::Pow(2, 10), 1024.0);
    EXPECT_EQ(Math::Sqrt(81), 9.0);
    EXPECT_DOUBLE_EQ(Math::Log(8, 2), 3.0);
    EXPECT_TRUE(std::isnan(Math::Log(8, 1)));
    EXPECT_EQ(Math::Log10(1000), 3.0);
    EXPECT_DOUBLE_EQ(Math::Atan2(1, 1), Math::PI / 4);
}
