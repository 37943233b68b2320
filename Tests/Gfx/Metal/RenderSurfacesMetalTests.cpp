// Render surfaces of the Metal device: textures by render-texture format, samples and flags,
// the shell's records, and the read-backs and grabs that end the pass and the command buffer.
#include "Kits/Metal/MetalCommandBuffer.h"
#include "Runtime/Textures/Image/ImageView.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Tests/Gfx/Metal/MetalDeviceFixture.h"

#include <memory>

namespace RenderSurfacesMetalTests
{
constexpr uint32_t kSRGB = 1u << 2;

struct SurfaceDeleter
{
    GfxDeviceMetal* device;
    void operator()(RenderSurfaceMetal* surface) const
    {
        RenderSurfaceHandle handle = surface;
        device->DestroyRenderSurface(handle);
    }
};
using SurfacePointer = std::unique_ptr<RenderSurfaceMetal, SurfaceDeleter>;

class RenderSurfacesMetalTest : public MetalDeviceTest
{
protected:
    SurfacePointer Color(int width, int height, int samples, int format, uint32_t flags = 0, TextureID id = 0)
    {
        return SurfacePointer(static_cast<RenderSurfaceMetal*>(Device().CreateRenderColorSurface(
                                  id, width, height, samples, 0, TextureDimension::Tex2D, format, flags)),
                              SurfaceDeleter{&Device()});
    }
    SurfacePointer Depth(int width, int height, int depthFormat)
    {
        return SurfacePointer(static_cast<RenderSurfaceMetal*>(Device().CreateRenderDepthSurface(
                                  0, width, height, 1, TextureDimension::Tex2D, depthFormat, 0)),
                              SurfaceDeleter{&Device()});
    }
    void SetTarget(RenderSurfaceMetal* color)
    {
        RenderSurfaceHandle colors[1] = {color};
        Device().SetRenderTargets(1, colors, nullptr, 0, 0);
    }
};

// Each row of the texture holds its row number in every byte.
void FillRowsWithTheirNumbers(MTLTexture& texture)
{
    const uint32_t width = texture.width(), height = texture.height();
    std::vector<uint8_t> bytes(size_t(width) * height * 4);
    for (uint32_t row = 0; row < height; ++row)
        std::fill_n(bytes.begin() + size_t(row) * width * 4, width * 4, static_cast<uint8_t>(row));
    texture.replaceRegion(MTLRegion{{0, 0, 0}, {width, height, 1}}, 0, bytes.data(), width * 4);
}

TEST_F(RenderSurfacesMetalTest, ColourAndDepthPixelFormatsFollowTheFormatTables)
{
    const struct
    {
        int format;
        uint32_t flags;
        uint32_t pixelFormat;
    } colors[] = {{0, 0, 80},     {0, kSRGB, 81},  {7, 0, 70},   {7, kSRGB, 71},   {2, kSRGB, 115},
                  {16, 0, 10},    {16, kSRGB, 11}, {20, 0, 80},  {20, kSRGB, 81},  {4, kSRGB, 40},
                  {13, 0, 65},    {19, 0, 53},     {1, 0, 0},    {10, 0, 0}};
    for (const auto& row : colors)
    {
        const SurfacePointer surface = Color(8, 8, 1, row.format, row.flags);
        SCOPED_TRACE(row.format);
        if (row.pixelFormat == 0)
        {
            EXPECT_EQ(surface->texture, nullptr) << "a format without a colour equivalent keeps no texture";
            continue;
        }
        ASSERT_NE(surface->texture, nullptr);
        EXPECT_EQ(static_cast<uint32_t>(surface->texture->pixelFormat()), row.pixelFormat);
        EXPECT_EQ(surface->secondTexture, nullptr);
    }
    const SurfacePointer depthOnly = Depth(8, 8, 1);
    ASSERT_NE(depthOnly->texture, nullptr);
    EXPECT_EQ(static_cast<uint32_t>(depthOnly->texture->pixelFormat()), 252u);
    EXPECT_EQ(depthOnly->secondTexture, nullptr);
    const SurfacePointer withStencil = Depth(8, 8, 2);
    ASSERT_NE(withStencil->secondTexture, nullptr);
    EXPECT_EQ(static_cast<uint32_t>(withStencil->secondTexture->pixelFormat()), 253u);
    EXPECT_EQ(Depth(8, 8, 0)->texture, nullptr) << "depth format 0: no depth buffer";
}

TEST_F(RenderSurfacesMetalTest, EightSamplesGiveFourWithAResolveTextureThatReadBacksUse)
{
    const SurfacePointer surface = Color(16, 16, 8, 0);
    EXPECT_EQ(surface->samples, 4);
    ASSERT_NE(surface->texture, nullptr);
    ASSERT_NE(surface->secondTexture, nullptr);
    EXPECT_EQ(surface->texture->textureType(), MTLTextureType::Type2DMultisample);
    EXPECT_EQ(surface->texture->sampleCount(), 4u);
    EXPECT_EQ(surface->secondTexture->textureType(), MTLTextureType::Type2D);
    EXPECT_EQ(surface->secondTexture->sampleCount(), 1u);

    FillRowsWithTheirNumbers(*surface->secondTexture);
    BeginShellFrame();
    std::vector<uint8_t> pixels;
    ImageView image;
    ASSERT_TRUE(Device().ReadRenderSurfacePixels(*surface, 0, 0, 16, 1, pixels, image));
    EXPECT_EQ(pixels[0], 15) << "the bottom row of the resolve texture";
    EndShellFrame();
}

TEST_F(RenderSurfacesMetalTest, StorageLessAndShellRecords)
{
    const SurfacePointer storageLess = Color(32, 32, 2, 0, kMetalSurfaceNoStorage | kSRGB, 7);
    EXPECT_EQ(storageLess->flags, kMetalSurfaceNoStorage);
    EXPECT_EQ(storageLess->samples, 1);
    EXPECT_EQ(storageLess->textureID, 0);
    EXPECT_EQ(storageLess->texture, nullptr);
    EXPECT_TRUE(IsStorageLessSurface(storageLess.get()));

    // The shell's record: the device leaves it alone; the ID names the shell's texture.
    RenderSurfaceMetal* shell = InitRenderSurfaceMetal(nullptr, true, 0, 0, RenderSurfaceDescriptionMetal{64, 32, 9, 1});
    EXPECT_EQ(shell->samples, 4);
    EXPECT_TRUE(shell->backBuffer);
    MetalAssign(shell->texture, m_ShellColor.texture);
    const TextureID id = Device().AssignRenderSurfaceTextureID(nullptr, shell->texture);
    EXPECT_NE(id, 0);
    EXPECT_EQ(Device().GetNativeTexturePointer(id), shell->texture);
    RenderSurfaceHandle handle = shell;
    Device().DestroyRenderSurface(handle);
    EXPECT_EQ(handle, shell) << "shell surfaces are the shell's to free";
    EXPECT_NE(shell->texture, nullptr);
    Device().DeleteTexture(id);
    FreeRenderSurfaceMetal(shell);
}

TEST_F(RenderSurfacesMetalTest, ReadingCountsRowsFromTheBottom)
{
    const SurfacePointer surface = Color(4, 32, 1, 0);
    FillRowsWithTheirNumbers(*surface->texture);
    BeginShellFrame();
    std::vector<uint8_t> pixels;
    ImageView image;
    ASSERT_TRUE(Device().ReadRenderSurfacePixels(*surface, 0, 2, 4, 4, pixels, image));
    EXPECT_EQ(image.GetFormat(), kTexFormatBGRA32);
    EXPECT_EQ(image.GetRowBytes(), 16);
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(pixels[size_t(row) * 16], 26 + row) << "Metal rows 26 to 29";
    EXPECT_FALSE(Device().ReadRenderSurfacePixels(*surface, 0, 30, 4, 4, pixels, image)) << "beyond the top";
    EndShellFrame();
}

TEST_F(RenderSurfacesMetalTest, ReadBacksEndThePassAndTheCommandBufferAndDrawingGoesOn)
{
    BeginShellFrame();
    const float clearColor[4] = {1.0f, 0.5f, 0.0f, 1.0f};
    Device().Clear(1, clearColor, 1.0f, 0);
    MetalEnsureRenderPass();
    MTLCommandBuffer* before = MetalCurrentCommandBuffer();
    MetalRetain(before);
    std::vector<uint8_t> rgba(4 * 4 * 4);
    ASSERT_TRUE(Device().CaptureScreenshot(10, 10, 4, 4, rgba.data()));
    EXPECT_EQ(rgba[0], 255);
    EXPECT_EQ(rgba[1], 128);
    EXPECT_EQ(rgba[2], 0);
    EXPECT_EQ(rgba[3], 255);
    EXPECT_EQ(before->status(), MTLCommandBufferStatus::Completed);
    EXPECT_NE(MetalCurrentCommandBuffer(), before);
    MetalRelease(before);
    EXPECT_EQ(MetalGetEncoderState(), MetalEncoderState::TargetsSet) << "the next draw opens a new pass";
    EXPECT_EQ(MetalActiveTargetSet().colors[0], MetalBackBufferColor());

    MetalEnsureRenderPass();
    const auto passes = OfKind(CurrentRecords(), MTLCommandKind::BeginRenderPass);
    ASSERT_EQ(passes.size(), 1u);
    EXPECT_EQ(passes[0].pass.colorAttachments[0].loadAction, MTLLoadAction::Load) << "what was drawn stays";

    // Reading into an image at a destination offset.
    std::vector<uint8_t> pixels(8 * 8 * 4, 0);
    ImageView image(8, 8, 32, kTexFormatRGBA32, pixels.data());
    ASSERT_TRUE(Device().ReadbackImage(image, 0, 0, 2, 2, 3, 4));
    EXPECT_EQ(pixels[(4 * 8 + 3) * 4 + 1], 128);
    EXPECT_EQ(pixels[(4 * 8 + 2) * 4 + 1], 0) << "left of the destination";
    EndShellFrame();
}

TEST_F(RenderSurfacesMetalTest, GrabsCopyOnlyBetweenEqualPixelFormats)
{
    const SurfacePointer source = Color(16, 16, 4, 0);
    const SurfacePointer sameFormat = Color(8, 8, 1, 0);
    const SurfacePointer otherFormat = Color(8, 8, 1, 7);
    BeginShellFrame();
    SetTarget(source.get());
    MetalEnsureRenderPass();
    Device().GrabIntoRenderTexture(otherFormat.get(), nullptr, 2, 3, 8, 8);
    EXPECT_TRUE(OfKind(CurrentRecords(), MTLCommandKind::CopyTexture).empty());
    EXPECT_EQ(MetalGetEncoderState(), MetalEncoderState::TargetsSet) << "the pass ends either way";

    MetalEnsureRenderPass();
    Device().GrabIntoRenderTexture(sameFormat.get(), nullptr, 2, 3, 8, 8);
    const auto copies = OfKind(CurrentRecords(), MTLCommandKind::CopyTexture);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].object, source->secondTexture) << "the resolve texture is copied";
    EXPECT_EQ(copies[0].target, sameFormat->texture);

    const size_t recordsBefore = CurrentRecords().size();
    Device().GrabIntoRenderTexture(sameFormat.get(), nullptr, 0, 0, 8, 8);
    EXPECT_EQ(CurrentRecords().size(), recordsBefore) << "no pass open: nothing to grab";
    SetTarget(nullptr);
    EndShellFrame();
}
} // namespace RenderSurfacesMetalTests
