// Cubemap, Texture3D and SparseTexture: creation rules, uploads, mips and file forms.
#include "Runtime/Serialize/GenerateTypeTree.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/Image/ImageSize.h"
#include "Runtime/Textures/SparseTexture.h"
#include "Runtime/Textures/Texture3D.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tools/Fixtures/TextureFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

namespace TextureKindsTests
{
template <class T>
struct KindDeleter
{
    void operator()(T* object) const { DeleteObject(object); }
};
template <class T>
using KindPointer = std::unique_ptr<T, KindDeleter<T>>;

template <class T>
KindPointer<T> NewKind(const char* name = "Kind")
{
    auto* object = static_cast<T*>(ClassRegistry::CreateObject(T::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    object->Reset();
    object->SetName(name);
    return KindPointer<T>(object);
}

std::vector<std::string> FieldNames(Object& object)
{
    TypeTree tree;
    GenerateTypeTree(object, tree, 0);
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.emplace_back(child.m_Name.c_str());
    return names;
}
} // namespace TextureKindsTests

using namespace TextureKindsTests;

TEST(Cubemap, FacesMustBeSquarePowersOfTwoAndAlwaysSix)
{
    const struct
    {
        int width, height;
        const char* message;
    } refused[] = {
        {32, 16, "Cubemap faces must be square"},
        {64, 32, "Cubemap faces must be square"},
        {24, 24, "Texture has non-power of two size"},
        {48, 48, "Texture has non-power of two size"},
    };
    for (const auto& row : refused)
    {
        SCOPED_TRACE(row.message);
        ConsoleCapture console;
        KindPointer<Cubemap> cube = NewKind<Cubemap>();
        EXPECT_FALSE(cube->InitTexture(row.width, row.height, kTexFormatRGBA32, 0, 6, 0));
        EXPECT_TRUE(console.Contains(row.message));
        EXPECT_FALSE(cube->HasPixelData());
    }
    KindPointer<Cubemap> cube = NewKind<Cubemap>();
    ASSERT_TRUE(cube->InitTexture(8, 8, kTexFormatRGBA32, Texture2D::kMipMapFlag, 1, 0));
    EXPECT_EQ(cube->GetImageCount(), 6);
    EXPECT_EQ(cube->GetDimension(), TextureDimension::Cube);
    EXPECT_EQ(cube->GetCompleteImageSize(), static_cast<int>(GetFullMipChainSize(8, 8, kTexFormatRGBA32)));
}

TEST(Cubemap, UploadSendsSixFacesAndClamps)
{
    CurrentTextureDevice current;
    KindPointer<Cubemap> cube = NewKind<Cubemap>();
    ASSERT_TRUE(cube->InitTexture(4, 4, kTexFormatRGBA32, Texture2D::kMipMapFlag, 6, 0));
    for (int face = 0; face < 6; ++face)
        std::memset(cube->GetRawImageData() + face * cube->GetCompleteImageSize(), face * 40, 4 * 4 * 4);
    EXPECT_EQ(cube->GetSettings().m_WrapMode, 0);
    cube->UpdateImageData();

    ASSERT_EQ(current.device.volumeUploads.size(), 1u);
    const auto& upload = current.device.volumeUploads[0];
    EXPECT_EQ(upload.dimension, TextureDimension::Cube);
    EXPECT_EQ(upload.width, 4);
    EXPECT_EQ(upload.faceBytes, cube->GetCompleteImageSize());
    EXPECT_EQ(upload.bytes.size(), 6u * cube->GetCompleteImageSize());
    EXPECT_EQ(upload.mipCount, 3);
    EXPECT_EQ(upload.flags & 1u, 1u);
    // Each face's mips were made from that face: its 1 × 1 level keeps the face's value.
    EXPECT_EQ(upload.bytes[5 * upload.faceBytes + GetMipChainSize(4, 4, kTexFormatRGBA32, 2)], 200);
    EXPECT_EQ(cube->GetSettings().m_WrapMode, 1);
    ASSERT_FALSE(current.device.params.empty());
    EXPECT_EQ(current.device.params.back().wrap, 1);

    // A second upload of the same cube does not ask the device to create it again.
    cube->UpdateImageDataDontTouchMipmap();
    EXPECT_EQ(current.device.volumeUploads.back().flags & 1u, 0u);
}

TEST(Cubemap, FileWithFewerThanSixFacesIsNotUploaded)
{
    CurrentTextureDevice current;
    Texture2DPointer flat = NewFilledTexture2D(4, 4, kTexFormatRGBA32, false, "Flat");
    const std::vector<uint8_t> bytes = WriteObjectBytes(*flat);
    // A 2D texture's fields followed by the source list, read as a cube: one image only.
    std::vector<uint8_t> asCube = bytes;
    AppendWord(asCube, 0);
    KindPointer<Cubemap> cube = NewKind<Cubemap>();
    EXPECT_EQ(ReadObjectBytes(*cube, asCube), asCube.size());
    ConsoleCapture console;
    cube->UploadTexture(false);
    EXPECT_TRUE(console.Contains("GetGLWidth() != GetGLHeight() || m_ImageCount != 6"));
    EXPECT_TRUE(current.device.volumeUploads.empty());
}

TEST(Cubemap, SourceTexturesAreWrittenReadAndNamedInTheTypeTree)
{
    KindPointer<Cubemap> cube = NewKind<Cubemap>("Sky");
    ASSERT_TRUE(cube->InitTexture(2, 2, kTexFormatRGB24, 0, 6, 0));
    const std::vector<uint8_t> bytes = WriteObjectBytes(*cube);
    KindPointer<Cubemap> copy = NewKind<Cubemap>();
    EXPECT_EQ(ReadObjectBytes(*copy, bytes), bytes.size());
    EXPECT_EQ(WriteObjectBytes(*copy), bytes);
    EXPECT_EQ(copy->GetSourceTextures().size(), 6u);
    EXPECT_EQ(copy->GetImageCount(), 6);
    EXPECT_EQ(FieldNames(*copy).back(), "m_SourceTextures");
}

TEST(Texture3D, InitTextureRefusalsAndSizes)
{
    const struct
    {
        const char* name;
        int width, height, depth, format;
        bool mipMap;
        const char* message; // null: accepted
        uint32_t bytes;
    } cases[] = {
        {"8x8x2 RGBA32 with mips", 8, 8, 2, kTexFormatRGBA32, true, nullptr, 596},
        {"4x4x16 Alpha8", 4, 4, 16, kTexFormatAlpha8, false, nullptr, 256},
        {"1024 cube of Alpha8", 1024, 1024, 1024, kTexFormatAlpha8, false, nullptr, 1024u * 1024u * 1024u},
        {"zero depth", 4, 4, 0, kTexFormatRGBA32, false, nullptr, 64},
        {"not a power of two", 6, 4, 4, kTexFormatRGBA32, false, "Texture3D has non-power of two size", 0},
        {"DXT1", 4, 4, 4, kTexFormatDXT1, false, "Invalid texture format for Texture3D", 0},
        {"depth 2048", 4, 4, 2048, kTexFormatAlpha8, false, "Texture3D has out of range width / height / depth", 0},
        {"bytes past 32 bits", 1024, 1024, 1024, kTexFormatRGBA32, false,
         "Texture3D has out of range width / height / depth", 0},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        ConsoleCapture console;
        KindPointer<Texture3D> volume = NewKind<Texture3D>();
        const bool accepted = volume->InitTexture(row.width, row.height, row.depth, row.format, row.mipMap);
        if (row.message != nullptr)
        {
            EXPECT_FALSE(accepted);
            EXPECT_TRUE(console.Contains(row.message));
            EXPECT_EQ(volume->GetRawImageData(), nullptr);
            continue;
        }
        ASSERT_TRUE(accepted);
        EXPECT_EQ(volume->GetDataSize(), row.bytes);
        if (row.bytes <= 4096)
        {
            for (uint32_t i = 0; i < row.bytes; ++i)
                ASSERT_EQ(volume->GetRawImageData()[i], 0xCD) << i;
        }
    }
}

TEST(Texture3D, ApplyRebuildsMipsAndUploadsOnlyWith3DSupport)
{
    CurrentTextureDevice current;
    GraphicsCaps& caps = GetGraphicsCaps();
    const bool had3D = caps.has3DTexture;
    KindPointer<Texture3D> volume = NewKind<Texture3D>();
    ASSERT_TRUE(volume->InitTexture(4, 4, 2, kTexFormatAlpha8, true));
    std::memset(volume->GetRawImageData(), 0, 16);
    std::memset(volume->GetRawImageData() + 16, 200, 16);

    caps.has3DTexture = false;
    volume->Apply(true);
    EXPECT_TRUE(current.device.volumeUploads.empty());
    // Level 1 averages the two slices.
    EXPECT_EQ(volume->GetRawImageData()[32], 100);

    caps.has3DTexture = true;
    volume->Apply(false);
    ASSERT_EQ(current.device.volumeUploads.size(), 1u);
    const auto& upload = current.device.volumeUploads[0];
    EXPECT_EQ(upload.dimension, TextureDimension::Tex3D);
    EXPECT_EQ(upload.depth, 2);
    EXPECT_EQ(upload.mipCount, volume->CountMipmaps());
    EXPECT_EQ(upload.bytes.size(), volume->GetDataSize());
    EXPECT_TRUE(volume->IsUploaded());
    EXPECT_NE(volume->GetRawImageData(), nullptr);
    caps.has3DTexture = had3D;
}

TEST(Texture3D, FileFormRoundTripsAndShortDataLeavesNoPixels)
{
    KindPointer<Texture3D> volume = NewKind<Texture3D>("Volume");
    ASSERT_TRUE(volume->InitTexture(2, 2, 2, kTexFormatRGBA32, true));
    for (uint32_t i = 0; i < volume->GetDataSize(); ++i)
        volume->GetRawImageData()[i] = static_cast<uint8_t>(i * 3);
    const std::vector<uint8_t> bytes = WriteObjectBytes(*volume);
    KindPointer<Texture3D> copy = NewKind<Texture3D>();
    EXPECT_EQ(ReadObjectBytes(*copy, bytes), bytes.size());
    EXPECT_EQ(WriteObjectBytes(*copy), bytes);
    EXPECT_EQ(copy->GetDepth(), 2);
    EXPECT_EQ(FieldNames(*copy), (std::vector<std::string>{"m_Name", "m_Width", "m_Height", "m_Depth", "m_Format",
                                                          "m_MipMap", "m_DataSize", "m_TextureSettings", "image data"}));

    // The stored block shrinks by 8 bytes: the count word sits before the block's 36 bytes.
    std::vector<uint8_t> shortBytes = bytes;
    const size_t countOffset = shortBytes.size() - 36 - 4;
    shortBytes[countOffset] = 28;
    shortBytes.resize(shortBytes.size() - 8);
    ConsoleCapture console;
    KindPointer<Texture3D> damaged = NewKind<Texture3D>();
    EXPECT_EQ(ReadObjectBytes(*damaged, shortBytes), shortBytes.size());
    EXPECT_EQ(damaged->GetRawImageData(), nullptr);
    EXPECT_TRUE(console.Contains("Texture3D 'Volume'"));
    std::vector<uint8_t> image(4 * 4 * 4);
    ImageView view(4, 4, 16, kTexFormatRGBA32, image.data());
    EXPECT_FALSE(damaged->ExtractImage(view));
}

TEST(Texture3D, ExtractImageScalesTheFirstSlice)
{
    KindPointer<Texture3D> volume = NewKind<Texture3D>();
    ASSERT_TRUE(volume->InitTexture(2, 2, 2, kTexFormatAlpha8, false));
    std::memset(volume->GetRawImageData(), 60, 4);
    std::memset(volume->GetRawImageData() + 4, 250, 4);
    std::vector<uint8_t> image(4 * 4, 0);
    ImageView view(4, 4, 4, kTexFormatAlpha8, image.data());
    ASSERT_TRUE(volume->ExtractImage(view));
    EXPECT_EQ(image, std::vector<uint8_t>(16, 60));
}

TEST(SparseTexture, RoundTripsWithoutPixelsAndExtractsNothing)
{
    KindPointer<SparseTexture> sparse = NewKind<SparseTexture>("Sparse");
    EXPECT_EQ(sparse->CountMipmaps(), 1);
    EXPECT_FALSE(sparse->HasMipMap());
    std::vector<uint8_t> bytes = WriteObjectBytes(*sparse);
    // m_Width, m_Height, m_MipCount, m_Format, m_ColorSpace follow the name: set 256, 128, 9, 4, 1.
    const size_t fieldsStart = bytes.size() - 16 - 20;
    const uint32_t fields[5] = {256, 128, 9, 4, 1};
    std::memcpy(bytes.data() + fieldsStart, fields, sizeof(fields));
    KindPointer<SparseTexture> copy = NewKind<SparseTexture>();
    EXPECT_EQ(ReadObjectBytes(*copy, bytes), bytes.size());
    EXPECT_EQ(WriteObjectBytes(*copy), bytes);
    EXPECT_EQ(copy->GetDataWidth(), 256);
    EXPECT_EQ(copy->GetDataHeight(), 128);
    EXPECT_EQ(copy->CountMipmaps(), 9);
    EXPECT_TRUE(copy->HasMipMap());
    EXPECT_EQ(copy->GetTextureFormat(), 4);
    EXPECT_EQ(copy->GetStoredColorSpace(), 1);
    EXPECT_EQ(FieldNames(*copy), (std::vector<std::string>{"m_Name", "m_Width", "m_Height", "m_MipCount", "m_Format",
                                                          "m_ColorSpace", "m_TextureSettings"}));
    std::vector<uint8_t> image(16);
    ImageView view(2, 2, 8, kTexFormatRGBA32, image.data());
    EXPECT_FALSE(copy->ExtractImage(view));
}
