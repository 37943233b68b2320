#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Color32.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "Tests/ScriptingAPI/Math/ScriptMathTestSupport.h"

#include <bit>
#include <cmath>
#include <limits>

namespace ColorTests
{
using namespace KestoEngine;
using scriptmath::Text;

namespace
{
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

bool Same(const Color& a, const Color& b)
{
    return a.Equals(lintra::BoxValue(b));
}

TEST(ScriptMathColor, NamedColours)
{
    struct Case
    {
        Color color;
        Color expected;
    };
    const Case cases[] = {
        {Color::get_white(), {1, 1, 1, 1}},         {Color::get_black(), {0, 0, 0, 1}},
        {Color::get_red(), {1, 0, 0, 1}},           {Color::get_green(), {0, 1, 0, 1}},
        {Color::get_blue(), {0, 0, 1, 1}},          {Color::get_yellow(), {1, 0.921568632f, 0.0156862754f, 1}},
        {Color::get_cyan(), {0, 1, 1, 1}},          {Color::get_magenta(), {1, 0, 1, 1}},
        {Color::get_gray(), {0.5f, 0.5f, 0.5f, 1}}, {Color::get_grey(), {0.5f, 0.5f, 0.5f, 1}},
        {Color::get_clear(), {0, 0, 0, 0}},         {Color(0.1f, 0.2f, 0.3f), {0.1f, 0.2f, 0.3f, 1}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Same(c.color, c.expected)) << Text(c.color.ToString());
    EXPECT_EQ(Text(Color::get_yellow().ToString()), "RGBA(1.000, 0.922, 0.016, 1.000)");
}

TEST(ScriptMathColor, ArithmeticGrayscaleAndConversions)
{
    EXPECT_FLOAT_EQ(Color(1, 0.5f, 0.25f).get_grayscale(), 0.299f + 0.587f * 0.5f + 0.114f * 0.25f);
    EXPECT_TRUE(Same(Color(1, 2, 3, 4) + Color(1, 1, 1, 1), Color(2, 3, 4, 5)));
    EXPECT_TRUE(Same(Color(1, 2, 3, 4) - Color(1, 1, 1, 1), Color(0, 1, 2, 3)));
    EXPECT_TRUE(Same(Color(1, 2, 3, 4) * 2.0f, Color(2, 4, 6, 8)));
    EXPECT_TRUE(Same(Color::Lerp(Color::get_black(), Color::get_white(), 5.0f), Color::get_white()));
    EXPECT_TRUE(Same(Color::Lerp(Color::get_clear(), Color::get_white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 0.5f)));
    const Vector4 v = Color(1, 2, 3, 4);
    EXPECT_TRUE(v.ExactlyEquals(Vector4(1, 2, 3, 4)));
    const Color c = Vector4(5, 6, 7, 8);
    EXPECT_TRUE(Same(c, Color(5, 6, 7, 8)));
    auto h = [](float x) { return std::bit_cast<int32_t>(x); };
    // Shifted left as 32-bit words, whose high bits fall off.
    auto shl = [](int32_t x, int n) { return static_cast<int32_t>(static_cast<uint32_t>(x) << n); };
    EXPECT_EQ(Color(1, 2, 3, 4).GetHashCode(), h(1) ^ shl(h(2), 2) ^ (h(3) >> 2) ^ (h(4) >> 1));
}

TEST(ScriptMathColor, LinearAndGammaGoThroughTheNativeCurvesAndKeepAlpha)
{
    const Color c(0.02f, 0.5f, 2.0f, 0.3f);
    const Color linear = c.get_linear();
    EXPECT_FLOAT_EQ(linear.r, 0.02f / 12.92f);
    EXPECT_FLOAT_EQ(linear.g, std::pow(0.555f / 1.055f, 2.4f));
    EXPECT_FLOAT_EQ(linear.b, std::pow(2.0f, 2.4f));
    EXPECT_EQ(linear.a, 0.3f);
    EXPECT_EQ(linear.g, Mathf::GammaToLinearSpace(0.5f));
    const Color gamma = c.get_gamma();
    EXPECT_FLOAT_EQ(gamma.r, 1.055f * std::pow(0.02f, 0.41666f) - 0.055f);
    EXPECT_EQ(gamma.g, Mathf::LinearToGammaSpace(0.5f));
    EXPECT_EQ(gamma.a, 0.3f);
}

TEST(ScriptMathColor32, ChannelsClampThenTruncate)
{
    struct Case
    {
        Color color;
        Color32 expected;
    };
    const Case cases[] = {
        {{0.5f, 1.2f, -0.1f, 0.999f}, {127, 255, 0, 254}},
        {{1.0f, 0.0f, kNaN, 0.00392f}, {255, 0, 0, 0}},
        {{0.003922f, 0.2f, 0.6f, 0.8f}, {1, 51, 153, 204}},
    };
    for (const Case& c : cases)
    {
        const Color32 converted = c.color;
        EXPECT_EQ(converted.r, c.expected.r) << Text(c.color.ToString());
        EXPECT_EQ(converted.g, c.expected.g) << Text(c.color.ToString());
        EXPECT_EQ(converted.b, c.expected.b) << Text(c.color.ToString());
        EXPECT_EQ(converted.a, c.expected.a) << Text(c.color.ToString());
    }
    const Color back = Color32(255, 0, 51, 127);
    EXPECT_TRUE(Same(back, Color(1.0f, 0.0f, 51 / 255.0f, 127 / 255.0f)));
    EXPECT_EQ(Text(Color32(127, 255, 0, 254).ToString()), "RGBA(127, 255, 0, 254)");
}

TEST(ScriptMathColor32, LerpTruncatesEachChannel)
{
    const Color32 a(0, 255, 10, 100);
    const Color32 b(255, 0, 11, 100);
    const Color32 half = Color32::Lerp(a, b, 0.5f);
    EXPECT_EQ(half.r, 127); // 127.5
    EXPECT_EQ(half.g, 127); // 127.5
    EXPECT_EQ(half.b, 10);  // 10.5
    EXPECT_EQ(half.a, 100);
    const Color32 beyond = Color32::Lerp(a, b, 7.0f);
    EXPECT_EQ(beyond.r, 255);
    EXPECT_EQ(beyond.g, 0);
}
} // namespace
} // namespace ColorTests
