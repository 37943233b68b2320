// Screenshots of frames the screen cameras render: at the screen's size the file holds the
// read-back frame; supersized, the frame is rendered once per sub-pixel offset and the tiles
// interleaved, and everything the capture changed for it is put back.
#include "Kits/Host/HostPicture.h"
#include "Runtime/Gfx/ShaderChannelMap.h"
#include "Runtime/Gfx/VBO.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/MeshGeometry.h"
#include "Runtime/Textures/GLTextureSettings.h"
#include "Runtime/Textures/Screenshots.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"
#include "Tests/Camera/CameraRenderFixture.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace screenshot_capture_tests
{
// A white quad whose edges fall between pixels: left at x = 20.5, right at 44.25, bottom at
// y = 8.5 and top at 23.67 pixels of the 64 x 32 frame (an orthographic camera of size 1).
class EdgeQuad : public CustomQueueRenderer
{
public:
    EdgeQuad(Mesh& mesh, Material& material) : m_Mesh(mesh), m_Material(material) {}

    void RenderCustom(CullResults&) override
    {
        GfxDevice& device = *GetCurrentGfxDevice();
        device.SetWorldMatrix(Matrix4x4f());
        if (m_Material.ApplyPass(0) == nullptr)
            return;
        ShaderChannelMap map;
        map.Bind(0, StandardInputForChannel(0));
        VBO* vbo = m_Mesh.GetVertexBuffer(1u);
        const SubMesh& subMesh = m_Mesh.GetSubMesh(0);
        vbo->DrawIndexRange(map, subMesh.firstByte, subMesh.indexCount, GfxPrimitiveType::Triangles,
                            subMesh.firstVertex, subMesh.vertexCount);
        ++renders;
    }

    int renders = 0;

private:
    Mesh& m_Mesh;
    Material& m_Material;
};

class ScreenshotCaptureTest : public CameraRenderTest
{
protected:
    void SetUp() override
    {
        CameraRenderTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_Camera = MakeCamera("camera", 0.0f, true, [](Camera& c) {
            c.SetOrthographic(true);
            c.SetOrthographicSize(1.0f);
            c.SetClearFlags(kCameraClearSolidColor);
            c.SetBackgroundColor(ColorRGBAf(0.1f, 0.15f, 0.4f, 1.0f));
        });
        MeshGeometry geometry;
        const float left = 20.5f / 16.0f - 2.0f, right = 44.25f / 16.0f - 2.0f;
        const float bottom = 8.5f / 16.0f - 1.0f, top = 23.6667f / 16.0f - 1.0f;
        geometry.positions = {{left, bottom, 5.0f}, {right, bottom, 5.0f}, {right, top, 5.0f}, {left, top, 5.0f}};
        geometry.subMeshes = {{0, 1, 2, 0, 2, 3}};
        m_Mesh = m_Made.Make<Mesh>();
        AssignMeshGeometry(*m_Mesh, geometry);
        Material* white = MakeMaterial(MakeColorShader("Test/White", "", {"1,1,1,1"}));
        m_Quad = std::make_unique<EdgeQuad>(*m_Mesh, *white);
        GetCameraRegistry().AddCustomRenderer(*m_Quad, 2000);
    }

    void TearDown() override
    {
        StopScreenshotThread();
        if (m_Quad != nullptr && HasCameraRegistry())
            GetCameraRegistry().RemoveCustomRenderer(*m_Quad);
        CameraRenderTest::TearDown();
    }

    // One frame as the player renders it, read back.
    std::vector<uint8_t> RenderAndRead()
    {
        m_Device->BeginFrame();
        RenderFrame();
        m_Device->EndFrame();
        return ReadFrame();
    }

    // Queues the request and captures it; with wait, waits for the store.
    std::string Request(int factor, const std::string& name, bool wait = true)
    {
        const std::string path = m_Folder / name;
        QueueScreenshot(path, factor);
        CaptureQueuedScreenshot();
        if (wait)
            StopScreenshotThread();
        return path;
    }

    // The stored file's pixels with rows from the bottom, as frames are read back.
    static HostPicture Load(const std::string& path)
    {
        std::string error;
        std::shared_ptr<HostPicture> picture = HostLoadPNGPicture(path, error);
        EXPECT_NE(picture, nullptr) << error;
        if (picture == nullptr)
            return HostPicture();
        HostPicture flipped = *picture;
        const size_t row = static_cast<size_t>(flipped.width) * 4;
        for (int y = 0; y < flipped.height; ++y)
            std::copy_n(picture->rgba.begin() + (flipped.height - 1 - y) * row, row, flipped.rgba.begin() + y * row);
        return flipped;
    }

    static RGBAPixel At(const HostPicture& picture, int x, int y)
    {
        return FramePixel(picture.rgba, picture.width, x, y);
    }

    Camera* m_Camera = nullptr;
    Mesh* m_Mesh = nullptr;
    std::unique_ptr<EdgeQuad> m_Quad;
    TemporaryDirectory m_Folder;
};

TEST_F(ScreenshotCaptureTest, AtFactorOneTheFileHoldsTheReadBackFrame)
{
    const std::vector<uint8_t> frame = RenderAndRead();
    ASSERT_GT(m_Quad->renders, 0) << "the quad is drawn by the camera";
    const HostPicture shot = Load(Request(1, "shot.png"));
    ASSERT_EQ(shot.width, kWidth);
    ASSERT_EQ(shot.height, kHeight);
    int differing = 0;
    for (size_t i = 0; i < frame.size(); i += 4)
        differing += std::equal(frame.begin() + i, frame.begin() + i + 3, shot.rgba.begin() + i) ? 0 : 1;
    EXPECT_EQ(differing, 0);
}

// Render (i, m) lands on pixel (px * 3 + i, py * 3 + m): away from the edges each 3 x 3 block
// is the frame's pixel, and the left edge at x = 20.5 splits the blocks of column 20 between
// the sub-pixel columns that sample left and right of it.
TEST_F(ScreenshotCaptureTest, FactorThreeInterleavesNineOffsetRenders)
{
    const std::vector<uint8_t> frame = RenderAndRead();
    const int before = m_Quad->renders;
    const HostPicture shot = Load(Request(3, "shot.png"));
    ASSERT_EQ(shot.width, 3 * kWidth);
    ASSERT_EQ(shot.height, 3 * kHeight);
    EXPECT_EQ(m_Quad->renders - before, 9);

    for (const auto& [px, py] : {std::pair{5, 5}, std::pair{30, 16}, std::pair{60, 28}})
        for (int m = 0; m < 3; ++m)
            for (int i = 0; i < 3; ++i)
                ExpectPixelNear(At(shot, px * 3 + i, py * 3 + m), FramePixel(frame, kWidth, px, py), 2, "inner block");
    const RGBAPixel background = FramePixel(frame, kWidth, 5, 5);
    const RGBAPixel white = FramePixel(frame, kWidth, 30, 16);
    // Sub-pixel x = 20 + i / 3: 20.0 and 20.33 lie left of the edge, 20.67 right of it.
    ExpectPixelNear(At(shot, 60, 48), background, 2, "left of the edge");
    ExpectPixelNear(At(shot, 61, 48), background, 2, "left of the edge");
    ExpectPixelNear(At(shot, 62, 48), white, 2, "right of the edge");
    ExpectMatchesGoldenFrame((std::filesystem::path(KESTO_CAMERA_GOLDEN) / "screenshot_supersized_x3.png").string(),
                             shot.width, shot.height, shot.rgba);
}

// The capture sharpens textures and turns the cameras for its renders; afterwards biases,
// anisotropy limits, viewports and projections are as they were. A second request waits for
// the first store, so both files are whole.
TEST_F(ScreenshotCaptureTest, SupersizingPutsTexturesAndCamerasBackAndRequestsStoreInTurn)
{
    Texture2D* mipmapped = m_Made.Make<Texture2D>();
    ASSERT_TRUE(mipmapped->InitTexture(8, 8, kTexFormatRGBA32, Texture2D::kMipMapFlag, 1, 0));
    mipmapped->SetMipBias(0.25f);
    Texture2D* plain = m_Made.Make<Texture2D>();
    ASSERT_TRUE(plain->InitTexture(8, 8, kTexFormatRGBA32, 0, 1, 0));
    plain->SetMipBias(-0.5f);
    SetAnisoLimits(2, 9);
    m_Camera->SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 1.0f, 1.0f));
    RenderAndRead();
    const Matrix4x4f projection = m_Camera->GetProjectionMatrix();

    const std::string firstPath = Request(2, "first.png", false);
    const std::string secondPath = Request(2, "second.png", false);
    StopScreenshotThread();
    const HostPicture first = Load(firstPath);
    const HostPicture second = Load(secondPath);
    EXPECT_EQ(first.width, 2 * kWidth);
    EXPECT_EQ(second.rgba, first.rgba);

    EXPECT_EQ(mipmapped->GetSettings().m_MipBias, 0.25f);
    EXPECT_EQ(plain->GetSettings().m_MipBias, -0.5f);
    int minimum = 0, maximum = 0;
    GetAnisoLimits(minimum, maximum);
    EXPECT_EQ(minimum, 2);
    EXPECT_EQ(maximum, 9);
    SetAnisoLimits(1, 16);
    const Rectf viewport = m_Camera->GetNormalizedViewportRect();
    EXPECT_EQ(viewport.width, 1.0f);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m_Camera->GetProjectionMatrix()[i], projection[i]) << i;
}
} // namespace screenshot_capture_tests
