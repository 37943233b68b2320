#include "Runtime/Textures/Image/ImagePixelAccess.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tools/Fixtures/TextureFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace
{
TEST(Texture2DPixels, CheckReadableNamesTheTextureAndWhyItCannotBeRead)
{
    Texture2DPointer empty = NewTexture2D("Empty");
    Texture2DPointer locked = NewTexture2D("Locked");
    locked->SetIsReadable(false);
    ConsoleCapture console;
    EXPECT_FALSE(empty->CheckReadable());
    EXPECT_FALSE(locked->CheckReadable());
    EXPECT_TRUE(console.Contains("Texture 'Empty' has no data"));
    EXPECT_TRUE(console.Contains("Texture 'Locked' is not readable, the texture memory can not be accessed from "
                                 "scripts. You can make the texture readable in the Texture Import Settings."));
}

TEST(Texture2DPixels, SetPixelWritesLevelZeroAndRefusesUndefinedImages)
{
    Texture2DPointer texture = NewFilledTexture2D(4, 4, kTexFormatRGBA32, false);
    texture->SetPixel(0, 1, 2, ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f));
    const uint8_t* pixel = texture->GetRawImageData() + (2 * 4 + 1) * 4;
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
    for (int index : {-1, 1})
    {
        ConsoleCapture console;
        texture->SetPixel(index, 0, 0, ColorRGBAf());
        EXPECT_TRUE(console.Contains("SetPixel called on an undefined image (valid values are 0 - 0")) << index;
    }
    Texture2DPointer compressed = NewFilledTexture2D(4, 4, kTexFormatDXT5, false);
    ConsoleCapture console;
    compressed->SetPixel(0, 0, 0, ColorRGBAf());
    EXPECT_TRUE(console.Contains("Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8"));
}

TEST(Texture2DPixels, GetPixelBilinearOfAnUnreadableTextureIsWhite)
{
    Texture2DPointer texture = NewTexture2D("No pixels");
    ConsoleCapture console;
    const ColorRGBAf colour = texture->GetPixelBilinear(0, 0.5f, 0.5f);
    EXPECT_EQ(colour, ColorRGBAf(1, 1, 1, 1));

    Texture2DPointer filled = NewTexture2D();
    filled->InitTexture(2, 1, kTexFormatAlpha8, 0, 1, 0);
    filled->GetRawImageData()[0] = 0;
    filled->GetRawImageData()[1] = 255;
    filled->SetWrapMode(1);
    EXPECT_NEAR(filled->GetPixelBilinear(0, 0.25f, 0.0f).a, 0.5f, 0.01f);
}

TEST(Texture2DPixels, GetPixels32LevelConvertsToRGBA32)
{
    Texture2DPointer texture = NewFilledTexture2D(4, 2, kTexFormatRGB24, true);
    std::vector<ColorRGBA> level0(8), level1(2);
    ASSERT_TRUE(texture->GetPixels32Level(0, level0.data()));
    const uint8_t* own = texture->GetRawImageData();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(level0[i], ColorRGBA(own[i * 3], own[i * 3 + 1], own[i * 3 + 2], 255)) << i;
    ASSERT_TRUE(texture->GetPixels32Level(1, level1.data()));
    EXPECT_EQ(level1[0], ColorRGBA(own[24], own[25], own[26], 255));
    EXPECT_FALSE(texture->GetPixels32Level(5, level1.data()));
}

// The written-out reads against the image library's general forms, over sizes with odd tails
// and samples inside, on and past the edges.
TEST(Texture2DPixels, FastReadsGiveWhatTheGeneralFormsGive)
{
    for (const int width : {1, 5, 37})
    {
        Texture2DPointer texture = NewFilledTexture2D(width, 3, kTexFormatRGB24, false);
        std::vector<ColorRGBA> fast(width * 3), plain(width * 3);
        ASSERT_TRUE(texture->GetPixels32Level(0, fast.data()));
        BlitImage(ImageView(width, 3, width * 4, kTexFormatRGBA32, plain.data()),
                  ImageView(width, 3, width * 3, kTexFormatRGB24, texture->GetRawImageData()), kBlitModeCopy);
        EXPECT_EQ(fast, plain) << width;
    }
    uint32_t random = 12345;
    const auto next = [&] {
        random = random * 1664525u + 1013904223u;
        return static_cast<float>(random >> 8) / 16777216.0f * 1.4f - 0.2f;
    };
    for (const int format : {kTexFormatAlpha8, kTexFormatRGB24, kTexFormatRGBA32, kTexFormatARGB32, kTexFormatBGRA32})
    {
        Texture2DPointer texture = NewFilledTexture2D(13, 7, format, false);
        for (const int wrap : {0, 1})
        {
            texture->SetWrapMode(wrap);
            for (int i = 0; i < 500; ++i)
            {
                const float u = next(), v = next();
                const ColorRGBAf expected =
                    GetImagePixelBilinear(texture->GetRawImageData(), 13, 7, format, wrap, u, v);
                ASSERT_EQ(texture->GetPixelBilinear(0, u, v), expected) << format << " " << u << " " << v;
            }
        }
    }
}

// The inline sample against the general form bit for bit, on a power-of-two and an odd size whose
// bytes take every value, at every texel with fractions from none to nearly one and at positions
// on, just inside and past the edges where the general form's wrap or clamp takes over.
TEST(Texture2DPixels, BilinearSamplesAreBitIdenticalToTheGeneralFormAtTexelsAndEdges)
{
    struct Size
    {
        int width, height;
    };
    const float below1 = std::nextafter(1.0f, 0.0f);
    for (const Size size : {Size{16, 8}, Size{13, 7}})
        for (const int format : {kTexFormatAlpha8, kTexFormatRGB24, kTexFormatRGBA32, kTexFormatARGB32, kTexFormatBGRA32})
        {
            Texture2DPointer texture = NewFilledTexture2D(size.width, size.height, format, false);
            std::vector<float> us, vs;
            for (const float fraction : {0.0f, 0.25f, 0.5f, below1})
            {
                for (int x = 0; x < size.width; ++x)
                    us.push_back((static_cast<float>(x) + fraction) / static_cast<float>(size.width));
                for (int y = 0; y < size.height; ++y)
                    vs.push_back((static_cast<float>(y) + fraction) / static_cast<float>(size.height));
            }
            for (std::vector<float>* axis : {&us, &vs})
                axis->insert(axis->end(), {-0.0f, -1.0e-7f, below1, 1.0f, 1.5f, -1.25f, 1.0e30f, -1.0e30f,
                                           std::numeric_limits<float>::quiet_NaN()});
            for (const int wrap : {0, 1})
            {
                texture->SetWrapMode(wrap);
                for (const float u : us)
                    for (const float v : vs)
                    {
                        const ColorRGBAf fast = texture->GetPixelBilinear(0, u, v);
                        const ColorRGBAf general = GetImagePixelBilinear(texture->GetRawImageData(), size.width,
                                                                         size.height, format, wrap, u, v);
                        ASSERT_EQ(std::memcmp(&fast, &general, sizeof(fast)), 0)
                            << size.width << "x" << size.height << " format " << format << " wrap " << wrap << " at "
                            << u << ", " << v;
                    }
            }
        }
}

TEST(Texture2DPixels, ReadPixelsCopiesTheClampedRectangleAndFlipsOnRequest)
{
    CurrentTextureDevice current;
    TextureRecordingDevice& device = current.device;
    device.frameWidth = 64;
    device.frameHeight = 8;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 64; ++x)
            device.frame.insert(device.frame.end(), {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 7, 255});
    device.BeginFrame();

    Texture2DPointer texture = NewTexture2D();
    texture->InitTexture(48, 4, kTexFormatRGB24, 0, 1, 0);
    texture->ReadPixels(0, -10.0f, 1.0f, 50.0f, 2.0f, 0, 0, false, false);
    const uint8_t* row0 = texture->GetRawImageData();
    EXPECT_EQ(row0[0], 0);         // x 0 of the frame
    EXPECT_EQ(row0[1], 1);         // y 1
    EXPECT_EQ(row0[39 * 3], 39);   // 40 pixels read
    EXPECT_EQ(row0[40 * 3], 0xCD); // and no more
    EXPECT_EQ(row0[48 * 3 + 1], 2);

    texture->ReadPixels(0, 0.0f, 4.0f, 8.0f, 2.0f, 0, 2, true, false);
    EXPECT_EQ(row0[2 * 48 * 3 + 1], 5); // flipped: the upper frame row lands first
    EXPECT_EQ(row0[3 * 48 * 3 + 1], 4);

    // Script rectangles beyond int or NaN are clamped, never cast out of range: a huge width reads
    // the texture's width, a NaN coordinate reads from 0, a huge negative one nothing.
    texture->ReadPixels(0, 0.0f, 6.0f, 1e20f, 1e20f, 0, 3, false, false);
    EXPECT_EQ(row0[3 * 48 * 3 + 47 * 3], 47);
    EXPECT_EQ(row0[3 * 48 * 3 + 47 * 3 + 1], 6);
    texture->ReadPixels(0, std::nanf(""), 7.0f, 2.0f, 1.0f, 0, 0, false, false);
    EXPECT_EQ(row0[1], 7);
    texture->ReadPixels(0, -1e20f, 0.0f, 1e20f, 1.0f, 0, 1, false, false);
    EXPECT_EQ(row0[48 * 3 + 1], 2); // row 1 as the first read left it
    device.EndFrame();
}

TEST(Texture2DPixels, ReadPixelsRefusesWhatItCannotRead)
{
    CurrentTextureDevice current;
    current.device.BeginFrame();
    Texture2DPointer texture = NewTexture2D();
    texture->InitTexture(8, 8, kTexFormatRGB24, 0, 1, 0);
    Texture2DPointer rgba = NewTexture2D();
    rgba->InitTexture(8, 8, kTexFormatRGBA32, 0, 1, 0);
    struct Case
    {
        Texture2D* target;
        float width;
        int destinationX, image;
        const char* message;
    };
    const Case cases[] = {
        {texture.get(), 4, 8, 0, "Trying to read pixels out of bounds"},
        {texture.get(), -1, 0, 0, "Negative read pixels rectangle width|height"},
        {texture.get(), 4, 0, 1, "ReadPixels called on undefined image 1 (valid values are 0 - 0"},
        {rgba.get(), 4, 0, 0, "Unsupported image format - the texture needs to be ARGB32 or RGB24"},
    };
    for (const Case& c : cases)
    {
        ConsoleCapture console;
        c.target->ReadPixels(c.image, 0, 0, c.width, 4, c.destinationX, 0, false, false);
        EXPECT_TRUE(console.Contains(c.message)) << c.message << ": " << console.Text();
        EXPECT_EQ(c.target->GetRawImageData()[0], 0xCD);
    }
    current.device.EndFrame();
    ConsoleCapture console;
    texture->ReadPixels(0, 0, 0, 1, 1, 0, 0, false, false);
    EXPECT_TRUE(console.Contains("while not inside drawing frame."));
}

TEST(Texture2DPixels, ResizeGivesAFreshBufferAndRefusesCompressedOrUnreadable)
{
    Texture2DPointer texture = NewFilledTexture2D(4, 4, kTexFormatARGB32, false);
    {
        ConsoleCapture console;
        EXPECT_FALSE(texture->Resize(8, 8, kTexFormatDXT1, false));
        EXPECT_TRUE(console.Contains("Can't resize to a compressed texture format"));
    }
    ASSERT_TRUE(texture->Resize(64, 64, kTexFormatRGB24, false));
    EXPECT_EQ(texture->GetDataWidth(), 64);
    EXPECT_EQ(texture->GetRawImageData()[64 * 64 * 3 - 1], 0xCD);
    texture->SetIsReadable(false);
    ConsoleCapture console;
    EXPECT_FALSE(texture->Resize(8, 8, kTexFormatRGB24, false));
    EXPECT_TRUE(console.Contains("Texture is not readable."));
}

TEST(Texture2DPixels, ApplyNoLongerReadableDropsThePixelsForGood)
{
    CurrentTextureDevice current;
    Texture2DPointer texture = NewFilledTexture2D(4, 4, kTexFormatARGB32, true, "Applied");
    texture->SetPixel(0, 0, 0, ColorRGBAf(0, 0, 0, 0));
    texture->Apply(true, true);
    ASSERT_EQ(current.device.uploads.size(), 1u);
    EXPECT_FALSE(texture->HasPixelData());
    EXPECT_TRUE(texture->IsUnreloadable());
    ConsoleCapture console;
    texture->SetPixel(0, 0, 0, ColorRGBAf());
    EXPECT_TRUE(console.Contains("Texture 'Applied' is not readable"));
    // Unloading is refused unless forced, reloading does nothing.
    texture->UnloadFromGfxDevice(false);
    EXPECT_TRUE(texture->IsUploaded());
    texture->UploadToGfxDevice();
    EXPECT_EQ(current.device.uploads.size(), 1u);
}

TEST(Texture2DPixels, RebuildingMipMapsOfCompressedTexturesIsRefused)
{
    Texture2DPointer texture = NewTexture2D();
    texture->InitTexture(8, 8, kTexFormatDXT1, Texture2D::kMipMapFlag, 1, 0);
    ConsoleCapture console;
    texture->RebuildMipMap();
    EXPECT_TRUE(console.Contains("Rebuilding mipmaps of compressed textures is not supported"));
}

TEST(Texture2DPixels, SelectMipForSizeTakesTheLargerRatioOfPowersOfTwo)
{
    EXPECT_EQ(Texture2D::SelectMipForSize(100, 60, 128, 64), 0);
    EXPECT_EQ(Texture2D::SelectMipForSize(256, 64, 32, 32), 3);
    EXPECT_EQ(Texture2D::SelectMipForSize(16, 16, 4, 8), 2);
}

TEST(Texture2DPixels, ScriptCreationRefusesInvalidParameters)
{
    {
        ConsoleCapture console;
        EXPECT_EQ(CreateTexture2DFromScript(4, 4, 37, false, false, 0), nullptr);
        EXPECT_TRUE(console.Contains("TextureFormat is invalid!"));
    }
    Texture2D* texture = CreateTexture2DFromScript(4, 4, kTexFormatARGB32, true, false, 0);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetStoredColorSpace(), 1);
    EXPECT_TRUE(texture->HasMipMap());
    DeleteObject(texture);
}
} // namespace
