// Scripts' text generator and fonts through their managed classes and the engine's bindings:
// the generator's cache and result lists, what a font that is not dynamic refuses, glyph
// queries, the rebuild callback, and bad input.
#include "Kits/ClassLibrary/System/LambdaDelegate.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ScriptingObjectConversion.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Text/Fonts/TextGenerator.h"
#include "Runtime/Text/Fonts/TextMesh.h"
#include "ScriptingAPI/Text/Font.h"
#include "ScriptingAPI/Text/TextGenerator.h"
#include "ScriptingAPI/Text/TextMesh.h"
#include "Tests/ScriptingAPI/GameObjectApiFixture.h"
#include "Tools/Fixtures/MadeObjects.h"
#include "Tools/Fixtures/FontFixture.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace TextApiTests
{
namespace
{
using KestoEngine::FontStyle;
using KestoEngine::TextGenerationSettings;
using ManagedFont = KestoEngine::Font;
using ManagedGenerator = KestoEngine::TextGenerator;

constexpr const char* kOverrideWarning = "Font size and style overrides are only supported for dynamic fonts.";
constexpr const char* kBestFitWarning = "BestFit is only suppoerted for dynamic fonts.";

class TextApiTest : public GameObjectApiTest
{
protected:
    ManagedFont* ScriptFont(Font* font) { return lintra::Cast<ManagedFont>(CreateOrGetScriptingWrapper(font)); }

    ManagedFont* DynamicFont() { return ScriptFont(MakeDynamicFont(m_Objects)); }

    // A font of two fixed glyphs at size 12, as a bitmap font carries them.
    ManagedFont* FixedFont() { return ScriptFont(MakeFixedFont(m_Objects, 12)); }

    static TextGenerationSettings Settings(ManagedFont* font)
    {
        TextGenerationSettings settings;
        settings.font = font;
        settings.color = KestoEngine::Color(0.5f, 0.5f, 0.5f, 1.0f);
        settings.lineSpacing = 2.0f;
        settings.richText = true;
        settings.generationExtents = KestoEngine::Vector2(300.0f, 60.0f);
        settings.pivot = KestoEngine::Vector2(0.5f, 0.5f);
        settings.horizontalOverflow = KestoEngine::HorizontalWrapMode::Overflow;
        return settings;
    }

    static uint32_t Layouts(ManagedGenerator* generator)
    {
        return reinterpret_cast<const TextGenerator*>(generator->m_Ptr)->GetPopulateCount();
    }

    void TearDown() override
    {
        m_Objects.DeleteAll();
        GameObjectApiTest::TearDown();
    }

    MadeObjects m_Objects;
};

std::vector<std::string> Messages(const LoggedMessages& logged)
{
    std::vector<std::string> messages;
    for (const LoggedMessage& message : logged.All())
        messages.push_back(message.message);
    return messages;
}
} // namespace

// A generator asks the engine for a layout only when the string or settings changed in a way
// the layout sees, or after Invalidate.
TEST_F(TextApiTest, PopulateRunsALayoutOnlyForNewInput)
{
    ManagedFont* font = DynamicFont();
    struct Case
    {
        const char* name;
        std::function<void(lintra::String*&, TextGenerationSettings&, ManagedGenerator*)> change;
        uint32_t layouts;
    };
    const Case cases[] = {
        {"the same again", [](auto&, auto&, auto*) {}, 0},
        {"only generateOutOfBounds", [](auto&, auto& s, auto*) { s.generateOutOfBounds = true; }, 0},
        {"a colour of the same bytes", [](auto&, auto& s, auto*) { s.color.r = 0.5001f; }, 0},
        {"line spacing 2.0000002", [](auto&, auto& s, auto*) { s.lineSpacing = 2.0000002f; }, 0},
        {"another colour", [](auto&, auto& s, auto*) { s.color.g = 0.6f; }, 1},
        {"another pivot", [](auto&, auto& s, auto*) { s.pivot = KestoEngine::Vector2(0.0f, 1.0f); }, 1},
        {"another string", [](auto& text, auto&, auto*) { text = Text("Kesto!"); }, 1},
        {"after Invalidate", [](auto&, auto&, auto* generator) { generator->Invalidate(); }, 1},
    };
    for (const Case& c : cases)
    {
        ManagedGenerator* generator = ManagedGenerator::New();
        lintra::String* text = Text("Kesto");
        TextGenerationSettings settings = Settings(font);
        ASSERT_TRUE(generator->Populate(text, settings)) << c.name;
        ASSERT_EQ(Layouts(generator), 1u) << c.name;
        // A string of equal text is not the same object: equality is ordinal.
        lintra::String* again = Text("Kesto");
        c.change(again, settings, generator);
        EXPECT_TRUE(generator->Populate(again, settings)) << c.name;
        EXPECT_EQ(Layouts(generator), 1u + c.layouts) << c.name;
        generator->Dispose();
    }
}

// Each result list is copied from the engine once per generation; a populate answered from the
// cache keeps the copy.
TEST_F(TextApiTest, ResultListsAreCopiedOncePerGeneration)
{
    ManagedGenerator* generator = ManagedGenerator::New();
    EXPECT_EQ(generator->m_Verts->_items->Length(), 204);
    EXPECT_EQ(generator->m_Characters->_items->Length(), 51);
    EXPECT_EQ(generator->m_Lines->_items->Length(), 20);
    const TextGenerationSettings settings = Settings(DynamicFont());
    ASSERT_TRUE(generator->Populate(Text("Hello"), settings));
    const int32_t version = generator->m_Verts->_version;
    lintra::List<KestoEngine::UIVertex>* verts = generator->get_verts();
    EXPECT_EQ(verts, generator->get_verts());
    EXPECT_EQ(verts->_version, version + 1);
    EXPECT_EQ(verts->get_Count(), generator->get_vertexCount());
    EXPECT_GT(verts->get_Count(), 0);
    // The default lists have room for this text: their arrays stay.
    EXPECT_EQ(verts->_items->Length(), 204);
    generator->Populate(Text("Hello"), settings);
    generator->get_verts();
    EXPECT_EQ(verts->_version, version + 1);
    generator->Populate(Text("Hello there"), settings);
    generator->get_verts();
    EXPECT_EQ(verts->_version, version + 2);

    EXPECT_EQ(generator->get_characters()->get_Count(), generator->get_characterCount());
    EXPECT_EQ(generator->get_lines()->get_Count(), 1);
    EXPECT_EQ(generator->get_lineCount(), 1);
    EXPECT_GT(generator->get_characters()->get_Item(1).cursorPos.x, generator->get_characters()->get_Item(0).cursorPos.x);
    // The arrays carry the same records as the lists.
    lintra::ArrayOf<KestoEngine::UIVertex>* array = generator->GetVerticesArray();
    ASSERT_EQ(array->Length(), verts->get_Count());
    EXPECT_EQ(std::memcmp(array->Elements(), verts->_items->Elements(), sizeof(KestoEngine::UIVertex) * array->Length()), 0);
    EXPECT_EQ(generator->GetCharactersArray()->Length(), generator->get_characterCount());
    EXPECT_EQ(generator->GetLinesArray()->Length(), 1);
    // Colour bytes are rounded: 0.5 gives 128.
    EXPECT_EQ(verts->get_Item(0).color.r, 128);
    generator->Dispose();
}

TEST_F(TextApiTest, PreferredSizesMeasureTheTextUnwrapped)
{
    ManagedGenerator* generator = ManagedGenerator::New();
    TextGenerationSettings settings = Settings(DynamicFont());
    settings.generationExtents = KestoEngine::Vector2(10.0f, 10.0f);
    settings.horizontalOverflow = KestoEngine::HorizontalWrapMode::Wrap;
    const float shortWidth = generator->GetPreferredWidth(Text("Kes"), settings);
    const float longWidth = generator->GetPreferredWidth(Text("Kesto Kesto"), settings);
    EXPECT_GT(shortWidth, 10.0f);
    EXPECT_GT(longWidth, shortWidth * 2.0f);
    EXPECT_GT(generator->GetPreferredHeight(Text("Kes"), settings), 10.0f);
    generator->Dispose();
}

// The characters drawn: four vertices each beyond the end-of-text quad, at most the string's
// length.
TEST_F(TextApiTest, CharacterCountVisibleCountsQuadsUpToTheStringsLength)
{
    ManagedGenerator* generator = ManagedGenerator::New();
    const TextGenerationSettings settings = Settings(DynamicFont());
    EXPECT_EQ(generator->get_characterCountVisible(), 0);
    ASSERT_TRUE(generator->Populate(Text(""), settings));
    EXPECT_EQ(generator->get_characterCountVisible(), 0);

    ASSERT_TRUE(generator->Populate(Text("abcdef"), settings));
    ASSERT_EQ(generator->get_vertexCount(), 24);
    struct Case
    {
        const char* lastString;
        int32_t visible;
    };
    for (const Case& c : {Case{"twelve chars", 5}, Case{"ab", 2}, Case{"", 0}})
    {
        generator->m_LastString = Text(c.lastString);
        EXPECT_EQ(generator->get_characterCountVisible(), c.visible) << c.lastString;
    }
    generator->Dispose();
}

// Size, style and best fit are dynamic fonts' alone: a fixed font lays out at its own size
// with a warning, again at every regeneration.
TEST_F(TextApiTest, AFixedFontDropsOverridesWithWarningsAtEveryGeneration)
{
    ManagedFont* font = FixedFont();
    EXPECT_FALSE(font->get_dynamic());
    EXPECT_EQ(font->get_fontSize(), 12);
    ManagedGenerator* plain = ManagedGenerator::New();
    ASSERT_TRUE(plain->Populate(Text("AB"), Settings(font)));
    lintra::ArrayOf<KestoEngine::UIVertex>* plainVerts = plain->GetVerticesArray();

    struct Case
    {
        const char* name;
        std::function<void(TextGenerationSettings&)> change;
        const char* warning;
    };
    const Case cases[] = {
        {"size 18", [](auto& s) { s.fontSize = 18; }, kOverrideWarning},
        {"italic", [](auto& s) { s.fontStyle = FontStyle::Italic; }, kOverrideWarning},
        {"best fit", [](auto& s) { s.resizeTextForBestFit = true; }, kBestFitWarning},
    };
    for (const Case& c : cases)
    {
        ManagedGenerator* generator = ManagedGenerator::New();
        TextGenerationSettings settings = Settings(font);
        c.change(settings);
        std::vector<std::string> logged;
        {
            LoggedMessages messages;
            ASSERT_TRUE(generator->Populate(Text("AB"), settings)) << c.name;
            generator->Populate(Text("AB"), settings);
            generator->Invalidate();
            generator->Populate(Text("AB"), settings);
            logged = Messages(messages);
        }
        EXPECT_EQ(logged, (std::vector<std::string>{c.warning, c.warning})) << c.name;
        // The caller's settings are kept as given, so the next equal request is a cache hit.
        EXPECT_TRUE(generator->m_LastSettings.Equals(settings)) << c.name;
        lintra::ArrayOf<KestoEngine::UIVertex>* verts = generator->GetVerticesArray();
        ASSERT_EQ(verts->Length(), plainVerts->Length()) << c.name;
        EXPECT_EQ(std::memcmp(verts->Elements(), plainVerts->Elements(), sizeof(KestoEngine::UIVertex) * verts->Length()),
                  0)
            << c.name;
        generator->Dispose();
    }
    plain->Dispose();
}

TEST_F(TextApiTest, GlyphQueriesAnswerForCharactersTheFontHas)
{
    ManagedFont* font = DynamicFont();
    EXPECT_TRUE(font->get_dynamic());
    EXPECT_EQ(font->get_fontSize(), 16);
    EXPECT_TRUE(font->HasCharacter(u'K'));
    EXPECT_EQ(font->get_material(), nullptr);

    KestoEngine::CharacterInfo info;
    info.index = 77;
    info.width = 3.5f;
    info.size = 9;
    const KestoEngine::CharacterInfo before = info;
    // Not requested yet: no glyph in the texture.
    EXPECT_FALSE(font->GetCharacterInfo(u'K', info, 20, FontStyle::Bold));
    EXPECT_EQ(std::memcmp(&info, &before, sizeof(info)), 0);

    font->RequestCharactersInTexture(Text("Kesto"), 20, FontStyle::Bold);
    ASSERT_TRUE(font->GetCharacterInfo(u'K', info, 20, FontStyle::Bold));
    EXPECT_EQ(info.index, 'K');
    EXPECT_EQ(info.size, 20);
    EXPECT_EQ(info.style, FontStyle::Bold);
    EXPECT_GT(info.width, 5.0f);
    EXPECT_GT(info.uv.get_width(), 0.0f);
    EXPECT_NE(info.vert.get_width(), 0.0f);
}

// A request that outgrows the glyph texture rebuilds it once, and the combined callbacks run
// once each in the order they were combined.
TEST_F(TextApiTest, ARebuildOfTheGlyphTextureCallsTheCombinedCallbacksInOrder)
{
    Font* native = MakeDynamicFont(m_Objects);
    ManagedFont* font = ScriptFont(native);
    font->RequestCharactersInTexture(Text("Kesto"));
    ASSERT_EQ(native->GetTextureRebuildCount(), 0u);

    std::vector<int>* calls = new std::vector<int>();
    using Callback = ManagedFont::FontTextureRebuildCallback;
    auto* first = System::DelegateFromLambda<Callback>([calls] { calls->push_back(1); });
    auto* second = System::DelegateFromLambda<Callback>([calls] { calls->push_back(2); });
    font->set_textureRebuildCallback(static_cast<Callback*>(System::Delegate::Combine(first, second)));
    font->RequestCharactersInTexture(Text("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"), 40);
    EXPECT_EQ(native->GetTextureRebuildCount(), 1u);
    EXPECT_EQ(*calls, (std::vector<int>{1, 2}));
    delete calls;
    font->set_textureRebuildCallback(nullptr);
}

TEST_F(TextApiTest, BadInputRaisesAndLosesNothing)
{
    ManagedGenerator* generator = ManagedGenerator::New();
    const TextGenerationSettings settings = Settings(DynamicFont());
    ASSERT_TRUE(generator->Populate(Text("Kesto"), settings));
    const int32_t vertexCount = generator->get_vertexCount();

    const std::function<void()> nullLists[] = {
        [&] { generator->GetVertices(nullptr); },
        [&] { generator->GetCharacters(nullptr); },
        [&] { generator->GetLines(nullptr); },
    };
    for (const auto& call : nullLists)
    {
        const RaisedException raised = CatchRaise(call);
        EXPECT_EQ(raised.className, "System.ArgumentException");
        EXPECT_EQ(raised.message, "The results list cannot be null");
    }
    EXPECT_EQ(generator->get_vertexCount(), vertexCount);

    // A layout with a destroyed font fails: the counts are 0 and the arrays empty, while a list
    // still receives the last successful layout's records.
    Font* doomed = MakeDynamicFont(m_Objects);
    TextGenerationSettings destroyed = Settings(ScriptFont(doomed));
    m_Objects.Forget(doomed);
    DestroyObjectChecked(doomed, true);
    EXPECT_FALSE(generator->Populate(Text("Kesto"), destroyed));
    EXPECT_EQ(generator->get_vertexCount(), 0);
    EXPECT_EQ(generator->get_characterCount(), 0);
    EXPECT_EQ(generator->get_lineCount(), 0);
    EXPECT_EQ(generator->GetVerticesArray()->Length(), 0);
    EXPECT_EQ(generator->GetCharactersArray()->Length(), 0);
    EXPECT_EQ(generator->GetLinesArray()->Length(), 0);
    EXPECT_EQ(generator->get_verts()->get_Count(), vertexCount);
    for (const auto& call : std::vector<std::function<void()>>{[&] { destroyed.font->get_fontSize(); },
                                                                [&] { destroyed.font->HasCharacter(u'a'); },
                                                                [&] { destroyed.font->get_material(); }})
    {
        const RaisedException raised = CatchRaise(call);
        EXPECT_EQ(raised.className, "System.NullReferenceException");
        EXPECT_EQ(raised.message, "");
    }

    // Without its native generator every call but disposal raises "GetRef".
    generator->Dispose();
    generator->Dispose();
    EXPECT_EQ(generator->m_Ptr, 0);
    const std::function<void()> unbacked[] = {
        [&] { generator->get_vertexCount(); },
        [&] { generator->get_rectExtents(); },
        [&] { generator->GetVerticesArray(); },
        [&] { generator->Invalidate(), generator->Populate(Text("Kesto"), settings); },
    };
    for (const auto& call : unbacked)
    {
        const RaisedException raised = CatchRaise(call);
        EXPECT_EQ(raised.className, "System.NullReferenceException");
        EXPECT_EQ(raised.message, "GetRef");
    }
}
} // namespace TextApiTests

namespace TextApiTests
{
namespace
{
// A text mesh added by a script: what the setters hand the engine comes back from the getters,
// and the engine lays the text out with each change.
TEST_F(TextApiTest, ATextMeshAddedByAScriptLaysOutWhatItsSettersGive)
{
    ManagedFont* font = DynamicFont();
    KestoEngine::GameObject* object = NewGameObject("Scripted Text Mesh");
    auto* textMesh = object->AddComponent<KestoEngine::TextMesh>();
    ASSERT_NE(textMesh, nullptr);
    auto* native = reinterpret_cast<TextMesh*>(ScriptingObjectToObjectOfClass(textMesh, TextMesh::kClassID));
    ASSERT_NE(native, nullptr);
    EXPECT_NE(native->GetGameObject()->FindComponentExact(MeshRenderer::kClassID), nullptr)
        << "the renderer it needs was added first";

    textMesh->set_font(font);
    textMesh->set_text(Text("Kesto"));
    textMesh->set_anchor(KestoEngine::TextAnchor::LowerRight);
    textMesh->set_alignment(KestoEngine::TextAlignment::Right);
    textMesh->set_characterSize(0.5f);
    textMesh->set_fontStyle(FontStyle::Bold);
    textMesh->set_richText(false);
    textMesh->set_color(KestoEngine::Color(1.5f, 0.5f, -1.0f, 1.0f));
    EXPECT_EQ(Utf8(textMesh->get_text()), "Kesto");
    EXPECT_EQ(textMesh->get_font(), font);
    EXPECT_EQ(textMesh->get_anchor(), KestoEngine::TextAnchor::LowerRight);
    EXPECT_EQ(textMesh->get_alignment(), KestoEngine::TextAlignment::Right);
    EXPECT_FLOAT_EQ(textMesh->get_characterSize(), 0.5f);
    EXPECT_EQ(textMesh->get_fontStyle(), FontStyle::Bold);
    EXPECT_FALSE(textMesh->get_richText());
    const KestoEngine::Color color = textMesh->get_color();
    EXPECT_FLOAT_EQ(color.r, 1.0f) << "channels are clamped into bytes";
    EXPECT_NEAR(color.g, 128.0f / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(color.b, 0.0f);
    ASSERT_NE(native->GetMesh(), nullptr);
    EXPECT_EQ(native->GetMesh()->GetVertexCount(), 5u * 4u);

    textMesh->set_text(nullptr);
    EXPECT_EQ(Utf8(textMesh->get_text()), "") << "null stores the empty text";
    EXPECT_EQ(native->GetMesh()->GetVertexCount(), 0u);
}
} // namespace
} // namespace TextApiTests
