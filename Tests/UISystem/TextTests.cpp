// Text: the settings it lays its string out with at the canvas's scale, the block's snapping to
// the pixel grid, its setters and stored sizes, its preferred size, and the font tracker that
// lays it out again after its font's glyph texture was rebuilt.
#include "Kits/ClassLibrary/System/LambdaDelegate.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Text/Font.h"
#include "ScriptingAPI/Text/TextGenerator.h"
#include "Tools/Fixtures/FontFixture.h"
#include "Tests/UISystem/UISystemFixture.h"
#include "UI/Core/CanvasUpdateRegistry.h"
#include "UI/Core/FontUpdateTracker.h"
#include "UI/Core/Text.h"

#include <cmath>
#include <functional>

namespace UISystemTests
{
namespace
{
constexpr const char* kManyGlyphs = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

using KestoEngine::TextAnchor;
using KestoEngine::Vector2;
using UIText = KestoEngine::UI::Text;
using ManagedFont = KestoEngine::Font;


// How often each kind of mark reached the graphic's listeners.
struct Marks
{
    int vertices = 0;
    int layout = 0;
    int material = 0;
};

Marks* ListenTo(KestoEngine::UI::Graphic* graphic)
{
    auto* marks = static_cast<Marks*>(lintra::AllocateScannedBlock(sizeof(Marks)));
    using Action = KestoEngine::Events::KestoAction<>;
    graphic->RegisterDirtyVerticesCallback(System::DelegateFromLambda<Action>([marks] { ++marks->vertices; }));
    graphic->RegisterDirtyLayoutCallback(System::DelegateFromLambda<Action>([marks] { ++marks->layout; }));
    graphic->RegisterDirtyMaterialCallback(System::DelegateFromLambda<Action>([marks] { ++marks->material; }));
    return marks;
}

class TextTest : public UISystemTest
{
protected:
    void TearDown() override
    {
        m_Fonts.DeleteAll();
        UISystemTest::TearDown();
    }

    ManagedFont* DynamicFont() { return lintra::Cast<ManagedFont>(CreateOrGetScriptingWrapper(MakeDynamicFont(m_Fonts))); }

    // A bitmap font of its own size `size`, with glyphs for "AB".
    ManagedFont* BitmapFont(int size)
    {
        return lintra::Cast<ManagedFont>(CreateOrGetScriptingWrapper(MakeFixedFont(m_Fonts, size)));
    }

    // A text of `font` on a new canvas of `scale`, its rect centred and `size` big.
    UIText* NewText(ManagedFont* font, float scale, Vector2 size, const char* text = "Kesto")
    {
        KestoEngine::Canvas* canvas = NewCanvas("Canvas");
        canvas->set_scaleFactor(scale);
        auto* made = NewGraphic<UIText>("Text", canvas->get_gameObject(), size);
        made->set_font(font);
        made->set_text(Text(text));
        return made;
    }

    MadeObjects m_Fonts;
};

bool Near(float a, float b)
{
    return std::fabs(a - b) < 1e-4f;
}
} // namespace

// What the generator is asked for at the canvas's scale, and the vertices brought back into the
// rectangle's units.
TEST_F(TextTest, TheGeneratorWorksInScreenPixelsAndTheVerticesComeBackInUnits)
{
    const struct
    {
        const char* what;
        bool dynamic;
        int fontOwnSize;
        float scale;
        int fontSize;
        float pixelsPerUnit;
        int generatedSize, generatedMin, generatedMax;
        bool draws;
    } cases[] = {
        {"dynamic at scale 1.5", true, 16, 1.5f, 20, 1.5f, 30, 15, 60, true},
        // The font rasterises nothing that large: the text draws no glyphs.
        {"dynamic, capped after scaling", true, 16, 2.0f, 800, 2.0f, 1000, 20, 80, false},
        {"bitmap of 24 used at 12", false, 24, 1.0f, 12, 2.0f, 0, 0, 0, true},
        {"bitmap used at size 0", false, 24, 3.0f, 0, 1.0f, 0, 0, 0, true},
    };
    const Vector2 rectSize(200.0f, 60.0f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ManagedFont* font = c.dynamic ? DynamicFont() : BitmapFont(c.fontOwnSize);
        UIText* text = NewText(font, c.scale, rectSize, "AB");
        text->set_fontSize(c.fontSize);
        text->set_horizontalOverflow(KestoEngine::HorizontalWrapMode::Overflow);
        text->set_verticalOverflow(KestoEngine::VerticalWrapMode::Overflow);
        EXPECT_FLOAT_EQ(text->get_pixelsPerUnit(), c.pixelsPerUnit);
        const KestoEngine::TextGenerationSettings settings = text->GetGenerationSettings(rectSize);
        EXPECT_EQ(settings.fontSize, c.generatedSize);
        EXPECT_EQ(settings.resizeTextMinSize, c.generatedMin);
        EXPECT_EQ(settings.resizeTextMaxSize, c.generatedMax);
        EXPECT_FLOAT_EQ(settings.generationExtents.x, rectSize.x * c.pixelsPerUnit + 0.0001f);
        EXPECT_FLOAT_EQ(settings.generationExtents.y, rectSize.y * c.pixelsPerUnit + 0.0001f);
        EXPECT_EQ(settings.pivot, Vector2(0.5f, 0.5f));

        StepFrame();
        lintra::List<KestoEngine::UIVertex>* generated = text->get_cachedTextGenerator()->get_verts();
        const ::CanvasRenderer& renderer = Native(text->get_canvasRenderer());
        if (c.draws)
        {
            ASSERT_GT(generated->get_Count(), 4);
        }
        ASSERT_EQ(renderer.GetVertexCount(), generated->get_Count());
        for (int32_t i = 0; i < generated->get_Count(); ++i)
        {
            EXPECT_TRUE(Near(renderer.GetVertices()[i].position.x, generated->get_Item(i).position.x / c.pixelsPerUnit)) << i;
            EXPECT_TRUE(Near(renderer.GetVertices()[i].position.y, generated->get_Item(i).position.y / c.pixelsPerUnit)) << i;
        }
    }
}

// Only a real change marks, and a text emptied marks its vertices alone; stored sizes come back
// into 0..300.
TEST_F(TextTest, SettersMarkOnlyRealChangesAndLoadedSizesAreClamped)
{
    UIText* text = NewText(DynamicFont(), 1.0f, Vector2(100.0f, 40.0f), "abc");
    StepFrame();
    Marks* marks = ListenTo(text);
    const struct
    {
        const char* what;
        std::function<void()> change;
        int vertices, layout;
    } cases[] = {
        {"abc to null stores the empty string", [&] { text->set_text(nullptr); }, 1, 0},
        {"empty to empty", [&] { text->set_text(Text("")); }, 0, 0},
        {"a new string", [&] { text->set_text(Text("Kesto")); }, 1, 1},
        {"an equal string", [&] { text->set_text(Text("Kesto")); }, 0, 0},
        {"the same font size", [&] { text->set_fontSize(14); }, 0, 0},
        {"a new font size", [&] { text->set_fontSize(18); }, 1, 1},
        {"a new alignment", [&] { text->set_alignment(TextAnchor::LowerRight); }, 1, 1},
        {"the same line spacing", [&] { text->set_lineSpacing(1.0f); }, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        *marks = Marks();
        c.change();
        EXPECT_EQ(marks->vertices, c.vertices);
        EXPECT_EQ(marks->layout, c.layout);
        StepFrame();
    }
    EXPECT_EQ(Utf8(text->get_text()), "Kesto");

    text->m_FontData->m_FontSize = 400;
    text->m_FontData->m_MinSize = -3;
    text->m_FontData->m_MaxSize = 250;
    auto* loaded = static_cast<UIText*>(ScriptingObjectNew(text->klass));
    EXPECT_TRUE(StoreAndReadBack(text, loaded));
    ASSERT_NE(loaded->m_FontData, nullptr);
    EXPECT_EQ(loaded->m_FontData->m_FontSize, 300);
    EXPECT_EQ(loaded->m_FontData->m_MinSize, 0);
    EXPECT_EQ(loaded->m_FontData->m_MaxSize, 250);
    EXPECT_EQ(loaded->m_FontData->m_Font, text->get_font()) << "the font reference is stored";
    EXPECT_EQ(Utf8(loaded->m_Text), "Kesto");
}

// On a pixel-perfect canvas the block moves by one offset that puts its alignment corner on a
// pixel: right and bottom for LowerRight, left and top for MiddleCenter.
TEST_F(TextTest, TheAlignmentCornerIsSnappedToThePixelGrid)
{
    const struct
    {
        TextAnchor alignment;
        bool right, bottom;
    } cases[] = {{TextAnchor::LowerRight, true, true}, {TextAnchor::MiddleCenter, false, false}, {TextAnchor::UpperRight, true, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        UIText* text = NewText(DynamicFont(), 1.0f, Vector2(100.5f, 40.25f), "AB");
        ::Canvas* native = ScriptingObjectToCanvas(text->get_canvas());
        native->SetRenderMode(::Canvas::kScreenSpaceOverlay);
        native->SetPixelPerfect(true);
        text->get_rectTransform()->set_anchoredPosition(Vector2(0.3f, 0.6f));
        text->set_alignment(c.alignment);
        StepFrame();
        const KestoEngine::Rect r = text->get_rectTransform()->get_rect();
        const Vector2 corner(c.right ? r.get_xMax() : r.get_xMin(), c.bottom ? r.get_yMin() : r.get_yMax());
        const Vector2 other(c.right ? r.get_xMin() : r.get_xMax(), c.bottom ? r.get_yMax() : r.get_yMin());
        const Vector2 expected = text->PixelAdjustPoint(corner) - corner;
        const Vector2 otherOffset = text->PixelAdjustPoint(other) - other;
        ASSERT_FALSE(Near(expected.x, otherOffset.x) && Near(expected.y, otherOffset.y)) << "the corners round apart";

        lintra::List<KestoEngine::UIVertex>* generated = text->get_cachedTextGenerator()->get_verts();
        const ::CanvasRenderer& renderer = Native(text->get_canvasRenderer());
        ASSERT_EQ(renderer.GetVertexCount(), generated->get_Count());
        for (int32_t i = 0; i < generated->get_Count(); ++i)
        {
            EXPECT_TRUE(Near(renderer.GetVertices()[i].position.x - generated->get_Item(i).position.x, expected.x)) << i;
            EXPECT_TRUE(Near(renderer.GetVertices()[i].position.y - generated->get_Item(i).position.y, expected.y)) << i;
        }
    }
}

// Wrapping makes the preferred height follow the rectangle's width; the preferred width is that
// of the unwrapped text; without a font nothing is drawn and the last geometry stays.
TEST_F(TextTest, PreferredSizesAndAFontlessText)
{
    UIText* text = NewText(DynamicFont(), 1.0f, Vector2(400.0f, 40.0f), "The quick brown fox jumps over the lazy dog");
    const float wideHeight = text->get_preferredHeight();
    const float wideWidth = text->get_preferredWidth();
    text->get_rectTransform()->set_sizeDelta(Vector2(80.0f, 40.0f));
    EXPECT_GT(text->get_preferredHeight(), wideHeight * 2.0f) << "the narrow rect wraps into several lines";
    EXPECT_FLOAT_EQ(text->get_preferredWidth(), wideWidth);
    EXPECT_GT(wideWidth, 80.0f);
    EXPECT_EQ(text->get_minWidth(), 0.0f);
    EXPECT_EQ(text->get_flexibleHeight(), -1.0f);

    StepFrame();
    const int32_t drawn = Native(text->get_canvasRenderer()).GetVertexCount();
    ASSERT_GT(drawn, 0);
    text->set_font(nullptr);
    StepFrame();
    EXPECT_EQ(Native(text->get_canvasRenderer()).GetVertexCount(), drawn);
    EXPECT_EQ(text->get_mainTexture(), static_cast<KestoEngine::Texture*>(KestoEngine::UI::Graphic::s_WhiteTexture));
}

// A request that grows the glyph texture reaches every enabled text of the font: marked dirty
// between frames, laid out at once inside a canvas rebuild; a disabled one is not asked, and a
// destroyed one that was still tracked leaves the tracker.
TEST_F(TextTest, AGlyphTextureRebuildReachesTheFontsEnabledTexts)
{
    ManagedFont* font = DynamicFont();
    UIText* first = NewText(font, 1.0f, Vector2(200.0f, 40.0f));
    UIText* second = NewText(font, 1.0f, Vector2(200.0f, 40.0f));
    UIText* disabled = NewText(font, 1.0f, Vector2(200.0f, 40.0f));
    disabled->set_enabled(false);
    auto* counter = second->get_gameObject()->AddComponent<CountingVertexModifier>();
    StepFrame();
    Marks* firstMarks = ListenTo(first);
    Marks* disabledMarks = ListenTo(disabled);
    const int32_t before = counter->m_Calls;

    ::Font* native = static_cast<::Font*>(ScriptingObjectToObject(font));
    const uint32_t rebuilds = native->GetTextureRebuildCount();
    font->RequestCharactersInTexture(Text(kManyGlyphs), 40);
    ASSERT_EQ(native->GetTextureRebuildCount(), rebuilds + 1);
    EXPECT_EQ(firstMarks->vertices, 1);
    EXPECT_EQ(firstMarks->layout, 1);
    EXPECT_EQ(firstMarks->material, 1);
    EXPECT_EQ(disabledMarks->vertices, 0);
    EXPECT_EQ(counter->m_Calls, before) << "outside a rebuild the text waits for the frame";
    StepFrame();
    EXPECT_EQ(counter->m_Calls, before + 1);

    // Inside the canvas's graphic rebuild the text lays itself out at once.
    auto* requester = NewGraphic<GlyphRequester>("Requester", first->get_canvas()->get_gameObject(), Vector2(10.0f, 10.0f));
    requester->m_Font = font;
    requester->m_Characters = Text(kManyGlyphs);
    requester->m_Size = 80;
    {
        LogCapture log;
        StepFrame();
        ASSERT_EQ(native->GetTextureRebuildCount(), rebuilds + 2);
        EXPECT_EQ(counter->m_Calls, before + 2);
        for (const LoggedEntry& entry : log.Entries())
            EXPECT_NE(entry.type, LogType::Error) << entry.message;
    }
    requester->m_Font = nullptr;

    // A text tracked while disabled and then destroyed leaves at the next rebuild.
    KestoEngine::UI::FontUpdateTracker::TextList* tracked = nullptr;
    ASSERT_TRUE(KestoEngine::UI::FontUpdateTracker::GetTracked()->TryGetValue(font, tracked));
    UIText* doomed = NewText(DynamicFont(), 1.0f, Vector2(50.0f, 20.0f));
    doomed->set_enabled(false);
    doomed->set_font(font);
    EXPECT_TRUE(tracked->Contains(doomed)) << "a new font tracks even a disabled text";
    KestoEngine::Object::DestroyImmediate(doomed);
    font->RequestCharactersInTexture(Text("ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞßàáâãäåæçèéêëìíîïðñòóôõöøùúûüýþÿ"), 150);
    EXPECT_EQ(native->GetTextureRebuildCount(), rebuilds + 3);
    EXPECT_FALSE(tracked->Contains(doomed));
    EXPECT_TRUE(tracked->Contains(first));
    EXPECT_FALSE(tracked->Contains(disabled));
}

// A rebuild caused by the text's own layout is ignored by it: it is laid out once, not again
// from inside its own vertex fill.
TEST_F(TextTest, ARebuildDuringItsOwnFillIsIgnored)
{
    UIText* text = NewText(DynamicFont(), 1.0f, Vector2(900.0f, 300.0f), kManyGlyphs);
    text->set_fontSize(60);
    auto* counter = text->get_gameObject()->AddComponent<CountingVertexModifier>();
    ::Font* native = static_cast<::Font*>(ScriptingObjectToObject(text->get_font()));
    const uint32_t rebuilds = native->GetTextureRebuildCount();
    StepFrame();
    ASSERT_GT(native->GetTextureRebuildCount(), rebuilds) << "the text's own glyphs outgrew the texture";
    EXPECT_EQ(counter->m_Calls, 1);
    EXPECT_FALSE(text->m_DisableFontTextureChangedCallback);
}
} // namespace UISystemTests
