// Dynamic fonts rasterise through FreeType into their glyph texture; what they answer is checked
// against FreeType's own metrics and bitmaps.
#include "Runtime/Text/DynamicFontFrameCounter.h"
#include "Runtime/Text/Fonts/Font.h"
#include "Runtime/Text/Fonts/TempUTF16String.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tools/Fixtures/FontFixture.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <set>
#include <string>

namespace
{
// FreeType's answer for one character at a pixel size, read independently of the font class.
struct ReferenceGlyph
{
    int left = 0, top = 0, width = 0, rows = 0;
    float advance = 0.0f;
    std::vector<uint8_t> pixels;
};

ReferenceGlyph RasterizeWithFreeType(uint32_t character, int size)
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ReferenceGlyph glyph;
    const std::vector<uint8_t>& bytes = BuiltinFontBytes();
    if (FT_Init_FreeType(&library) != 0)
        return glyph;
    if (FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face) == 0)
    {
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
        if (FT_Load_Char(face, character, FT_LOAD_RENDER) == 0)
        {
            const FT_Bitmap& bitmap = face->glyph->bitmap;
            glyph.left = face->glyph->bitmap_left;
            glyph.top = face->glyph->bitmap_top;
            glyph.width = static_cast<int>(bitmap.width);
            glyph.rows = static_cast<int>(bitmap.rows);
            glyph.advance = static_cast<float>(face->glyph->advance.x) / 64.0f;
            for (unsigned row = 0; row < bitmap.rows; ++row)
                glyph.pixels.insert(glyph.pixels.end(), bitmap.buffer + row * bitmap.pitch,
                                    bitmap.buffer + row * bitmap.pitch + bitmap.width);
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return glyph;
}

void Request(Font& font, const std::string& text, int size, int style = 0)
{
    TempUTF16String units(text);
    font.RequestCharacters(units.Data(), units.Length(), size, style);
}

int CountRebuilds = 0;
void CountRebuild(Font&)
{
    ++CountRebuilds;
}

TEST(DynamicFont, RequestedGlyphsAreRasterisedOnceWithFreeTypesMetricsAndPixels)
{
    MadeObjects made;
    Font* font = MakeDynamicFont(made);
    ASSERT_TRUE(font->HasFace()) << font->GetFaceError();
    const std::string text = "Kesto 4.6.3f1";
    Request(*font, text, 16);
    const std::set<char> distinct(text.begin(), text.end());
    EXPECT_EQ(font->GetGlyphCount(), distinct.size());

    Texture2D* texture = font->GetTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetTextureFormat(), kTexFormatAlpha8);
    const int textureWidth = texture->GetDataWidth();
    const int textureHeight = texture->GetDataHeight();
    const std::vector<uint8_t> before(texture->GetRawImageData(), texture->GetRawImageData() + textureWidth * textureHeight);

    for (char c : distinct)
    {
        SCOPED_TRACE(std::string(1, c));
        const ReferenceGlyph reference = RasterizeWithFreeType(static_cast<uint8_t>(c), 16);
        FontCharacterInfo info;
        // 16 is the font's own size, so it is the same glyph as size 0.
        ASSERT_TRUE(font->GetCharacterInfo(static_cast<uint8_t>(c), 16, 0, info));
        EXPECT_EQ(info.size, 0);
        EXPECT_EQ(info.vert, Rectf(reference.left, reference.top, reference.width, -reference.rows));
        EXPECT_FLOAT_EQ(info.width, reference.advance);
        EXPECT_FLOAT_EQ(font->GetCharacterAdvance(static_cast<uint8_t>(c), 0, 0), reference.advance * font->GetKerning());
        EXPECT_FLOAT_EQ(info.uv.width * textureWidth, static_cast<float>(reference.width));
        EXPECT_FLOAT_EQ(info.uv.height * textureHeight, static_cast<float>(reference.rows));
        // The texture holds FreeType's bitmap where the texture rectangle says, top row highest.
        const int x0 = static_cast<int>(std::lround(info.uv.x * textureWidth));
        const int y0 = static_cast<int>(std::lround(info.uv.y * textureHeight));
        for (int row = 0; row < reference.rows; ++row)
            for (int column = 0; column < reference.width; ++column)
                ASSERT_EQ(texture->GetRawImageData()[(y0 + reference.rows - 1 - row) * textureWidth + x0 + column],
                          reference.pixels[row * reference.width + column]);
    }

    // Asked again, nothing is rasterised or written.
    Request(*font, text, 0);
    EXPECT_EQ(font->GetGlyphCount(), distinct.size());
    EXPECT_EQ(std::vector<uint8_t>(texture->GetRawImageData(), texture->GetRawImageData() + textureWidth * textureHeight), before);
    EXPECT_EQ(font->GetTextureRebuildCount(), 0u);
}

TEST(DynamicFont, SizesAndStylesAreGlyphsOfTheirOwn)
{
    MadeObjects made;
    Font* font = MakeDynamicFont(made);
    Request(*font, "W", 32);
    Request(*font, "W", 0, kFontStyleBold);
    FontCharacterInfo plain, large, bold;
    ASSERT_TRUE(font->GetCharacterInfo('W', 0, 0, plain) == false);
    Request(*font, "W", 0);
    ASSERT_TRUE(font->GetCharacterInfo('W', 0, 0, plain));
    ASSERT_TRUE(font->GetCharacterInfo('W', 32, 0, large));
    ASSERT_TRUE(font->GetCharacterInfo('W', 0, kFontStyleBold, bold));
    EXPECT_EQ(large.size, 32);
    EXPECT_GT(large.vert.width, plain.vert.width * 1.8f);
    EXPECT_GT(bold.vert.width, plain.vert.width);
    EXPECT_EQ(bold.style, kFontStyleBold);
}

TEST(DynamicFont, AFullTextureIsRebuiltLargerWithTheGlyphsInUseAndTellsItsOwnerOnce)
{
    MadeObjects made;
    Font* font = MakeDynamicFont(made);
    Request(*font, "old", 0);
    AdvanceDynamicFontFrameCounter();
    Request(*font, "Kesto", 0);
    ASSERT_EQ(font->GetTexture()->GetDataWidth(), Font::kInitialTextureSize);

    CountRebuilds = 0;
    const Font::TextureRebuiltCallback installed = Font::GetTextureRebuiltCallback();
    Font::SetTextureRebuiltCallback(&CountRebuild);
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    Request(*font, alphabet, 40);
    Font::SetTextureRebuiltCallback(installed);

    EXPECT_EQ(CountRebuilds, 1);
    EXPECT_EQ(font->GetTextureRebuildCount(), 1u);
    const Texture2D* texture = font->GetTexture();
    EXPECT_GT(texture->GetDataWidth() * texture->GetDataHeight(), Font::kInitialTextureSize * Font::kInitialTextureSize);
    FontCharacterInfo info;
    for (char c : alphabet)
        EXPECT_TRUE(font->GetCharacterInfo(static_cast<uint8_t>(c), 40, 0, info)) << c;
    // This frame's glyphs stay; the ones last used in an earlier frame are gone.
    for (char c : std::string("Kesto"))
        EXPECT_TRUE(font->GetCharacterInfo(static_cast<uint8_t>(c), 0, 0, info)) << c;
    EXPECT_FALSE(font->GetCharacterInfo('l', 0, 0, info));
    EXPECT_FALSE(font->GetCharacterInfo('d', 0, 0, info));
}

TEST(FixedFont, SizeAndStyleOverridesAreIgnoredWithAWarning)
{
    MadeObjects made;
    Font* font = made.Make<Font>();
    FontCharacterInfo a;
    a.index = 'A';
    a.uv = Rectf(0.0f, 0.0f, 0.5f, 0.5f);
    a.vert = Rectf(0.0f, 10.0f, 8.0f, -10.0f);
    a.width = 9.0f;
    font->SetCharacterRects({a}, 12);
    EXPECT_FALSE(font->IsDynamic());
    EXPECT_TRUE(font->HasCharacter('A'));
    EXPECT_FALSE(font->HasCharacter('B'));

    struct Case
    {
        int size, style;
        bool warns;
    };
    for (const Case& c : {Case{0, 0, false}, Case{12, 0, false}, Case{20, 0, true}, Case{0, kFontStyleItalic, true}})
    {
        ConsoleCapture console;
        FontCharacterInfo info;
        EXPECT_TRUE(font->GetCharacterInfo('A', c.size, c.style, info)) << c.size;
        EXPECT_EQ(info.vert, a.vert);
        EXPECT_FLOAT_EQ(font->GetCharacterAdvance('A', c.size, c.style), 9.0f);
        EXPECT_EQ(console.Contains("Font size and style overrides are only supported for dynamic fonts."), c.warns)
            << c.size << " " << c.style;
    }
    // Requests change nothing on a fixed font.
    Request(*font, "B", 0);
    EXPECT_FALSE(font->HasCharacter('B'));
}

TEST(DynamicFont, BadBytesGiveAFontWithoutGlyphsAndAnErrorNamingIt)
{
    MadeObjects made;
    Font* font = made.Make<Font>();
    font->SetName("Broken");
    font->SetTexture(made.Make<Texture2D>());
    const std::vector<uint8_t>& good = BuiltinFontBytes();
    const std::vector<std::vector<uint8_t>> inputs = {
        {},
        {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'},
        std::vector<uint8_t>(good.begin(), good.begin() + 64),
    };
    for (const std::vector<uint8_t>& bytes : inputs)
    {
        ConsoleCapture console;
        font->SetDynamicFontData(bytes.data(), bytes.size(), 16);
        EXPECT_FALSE(font->HasFace());
        EXPECT_TRUE(console.Contains("Font 'Broken' has no glyphs")) << console.Text();
        Request(*font, "abc", 0);
        FontCharacterInfo info;
        EXPECT_FALSE(font->GetCharacterInfo('a', 0, 0, info));
        EXPECT_FALSE(font->HasCharacter('a'));
    }
}

TEST(DynamicFont, CharactersTheFaceLacksGetNoGlyph)
{
    MadeObjects made;
    Font* font = MakeDynamicFont(made);
    EXPECT_FALSE(font->HasCharacter(0x4E00));
    Request(*font, "\xe4\xb8\x80" "a", 0);
    FontCharacterInfo info;
    EXPECT_FALSE(font->GetCharacterInfo(0x4E00, 0, 0, info));
    EXPECT_EQ(info.vert, Rectf());
    EXPECT_TRUE(font->GetCharacterInfo('a', 0, 0, info));
}

TEST(FontSerialization, WrittenAndReadBackKeepsTheFieldsAndOpensTheFace)
{
    MadeObjects made;
    Font* font = MakeDynamicFont(made, 20);
    const std::vector<uint8_t> bytes = WriteObjectBytes(*font);
    Font* copy = made.Make<Font>();
    EXPECT_EQ(ReadObjectBytes(*copy, bytes), bytes.size());
    copy->Awaken(AwakeMode::LoadedOnDemand);
    EXPECT_TRUE(copy->IsDynamic());
    EXPECT_EQ(copy->GetFontSize(), 20);
    EXPECT_TRUE(copy->HasFace());
    EXPECT_EQ(copy->GetTexture(), font->GetTexture());
    EXPECT_EQ(WriteObjectBytes(*copy), bytes);
}
} // namespace
