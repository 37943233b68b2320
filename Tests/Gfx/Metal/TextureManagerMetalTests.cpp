// The Metal device's textures: formats, uploads with their mip trimming, the tracked sizes,
// shared samplers, binding, and the replacement of a texture uploaded in another shape.
#include "Kits/Metal/MetalSampler.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Gfx/Metal/TextureFormatsMetal.h"
#include "Runtime/Textures/Image/ImageSize.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Tests/Gfx/Metal/MetalDeviceFixture.h"
#include "Tests/Support/ConsoleCapture.h"

namespace
{
// A mip chain whose every byte tells its level (level n holds n + 1), RGBA32 or RGB24.
std::vector<uint8_t> LevelTaggedChain(int width, int height, int format, int mipCount)
{
    std::vector<uint8_t> data;
    for (int level = 0; level < mipCount; ++level)
    {
        data.insert(data.end(), GetTextureImageSize(width, height, format), static_cast<uint8_t>(level + 1));
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
    }
    return data;
}

MTLTexture* TextureOf(GfxDeviceMetal& device, TextureID id)
{
    return static_cast<MTLTexture*>(device.GetNativeTexturePointer(id));
}

void DrawQuad(GfxDeviceMetal& device)
{
    device.ImmediateBegin(GfxPrimitiveType::Quads);
    for (int i = 0; i < 4; ++i)
        device.ImmediateVertex(float(i & 1), float(i >> 1), 0.0f);
    device.ImmediateEnd();
}

TEST(TextureFormatsMetal, EngineFormatsMapToPixelFormatsAndUploadFormats)
{
    const struct
    {
        int format;
        MTLPixelFormat linear, sRGB;
        int upload;
    } rows[] = {
        {kTexFormatAlpha8, 1, 1, kTexFormatAlpha8},           {kTexFormatARGB4444, 42, 42, kTexFormatRGBA4444},
        {kTexFormatRGB24, 70, 71, kTexFormatRGBA32},          {kTexFormatRGBA32, 70, 71, kTexFormatRGBA32},
        {kTexFormatARGB32, 70, 71, kTexFormatRGBA32},         {kTexFormatARGBFloat, 125, 125, kTexFormatARGBFloat},
        {kTexFormatRGB565, 40, 40, kTexFormatRGB565},         {kTexFormatBGR24, 70, 71, kTexFormatRGBA32},
        {kTexFormatAlphaLum16, 20, 20, kTexFormatAlphaLum16}, {kTexFormatBGRA32, 80, 81, kTexFormatBGRA32},
        {kTexFormatPVRTC_RGBA2, 164, 165, kTexFormatPVRTC_RGBA2}, {kTexFormatEAC_RG_SIGNED, 176, 176, 44},
        {kTexFormatETC2_RGBA8, 178, 179, kTexFormatETC2_RGBA8},   {kTexFormatDXT1, 0, 0, kTexFormatDXT1},
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ(GetMetalPixelFormat(row.format, false), row.linear) << row.format;
        EXPECT_EQ(GetMetalPixelFormat(row.format, true), row.sRGB) << row.format;
        EXPECT_EQ(GetMetalUploadFormat(row.format), row.upload) << row.format;
    }
}

TEST_F(MetalDeviceTest, RGB24WithMipmapsUploadsAsRGBA8AndIsTrackedAtItsEstimatedSize)
{
    const uint64_t before = GetRegisteredExternalBytes();
    std::vector<uint8_t> data = LevelTaggedChain(64, 64, kTexFormatRGB24, 7);
    data[0] = 10, data[1] = 20, data[2] = 30;
    Device().UploadTexture2D(1, TextureDimension::Tex2D, data.data(), int(data.size()), 64, 64, kTexFormatRGB24, 7, 0,
                             0, 0);
    MTLTexture* texture = TextureOf(Device(), 1);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->pixelFormat(), MTLPixelFormatRGBA8Unorm);
    EXPECT_EQ(texture->mipmapLevelCount(), 7u);
    EXPECT_EQ(GetRegisteredExternalBytes() - before, size_t(64 * 64 * 4 * 1.33));
    uint8_t pixel[4];
    texture->getBytes(pixel, 4, MTLRegionMake2D(0, 0, 1, 1), 0);
    EXPECT_EQ(pixel[0], 10);
    EXPECT_EQ(pixel[2], 30);
    EXPECT_EQ(pixel[3], 255);
    texture->getBytes(pixel, 4, MTLRegionMake2D(0, 0, 1, 1), 6);
    EXPECT_EQ(pixel[0], 7);
    Device().UploadTexture2D(2, TextureDimension::Tex2D, data.data(), int(data.size()), 64, 64, kTexFormatRGB24, 1, 0,
                             0, 1);
    EXPECT_EQ(TextureOf(Device(), 2)->pixelFormat(), MTLPixelFormatRGBA8Unorm_sRGB);
    Device().DeleteTexture(1);
    Device().DeleteTexture(2);
    EXPECT_EQ(GetRegisteredExternalBytes(), before);
}

// Skipped levels stop at 8 pixels, and a texture above the size limit loses levels until it fits.
TEST_F(MetalDeviceTest, UploadTrimsTheMipChain)
{
    const struct
    {
        int width, height, mipCount, skip;
        uint32_t uploadedWidth, uploadedHeight, uploadedLevels;
        uint8_t firstLevelTag;
    } rows[] = {
        {64, 64, 7, 4, 8, 8, 4, 4},       {64, 64, 7, 2, 16, 16, 5, 3},   {64, 16, 7, 4, 32, 8, 6, 2},
        {64, 64, 1, 4, 64, 64, 1, 1},     {8192, 8, 2, 0, 4096, 4, 1, 2},
    };
    TextureID id = 10;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.width);
        const std::vector<uint8_t> data = LevelTaggedChain(row.width, row.height, kTexFormatRGBA32, row.mipCount);
        Device().UploadTexture2D(++id, TextureDimension::Tex2D, data.data(), int(data.size()), row.width, row.height,
                                 kTexFormatRGBA32, row.mipCount, 0, row.skip, 0);
        MTLTexture* texture = TextureOf(Device(), id);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->width(), row.uploadedWidth);
        EXPECT_EQ(texture->height(), row.uploadedHeight);
        EXPECT_EQ(texture->mipmapLevelCount(), row.uploadedLevels);
        uint8_t pixel[4];
        texture->getBytes(pixel, 4, MTLRegionMake2D(0, 0, 1, 1), 0);
        EXPECT_EQ(pixel[0], row.firstLevelTag);
    }
    // One level too large to trim: a 1 x 1 stand-in of the bytes FF 80 80 FF (ARGB).
    const std::vector<uint8_t> huge(8192 * 4 * 4, 0);
    Device().UploadTexture2D(99, TextureDimension::Tex2D, huge.data(), int(huge.size()), 8192, 4, kTexFormatRGBA32, 1,
                             0, 0, 0);
    MTLTexture* standIn = TextureOf(Device(), 99);
    ASSERT_NE(standIn, nullptr);
    EXPECT_EQ(standIn->width(), 1u);
    uint8_t pixel[4];
    standIn->getBytes(pixel, 4, MTLRegionMake2D(0, 0, 1, 1), 0);
    EXPECT_EQ(pixel[0], 0x80);
    EXPECT_EQ(pixel[2], 0xFF);
    EXPECT_EQ(pixel[3], 0xFF);
}

TEST_F(MetalDeviceTest, EqualSettingsShareOneSampler)
{
    const std::vector<uint8_t> data = LevelTaggedChain(4, 4, kTexFormatRGBA32, 1);
    for (TextureID id : {1, 2})
    {
        Device().UploadTexture2D(id, TextureDimension::Tex2D, data.data(), int(data.size()), 4, 4, kTexFormatRGBA32, 1,
                                 0, 0, 0);
        Device().SetTextureParams(id, TextureDimension::Tex2D, 2, 1, 0, true, 0);
    }
    BeginShellFrame();
    Device().SetTexture(2, 0, 0, 1, TextureDimension::Tex2D, 0.0f);
    Device().SetTexture(2, 1, 1, 2, TextureDimension::Tex2D, 0.0f);
    DrawQuad(Device());
    const std::vector<MTLCommandRecord> samplers = OfKind(CurrentRecords(), MTLCommandKind::SetFragmentSamplerState);
    ASSERT_EQ(samplers.size(), 2u);
    EXPECT_EQ(samplers[0].object, samplers[1].object);
    const MTLSamplerState* sampler = static_cast<const MTLSamplerState*>(samplers[0].object);
    EXPECT_EQ(sampler->label(), "Sampler_flt2_wrap1");
    EXPECT_EQ(sampler->settings().mipFilter, MTLSamplerMipFilter::Linear);
    EXPECT_EQ(sampler->settings().sAddressMode, MTLSamplerAddressMode::ClampToEdge);
    EXPECT_EQ(Device().GetTextureManager().SamplerCount(), 1u);
    EndShellFrame();

    const struct
    {
        int anisotropy;
        uint32_t expected;
    } anisotropies[] = {{20, 16}, {0, 1}, {4, 4}};
    for (const auto& row : anisotropies)
    {
        TextureRecordMetal key;
        key.filter = 1;
        key.anisotropy = static_cast<uint8_t>(row.anisotropy);
        const MTLSamplerState* made = Device().GetTextureManager().GetMetalSampler(key);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->settings().maxAnisotropy, row.expected) << row.anisotropy;
        EXPECT_EQ(made->settings().mipFilter, MTLSamplerMipFilter::Nearest);
    }
}

TEST_F(MetalDeviceTest, ADeletedTextureBindsNothing)
{
    const std::vector<uint8_t> data = LevelTaggedChain(4, 4, kTexFormatRGBA32, 1);
    for (TextureID id : {1, 2})
        Device().UploadTexture2D(id, TextureDimension::Tex2D, data.data(), int(data.size()), 4, 4, kTexFormatRGBA32, 1,
                                 0, 0, 0);
    const MTLTexture* kept = TextureOf(Device(), 1);
    Device().DeleteTexture(2);
    BeginShellFrame();
    Device().SetTexture(2, 0, 0, 1, TextureDimension::Tex2D, 0.0f);
    DrawQuad(Device());
    Device().SetTexture(2, 0, 0, 2, TextureDimension::Tex2D, 0.0f);
    DrawQuad(Device());
    const std::vector<MTLCommandRecord> textures = OfKind(CurrentRecords(), MTLCommandKind::SetFragmentTexture);
    ASSERT_EQ(textures.size(), 1u);
    EXPECT_EQ(textures[0].object, kept);
    EXPECT_EQ(OfKind(CurrentRecords(), MTLCommandKind::DrawIndexedPrimitives).size(), 2u);
    EndShellFrame();
}

// An upload of another size into an ID that has a texture gets a new texture; the sampler
// settings stay and the tracker counts only the new one.
TEST_F(MetalDeviceTest, UploadOfAnotherShapeReplacesTheTexture)
{
    const uint64_t before = GetRegisteredExternalBytes();
    const std::vector<uint8_t> small = LevelTaggedChain(16, 16, kTexFormatRGBA32, 1);
    const std::vector<uint8_t> large = LevelTaggedChain(32, 32, kTexFormatRGBA32, 6);
    Device().UploadTexture2D(5, TextureDimension::Tex2D, small.data(), int(small.size()), 16, 16, kTexFormatRGBA32, 1,
                             0, 0, 0);
    Device().SetTextureParams(5, TextureDimension::Tex2D, 1, 1, 4, false, 0);
    const MTLTexture* first = TextureOf(Device(), 5);
    Device().UploadTexture2D(5, TextureDimension::Tex2D, small.data(), int(small.size()), 16, 16, kTexFormatRGBA32, 1,
                             0, 0, 0);
    EXPECT_EQ(TextureOf(Device(), 5), first) << "the same shape writes into the same texture";
    Device().UploadTexture2D(5, TextureDimension::Tex2D, large.data(), int(large.size()), 32, 32, kTexFormatRGBA32, 6,
                             0, 0, 0);
    const MTLTexture* second = TextureOf(Device(), 5);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->width(), 32u);
    EXPECT_EQ(second->mipmapLevelCount(), 6u);
    const TextureRecordMetal* record = Device().GetTextureManager().FindRecord(5);
    EXPECT_EQ(record->filter, 1);
    EXPECT_EQ(record->wrap, 1);
    EXPECT_EQ(record->anisotropy, 4);
    EXPECT_EQ(GetRegisteredExternalBytes() - before, EstimateMetalTextureBytes(32, 32, 1, kTexFormatRGBA32, 6, false));
    Device().DeleteTexture(5);
    EXPECT_EQ(GetRegisteredExternalBytes(), before);
}

TEST_F(MetalDeviceTest, CubeAnd3DAndPVRTCUploadsWriteEveryImage)
{
    std::vector<uint8_t> cube;
    for (int face = 0; face < 6; ++face)
        cube.insert(cube.end(), 8 * 8 * 4 + 4 * 4 * 4, static_cast<uint8_t>(face + 1));
    Device().UploadTextureCube(1, cube.data(), int(cube.size()), 8 * 8 * 4 + 4 * 4 * 4, 8, kTexFormatRGBA32, 2, 0, 0);
    MTLTexture* cubeTexture = TextureOf(Device(), 1);
    ASSERT_NE(cubeTexture, nullptr);
    EXPECT_EQ(cubeTexture->textureType(), MTLTextureType::TypeCube);
    EXPECT_EQ(cubeTexture->writeCount(), 12);
    uint8_t pixel[4];
    cubeTexture->getBytes(pixel, 4, MTLRegionMake2D(0, 0, 1, 1), 1, 5);
    EXPECT_EQ(pixel[0], 6);

    const std::vector<uint8_t> volume(4 * 4 * 4 * 4, 3);
    Device().UploadTexture3D(2, volume.data(), int(volume.size()), 4, 4, 4, kTexFormatRGBA32, 1, 0);
    ASSERT_NE(TextureOf(Device(), 2), nullptr);
    EXPECT_EQ(TextureOf(Device(), 2)->depth(), 4u);
    EXPECT_EQ(TextureOf(Device(), 2)->writeCount(), 4);

    const std::vector<uint8_t> pvrtc(GetTextureImageSize(32, 32, kTexFormatPVRTC_RGB4), 1);
    Device().UploadTexture2D(3, TextureDimension::Tex2D, pvrtc.data(), int(pvrtc.size()), 32, 32, kTexFormatPVRTC_RGB4,
                             1, 0, 0, 0);
    ASSERT_NE(TextureOf(Device(), 3), nullptr);
    EXPECT_EQ(TextureOf(Device(), 3)->writeCount(), 1) << "PVRTC writes pass 0 bytes per row and per image";

    const uint8_t patch[2 * 2 * 4] = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    Device().UploadTexture2D(4, TextureDimension::Tex2D, volume.data(), 64, 4, 4, kTexFormatRGBA32, 1, 0, 0, 0);
    Device().UploadTextureSubData2D(4, patch, sizeof(patch), 0, 2, 2, 2, 2, kTexFormatRGBA32, 0);
    TextureOf(Device(), 4)->getBytes(pixel, 4, MTLRegionMake2D(3, 3, 1, 1), 0);
    EXPECT_EQ(pixel[0], 9);
}

// Formats with no Metal equivalent, unknown IDs and a device that makes no texture: nothing is
// written, nothing crashes, and the debug layer sees no misuse.
TEST_F(MetalDeviceTest, BadUploadsAndUnknownIDsDoNothing)
{
    ConsoleCapture console;
    const std::vector<uint8_t> data(64 * 64, 1);
    Device().UploadTexture2D(1, TextureDimension::Tex2D, data.data(), int(data.size()), 16, 16, kTexFormatDXT1, 1, 0,
                             0, 0);
    EXPECT_NE(Device().GetTextureManager().FindRecord(1), nullptr);
    EXPECT_EQ(TextureOf(Device(), 1), nullptr);
    EXPECT_TRUE(console.Contains("Texture format 10 has no Metal pixel format"));

    MetalInjectFailure("newTextureWithDescriptor:");
    Device().UploadTexture2D(2, TextureDimension::Tex2D, data.data(), int(data.size()), 4, 4, kTexFormatRGBA32, 1, 0,
                             0, 0);
    EXPECT_NE(Device().GetTextureManager().FindRecord(2), nullptr);
    EXPECT_EQ(TextureOf(Device(), 2), nullptr);
    Device().UploadTextureSubData2D(2, data.data(), 16, 0, 0, 0, 2, 2, kTexFormatRGBA32, 0);

    const TextureID unknown = 777;
    Device().SetTextureParams(unknown, TextureDimension::Tex2D, 1, 1, 1, false, 0);
    Device().SetTextureName(unknown, "nothing");
    Device().UploadTextureSubData2D(unknown, data.data(), 16, 0, 0, 0, 2, 2, kTexFormatRGBA32, 0);
    Device().DeleteTexture(unknown);
    EXPECT_EQ(Device().GetTextureManager().FindRecord(unknown), nullptr);
    Device().DeleteTexture(1);
    Device().DeleteTexture(2);
    EXPECT_EQ(Device().GetTextureManager().TextureCount(), 0u);
}

TEST_F(MetalDeviceTest, PlaceholderIsASharedBilinearClampedTexture)
{
    TextureManagerMetal& textures = Device().GetTextureManager();
    textures.SetPlaceholderTexture(1);
    textures.SetPlaceholderTexture(2);
    ASSERT_NE(textures.GetMetalTexture(1), nullptr);
    EXPECT_EQ(textures.GetMetalTexture(1), textures.GetMetalTexture(2));
    EXPECT_EQ(textures.GetMetalTexture(1)->width(), 4u);
    EXPECT_EQ(textures.GetMetalTexture(1)->pixelFormat(), MTLPixelFormatBGRA8Unorm);
    const TextureRecordMetal* record = textures.FindRecord(1);
    EXPECT_EQ(record->filter, 1);
    EXPECT_EQ(record->wrap, 1);
    EXPECT_EQ(record->anisotropy, 1);
    EXPECT_EQ(record->flags & kTextureRecordHasMips, 0);
}

// A camera texture's ID on the current Metal device: the placeholder until its first frame,
// whose texture then takes the ID without being owned by the device.
TEST_F(MetalDeviceTest, AnExternalTextureShowsThePlaceholderUntilAFrameIsRegistered)
{
    TextureManagerMetal& textures = Device().GetTextureManager();
    textures.SetPlaceholderTexture(1);
    MetalPrepareExternalTexture(7);
    ASSERT_NE(textures.FindRecord(7), nullptr);
    EXPECT_EQ(textures.GetMetalTexture(7), textures.GetMetalTexture(1));
    EXPECT_EQ(textures.FindRecord(7)->filter, 1);
    EXPECT_EQ(textures.FindRecord(7)->wrap, 1);
    MTLTextureDescriptor* descriptor =
        MTLTextureDescriptor::texture2DDescriptorWithPixelFormat(MTLPixelFormatBGRA8Unorm, 352, 288, false);
    MTLTexture* frame = m_MetalDevice->newTextureWithDescriptor(descriptor);
    MetalRelease(descriptor);
    Device().RegisterNativeTexture(7, reinterpret_cast<uint64_t>(frame));
    EXPECT_EQ(textures.GetMetalTexture(7), frame);
    Device().DeleteTexture(7);
    Device().DeleteTexture(1);
    MetalRelease(frame);
}

TEST(TextureStageStateMetal, TexGenModesSetPositionOrNormalGeneration)
{
    const struct
    {
        int mode;
        bool position, normal;
    } rows[] = {{0, false, false}, {1, false, true}, {2, true, false}, {3, true, false},
                {4, false, true},  {5, false, true}, {6, false, false}};
    TextureStageStateMetal stage;
    InitTextureStageState(stage);
    EXPECT_EQ(stage.texGenMode, 255);
    EXPECT_EQ(stage.colorCombiner, -1);
    EXPECT_EQ(stage.constantColor[0], -1.0f);
    for (const auto& row : rows)
    {
        SetTexGenMode(stage, row.mode);
        EXPECT_EQ(stage.positionTexGen != 0, row.position) << row.mode;
        EXPECT_EQ(stage.normalTexGen != 0, row.normal) << row.mode;
    }
}

TEST(TextureRecordPoolMetal, FreedSlotsAreReusedBeforeANewBlock)
{
    TextureRecordPoolMetal pool;
    std::vector<TextureRecordMetal*> records;
    for (int i = 0; i < 300; ++i)
        records.push_back(pool.Allocate());
    EXPECT_EQ(pool.BlockCount(), 2);
    for (TextureRecordMetal* record : records)
        pool.Free(record);
    for (int i = 0; i < 510; ++i)
        records[size_t(i) % records.size()] = pool.Allocate();
    EXPECT_EQ(pool.BlockCount(), 2);
    EXPECT_NE(pool.Allocate(), nullptr);
    EXPECT_EQ(pool.BlockCount(), 3);
}
} // namespace
