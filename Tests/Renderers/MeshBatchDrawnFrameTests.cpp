#include "Kits/Host/HostGLContext.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Tests/Renderers/RendererFixture.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/GoldenFrame.h"
#include "Tests/Support/HeadlessGLES.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace mesh_batch_drawn_frame_tests
{
constexpr int kWidth = 64;
constexpr int kHeight = 64;

// 200 small quads in four colours go through one dynamic batch, and three bars of one
// statically combined mesh through one static batch, all by MeshRenderer::RenderBatch with a
// fixed view and projection on the device.
TEST_F(RendererTest, DynamicAndStaticBatchesMatchTheGoldenFrame)
{
    if (!OpenHeadlessGLDisplay(kWidth, kHeight))
        GTEST_SKIP() << "No EGL display can be had: " << HostGLLastError();
    ConsoleCapture quiet;
    GfxDeviceGLES20* device = CreatePlainDeviceGLES20();
    ASSERT_NE(device, nullptr);
    TextureCombinersHandle* none = device->CreateTextureCombiners(0, nullptr, nullptr, true, false);
    {
        const ColorRGBA colors[4] = {{255, 80, 40}, {60, 200, 90}, {70, 110, 255}, {250, 220, 60}};
        std::vector<MeshRenderer*> small;
        for (const ColorRGBA& color : colors)
            small.push_back(MakeMeshObject(MakeMesh(QuadGeometry(0.6f, color))));

        // Three bars side by side as the sub-meshes of one combined mesh, in world space.
        MeshGeometry bars;
        for (int b = 0; b < 3; ++b)
        {
            const float left = 1.0f + 6.0f * float(b), top = 19.0f - 1.5f * float(b);
            bars.positions.insert(bars.positions.end(), {{left, 13, 0}, {left + 5, 13, 0}, {left + 5, top, 0}, {left, top, 0}});
            bars.colors.insert(bars.colors.end(), 4, colors[(b + 1) % 4]);
            const uint16_t v = static_cast<uint16_t>(4 * b);
            bars.subMeshes.push_back({v, uint16_t(v + 1), uint16_t(v + 2), v, uint16_t(v + 2), uint16_t(v + 3)});
        }
        Mesh* combined = MakeMesh(bars, "Combined Bars");
        std::vector<MeshRenderer*> parts;
        for (int b = 0; b < 3; ++b)
        {
            parts.push_back(MakeMeshObject(combined));
            parts.back()->SetSubsetIndex(0, b);
        }

        std::vector<BatchInstance> dynamicEntries;
        for (int i = 0; i < 200; ++i)
        {
            BatchInstance entry{};
            entry.world.SetTranslate(Vector3f(0.5f + float(i % 20), 0.5f + 0.6f * float(i / 20), 0));
            entry.renderer = small[static_cast<size_t>(i) % small.size()];
            dynamicEntries.push_back(entry);
        }
        std::vector<BatchInstance> staticEntries;
        for (int b = 0; b < 3; ++b)
        {
            BatchInstance entry{};
            entry.renderer = parts[static_cast<size_t>(b)];
            // What the render loops queue: the sub-mesh the renderer's material 0 draws.
            entry.subMeshIndex = parts[static_cast<size_t>(b)]->GetSubMeshIndex(0);
            staticEntries.push_back(entry);
        }

        device->BeginFrame();
        device->GetFrameStats().ResetFrame();
        const float background[4] = {0.08f, 0.08f, 0.12f, 1.0f};
        device->Clear(3, background, 1.0f, 0);
        device->SetFFLighting(false, false, 0);
        const float noColors[4] = {0, 0, 0, 0};
        if (none != nullptr)
            device->SetTextures(none, nullptr, noColors);
        Matrix4x4f projection;
        projection.SetOrtho(0, 20, 0, 20, -1, 1);
        device->SetProjectionMatrix(projection);
        device->SetViewMatrix(Matrix4x4f());
        ShaderChannelMap channels;
        channels.Bind(0, StandardInputForChannel(0));
        channels.Bind(2, StandardInputForChannel(2));
        MaterialPass pass;
        pass.flags = 1;
        pass.channels = &channels;
        MeshRenderer::RenderBatch(dynamicEntries.data(), dynamicEntries.size(), pass);
        MeshRenderer::RenderBatch(staticEntries.data(), staticEntries.size(), pass);
        device->EndFrame();

        const GfxDeviceStats& stats = device->GetFrameStats();
        EXPECT_EQ(stats.batches, 2);
        EXPECT_EQ(stats.batchedDrawCalls, 203);
        EXPECT_EQ(stats.drawCalls, 2);

        std::vector<uint8_t> frame(4 * kWidth * kHeight);
        ASSERT_TRUE(device->CaptureScreenshot(0, 0, kWidth, kHeight, frame.data()));
        device->PresentFrame();
        ExpectMatchesGoldenFrame((std::filesystem::path(KESTO_RENDERERS_GOLDEN) / "mesh_batches.png").string(), kWidth,
                                 kHeight, frame);
        m_Made.DeleteAll();
        m_Meshes.clear();
    }
    if (none != nullptr)
        device->DeleteTextureCombiners(none);
    DestroyPlainDeviceGLES20(device);
}
} // namespace mesh_batch_drawn_frame_tests
