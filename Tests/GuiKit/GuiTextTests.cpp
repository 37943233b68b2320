// Text as the kit draws it: labels' colour markup, padding and glyphs beyond ASCII, rich text's
// paragraphs, bold runs and links with their click, laid out through the engine's dynamic font.
#include "Tests/GuiKit/GuiRenderFixture.h"

#include "Kits/GuiKit/dfLabel.h"
#include "Kits/GuiKit/dfRichTextLabel.h"
#include "ScriptingAPI/Core/Object.h"
#include "Kits/Lintra/LintraCast.h"
#include "Tests/Support/ConsoleCapture.h"

#include <algorithm>

using KestoEngine::Color32;
using KestoEngine::Vector2;
using KestoEngine::Vector3;

namespace
{
// The quads' top-left corners of a control's text, in its own pixels (y down).
std::vector<Vector2> QuadCorners(const dfRenderData* data)
{
    std::vector<Vector2> corners;
    for (int32_t v = 0; v < data->Vertices->get_Count(); v += 4)
    {
        const Vector3 corner = data->Vertices->get_Item(v);
        corners.emplace_back(corner.x, -corner.y);
    }
    return corners;
}

// At the default size a line is 19 pixels high and the tops of its glyphs (a capital to a full
// stop) lie within 12 pixels of its highest one.
int32_t DistinctRows(const std::vector<Vector2>& corners)
{
    std::vector<float> tops;
    for (const Vector2& corner : corners)
        tops.push_back(corner.y);
    std::sort(tops.begin(), tops.end());
    int32_t rows = 0;
    float rowTop = 0.0f;
    for (size_t i = 0; i < tops.size(); ++i)
    {
        if (i == 0 || tops[i] - rowTop > 12.0f)
        {
            rows += 1;
            rowTop = tops[i];
        }
    }
    return rows;
}
} // namespace

TEST_F(GuiRenderTest, ColourMarkupGivesAColouredRunAndAPlainOne)
{
    dfLabel* label = NewControl<dfLabel>("Warning", manager->get_gameObject(), Vector2(0, 0), Vector2(300, 40));
    label->set_Color(Color32(200, 200, 200, 255));
    label->set_Text(GuiText("[color red]Low[color] memory"));
    ASSERT_TRUE(label->UpdateRenderData());
    dfRenderData* data = label->GetRenderData();
    // "Low" and "memory": nine glyphs, the space draws nothing.
    ASSERT_EQ(data->Vertices->get_Count(), 9 * 4);
    for (int32_t quad = 0; quad < 9; ++quad)
        EXPECT_EQ(GuiColorText(data->Colors->get_Item(quad * 4)), quad < 3 ? "255,0,0,255" : "200,200,200,255") << quad;
    // The markup takes no room: "Low" starts where plain text would.
    EXPECT_LT(QuadCorners(data)[0].x, 3.0f);
}

TEST_F(GuiRenderTest, PaddingNarrowsTheWrapWidthAndMovesTheTextDown)
{
    const char* text = "The quick brown fox jumps over the lazy dog again and again";
    dfLabel* plain = NewControl<dfLabel>("Plain", manager->get_gameObject(), Vector2(0, 0), Vector2(160, 200));
    dfLabel* padded = NewControl<dfLabel>("Padded", manager->get_gameObject(), Vector2(0, 0), Vector2(200, 200));
    plain->set_WordWrap(true);
    padded->set_WordWrap(true);
    dfPadding padding;
    padding.left = 20;
    padding.right = 20;
    padding.top = 5;
    padding.bottom = 5;
    padded->set_Padding(padding);
    plain->set_Text(GuiText(text));
    padded->set_Text(GuiText(text));
    plain->UpdateRenderData();
    padded->UpdateRenderData();
    // Padded at 200 is the plain layout at 160, moved by (20, 5).
    const std::vector<Vector2> expected = QuadCorners(plain->GetRenderData());
    const std::vector<Vector2> actual = QuadCorners(padded->GetRenderData());
    ASSERT_EQ(actual.size(), expected.size());
    ASSERT_GT(DistinctRows(expected), 2);
    for (size_t i = 0; i < actual.size(); ++i)
    {
        EXPECT_FLOAT_EQ(actual[i].x, expected[i].x + 20.0f) << i;
        EXPECT_FLOAT_EQ(actual[i].y, expected[i].y + 5.0f) << i;
    }
    for (int32_t v = 0; v < padded->GetRenderData()->Vertices->get_Count(); ++v)
        EXPECT_LE(padded->GetRenderData()->Vertices->get_Item(v).x, 181.0f) << v;
}

TEST_F(GuiRenderTest, LineBreaksAndGlyphsBeyondAsciiAreDrawn)
{
    dfLabel* label = NewControl<dfLabel>("Label", manager->get_gameObject(), Vector2(0, 0), Vector2(300, 100));
    struct Case
    {
        const char* text;
        int32_t quads;
        int32_t rows;
    };
    // Infinity, ellipsis, the typographic quotes and apostrophe, and accented letters.
    const Case cases[] = {
        {"\xE2\x88\x9E", 1, 1},
        {"\xC3\x89\xE2\x80\x99", 2, 1},
        {"\xE2\x80\x9Cok\xE2\x80\xA6\xE2\x80\x9D", 5, 1},
        {"\xC3\xA9\xC3\xA8\xC3\xA0\xC3\xB1\xC3\xBC\xC3\xA7\xC3\x9F", 7, 1},
        {"one\ntwo\nthree", 11, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        label->set_Text(GuiText(c.text));
        label->UpdateRenderData();
        const std::vector<Vector2> corners = QuadCorners(label->GetRenderData());
        EXPECT_EQ(static_cast<int32_t>(corners.size()), c.quads);
        EXPECT_EQ(DistinctRows(corners), c.rows);
    }
}

TEST_F(GuiRenderTest, DisabledLabelsTakeTheirDisabledColourAndShadowsComeFirst)
{
    dfLabel* label = NewControl<dfLabel>("Label", manager->get_gameObject(), Vector2(0, 0), Vector2(300, 40));
    label->set_Text(GuiText("ab"));
    label->set_DisabledColor(Color32(10, 20, 30, 255));
    label->set_IsEnabled(false);
    label->shadow = true;
    label->set_ShadowColor(Color32(0, 0, 0, 128));
    label->UpdateRenderData();
    dfRenderData* data = label->GetRenderData();
    ASSERT_EQ(data->get_QuadCount(), 4);
    EXPECT_EQ(GuiColorText(data->Colors->get_Item(0)), "0,0,0,128");
    EXPECT_EQ(GuiColorText(data->Colors->get_Item(8)), "10,20,30,255");
    EXPECT_FLOAT_EQ(data->Vertices->get_Item(0).x, data->Vertices->get_Item(8).x + 1.0f);
}

class GuiRichTextTest : public GuiRenderTest
{
public:
    // Clicks at a point of the label's own pixels (y down) through the manager's input path.
    void ClickAt(dfRichTextLabel* label, float x, float y)
    {
        const Vector3 corner = label->get_Position();
        const Vector2 point(corner.x + x, corner.y - y);
        manager->GetRenderOrder();
        manager->Press(0, point);
        manager->Release(0, point);
    }
};

TEST_F(GuiRichTextTest, ParagraphsBoldRunsAndALinkLayOutAndTheLinkAnswersItsClick)
{
    dfRichTextLabel* label =
        NewControl<dfRichTextLabel>("Help", manager->get_gameObject(), Vector2(20, 20), Vector2(400, 10));
    label->get_gameObject()->AddComponent<GuiLinkRecorder>();
    label->set_Text(GuiText("<p>Classify the <b>cells</b> on each slide.</p>"
                            "<p>Read more <a href=\xE2\x80\x9Chttp://example.org\xE2\x80\x9D color=red>here</a>.</p>"));
    label->PerformLayout();
    // Two paragraphs: two lines at least, and the label grew to hold them.
    EXPECT_EQ(DistinctRows(QuadCorners(label->GetRenderData())), 2);
    EXPECT_GT(label->get_Height(), 30.0f);
    ASSERT_EQ(label->get_LinkAreaCount(), 1);
    const dfLinkArea area = label->GetLinkArea(0);
    EXPECT_GT(area.right - area.left, 10.0f);
    EXPECT_GT(area.top, 10.0f);
    // The link's four glyphs are red.
    int32_t red = 0;
    for (int32_t v = 0; v < label->GetRenderData()->Colors->get_Count(); v += 4)
        red += GuiColorText(label->GetRenderData()->Colors->get_Item(v)) == "255,0,0,255" ? 1 : 0;
    EXPECT_EQ(red, 4);

    GuiLinkRecorder::Clicks().clear();
    ClickAt(label, (area.left + area.right) * 0.5f, (area.top + area.bottom) * 0.5f);
    EXPECT_EQ(GuiLinkRecorder::Clicks(), std::vector<std::string>{"Help http://example.org"});
    // Beside the link: a click on the label, and no link.
    ClickAt(label, area.right + 20.0f, (area.top + area.bottom) * 0.5f);
    ClickAt(label, (area.left + area.right) * 0.5f, area.top - 20.0f);
    EXPECT_EQ(GuiLinkRecorder::Clicks().size(), 1u);
}

TEST_F(GuiRichTextTest, UnknownTagsDrawNothingAndBrokenMarkupNeverLosesTheLabel)
{
    dfRichTextLabel* label = NewControl<dfRichTextLabel>("Text", manager->get_gameObject(), Vector2(0, 0), Vector2(400, 10));
    struct Case
    {
        const char* text;
        int32_t quads;
    };
    const Case cases[] = {
        {"ab<split>cd", 4},
        {"<p>ab</p><split><p>cd</p>", 4},
        {"<b>bold never closed", 15},
        {"<a href=\"http://x color=red>link</a> end", 7},
        {"text <b", 4},
        {"<<>>", 1},
        {"", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        label->set_Text(GuiText(c.text));
        label->PerformLayout();
        EXPECT_EQ(label->GetRenderData()->get_QuadCount(), c.quads);
    }
}

TEST_F(GuiRichTextTest, HeightGrowsWithTheTextAndClonesLayOutTheirOwn)
{
    dfRichTextLabel* label = NewControl<dfRichTextLabel>("Template", manager->get_gameObject(), Vector2(0, 0), Vector2(200, 10));
    label->set_Text(GuiText("<p>One line.</p>"));
    label->PerformLayout();
    const float oneLine = label->get_Height();
    label->set_Text(GuiText("<p>One line.</p><p>Then a much longer paragraph that wraps over several lines of the label.</p>"));
    label->PerformLayout();
    EXPECT_GT(label->get_Height(), oneLine * 3.0f);

    auto* copy = lintra::As<KestoEngine::GameObject>(KestoEngine::Object::Instantiate(label->get_gameObject()));
    ASSERT_NE(copy, nullptr);
    Remember(copy);
    copy->get_transform()->SetParent(manager->get_transform(), false);
    auto* clone = copy->GetComponent<dfRichTextLabel>();
    ASSERT_NE(clone, nullptr);
    clone->set_Text(GuiText("<p>Short.</p>"));
    clone->PerformLayout();
    EXPECT_FLOAT_EQ(clone->get_Height(), oneLine);
    EXPECT_GT(label->get_Height(), oneLine * 3.0f);
    EXPECT_NE(clone->GetRenderData(), label->GetRenderData());
}

TEST_F(GuiRenderTest, TextWithoutAFontDrawsNothingAndIsReportedOnce)
{
    ConsoleCapture console;
    // No default font on this manager, none of the label's own.
    dfGUIManager* bare = NewManager("Fontless Root");
    dfLabel* label = NewControl<dfLabel>("Caption", bare->get_gameObject(), Vector2(0, 0), Vector2(200, 40));
    label->set_Text(GuiText("Hello"));
    // A font whose engine font is missing.
    dfDynamicFont* missing = NewObject("Missing Font")->AddComponent<dfDynamicFont>();
    missing->baseFontName = GuiText("Nowhere.ttf");
    dfLabel* other = NewControl<dfLabel>("Other", bare->get_gameObject(), Vector2(0, 50), Vector2(200, 40));
    other->set_Font(missing);
    other->set_Text(GuiText("Hello"));
    for (int frame = 0; frame < 3; ++frame)
    {
        label->Invalidate();
        other->Invalidate();
        bare->UpdateRenderBatches();
    }
    EXPECT_EQ(bare->get_BatchCount(), 0);
    int32_t noFont = 0, missingFont = 0;
    for (const ConsoleCapture::Print& print : console.Prints())
    {
        noFont += print.text.find("GUI control \"Caption\" has no font") != std::string::npos ? 1 : 0;
        missingFont += print.text.find("GUI font \"Nowhere.ttf\" is missing") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(noFont, 1) << console.Text();
    EXPECT_EQ(missingFont, 1) << console.Text();
}
