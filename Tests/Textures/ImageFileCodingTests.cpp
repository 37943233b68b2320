// PNG and JPEG into and out of textures: LoadImage, EncodeToPNG, EncodeToJPG and SavePNGFile.
#include "Runtime/Foundation/Files/FileUtilities.h"
#include "Runtime/Textures/Image/DXTBlocks.h"
#include "Runtime/Textures/PNGCoding.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/TemporaryDirectory.h"
#include "Tests/Textures/ImageFileFixtures.h"
#include "Tools/Fixtures/TextureFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace ImageFileCodingTests
{
std::vector<uint8_t> Encoded(const DynamicArray<uint8_t>& output)
{
    return std::vector<uint8_t>(output.begin(), output.end());
}

bool Load(Texture2D& texture, const std::vector<uint8_t>& bytes, int compress = 0, bool noLongerReadable = false)
{
    return texture.LoadImage(bytes.data(), bytes.size(), compress, noLongerReadable);
}

// Stored pixel (x, y), y counted from the bottom row as textures store them.
const uint8_t* PixelAt(const Texture2D& texture, int x, int y)
{
    ImageView view;
    EXPECT_TRUE(texture.GetImageView(0, 0, view));
    return view.GetPixels() + static_cast<size_t>(y) * view.GetRowBytes() + x * GetBytesPerPixel(view.GetFormat());
}

// The colour type byte of a PNG's header chunk.
int PNGColorType(const std::vector<uint8_t>& file)
{
    return file.size() > 25 ? file[25] : -1;
}

void ExpectErrorImage(const Texture2D& texture)
{
    EXPECT_EQ(texture.GetDataWidth(), 8);
    EXPECT_EQ(texture.GetDataHeight(), 8);
    EXPECT_EQ(texture.GetTextureFormat(), kTexFormatRGB24);
    EXPECT_FALSE(texture.HasMipMap());
    const uint8_t* white = PixelAt(texture, 0, 0);
    const uint8_t* red = PixelAt(texture, 3, 0);
    EXPECT_EQ(std::vector<int>({white[0], white[1], white[2]}), std::vector<int>({255, 255, 255}));
    EXPECT_EQ(std::vector<int>({red[0], red[1], red[2]}), std::vector<int>({255, 0, 0}));
    EXPECT_EQ(PixelAt(texture, 2, 7)[1], 0); // the top of the question mark
}

PNGFixture RGBFixture(int width, int height)
{
    PNGFixture fixture;
    fixture.width = width;
    fixture.height = height;
    for (int y = 0; y < height; ++y)
    {
        std::vector<uint8_t> row;
        for (int x = 0; x < width; ++x)
            row.insert(row.end(), {static_cast<uint8_t>(x * 16), static_cast<uint8_t>(y * 16), 128});
        fixture.rows.push_back(row);
    }
    return fixture;
}
} // namespace ImageFileCodingTests

using namespace ImageFileCodingTests;

TEST(LoadImage, BytesNeitherLibraryReadsLeaveTheQuestionMarkAndAnswerFalse)
{
    CurrentTextureDevice device;
    const std::vector<uint8_t> png = MakePNGFile(RGBFixture(4, 4));
    const struct
    {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"random", {0x13, 0x99, 0x02, 0x55, 0xFE, 0x00, 0x41, 0x42, 0x43, 0x44}},
        {"PNG signature only", std::vector<uint8_t>(png.begin(), png.begin() + 8)},
        {"PNG cut in its data", std::vector<uint8_t>(png.begin(), png.begin() + png.size() - 20)},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        Texture2DPointer texture = NewFilledTexture2D(16, 16, kTexFormatARGB32, true);
        EXPECT_FALSE(Load(*texture, row.bytes));
        ExpectErrorImage(*texture);
    }
}

TEST(LoadImage, GreyJPEGBecomesRGB24WithEqualComponentsAndTopRowFirst)
{
    CurrentTextureDevice device;
    // Top rows dark, bottom rows bright: the first file row must land in the top stored row.
    std::vector<uint8_t> samples(16 * 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            samples[y * 16 + x] = y < 8 ? 20 : 230;
    Texture2DPointer texture = NewTexture2D();
    ASSERT_TRUE(Load(*texture, MakeJPEGFile(16, 16, 1, samples)));
    EXPECT_EQ(texture->GetTextureFormat(), kTexFormatRGB24);
    EXPECT_EQ(texture->GetDataWidth(), 16);
    const uint8_t* top = PixelAt(*texture, 5, 15);
    const uint8_t* bottom = PixelAt(*texture, 5, 0);
    EXPECT_EQ(top[0], top[1]);
    EXPECT_EQ(top[1], top[2]);
    EXPECT_NEAR(top[0], 20, 3);
    EXPECT_NEAR(bottom[0], 230, 3);
}

TEST(LoadImage, CMYKJPEGIsRefusedByBothDecoders)
{
    CurrentTextureDevice device;
    Texture2DPointer texture = NewTexture2D();
    EXPECT_FALSE(Load(*texture, MakeJPEGFile(8, 8, 4, std::vector<uint8_t>(8 * 8 * 4, 100))));
    ExpectErrorImage(*texture);
}

TEST(LoadImage, TruncatedJPEGDecodesWhatItHasWithTheLibrarysWarning)
{
    CurrentTextureDevice device;
    // Noise, so that most of the file is picture rather than tables.
    std::vector<uint8_t> samples(64 * 64 * 3);
    uint32_t state = 99;
    for (uint8_t& sample : samples)
        sample = static_cast<uint8_t>((state = state * 1664525u + 1013904223u) >> 24);
    std::vector<uint8_t> jpeg = MakeJPEGFile(64, 64, 3, samples);
    jpeg.resize(jpeg.size() * 2 / 3);
    ConsoleCapture console;
    Texture2DPointer texture = NewTexture2D();
    EXPECT_TRUE(Load(*texture, jpeg));
    EXPECT_EQ(texture->GetDataWidth(), 64);
    EXPECT_EQ(texture->GetTextureFormat(), kTexFormatRGB24);
    EXPECT_TRUE(console.Contains("Premature end of JPEG file"));
}

TEST(LoadImage, PalettePNGWithTransparencyBecomesARGB32WithAlphaZeroWhereTransparent)
{
    CurrentTextureDevice device;
    PNGFixture fixture;
    fixture.width = 4;
    fixture.height = 2;
    fixture.colorType = PNG_COLOR_TYPE_PALETTE;
    fixture.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    fixture.transparency = {0, 128};
    fixture.rows = {{0, 1, 2, 2}, {2, 2, 1, 0}};
    Texture2DPointer texture = NewTexture2D();
    ASSERT_TRUE(Load(*texture, MakePNGFile(fixture)));
    EXPECT_EQ(texture->GetTextureFormat(), kTexFormatARGB32);
    const struct
    {
        int x, y;
        uint8_t a, r, g, b;
    } expected[] = {
        {0, 1, 0, 255, 0, 0},     // top file row, entry 0: transparent
        {1, 1, 128, 0, 255, 0},   // entry 1: half
        {2, 1, 255, 0, 0, 255},   // entry 2: beyond tRNS, opaque
        {3, 0, 0, 255, 0, 0},     // bottom row
    };
    for (const auto& pixel : expected)
    {
        const uint8_t* p = PixelAt(*texture, pixel.x, pixel.y);
        EXPECT_EQ(std::vector<int>({p[0], p[1], p[2], p[3]}), std::vector<int>({pixel.a, pixel.r, pixel.g, pixel.b}))
            << pixel.x << "," << pixel.y;
    }
}

TEST(LoadImage, SixteenBitGreyAndInterlacedPNGsDecode)
{
    CurrentTextureDevice device;
    PNGFixture sixteen;
    sixteen.width = 2;
    sixteen.height = 1;
    sixteen.bitDepth = 16;
    sixteen.rows = {{0xAB, 0xCD, 0x12, 0x34, 0x56, 0x78, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x01}};
    PNGFixture grey;
    grey.width = 8;
    grey.height = 1;
    grey.colorType = PNG_COLOR_TYPE_GRAY;
    grey.bitDepth = 1;
    grey.rows = {{0b10100000}};
    PNGFixture interlaced = RGBFixture(13, 11);
    interlaced.interlaced = true;
    const struct
    {
        const char* name;
        PNGFixture fixture;
        int x, y;
        std::vector<int> argb;
    } cases[] = {
        {"16-bit RGB reduced to 8 bits", sixteen, 1, 0, {255, 0xFF, 0x00, 0x80}},
        {"1-bit grey expanded", grey, 2, 0, {255, 255, 255, 255}},
        {"1-bit grey zero", grey, 1, 0, {255, 0, 0, 0}},
        {"interlaced", interlaced, 12, 0, {255, 12 * 16, 10 * 16, 128}},
        {"interlaced top", interlaced, 3, 10, {255, 3 * 16, 0, 128}},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        Texture2DPointer texture = NewTexture2D();
        ASSERT_TRUE(Load(*texture, MakePNGFile(row.fixture)));
        EXPECT_EQ(texture->GetDataWidth(), row.fixture.width);
        EXPECT_EQ(texture->GetDataHeight(), row.fixture.height);
        const uint8_t* p = PixelAt(*texture, row.x, row.y);
        EXPECT_EQ(std::vector<int>({p[0], p[1], p[2], p[3]}), row.argb);
    }
}

TEST(LoadImage, FileGammaIsCorrectedForScreenGammaTwo)
{
    CurrentTextureDevice device;
    PNGFixture fixture;
    fixture.width = 1;
    fixture.height = 1;
    fixture.rows = {{128, 64, 200}};
    Texture2DPointer plain = NewTexture2D();
    ASSERT_TRUE(Load(*plain, MakePNGFile(fixture)));
    EXPECT_EQ(PixelAt(*plain, 0, 0)[1], 128);

    fixture.gamma = 1.0 / 2.2;
    Texture2DPointer corrected = NewTexture2D();
    ASSERT_TRUE(Load(*corrected, MakePNGFile(fixture)));
    const uint8_t* p = PixelAt(*corrected, 0, 0);
    const double exponent = 1.0 / (fixture.gamma * 2.0);
    for (int channel = 0; channel < 3; ++channel)
    {
        const double source = fixture.rows[0][channel] / 255.0;
        EXPECT_NEAR(p[1 + channel], std::pow(source, exponent) * 255.0, 1.0) << channel;
    }
}

TEST(LoadImage, TextureOfTheDecodedSizeAndFormatIsNotReinitialised)
{
    CurrentTextureDevice device;
    Texture2DPointer texture = NewFilledTexture2D(16, 8, kTexFormatARGB32, true);
    const uint8_t* pixelsBefore = texture->GetRawImageData();
    ASSERT_TRUE(Load(*texture, MakePNGFile(RGBFixture(16, 8))));
    EXPECT_EQ(texture->GetRawImageData(), pixelsBefore);
    EXPECT_TRUE(texture->HasMipMap());
    // Its mips were rebuilt from the new pixels: the 1 × 1 level is the average colour.
    ImageView last;
    ASSERT_TRUE(texture->GetImageView(0, texture->GetImageMipCount() - 1, last));
    EXPECT_NEAR(last.GetPixels()[3], 128, 1);

    Texture2DPointer other = NewFilledTexture2D(16, 8, kTexFormatRGBA32, true);
    const uint8_t* otherBefore = other->GetRawImageData();
    ASSERT_TRUE(Load(*other, MakePNGFile(RGBFixture(16, 8))));
    EXPECT_NE(other->GetRawImageData(), otherBefore);
    EXPECT_EQ(other->GetTextureFormat(), kTexFormatARGB32);
}

TEST(LoadImage, NoLongerReadableDropsThePixelsAfterTheUpload)
{
    CurrentTextureDevice device;
    Texture2DPointer texture = NewTexture2D();
    ASSERT_TRUE(Load(*texture, MakePNGFile(RGBFixture(4, 4)), 0, true));
    EXPECT_FALSE(texture->IsReadable());
    EXPECT_TRUE(texture->IsUnreloadable());
    EXPECT_FALSE(texture->HasPixelData());
    EXPECT_EQ(device.device.UploadsOf(texture->GetTextureID()), 1);
}

TEST(LoadImage, CompressRequestOnADeviceWithDXTCompressesTheDecodedImage)
{
    CurrentTextureDevice device;
    GraphicsCaps& caps = GetGraphicsCaps();
    const bool hadDXT1 = caps.supportsTextureFormat[kTexFormatDXT1], hadDXT5 = caps.supportsTextureFormat[kTexFormatDXT5];
    std::vector<uint8_t> samples(8 * 8 * 3);
    for (size_t i = 0; i < samples.size(); i += 3)
        samples[i] = 250, samples[i + 1] = 10, samples[i + 2] = 10;
    const std::vector<uint8_t> jpeg = MakeJPEGFile(8, 8, 3, samples);
    const std::vector<uint8_t> png = MakePNGFile(RGBFixture(8, 8));

    caps.supportsTextureFormat[kTexFormatDXT1] = caps.supportsTextureFormat[kTexFormatDXT5] = false;
    Texture2DPointer unsupported = NewTexture2D();
    unsupported->InitTexture(8, 8, kTexFormatDXT5, 0, 1, 0);
    EXPECT_TRUE(Load(*unsupported, png, 2));
    EXPECT_EQ(unsupported->GetTextureFormat(), kTexFormatARGB32);

    caps.supportsTextureFormat[kTexFormatDXT1] = caps.supportsTextureFormat[kTexFormatDXT5] = true;
    const struct
    {
        const std::vector<uint8_t>* file;
        int format;
        int x, y;
        int r, g, b;
    } cases[] = {{&jpeg, kTexFormatDXT1, 5, 5, 250, 10, 10}, {&png, kTexFormatDXT5, 4, 7, 64, 0, 128}};
    for (const auto& row : cases)
    {
        Texture2DPointer texture = NewTexture2D();
        texture->InitTexture(8, 8, kTexFormatDXT1, Texture2D::kMipMapFlag, 1, 0);
        EXPECT_TRUE(Load(*texture, *row.file, 2));
        EXPECT_EQ(texture->GetTextureFormat(), row.format);
        EXPECT_TRUE(texture->HasMipMap());
        ColorRGBA block[16];
        DecodeDXTBlock(row.format,
                       GetDXTBlockAt(texture->GetRawImageData(), 8, row.format, row.x / 4, row.y / 4), block);
        const ColorRGBA& pixel = block[(row.y % 4) * 4 + row.x % 4];
        EXPECT_NEAR(pixel.r, row.r, 12);
        EXPECT_NEAR(pixel.g, row.g, 12);
        EXPECT_NEAR(pixel.b, row.b, 12);
    }
    caps.supportsTextureFormat[kTexFormatDXT1] = hadDXT1;
    caps.supportsTextureFormat[kTexFormatDXT5] = hadDXT5;
}

TEST(EncodeImage, PNGRoundTripsThroughLoadImageWithTheRightColourType)
{
    CurrentTextureDevice device;
    const struct
    {
        int format;
        int colorType;
    } cases[] = {
        {kTexFormatRGB24, PNG_COLOR_TYPE_RGB},      {kTexFormatRGB565, PNG_COLOR_TYPE_RGB},
        {kTexFormatBGR24, PNG_COLOR_TYPE_RGB},      {kTexFormatARGB32, PNG_COLOR_TYPE_RGB_ALPHA},
        {kTexFormatRGBA32, PNG_COLOR_TYPE_RGB_ALPHA}, {kTexFormatAlpha8, PNG_COLOR_TYPE_RGB_ALPHA},
        {kTexFormatARGB4444, PNG_COLOR_TYPE_RGB_ALPHA}, {kTexFormatBGRA32, PNG_COLOR_TYPE_RGB_ALPHA},
    };
    // Colours every format holds exactly: 0 or 255 per channel, each channel its own pattern.
    constexpr int kWidth = 5, kHeight = 3;
    std::vector<uint8_t> rgba(kWidth * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            uint8_t* p = &rgba[(y * kWidth + x) * 4];
            p[0] = (x & 1) ? 255 : 0;
            p[1] = (y & 1) ? 255 : 0;
            p[2] = ((x + y) & 2) ? 255 : 0;
            p[3] = x == 2 ? 0 : 255;
        }
    const ImageView pattern(kWidth, kHeight, kWidth * 4, kTexFormatRGBA32, rgba.data());
    const auto asRGBA = [](const Texture2D& texture) {
        std::vector<uint8_t> out(kWidth * kHeight * 4);
        ImageView view;
        EXPECT_TRUE(texture.GetImageView(0, 0, view));
        BlitImage(ImageView(kWidth, kHeight, kWidth * 4, kTexFormatRGBA32, out.data()), view, kBlitModeCopy);
        return out;
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.format);
        Texture2DPointer source = NewTexture2D();
        source->InitTexture(kWidth, kHeight, row.format, 0, 1, 0);
        ImageView view;
        ASSERT_TRUE(source->GetImageView(0, 0, view));
        BlitImage(view, pattern, kBlitModeCopy);
        DynamicArray<uint8_t> output;
        ASSERT_TRUE(source->EncodeToPNG(output));
        const std::vector<uint8_t> file = Encoded(output);
        EXPECT_EQ(PNGColorType(file), row.colorType);

        Texture2DPointer loaded = NewTexture2D();
        ASSERT_TRUE(Load(*loaded, file));
        ASSERT_EQ(loaded->GetDataWidth(), kWidth);
        ASSERT_EQ(loaded->GetDataHeight(), kHeight);
        std::vector<uint8_t> expected = asRGBA(*source), actual = asRGBA(*loaded);
        if (row.colorType == PNG_COLOR_TYPE_RGB)
            for (size_t i = 3; i < expected.size(); i += 4)
                expected[i] = 255;
        EXPECT_EQ(actual, expected);
    }
}

TEST(EncodeImage, JPEGRoundTripsThroughLoadImage)
{
    CurrentTextureDevice device;
    Texture2DPointer source = NewTexture2D();
    source->InitTexture(32, 16, kTexFormatARGB32, 0, 1, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            source->SetPixel(0, x, y, ColorRGBAf(x / 31.0f, y / 15.0f, 0.25f, 1.0f));
    DynamicArray<uint8_t> output;
    ASSERT_TRUE(source->EncodeToJPG(output, 95));
    Texture2DPointer loaded = NewTexture2D();
    ASSERT_TRUE(Load(*loaded, Encoded(output)));
    EXPECT_EQ(loaded->GetTextureFormat(), kTexFormatRGB24);
    for (int y = 0; y < 16; y += 5)
        for (int x = 0; x < 32; x += 7)
        {
            const uint8_t* p = PixelAt(*loaded, x, y);
            EXPECT_NEAR(p[0], x / 31.0 * 255, 8) << x << "," << y;
            EXPECT_NEAR(p[1], y / 15.0 * 255, 8) << x << "," << y;
            EXPECT_NEAR(p[2], 64, 8) << x << "," << y;
        }
}

TEST(EncodeImage, JPEGLargerThanTheStagingBufferArrivesWholeAndInOrder)
{
    CurrentTextureDevice device;
    Texture2DPointer source = NewTexture2D();
    source->InitTexture(256, 256, kTexFormatRGB24, 0, 1, 0);
    uint32_t state = 12345;
    uint8_t* pixels = source->GetRawImageData();
    for (int i = 0; i < 256 * 256 * 3; ++i)
    {
        state = state * 1664525u + 1013904223u;
        pixels[i] = static_cast<uint8_t>(state >> 24);
    }
    DynamicArray<uint8_t> output;
    ASSERT_TRUE(source->EncodeToJPG(output, 100));
    ASSERT_GT(output.size(), 65535u);
    // The library's own memory destination, given the same rows top first, writes the same file.
    std::vector<uint8_t> topFirst;
    for (int y = 255; y >= 0; --y)
        topFirst.insert(topFirst.end(), pixels + y * 256 * 3, pixels + (y + 1) * 256 * 3);
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = info.image_height = 256;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, FALSE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < 256)
    {
        JSAMPROW row = topFirst.data() + info.next_scanline * 256 * 3;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    const std::vector<uint8_t> reference(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    EXPECT_EQ(Encoded(output), reference);
}

TEST(EncodeImage, QualityZeroIsTheLibrarysLowest)
{
    CurrentTextureDevice device;
    Texture2DPointer source = NewFilledTexture2D(64, 64, kTexFormatRGB24, false);
    DynamicArray<uint8_t> zero, one, fifty;
    ASSERT_TRUE(source->EncodeToJPG(zero, 0));
    ASSERT_TRUE(source->EncodeToJPG(one, 1));
    ASSERT_TRUE(source->EncodeToJPG(fifty, 50));
    EXPECT_EQ(Encoded(zero), Encoded(one));
    EXPECT_LT(zero.size(), fifty.size());
}

TEST(EncodeImage, RefusalsAreLoggedAndAnswerFalse)
{
    CurrentTextureDevice device;
    Texture2DPointer compressed = NewTexture2D();
    compressed->InitTexture(8, 8, kTexFormatDXT1, 0, 1, 0);
    Texture2DPointer empty = NewTexture2D();
    const struct
    {
        const char* name;
        Texture2D* texture;
        int mode;
        const char* message;
    } cases[] = {
        {"compressed PNG", compressed.get(), 0, "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8"},
        {"compressed JPG", compressed.get(), 1, "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8"},
        {"no pixels", empty.get(), 0, "Unable to retrieve image reference"},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        ConsoleCapture console;
        DynamicArray<uint8_t> output;
        EXPECT_FALSE(row.texture->EncodeImage(output, row.mode, 75));
        EXPECT_TRUE(console.Contains(row.message));
    }
}

TEST(SavePNGFile, WritesAFileThatDecodesAgain)
{
    CurrentTextureDevice device;
    TemporaryDirectory folder;
    Texture2DPointer source = NewFilledTexture2D(7, 5, kTexFormatRGBA32, false);
    ImageView image;
    ASSERT_TRUE(source->GetImageView(0, 0, image));
    ASSERT_TRUE(SavePNGFile(image, folder / "shot.png"));
    EXPECT_FALSE(SavePNGFile(image, folder / "missing/shot.png"));

    std::string file;
    ASSERT_TRUE(ReadFileToString(file, folder / "shot.png"));
    Texture2DPointer loaded = NewTexture2D();
    ASSERT_TRUE(Load(*loaded, std::vector<uint8_t>(file.begin(), file.end())));
    ASSERT_EQ(loaded->GetDataWidth(), 7);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
        {
            const uint8_t* rgba = PixelAt(*source, x, y);
            const uint8_t* argb = PixelAt(*loaded, x, y);
            EXPECT_EQ(std::vector<int>({argb[1], argb[2], argb[3], argb[0]}),
                      std::vector<int>({rgba[0], rgba[1], rgba[2], rgba[3]}));
        }
}
