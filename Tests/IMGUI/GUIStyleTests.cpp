// The native GUI style: its defaults, its measurement against the text generator's own layout,
// and its serialized form (the script field of a managed GUIStyle round-trips in that order).
#include "Kits/Lintra/LintraRegistration.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Mono/ScriptFieldEngineValues.h"
#include "Runtime/Mono/TransferScriptFields.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/BlockMemoryCacheWriter.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeBuilder.h"
#include "Runtime/Text/Fonts/Font.h"
#include "Runtime/Text/Fonts/TextGenerator.h"
#include "Tests/IMGUI/IMGUIFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace styletests
{
// Stand-in of the managed GUIStyle: the native style behind m_Ptr.
struct GUIStyle : lintra::Object
{
    LINTRA_OBJECT(GUIStyle, lintra::Object)
    intptr_t m_Ptr;
};

// A script holding a style.
struct StyledPanel : lintra::Object
{
    LINTRA_OBJECT(StyledPanel, lintra::Object)
    GUIStyle* look;
    int32_t after;
};

// clang-format off
LINTRA_CLASS(GUIStyle, "Assembly-CSharp.dll", "KestoEngine", "GUIStyle", lintra::Object, lintra::kClassPublic)
    LINTRA_FIELD(m_Ptr, lintra::kFieldPrivate)
LINTRA_END()
LINTRA_CLASS(StyledPanel, "Assembly-CSharp.dll", "", "StyledPanel", lintra::Object, lintra::kClassPublic)
    LINTRA_FIELD(look, lintra::kFieldPublic)
    LINTRA_FIELD(after, lintra::kFieldPublic)
LINTRA_END()
// clang-format on
} // namespace styletests

namespace
{
std::vector<uint8_t> Bytes(BlockMemoryCacheWriter& memory)
{
    std::vector<uint8_t> bytes(memory.GetFileLength());
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = memory.GetBlocks()[i / BlockMemoryCacheWriter::kBlockSize][i % BlockMemoryCacheWriter::kBlockSize];
    return bytes;
}

template <class Write>
std::vector<uint8_t> WriteWith(Write write)
{
    BlockMemoryCacheWriter memory(kMemTempAlloc);
    BinaryWriteTransfer writer(0);
    writer.GetCache().InitWrite(memory);
    write(writer);
    writer.GetCache().CompleteWriting();
    return Bytes(memory);
}

template <class Read>
bool ReadWith(std::vector<uint8_t> bytes, Read read)
{
    const size_t size = bytes.size();
    bytes.resize(size + 64);
    uint8_t* block = bytes.data();
    MemoryCacherReadBlocks source(&block, static_cast<int32_t>(size), bytes.size());
    BinaryReadTransfer reader(0);
    reader.GetCache().InitRead(source, 0, size);
    read(reader);
    return !reader.GetCache().IsOutOfBounds() && reader.GetCache().End() == size;
}

// A style whose every field differs from the default.
GUIStyle DistinctStyle()
{
    GUIStyle style;
    style.m_Name = "box";
    style.m_Normal.m_TextColor = ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f);
    style.m_OnFocused.m_TextColor = ColorRGBAf(1.0f, 0.0f, 0.5f, 0.5f);
    style.m_Border = RectOffset{1, 2, 3, 4};
    style.m_Margin = RectOffset{5, 6, 7, 8};
    style.m_Padding = RectOffset{9, 10, 11, 12};
    style.m_Overflow = RectOffset{-1, -2, -3, -4};
    style.m_FontSize = 13;
    style.m_FontStyle = 2;
    style.m_Alignment = 4;
    style.m_WordWrap = true;
    style.m_RichText = false;
    style.m_TextClipping = 1;
    style.m_ImagePosition = 3;
    style.m_ContentOffset = Vector2f(1.5f, -2.5f);
    style.m_FixedWidth = 40.0f;
    style.m_FixedHeight = 20.0f;
    style.m_StretchWidth = false;
    style.m_StretchHeight = true;
    return style;
}

void ExpectSameStyle(const GUIStyle& a, const GUIStyle& b)
{
    EXPECT_EQ(a.m_Name, b.m_Name);
    const GUIStyleState* statesA[] = {&a.m_Normal, &a.m_Hover, &a.m_Active, &a.m_Focused, &a.m_OnNormal, &a.m_OnHover, &a.m_OnActive, &a.m_OnFocused};
    const GUIStyleState* statesB[] = {&b.m_Normal, &b.m_Hover, &b.m_Active, &b.m_Focused, &b.m_OnNormal, &b.m_OnHover, &b.m_OnActive, &b.m_OnFocused};
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(statesA[i]->m_Background, statesB[i]->m_Background) << i;
        EXPECT_EQ(statesA[i]->m_TextColor, statesB[i]->m_TextColor) << i;
    }
    EXPECT_EQ(std::memcmp(&a.m_Border, &b.m_Border, 4 * sizeof(RectOffset)), 0);
    EXPECT_EQ(a.m_Font, b.m_Font);
    EXPECT_EQ(a.m_FontSize, b.m_FontSize);
    EXPECT_EQ(a.m_FontStyle, b.m_FontStyle);
    EXPECT_EQ(a.m_Alignment, b.m_Alignment);
    EXPECT_EQ(a.m_WordWrap, b.m_WordWrap);
    EXPECT_EQ(a.m_RichText, b.m_RichText);
    EXPECT_EQ(a.m_TextClipping, b.m_TextClipping);
    EXPECT_EQ(a.m_ImagePosition, b.m_ImagePosition);
    EXPECT_EQ(a.m_ContentOffset, b.m_ContentOffset);
    EXPECT_EQ(a.m_FixedWidth, b.m_FixedWidth);
    EXPECT_EQ(a.m_FixedHeight, b.m_FixedHeight);
    EXPECT_EQ(a.m_StretchWidth, b.m_StretchWidth);
    EXPECT_EQ(a.m_StretchHeight, b.m_StretchHeight);
}

TEST(GUIStyle, ANewStyleHasTheDefaults)
{
    const GUIStyle style;
    EXPECT_EQ(style.m_Name, "");
    for (const GUIStyleState* state : {&style.m_Normal, &style.m_Hover, &style.m_Active, &style.m_Focused, &style.m_OnNormal,
                                       &style.m_OnHover, &style.m_OnActive, &style.m_OnFocused})
    {
        EXPECT_TRUE(state->m_Background.IsNull());
        EXPECT_EQ(state->m_TextColor, ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f));
    }
    for (const RectOffset* offset : {&style.m_Border, &style.m_Margin, &style.m_Padding, &style.m_Overflow})
        EXPECT_EQ(offset->left | offset->right | offset->top | offset->bottom, 0);
    EXPECT_TRUE(style.m_Font.IsNull());
    EXPECT_EQ(style.m_FontSize | style.m_FontStyle | style.m_Alignment | style.m_TextClipping | style.m_ImagePosition, 0);
    EXPECT_EQ(style.m_ContentOffset, Vector2f(0.0f, 0.0f));
    EXPECT_EQ(style.m_FixedWidth, 0.0f);
    EXPECT_EQ(style.m_FixedHeight, 0.0f);
    EXPECT_FALSE(style.m_WordWrap);
    EXPECT_TRUE(style.m_RichText);
    EXPECT_TRUE(style.m_StretchWidth);
    EXPECT_FALSE(style.m_StretchHeight);
}

TEST(RectOffset, AddsAndRemovesItsEdges)
{
    const RectOffset offset{2, 3, 4, 5};
    EXPECT_EQ(offset.GetHorizontal(), 5);
    EXPECT_EQ(offset.GetVertical(), 9);
    EXPECT_EQ(offset.Add(Rectf(10, 10, 100, 50)), Rectf(8, 6, 105, 59));
    EXPECT_EQ(offset.Remove(Rectf(10, 10, 100, 50)), Rectf(12, 14, 95, 41));
}

// The bytes of the serialized form, field by field, in the style's serialized order.
TEST(GUIStyle, WritesItsFieldsInTheSerializedOrder)
{
    GUIStyle style = DistinctStyle();
    const std::vector<uint8_t> bytes = WriteWith([&](BinaryWriteTransfer& writer) { style.Transfer(writer); });
    // name: count 3, "box", one padding byte; 8 states of 8 + 16 bytes; 4 offsets of 16; font 8;
    // three ints; two bools and two padding bytes; two ints; two floats; two floats; two bools, padding.
    ASSERT_EQ(bytes.size(), 8u + 8 * 24 + 64 + 8 + 12 + 4 + 8 + 8 + 8 + 4);
    const auto intAt = [&](size_t offset) {
        int32_t value = 0;
        std::memcpy(&value, bytes.data() + offset, 4);
        return value;
    };
    const auto floatAt = [&](size_t offset) {
        float value = 0;
        std::memcpy(&value, bytes.data() + offset, 4);
        return value;
    };
    EXPECT_EQ(intAt(0), 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 4), 3), "box");
    EXPECT_EQ(floatAt(8 + 8), 0.25f) << "normal text colour after its background";
    EXPECT_EQ(floatAt(8 + 7 * 24 + 8 + 12), 0.5f) << "on-focused alpha";
    size_t at = 8 + 8 * 24;
    for (int value = 1; value <= 12; ++value, at += 4)
        EXPECT_EQ(intAt(at), value) << "border, margin, padding";
    for (int value = -1; value >= -4; --value, at += 4)
        EXPECT_EQ(intAt(at), value) << "overflow";
    at += 8; // font reference
    EXPECT_EQ(intAt(at), 13);
    EXPECT_EQ(intAt(at + 4), 2);
    EXPECT_EQ(intAt(at + 8), 4);
    EXPECT_EQ(bytes[at + 12], 1);
    EXPECT_EQ(bytes[at + 13], 0);
    at += 16;
    EXPECT_EQ(intAt(at), 1);
    EXPECT_EQ(intAt(at + 4), 3);
    EXPECT_EQ(floatAt(at + 8), 1.5f);
    EXPECT_EQ(floatAt(at + 12), -2.5f);
    EXPECT_EQ(floatAt(at + 16), 40.0f);
    EXPECT_EQ(floatAt(at + 20), 20.0f);
    EXPECT_EQ(bytes[at + 24], 0);
    EXPECT_EQ(bytes[at + 25], 1);
}

TEST(GUIStyle, DescribesItsTwentySixFields)
{
    const ScriptEngineValueHandlers* handlers = GetScriptEngineValueHandlers(ScriptFieldKind::GUIStyle);
    ASSERT_NE(handlers, nullptr);
    EXPECT_STREQ(handlers->typeName, "GUIStyle");
    TypeTree root;
    TypeTreeBuilder builder(root, 0, nullptr, 0);
    // The first node opened is the tree's root: the field's own node.
    builder.BeginField("look", "GUIStyle", nullptr, 0);
    handlers->describe(builder);
    builder.EndField();
    const TypeTree& style = root;
    const char* names[] = {"m_Name", "m_Normal", "m_Hover", "m_Active", "m_Focused", "m_OnNormal", "m_OnHover",
                           "m_OnActive", "m_OnFocused", "m_Border", "m_Margin", "m_Padding", "m_Overflow", "m_Font",
                           "m_FontSize", "m_FontStyle", "m_Alignment", "m_WordWrap", "m_RichText", "m_TextClipping",
                           "m_ImagePosition", "m_ContentOffset", "m_FixedWidth", "m_FixedHeight", "m_StretchWidth",
                           "m_StretchHeight"};
    ASSERT_EQ(style.m_Children.size(), std::size(names));
    size_t i = 0;
    for (const TypeTree& child : style.m_Children)
    {
        EXPECT_EQ(child.m_Name, names[i]) << i;
        if (i == 1)
        {
            EXPECT_EQ(child.m_Type, "GUIStyleState");
            EXPECT_EQ(child.m_Children.front().m_Type, "PPtr<Texture2D>");
        }
        if (i == 13)
        {
            EXPECT_EQ(child.m_Type, "PPtr<Font>");
        }
        if (i == 21)
        {
            EXPECT_EQ(child.m_MetaFlags & 0x200000u, 0x200000u);
        }
        ++i;
    }
}

// A script's GUIStyle field is written from, and read back into, the style its m_Ptr owns.
TEST(GUIStyle, AScriptFieldRoundTripsThroughItsNativeStyle)
{
    ScriptingClass panelClass = FindScriptingClassInAssemblies("Assembly-CSharp.dll", "", "StyledPanel");
    // The test's own style class, standing in for the engine's while the test runs.
    ScriptingClass styleClass = ScriptingClassFromName(ScriptingImageOpen("Assembly-CSharp.dll"), "KestoEngine", "GUIStyle");
    ASSERT_NE(panelClass, nullptr);
    ASSERT_NE(styleClass, nullptr);
    ScriptingClass& engineStyle = MonoManagerSingleton().GetCommonClasses().guiStyle;
    const ScriptingClass engineStyleClass = engineStyle;
    engineStyle = styleClass;
    auto* source = static_cast<styletests::StyledPanel*>(ScriptingObjectNew(panelClass));
    source->look = static_cast<styletests::GUIStyle*>(ScriptingObjectNew(styleClass));
    GUIStyle native = DistinctStyle();
    source->look->m_Ptr = reinterpret_cast<intptr_t>(&native);
    source->after = 77;
    const std::vector<uint8_t> bytes = WriteWith([&](BinaryWriteTransfer& writer) {
        TransferScriptInstance(writer, source, panelClass, nullptr);
    });

    auto* copy = static_cast<styletests::StyledPanel*>(ScriptingObjectNew(panelClass));
    EXPECT_TRUE(ReadWith(bytes, [&](BinaryReadTransfer& reader) { TransferScriptInstance(reader, copy, panelClass, nullptr); }));
    ASSERT_NE(copy->look, nullptr);
    ASSERT_NE(copy->look->m_Ptr, 0);
    auto* read = reinterpret_cast<GUIStyle*>(copy->look->m_Ptr);
    ExpectSameStyle(*read, native);
    EXPECT_EQ(copy->after, 77);
    delete read;
    engineStyle = engineStyleClass;
}

class GUIStyleMeasureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Font = MakeGUITestFont(m_Made);
        m_Style.m_Font = PPtr<Font>(m_Font);
        m_Style.m_Padding = RectOffset{4, 6, 2, 3};
    }

    // The text generator's own layout of the text, as a style places it.
    const TextGenerator& Layout(const char* text, float width, bool wrap)
    {
        TextGenerationSettings settings;
        settings.font = m_Font;
        settings.pivot = Vector2f(0.0f, 1.0f);
        settings.extents = Vector2f(width, 0.0f);
        settings.horizontalOverflow = wrap ? HorizontalWrapMode::Wrap : HorizontalWrapMode::Overflow;
        settings.verticalOverflow = VerticalWrapMode::Overflow;
        EXPECT_TRUE(m_Generator.Populate(text, settings));
        return m_Generator;
    }
    static float Width(const TextGenerator& generator)
    {
        float right = 0.0f;
        for (const UICharInfo& info : generator.GetCharacters())
            right = std::max(right, info.cursorPos.x + info.charWidth);
        return right;
    }
    static float Height(const TextGenerator& generator)
    {
        float height = 0.0f;
        for (const UILineInfo& line : generator.GetLines())
            height += static_cast<float>(line.height);
        return height;
    }

    MadeObjects m_Made;
    Font* m_Font = nullptr;
    GUIStyle m_Style;
    TextGenerator m_Generator;
};

TEST_F(GUIStyleMeasureTest, SizesAgreeWithTheTextGenerator)
{
    const char* text = "Hello wide world";
    const TextGenerator& line = Layout(text, 0.0f, false);
    const float width = Width(line), height = Height(line);
    ASSERT_GT(width, 50.0f);
    const Vector2f size = m_Style.CalcSize(MakeTempGUIContent(text));
    EXPECT_NEAR(size.x, width + 10.0f, 0.01f);
    EXPECT_NEAR(size.y, height + 5.0f, 0.01f);

    // Word wrap at a width that holds one word a line: three lines.
    m_Style.m_WordWrap = true;
    const float narrow = width * 0.45f;
    const TextGenerator& wrapped = Layout(text, narrow - 10.0f, true);
    ASSERT_EQ(wrapped.GetLines().size(), 3u);
    EXPECT_NEAR(m_Style.CalcHeight(MakeTempGUIContent(text), narrow), Height(wrapped) + 5.0f, 0.01f);

    float minWidth = 0.0f, maxWidth = 0.0f;
    m_Style.CalcMinMaxWidth(MakeTempGUIContent(text), minWidth, maxWidth);
    EXPECT_NEAR(maxWidth, width + 10.0f, 0.01f);
    float widestWord = 0.0f;
    for (const char* word : {"Hello", "wide", "world"})
        widestWord = std::max(widestWord, Width(Layout(word, 0.0f, false)));
    EXPECT_NEAR(minWidth, widestWord + 10.0f, 0.01f) << "the widest word";
    m_Style.m_WordWrap = false;
    m_Style.CalcMinMaxWidth(MakeTempGUIContent(text), minWidth, maxWidth);
    EXPECT_EQ(minWidth, maxWidth);

    m_Style.m_FixedWidth = 33.0f;
    m_Style.m_FixedHeight = 21.0f;
    EXPECT_EQ(m_Style.CalcSize(MakeTempGUIContent(text)), Vector2f(33.0f, 21.0f));
    EXPECT_EQ(m_Style.CalcHeight(MakeTempGUIContent(text), 5.0f), 21.0f);
}

TEST_F(GUIStyleMeasureTest, CursorPositionIsTheGeneratorsCharacterCorner)
{
    const char* text = "abc def";
    const Rectf position(20.0f, 30.0f, 200.0f, 40.0f);
    const TextGenerator& generator = Layout(text, position.width - 10.0f, false);
    for (int32_t index : {0, 3, 5, 7})
    {
        const UICharInfo& info = generator.GetCharacters()[index];
        const Vector2f cursor = m_Style.GetCursorPixelPosition(position, MakeTempGUIContent(text), index);
        EXPECT_NEAR(cursor.x, 24.0f + info.cursorPos.x, 0.01f) << index;
        EXPECT_NEAR(cursor.y, 32.0f - info.cursorPos.y, 0.01f) << index;
    }
    // Past the end: the end of the text.
    const Vector2f end = m_Style.GetCursorPixelPosition(position, MakeTempGUIContent(text), 99);
    EXPECT_NEAR(end.x, 24.0f + generator.GetCharacters()[7].cursorPos.x, 0.01f);
    EXPECT_GT(end.x, m_Style.GetCursorPixelPosition(position, MakeTempGUIContent(text), 6).x);
}

TEST_F(GUIStyleMeasureTest, LineHeightIsTheFontsAtTheStylesSize)
{
    EXPECT_EQ(m_Style.GetLineHeight(), std::round(m_Font->GetLineHeight(0)));
    m_Style.m_FontSize = 32;
    EXPECT_GT(m_Style.GetLineHeight(), std::round(m_Font->GetLineHeight(0)));
}
} // namespace
