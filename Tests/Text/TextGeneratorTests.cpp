// Layout of text into glyph quads: anchors, wrapping, truncation, best fit, rich text, line
// spacing, cursor and line records, the layout cache and the quad limit.
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Foundation/Utilities/UnicodeConversion.h"
#include "Runtime/Text/Fonts/TextGenerator.h"
#include "Runtime/Text/TextGeneratorCache.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tools/Fixtures/FontFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace
{
size_t g_Allocations = 0;
void CountAllocation(size_t, MemoryLabel)
{
    ++g_Allocations;
}

class TextGeneratorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearTextGeneratorCache();
        font = MakeDynamicFont(made);
        settings.font = font;
        settings.color = ColorRGBA(255, 255, 255, 255);
        settings.extents = Vector2f(200.0f, 60.0f);
        settings.pivot = Vector2f(0.0f, 0.0f);
    }
    void TearDown() override { ClearTextGeneratorCache(); }

    int QuadCount() const { return static_cast<int>(generator.GetVertices().size() / 4); }

    MadeObjects made;
    Font* font = nullptr;
    TextGenerationSettings settings;
    TextGenerator generator;
};

TEST_F(TextGeneratorTest, ANullFontClearsTheValidFlag)
{
    ASSERT_TRUE(generator.Populate("abc", settings));
    EXPECT_TRUE(generator.IsValid());
    settings.font = nullptr;
    EXPECT_FALSE(generator.Populate("abc", settings));
    EXPECT_FALSE(generator.IsValid());
    EXPECT_EQ(generator.GetVertexCount(), 0);
}

TEST_F(TextGeneratorTest, EachAnchorPlacesTwoLinesInTheRectangle)
{
    // Two equal lines, so the text block is extents wide on every line.
    const std::string text = "AB\nAB";
    struct Case
    {
        int anchor;
        int column; // 0 left, 1 centre, 2 right
        int row;    // 0 upper, 1 middle, 2 lower
    };
    const Case cases[] = {{kUpperLeft, 0, 0},   {kUpperCenter, 1, 0},   {kUpperRight, 2, 0},
                          {kMiddleLeft, 0, 1},  {kMiddleCenter, 1, 1},  {kMiddleRight, 2, 1},
                          {kLowerLeft, 0, 2},   {kLowerCenter, 1, 2},   {kLowerRight, 2, 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.anchor);
        settings.anchor = c.anchor;
        ASSERT_TRUE(generator.Populate(text, settings));
        ASSERT_EQ(generator.GetLines().size(), 2u);
        EXPECT_EQ(QuadCount(), 4);
        const Vector2f extents = generator.GetExtents();
        const float expectedX[3] = {0.0f, std::round((200.0f - extents.x) * 0.5f), std::round(200.0f - extents.x)};
        const float expectedTop[3] = {60.0f, std::round(60.0f - (60.0f - extents.y) * 0.5f), std::round(extents.y)};
        const UICharInfo& first = generator.GetCharacters()[0];
        EXPECT_FLOAT_EQ(first.cursorPos.x, expectedX[c.column]);
        EXPECT_FLOAT_EQ(first.cursorPos.y, expectedTop[c.row]);
        // Every glyph lies inside the rectangle.
        for (const UIVertex& vertex : generator.GetVertices())
        {
            EXPECT_GE(vertex.position.x, -1.0f);
            EXPECT_LE(vertex.position.x, 201.0f);
            EXPECT_GE(vertex.position.y, -1.0f);
            EXPECT_LE(vertex.position.y, 61.0f);
        }
    }
}

TEST_F(TextGeneratorTest, WrappingKeepsLinesInsideTheWidthAndOverflowDoesNot)
{
    const std::string text = "one two three four five six";
    settings.extents = Vector2f(60.0f, 200.0f);
    settings.horizontalOverflow = HorizontalWrapMode::Wrap;
    ASSERT_TRUE(generator.Populate(text, settings));
    EXPECT_GT(generator.GetLines().size(), 2u);
    EXPECT_LE(generator.GetExtents().x, 60.0f);
    // Lines break between words: every line after the first starts after a space.
    for (size_t l = 1; l < generator.GetLines().size(); ++l)
        EXPECT_EQ(text[generator.GetLines()[l].startCharIdx - 1], ' ');

    settings.horizontalOverflow = HorizontalWrapMode::Overflow;
    ASSERT_TRUE(generator.Populate(text, settings));
    EXPECT_EQ(generator.GetLines().size(), 1u);
    EXPECT_GT(generator.GetExtents().x, 60.0f);

    // A word wider than the width alone is broken inside.
    settings.horizontalOverflow = HorizontalWrapMode::Wrap;
    ASSERT_TRUE(generator.Populate("WWWWWWWWWWWW", settings));
    EXPECT_GT(generator.GetLines().size(), 1u);
}

TEST_F(TextGeneratorTest, LinesPastTheBottomAreTruncatedUnlessOverflowing)
{
    const std::string text = "a\nb\nc\nd\ne";
    const float lineHeight = font->GetLineHeight(0);
    settings.extents = Vector2f(200.0f, 2.5f * lineHeight);
    settings.verticalOverflow = VerticalWrapMode::Truncate;
    ASSERT_TRUE(generator.Populate(text, settings));
    EXPECT_EQ(generator.GetLines().size(), 2u);
    EXPECT_EQ(QuadCount(), 2);

    settings.verticalOverflow = VerticalWrapMode::Overflow;
    ASSERT_TRUE(generator.Populate(text, settings));
    EXPECT_EQ(generator.GetLines().size(), 5u);
    EXPECT_EQ(QuadCount(), 5);
}

TEST_F(TextGeneratorTest, BestFitPicksTheLargestSizeThatFits)
{
    struct Case
    {
        const char* text;
        int minSize, maxSize;
    };
    const Case cases[] = {{"Hello world", 10, 40}, {"A rather longer text that has to wrap over lines", 6, 60},
                          {"Tiny", 10, 14}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        settings.resizeTextForBestFit = true;
        settings.resizeTextMinSize = c.minSize;
        settings.resizeTextMaxSize = c.maxSize;
        ASSERT_TRUE(generator.Populate(c.text, settings));
        const int best = generator.GetFontSizeUsedForBestFit();
        ASSERT_GE(best, c.minSize);
        ASSERT_LE(best, c.maxSize);

        // Laid out plainly, the chosen size fits and one size more does not (unless it is the maximum).
        const auto fits = [&](int size) {
            TextGenerationSettings plain = settings;
            plain.resizeTextForBestFit = false;
            plain.fontSize = size;
            TextGenerator other;
            other.Populate(c.text, plain);
            TextGenerationSettings overflowing = plain;
            overflowing.verticalOverflow = VerticalWrapMode::Overflow;
            TextGenerator all;
            all.Populate(c.text, overflowing);
            return other.GetLines().size() == all.GetLines().size() && other.GetExtents().x <= 200.0f &&
                   other.GetExtents().y <= 60.0f + 0.001f;
        };
        EXPECT_TRUE(fits(best));
        if (best < c.maxSize)
        {
            EXPECT_FALSE(fits(best + 1));
        }
        EXPECT_EQ(generator.GetLines()[0].height, static_cast<int>(std::lround(font->GetLineHeight(best))));
    }
}

TEST_F(TextGeneratorTest, RichTextChangesGlyphsAndColoursAndIsNotDrawn)
{
    settings.horizontalOverflow = HorizontalWrapMode::Overflow;
    ASSERT_TRUE(generator.Populate("<color=#ff000080>R</color><size=40>S</size>S<b>B</b>B<i>I</i>I", settings));
    ASSERT_EQ(QuadCount(), 7);
    const auto& v = generator.GetVertices();
    EXPECT_EQ(v[0].color, ColorRGBA(255, 0, 0, 128));
    EXPECT_EQ(v[4].color, ColorRGBA(255, 255, 255, 255));
    const auto quadHeight = [&](int quad) { return v[quad * 4].position.y - v[quad * 4 + 3].position.y; };
    const auto quadWidth = [&](int quad) { return v[quad * 4 + 1].position.x - v[quad * 4].position.x; };
    EXPECT_GT(quadHeight(1), 2.0f * quadHeight(2));
    EXPECT_GT(quadWidth(3), quadWidth(4));
    // The italic glyph leans, so its bitmap is wider than the upright one.
    EXPECT_GT(quadWidth(5), quadWidth(6));

    struct Case
    {
        const char* text;
        bool richText;
        int quads;
    };
    const Case cases[] = {
        {"<u>x</u>", true, 8},         // unknown tags are text
        {"<b>x", true, 4},             // unclosed
        {"x</b>", true, 5},            // closes nothing
        {"<size=>x</size>", true, 15}, // malformed
        {"<color=#12>x</color>", true, 20},
        {"<b>x</b>", false, 8}, // rich text off
        {"<b><i>x</i></b>", true, 1},
    };
    for (const Case& c : cases)
    {
        settings.richText = c.richText;
        ASSERT_TRUE(generator.Populate(c.text, settings));
        EXPECT_EQ(QuadCount(), c.quads) << c.text;
    }
}

TEST_F(TextGeneratorTest, LineSpacingScalesTheStepBetweenLines)
{
    const float lineHeight = font->GetLineHeight(0);
    settings.verticalOverflow = VerticalWrapMode::Overflow;
    for (float spacing : {1.0f, 2.0f, 0.5f})
    {
        settings.lineSpacing = spacing;
        ASSERT_TRUE(generator.Populate("A\nB", settings));
        const auto& characters = generator.GetCharacters();
        EXPECT_NEAR(characters[0].cursorPos.y - characters[2].cursorPos.y, spacing * lineHeight, 0.001f) << spacing;
    }
}

TEST_F(TextGeneratorTest, CharactersAndLinesDescribeTheCursor)
{
    settings.verticalOverflow = VerticalWrapMode::Overflow;
    const std::string text = "AV\nBC d\nD";
    ASSERT_TRUE(generator.Populate(text, settings));
    const auto& characters = generator.GetCharacters();
    ASSERT_EQ(characters.size(), text.size() + 1);
    for (size_t i = 0; i + 1 < text.size(); ++i)
    {
        if (text[i] == '\n')
            continue;
        EXPECT_FLOAT_EQ(characters[i].charWidth, font->GetCharacterAdvance(static_cast<uint8_t>(text[i]), 0, 0)) << i;
        if (text[i + 1] != '\n')
        {
            EXPECT_FLOAT_EQ(characters[i + 1].cursorPos.x, characters[i].cursorPos.x + characters[i].charWidth) << i;
        }
    }
    const auto& lines = generator.GetLines();
    ASSERT_EQ(lines.size(), 3u);
    const int starts[] = {0, 3, 8};
    for (int l = 0; l < 3; ++l)
    {
        EXPECT_EQ(lines[l].startCharIdx, starts[l]);
        EXPECT_EQ(lines[l].height, static_cast<int>(std::lround(font->GetLineHeight(0))));
        EXPECT_FLOAT_EQ(characters[starts[l]].cursorPos.x, 0.0f);
    }
    // The space takes a cursor and no quad.
    EXPECT_EQ(QuadCount(), 6);
}

TEST_F(TextGeneratorTest, EqualInputsReuseTheCachedLayout)
{
    ASSERT_TRUE(generator.Populate("cached", settings));
    EXPECT_FALSE(generator.LastLayoutWasCached());
    const std::vector<UIVertex> first(generator.GetVertices().begin(), generator.GetVertices().end());
    TextGenerator other;
    ASSERT_TRUE(other.Populate("cached", settings));
    EXPECT_TRUE(other.LastLayoutWasCached());
    ASSERT_EQ(other.GetVertices().size(), first.size());
    EXPECT_EQ(std::memcmp(other.GetVertices().data(), first.data(), first.size() * sizeof(UIVertex)), 0);
    // Once its arrays have room, a hit allocates nothing.
    g_Allocations = 0;
    SetAllocationObserver(&CountAllocation);
    other.Populate("cached", settings);
    SetAllocationObserver(nullptr);
    EXPECT_TRUE(other.LastLayoutWasCached());
    EXPECT_EQ(g_Allocations, 0u);
    settings.color = ColorRGBA(1, 2, 3, 4);
    ASSERT_TRUE(other.Populate("cached", settings));
    EXPECT_FALSE(other.LastLayoutWasCached());
}

// The three result arrays of two generators hold the same records.
void ExpectSameResults(const TextGenerator& a, const TextGenerator& b)
{
    ASSERT_EQ(a.GetVertices().size(), b.GetVertices().size());
    ASSERT_EQ(a.GetCharacters().size(), b.GetCharacters().size());
    ASSERT_EQ(a.GetLines().size(), b.GetLines().size());
    EXPECT_EQ(std::memcmp(a.GetVertices().data(), b.GetVertices().data(), a.GetVertices().size() * sizeof(UIVertex)), 0);
    EXPECT_EQ(std::memcmp(a.GetCharacters().data(), b.GetCharacters().data(),
                          a.GetCharacters().size() * sizeof(UICharInfo)),
              0);
    EXPECT_EQ(std::memcmp(a.GetLines().data(), b.GetLines().data(), a.GetLines().size() * sizeof(UILineInfo)), 0);
    EXPECT_EQ(a.GetExtents(), b.GetExtents());
}

TEST_F(TextGeneratorTest, UTF16TextReachesTheLayoutOfTheSameUTF8Text)
{
    TextGenerator other;
    ASSERT_TRUE(generator.Populate(std::string_view("h\xc3\xa9llo\nw"), settings));
    ASSERT_TRUE(other.Populate(std::u16string_view(u"h\u00e9llo\nw"), settings));
    EXPECT_TRUE(other.LastLayoutWasCached());
    ExpectSameResults(generator, other);
    // A lone surrogate is laid out as its trip through UTF-8 leaves it.
    const char16_t lone[] = {u'a', char16_t(0xD800), u'b'};
    std::string bytes(3 * 4, '\0');
    bytes.resize(static_cast<size_t>(ConvertUTF16ToUTF8(lone, 3, bytes.data())));
    ASSERT_TRUE(generator.Populate(bytes, settings));
    ASSERT_TRUE(other.Populate(std::u16string_view(lone, 3), settings));
    EXPECT_TRUE(other.LastLayoutWasCached());
    ExpectSameResults(generator, other);
}

TEST_F(TextGeneratorTest, TextThatChangesEveryFrameIsLaidOutWithoutAllocatingOnceWarm)
{
    // A field being typed into: a new text each frame, the cache cleaned up after each.
    std::vector<std::string> texts;
    for (int frame = 0; frame < 40; ++frame)
        texts.push_back("line " + std::to_string(frame % 7) + "\nnext " + std::to_string(100 + frame));
    for (int frame = 0; frame < 20; ++frame)
    {
        ASSERT_TRUE(generator.Populate(texts[static_cast<size_t>(frame)], settings));
        CleanupTextGeneratorCache();
    }
    g_Allocations = 0;
    SetAllocationObserver(&CountAllocation);
    for (int frame = 20; frame < 40; ++frame)
    {
        generator.Populate(texts[static_cast<size_t>(frame)], settings);
        CleanupTextGeneratorCache();
    }
    SetAllocationObserver(nullptr);
    EXPECT_EQ(g_Allocations, 0u);
    // The reused storage gives what a fresh layout gives.
    ClearTextGeneratorCache();
    TextGenerator fresh;
    ASSERT_TRUE(fresh.Populate(texts.back(), settings));
    EXPECT_FALSE(fresh.LastLayoutWasCached());
    ExpectSameResults(generator, fresh);
}

TEST_F(TextGeneratorTest, AnOutOfBoundsLayoutServesTheTextInBoundsOnlyWhenNothingIsCut)
{
    const float lineHeight = font->GetLineHeight(0);
    settings.extents = Vector2f(200.0f, 2.5f * lineHeight);
    settings.verticalOverflow = VerticalWrapMode::Truncate;
    TextGenerator inBounds;
    std::vector<UIVertex> shared;
    struct Case
    {
        const char* text;
        bool shared;
    };
    // Two lines fit the rectangle; five do not, and in bounds only two of them are kept.
    for (const Case& c : {Case{"a\nb", true}, Case{"a\nb\nc\nd\ne", false}})
    {
        SCOPED_TRACE(c.text);
        settings.generateOutOfBounds = true;
        ASSERT_TRUE(generator.Populate(c.text, settings));
        settings.generateOutOfBounds = false;
        ASSERT_TRUE(inBounds.Populate(c.text, settings));
        EXPECT_EQ(inBounds.LastLayoutWasCached(), c.shared);
        EXPECT_EQ(inBounds.GetLines().size(), 2u);
        if (c.shared)
        {
            ExpectSameResults(generator, inBounds);
            shared.assign(inBounds.GetVertices().begin(), inBounds.GetVertices().end());
        }
        else
            EXPECT_EQ(generator.GetLines().size(), 5u);
    }
    // The shared layout is the one the text gets in bounds with nothing laid out before it.
    ClearTextGeneratorCache();
    TextGenerator fresh;
    ASSERT_TRUE(fresh.Populate("a\nb", settings));
    EXPECT_FALSE(fresh.LastLayoutWasCached());
    ASSERT_EQ(fresh.GetVertices().size(), shared.size());
    EXPECT_EQ(std::memcmp(fresh.GetVertices().data(), shared.data(), shared.size() * sizeof(UIVertex)), 0);
}

TEST_F(TextGeneratorTest, TextPastTheQuadLimitStopsThereWithAWarning)
{
    settings.horizontalOverflow = HorizontalWrapMode::Overflow;
    const std::string text(TextGenerator::kMaxQuads + 10, 'x');
    ConsoleCapture console;
    ASSERT_TRUE(generator.Populate(text, settings));
    EXPECT_EQ(QuadCount(), TextGenerator::kMaxQuads);
    EXPECT_TRUE(console.Contains("16-bit index buffer")) << console.Text();
}

TEST_F(TextGeneratorTest, AFontWithoutAFaceDrawsNothing)
{
    ConsoleCapture console;
    Font* broken = made.Make<Font>();
    broken->SetTexture(made.Make<Texture2D>());
    const uint8_t junk[] = {1, 2, 3, 4};
    broken->SetDynamicFontData(junk, sizeof(junk), 16);
    settings.font = broken;
    ASSERT_TRUE(generator.Populate("nothing", settings));
    EXPECT_EQ(generator.GetVertexCount(), 0);
}
} // namespace
