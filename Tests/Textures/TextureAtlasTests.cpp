#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Textures/AtlasNode.h"
#include "Runtime/Textures/Image/ImageSize.h"
#include "Runtime/Textures/PackTextures.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tools/Fixtures/TextureFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace texture_atlas_tests
{
// The device's largest texture side, put back when the test ends.
class ScopedMaxTextureSize
{
public:
    explicit ScopedMaxTextureSize(int size) : m_Saved(GetGraphicsCaps().maxTextureSize)
    {
        GetGraphicsCaps().maxTextureSize = size;
    }
    ~ScopedMaxTextureSize() { GetGraphicsCaps().maxTextureSize = m_Saved; }

private:
    int32_t m_Saved;
};

// A texture of one colour, without mip maps unless asked.
Texture2DPointer SolidTexture(int width, int height, ColorRGBA colour, int format = kTexFormatARGB32, bool mipMap = false)
{
    Texture2DPointer texture = NewTexture2D("Solid");
    texture->InitTexture(width, height, format, mipMap ? Texture2D::kMipMapFlag : 0, 1, 0);
    ImageView level;
    texture->GetImageView(0, 0, level);
    ClearImage(level, colour, kClearColour | kClearAlpha);
    texture->RebuildMipMap();
    return texture;
}

void ExpectRect(const Rectf& rect, float x, float y, float width, float height, const char* what)
{
    EXPECT_FLOAT_EQ(rect.x, x) << what;
    EXPECT_FLOAT_EQ(rect.y, y) << what;
    EXPECT_FLOAT_EQ(rect.width, width) << what;
    EXPECT_FLOAT_EQ(rect.height, height) << what;
}

class TextureAtlasTest : public ::testing::Test
{
protected:
    ScopedTextureCaps m_Caps{2, false};
    ScopedMaxTextureSize m_MaxSize{2048};
};

TEST_F(TextureAtlasTest, PacksLargestFirstOnceEachAndAnswersNullInputsWithEmptyRectangles)
{
    Texture2DPointer large = SolidTexture(128, 128, ColorRGBA(255, 0, 0, 255));
    Texture2DPointer small = SolidTexture(64, 64, ColorRGBA(0, 255, 0, 255));
    Texture2DPointer other = SolidTexture(64, 64, ColorRGBA(0, 0, 255, 255));
    Texture2DPointer atlas = NewTexture2D("Atlas");
    Texture2D* inputs[] = {small.get(), nullptr, large.get(), other.get(), small.get()};
    Rectf rects[5];
    ASSERT_TRUE(PackTextures(*atlas, 2048, 5, inputs, rects, 0, false));
    EXPECT_EQ(atlas->GetDataWidth(), 256);
    EXPECT_EQ(atlas->GetDataHeight(), 128);
    EXPECT_EQ(atlas->GetTextureFormat(), kTexFormatARGB32);
    ExpectRect(rects[2], 0, 0, 0.5f, 1, "the large one");
    ExpectRect(rects[0], 0.5f, 0, 0.25f, 0.5f, "the first small one");
    ExpectRect(rects[3], 0.75f, 0, 0.25f, 0.5f, "the second small one");
    ExpectRect(rects[4], 0.5f, 0, 0.25f, 0.5f, "the first small one given again");
    ExpectRect(rects[1], 0, 0, 0, 0, "null");
    // Each texture's pixels land in its rectangle.
    ImageView level;
    atlas->GetImageView(0, 0, level);
    const auto pixel = [&level](int x, int y) {
        const uint8_t* p = level.GetPixels() + static_cast<size_t>(y) * level.GetRowBytes() + x * 4;
        return ColorRGBA(p[1], p[2], p[3], p[0]);
    };
    EXPECT_EQ(pixel(10, 100), ColorRGBA(255, 0, 0, 255));
    EXPECT_EQ(pixel(150, 10), ColorRGBA(0, 255, 0, 255));
    EXPECT_EQ(pixel(200, 63), ColorRGBA(0, 0, 255, 255));
    EXPECT_EQ(pixel(200, 64), ColorRGBA(0, 0, 0, 0)) << "the rest of the atlas is zero";
}

TEST_F(TextureAtlasTest, FormatsFollowTheInputs)
{
    struct Case
    {
        const char* name;
        std::vector<int> formats;
        bool mipMaps;
        int atlasFormat;
        bool atlasMipMaps;
    };
    const std::vector<Case> cases = {
        {"four ARGB32 quadrants", {kTexFormatARGB32, kTexFormatARGB32, kTexFormatARGB32, kTexFormatARGB32}, false,
         kTexFormatARGB32, false},
        {"DXT1 pair", {kTexFormatDXT1, kTexFormatDXT1}, true, kTexFormatDXT1, true},
        {"DXT1 with DXT5", {kTexFormatDXT1, kTexFormatDXT5}, false, kTexFormatDXT5, false},
        {"DXT1 with RGBA32", {kTexFormatDXT1, kTexFormatRGBA32}, false, kTexFormatARGB32, false},
        {"16-bit pair", {kTexFormatARGB4444, kTexFormatRGBA4444}, false, kTexFormatARGB4444, false},
    };
    GetGraphicsCaps().supportsTextureFormat[kTexFormatARGB4444] = true;
    for (const Case& row : cases)
    {
        std::vector<Texture2DPointer> textures;
        std::vector<Texture2D*> inputs;
        for (const int format : row.formats)
        {
            textures.push_back(NewFilledTexture2D(64, 64, format, row.mipMaps));
            inputs.push_back(textures.back().get());
        }
        Texture2DPointer atlas = NewTexture2D("Atlas");
        std::vector<Rectf> rects(inputs.size());
        ASSERT_TRUE(PackTextures(*atlas, 2048, static_cast<int>(inputs.size()), inputs.data(), rects.data(), 0, false))
            << row.name;
        EXPECT_EQ(atlas->GetTextureFormat(), row.atlasFormat) << row.name;
        EXPECT_EQ(atlas->HasMipMap(), row.atlasMipMaps) << row.name;
        if (inputs.size() == 4)
        {
            EXPECT_EQ(atlas->GetDataWidth(), 128);
            EXPECT_EQ(atlas->GetDataHeight(), 128);
            for (const Rectf& rect : rects)
            {
                EXPECT_FLOAT_EQ(rect.width, 0.5f);
                EXPECT_TRUE(rect.x == 0.0f || rect.x == 0.5f);
                EXPECT_TRUE(rect.y == 0.0f || rect.y == 0.5f);
            }
        }
    }
}

TEST_F(TextureAtlasTest, CompressedInputsAreCopiedBlockByBlockAtEveryLevel)
{
    Texture2DPointer first = NewFilledTexture2D(128, 128, kTexFormatDXT1, true, "First", 3);
    Texture2DPointer second = NewFilledTexture2D(64, 64, kTexFormatDXT1, true, "Second", 90);
    Texture2DPointer atlas = NewTexture2D("Atlas");
    Texture2D* inputs[] = {first.get(), second.get()};
    Rectf rects[2];
    ASSERT_TRUE(PackTextures(*atlas, 2048, 2, inputs, rects, 0, false));
    ASSERT_EQ(atlas->GetTextureFormat(), kTexFormatDXT1);
    // The second texture sits right of the first: its first block row is the atlas's block row 0
    // from block column 32, at level 0 and, halved, at level 1.
    const auto level = [](const Texture2D& texture, int mip) {
        return texture.GetRawImageData() +
               GetMipChainSize(texture.GetDataWidth(), texture.GetDataHeight(), texture.GetTextureFormat(), mip);
    };
    EXPECT_FLOAT_EQ(rects[1].x, 0.5f);
    for (const int mip : {0, 1})
    {
        const uint8_t* source = level(*second, mip);
        const uint8_t* destination = level(*atlas, mip);
        const int atlasColumns = atlas->GetDataWidth() >> mip >> 2;
        const int sourceColumns = 64 >> mip >> 2;
        const int x = 128 >> mip;
        EXPECT_EQ(std::memcmp(destination + (x / 4) * 8, source, sourceColumns * 8), 0) << "level " << mip;
        EXPECT_EQ(std::memcmp(destination + (atlasColumns + x / 4) * 8, source + sourceColumns * 8, 8), 0)
            << "level " << mip << ", second block row";
    }

    // A compressed input without pixels is reported and leaves its area zero.
    Texture2DPointer unreadable = NewFilledTexture2D(64, 64, kTexFormatDXT1, false, "Unread");
    Texture2DPointer readable = NewFilledTexture2D(64, 64, kTexFormatDXT1, false, "Read");
    unreadable->InitTexture(64, 64, kTexFormatDXT1, 0, 1, 0);
    unreadable->Apply(false, true);
    Texture2D* mixed[] = {readable.get(), unreadable.get()};
    ConsoleCapture console;
    ASSERT_TRUE(PackTextures(*atlas, 2048, 2, mixed, rects, 0, false));
    EXPECT_TRUE(console.Contains("Could not read texture data for texture 'Unread'. Make sure that Read/Write access is "
                                 "enabled in the texture importer advanced settings"));
}

TEST_F(TextureAtlasTest, OversizedInputsShrinkAndInputsThatNeverFitLeaveTheAtlasAlone)
{
    Texture2DPointer wide = SolidTexture(4096, 16, ColorRGBA(9, 9, 9, 255));
    Texture2DPointer atlas = NewTexture2D("Atlas");
    Texture2D* inputs[] = {wide.get()};
    Rectf rect;
    ASSERT_TRUE(PackTextures(*atlas, 2048, 1, inputs, &rect, 0, false));
    // Halved to 2048 × 16; the atlas grows from the area's square root, its smaller side first.
    EXPECT_EQ(atlas->GetDataWidth(), 2048);
    ExpectRect(rect, 0, 0, 1, 16.0f / static_cast<float>(atlas->GetDataHeight()), "packed at 2048 x 16");

    // Five 4 × 4 textures cannot share an 8 × 8 atlas and are too small to shrink.
    ScopedMaxTextureSize tiny(8);
    std::vector<Texture2DPointer> small;
    std::vector<Texture2D*> smallInputs;
    for (int i = 0; i < 5; ++i)
    {
        small.push_back(SolidTexture(4, 4, ColorRGBA(1, 2, 3, 4)));
        smallInputs.push_back(small.back().get());
    }
    std::vector<Rectf> rects(5, Rectf(7, 7, 7, 7));
    EXPECT_FALSE(PackTextures(*atlas, 2048, 5, smallInputs.data(), rects.data(), 0, false));
    EXPECT_EQ(atlas->GetDataWidth(), 2048) << "the atlas keeps its size";
    EXPECT_EQ(rects[0].x, 7.0f) << "and the rectangles are not written";

    // Inputs that only fit shrunk: three quarters per attempt (8, 6, then 4 pixels a side), the
    // rectangles show the sizes.
    std::vector<Texture2DPointer> big;
    std::vector<Texture2D*> bigInputs;
    for (int i = 0; i < 2; ++i)
    {
        big.push_back(SolidTexture(8, 8, ColorRGBA(5, 5, 5, 255)));
        bigInputs.push_back(big.back().get());
    }
    ASSERT_TRUE(PackTextures(*atlas, 8, 2, bigInputs.data(), rects.data(), 0, false));
    EXPECT_EQ(atlas->GetDataWidth(), 8);
    EXPECT_FLOAT_EQ(rects[0].width, 4.0f / 8.0f);
    EXPECT_FLOAT_EQ(rects[1].width, 4.0f / 8.0f);
}

TEST(AtlasNode, SplitsAlongTheLongerSpareSideAndAlignsToBlocks)
{
    AtlasNode root;
    root.width = 64;
    root.height = 32;
    AtlasNode* placed = root.Insert(false, 30, 32, 0);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->x, 0.0f);
    EXPECT_EQ(placed->width, 30.0f);
    AtlasNode* next = root.Insert(false, 30, 32, 0);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->x, 30.0f);
    EXPECT_EQ(root.Insert(false, 8, 8, 0), nullptr) << "4 × 32 left";

    root.Reset();
    AtlasNode* aligned = root.Insert(true, 30, 32, 0);
    ASSERT_NE(aligned, nullptr);
    EXPECT_EQ(root.Insert(true, 30, 32, 0)->x, 32.0f) << "splits fall on multiples of 4";
}
} // namespace texture_atlas_tests
