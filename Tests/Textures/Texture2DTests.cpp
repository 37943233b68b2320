#include "Runtime/Textures/Image/ImageSize.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tools/Fixtures/TextureFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

namespace
{
TEST(Texture2DSerialization, WrittenAndReadBackGivesIdenticalBytes)
{
    Texture2DPointer texture = NewFilledTexture2D(5, 3, kTexFormatRGB24, true, "Written");
    texture->GetSettingsForWriting() = GLTextureSettings{2, 4, -0.5f, 1};
    texture->SetUsageMode(3);
    texture->SetColorSpaceNoApply(1);
    const std::vector<uint8_t> bytes = WriteObjectBytes(*texture);

    Texture2DPointer copy = NewTexture2D("Other");
    EXPECT_EQ(ReadObjectBytes(*copy, bytes), bytes.size());
    EXPECT_EQ(WriteObjectBytes(*copy), bytes);
    EXPECT_EQ(copy->GetName(), "Written");
    EXPECT_EQ(copy->GetDataWidth(), 5);
    EXPECT_EQ(copy->GetDataHeight(), 3);
    EXPECT_TRUE(copy->HasMipMap());
    EXPECT_EQ(copy->GetSettings().m_Aniso, 4);
    EXPECT_EQ(copy->GetUsageMode(), 3);
    ASSERT_TRUE(copy->HasPixelData());
    EXPECT_EQ(std::memcmp(copy->GetRawImageData(), texture->GetRawImageData(), texture->GetCompleteImageSize()), 0);
}

TEST(Texture2DSerialization, ImageDataShorterThanTheImagesLeavesNoPixelsAndNamesTheTexture)
{
    Texture2DPointer texture = NewFilledTexture2D(4, 4, kTexFormatARGB32, false, "Short");
    std::vector<uint8_t> bytes = WriteObjectBytes(*texture);
    // The stored count and block shrink by 16 bytes: the last four words of the file.
    const size_t countOffset = bytes.size() - 64 - 4;
    bytes[countOffset] = 48;
    bytes.resize(bytes.size() - 16);

    ConsoleCapture console;
    Texture2DPointer copy = NewTexture2D();
    EXPECT_EQ(ReadObjectBytes(*copy, bytes), bytes.size());
    EXPECT_FALSE(copy->HasPixelData());
    EXPECT_TRUE(console.Contains("Texture2D 'Short'"));
    copy->UploadTexture(false);
    EXPECT_TRUE(console.Contains("No Texture memory available to upload"));
}

TEST(Texture2DSerialization, AnEdgeOfZeroWithImageDataLeavesNoPixels)
{
    // Width 64 and height 0 need no bytes, yet a view of the image would read a 64-texel row.
    Texture2DPointer texture = NewFilledTexture2D(4, 4, kTexFormatARGB32, false, "Flat");
    std::vector<uint8_t> bytes = WriteObjectBytes(*texture);
    const int32_t shape[4] = {4, 4, 64, kTexFormatARGB32};
    auto at = std::search(bytes.begin(), bytes.end(), reinterpret_cast<const uint8_t*>(shape),
                          reinterpret_cast<const uint8_t*>(shape + 4));
    ASSERT_NE(at, bytes.end());
    const int32_t flat[3] = {64, 0, 0};
    std::memcpy(&*at, flat, sizeof(flat));

    ConsoleCapture console;
    Texture2DPointer copy = NewTexture2D();
    EXPECT_EQ(ReadObjectBytes(*copy, bytes), bytes.size());
    EXPECT_FALSE(copy->HasPixelData());
    EXPECT_TRUE(console.Contains("Texture2D 'Flat'"));
    std::vector<ColorRGBA> pixels(64);
    EXPECT_FALSE(copy->GetPixels32Level(0, pixels.data()));
}

TEST(Texture2DInit, NewPixelsAreFilledWithCDAndRefusalsLeaveTheTextureUnchanged)
{
    Texture2DPointer texture = NewTexture2D();
    ASSERT_TRUE(texture->InitTexture(7, 5, kTexFormatRGB24, 0, 1, 0));
    EXPECT_EQ(texture->GetCompleteImageSize(), 7 * 5 * 3);
    for (int i = 0; i < texture->GetCompleteImageSize() + 3; ++i)
        ASSERT_EQ(texture->GetRawImageData()[i], 0xCD) << i;

    struct Case
    {
        int width, height, format, imageCount;
        const char* message; // null: refused silently
    };
    const Case cases[] = {
        {10001, 4, kTexFormatRGB24, 1, "Texture has out of range width / height"},
        {4, -1, kTexFormatRGB24, 1, "Texture has out of range width / height"},
        {4, 4, 0, 1, "TextureFormat is invalid!"},
        {4, 4, 15, 1, "TextureFormat is invalid!"},
        {4, 4, 37, 1, "TextureFormat is invalid!"},
        {4, 4, 60, 1, "TextureFormat is invalid!"},
        // 1.6 GB an image, six images: more bytes than 32 bits count.
        {10000, 10000, kTexFormatARGBFloat, 6, nullptr},
    };
    for (const Case& c : cases)
    {
        ConsoleCapture console;
        EXPECT_FALSE(texture->InitTexture(c.width, c.height, c.format, 0, c.imageCount, 0)) << c.width;
        if (c.message != nullptr)
            EXPECT_TRUE(console.Contains(c.message)) << c.message;
        else
            EXPECT_TRUE(console.Prints().empty()) << console.Text();
        EXPECT_EQ(texture->GetDataWidth(), 7);
        EXPECT_EQ(texture->GetTextureFormat(), kTexFormatRGB24);
        EXPECT_EQ(texture->GetRawImageData()[0], 0xCD);
    }
}

TEST(Texture2DInit, DeviceSizesFollowTheNonPowerOfTwoSupport)
{
    struct Case
    {
        int npot;
        bool compressedPOT;
        int width, height, format;
        bool mipMap;
        int glWidth, glHeight, wrap;
    };
    const Case cases[] = {
        {1, false, 300, 200, kTexFormatRGB24, true, 512, 256, 0},
        {2, false, 20, 12, kTexFormatDXT1, false, 20, 12, 0},
        {1, true, 20, 12, kTexFormatDXT1, false, 32, 16, 1},
        {1, false, 100, 60, kTexFormatARGB32, false, 100, 60, 1},
        {1, false, 100, 60, kTexFormatARGB32, true, 128, 64, 0},
        {2, false, 30, 30, kTexFormatDXT5, false, 32, 32, 0},
        {0, false, 100, 60, kTexFormatARGB32, false, 128, 64, 0},
    };
    for (const Case& c : cases)
    {
        ScopedTextureCaps caps(c.npot, c.compressedPOT);
        Texture2DPointer texture = NewTexture2D();
        ASSERT_TRUE(texture->InitTexture(c.width, c.height, c.format, c.mipMap ? 1 : 0, 1, 0));
        EXPECT_EQ(texture->GetGLWidth(), c.glWidth) << c.width << "x" << c.height;
        EXPECT_EQ(texture->GetGLHeight(), c.glHeight) << c.width << "x" << c.height;
        EXPECT_EQ(texture->GetSettings().m_WrapMode, c.wrap) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(texture->GetTexelSizeX(), 1.0f / c.glWidth);
    }
    // A damaged stored size at the top of the range rounds to the block size without overflow.
    ScopedTextureCaps caps(2, false);
    EXPECT_EQ(Texture2D::ComputeGLSize(std::numeric_limits<int>::max(), false, kTexFormatDXT1),
              std::numeric_limits<int>::max() / 4 * 4);
}

TEST(Texture2DSettings, AnisotropyFollowsTheFilterAndTheGlobalMode)
{
    CurrentTextureDevice current;
    Texture2DPointer texture = NewTexture2D();
    texture->InitTexture(4, 4, kTexFormatARGB32, 0, 1, 0);
    const auto sentAnisotropy = [&] {
        for (auto it = current.device.params.rbegin(); it != current.device.params.rend(); ++it)
            if (it->texture == texture->GetTextureID())
                return it->aniso;
        return -1;
    };
    struct Case
    {
        int aniso, filter, mode, sent;
    };
    const Case cases[] = {
        {8, 1, 1, 8}, {8, 1, 0, 1}, {4, 0, 1, 1}, {4, 1, 2, 9}, {20, 1, 1, 16}, {0, 2, 2, 1},
    };
    for (const Case& c : cases)
    {
        texture->GetSettingsForWriting().m_Aniso = c.aniso;
        texture->GetSettingsForWriting().m_FilterMode = c.filter;
        Texture::SetAnisoFilteringMode(c.mode, true);
        EXPECT_EQ(sentAnisotropy(), c.sent) << c.aniso << " " << c.filter << " " << c.mode;
    }
    Texture::SetAnisoFilteringMode(1, true);
}

TEST(Texture2DSettings, ASetterAppliesOnlyAChangedValue)
{
    CurrentTextureDevice current;
    Texture2DPointer texture = NewTexture2D();
    texture->InitTexture(4, 4, kTexFormatARGB32, 0, 1, 0);
    texture->SetWrapMode(1);
    const size_t applied = current.device.params.size();
    texture->SetWrapMode(1);
    texture->SetFilterMode(texture->GetSettings().m_FilterMode);
    EXPECT_EQ(current.device.params.size(), applied);
    texture->SetMipBias(0.25f);
    EXPECT_EQ(current.device.params.size(), applied + 1);
}

TEST(Texture2DSettings, AnisotropyLimitsOutOfRangeAreReportedAndKept)
{
    ConsoleCapture console;
    SetAnisoLimits(0, 17);
    int minimum = 0, maximum = 0;
    GetAnisoLimits(minimum, maximum);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 17);
    EXPECT_TRUE(console.Contains("gUserMinAniso < 1"));
    EXPECT_TRUE(console.Contains("gUserMaxAniso > 16"));
    SetAnisoLimits(1, 16);
}

TEST(Texture2DSettings, CheckConsistencyClampsFilterAndWrap)
{
    Texture2DPointer texture = NewTexture2D();
    texture->GetSettingsForWriting().m_FilterMode = 7;
    texture->GetSettingsForWriting().m_WrapMode = -3;
    texture->CheckConsistency();
    EXPECT_EQ(texture->GetSettings().m_FilterMode, 2);
    EXPECT_EQ(texture->GetSettings().m_WrapMode, 0);
}

TEST(Texture2DSettings, UsersHearTheMipBiasAndAreDetachedWithTheTexture)
{
    Texture2DPointer texture = NewTexture2D();
    ShaderPropertySheet sheet;
    sheet.SetTexture(5, texture->GetTextureID(), TextureDimension::Tex2D);
    TextureUser first{nullptr, -1, &sheet, 5}, second{nullptr, -1, nullptr, 6};
    texture->AddUser(first);
    texture->AddUser(second);
    texture->SetMipBias(1.5f);
    EXPECT_FLOAT_EQ(sheet.FindTexture(5)->mipBias, 1.5f);
    texture->RemoveUser(first);
    EXPECT_EQ(first.texture, nullptr);
    EXPECT_EQ(second.index, 0);
    EXPECT_EQ(texture->GetUserCount(), 1);
    texture.reset();
    EXPECT_EQ(second.texture, nullptr);
}
} // namespace
