#include "Kits/Host/HostGLContext.h"
#include "Runtime/Gfx/GLES/AppShellGLES.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Gfx/VBO.h"
#include "Tests/Renderers/MeshFixtures.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/GoldenFrame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace
{
constexpr int kWidth = 64;
constexpr int kHeight = 32;

std::string GoldenPath()
{
    return (std::filesystem::path(KESTO_RENDERERS_GOLDEN) / "two_quad_mesh.png").string();
}

// A mesh made in code (two sub-meshes, a red and a blue quad, vertex colours) is uploaded
// through its own vertex buffer and each sub-mesh drawn from it, unlit and untextured.
TEST(MeshDrawnFrame, TwoSubMeshesWithColoursMatchTheGoldenFrame)
{
    SetHostSurfaceWantsWindow(false);
    SetHostSurfaceSize(kWidth, kHeight);
    if (HostGLOpenDisplay(false, 0, 0) == HostGLPlatform::NoDisplay)
        GTEST_SKIP() << "No EGL display can be had: " << HostGLLastError();
    SetSelectedRenderingAPI(2);
    RegisterGfxDeviceGLES20();
    ConsoleCapture quiet;
    auto* device = static_cast<GfxDeviceGLES20*>(CreateGfxDeviceGLES20());
    ASSERT_NE(device, nullptr);
    SetCurrentGfxDevice(device);
    const Matrix4x4f identity;
    device->SetProjectionMatrix(identity);
    device->SetViewMatrix(identity);
    device->DisableFog();
    device->SetBlendState(device->CreateBlendState(GfxBlendState{}), 0.0f);
    device->SetRasterState(device->CreateRasterState(GfxRasterState{0, 0, 0.0f}));
    device->SetDepthState(device->CreateDepthState(GfxDepthState{}));

    {
        MeshGeometry geometry = TwoQuadGeometry();
        // Shrink and shift the quads so the background shows around them.
        for (Vector3f& p : geometry.positions)
            p = Vector3f(p.x * 0.8f + 0.1f, p.y * 1.2f, 0.5f);
        geometry.colors[2] = ColorRGBA(255, 255, 0); // a corner of the red quad shades to yellow
        MeshPointer mesh = NewMesh("Drawn");
        AssignMeshGeometry(*mesh, geometry);
        mesh->Awaken(AwakeMode::CreatedFromCode);

        device->BeginFrame();
        device->GetFrameStats().ResetFrame();
        const float background[4] = {0.1f, 0.2f, 0.3f, 1.0f};
        device->Clear(3, background, 1.0f, 0);
        device->SetFFLighting(false, false, 0);
        const float noColors[4] = {0, 0, 0, 0};
        TextureCombinersHandle* none = device->CreateTextureCombiners(0, nullptr, nullptr, true, false);
        if (none != nullptr)
            device->SetTextures(none, nullptr, noColors);
        ShaderChannelMap map;
        map.Bind(0, StandardInputForChannel(0));
        map.Bind(2, StandardInputForChannel(2));
        const uint32_t wanted = 1u | 4u;
        VBO* vbo = mesh->GetVertexBuffer(wanted);
        ASSERT_NE(vbo, nullptr);
        for (uint32_t s = 0; s < mesh->GetSubMeshCount(); ++s)
        {
            const SubMesh& subMesh = mesh->GetSubMesh(s);
            vbo->DrawIndexRange(map, subMesh.firstByte, subMesh.indexCount, GfxPrimitiveType::Triangles,
                                subMesh.firstVertex, subMesh.vertexCount);
        }
        device->EndFrame();
        EXPECT_EQ(device->GetFrameStats().drawCalls, 2);
        EXPECT_EQ(device->GetFrameStats().triangles, 4);
        // Drawing again from the unchanged mesh uploads nothing new.
        EXPECT_EQ(mesh->GetVertexBuffer(wanted), vbo);

        std::vector<uint8_t> frame(4 * kWidth * kHeight);
        ASSERT_TRUE(device->CaptureScreenshot(0, 0, kWidth, kHeight, frame.data()));
        device->PresentFrame();
        ExpectMatchesGoldenFrame(GoldenPath(), kWidth, kHeight, frame);
        if (none != nullptr)
            device->DeleteTextureCombiners(none);
    }
    DestroyGfxDeviceGLES20(device);
    SetCurrentGfxDevice(nullptr);
}
} // namespace
