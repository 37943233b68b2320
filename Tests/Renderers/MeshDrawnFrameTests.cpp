#include "Kits/Host/HostGLContext.h"
#include "Runtime/Gfx/GLES/AppShellGLES.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Gfx/VBO.h"
#include "Tools/Fixtures/MeshFixtures.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/GoldenFrame.h"
#include "Tests/Support/HeadlessGLES.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace
{
constexpr int kWidth = 64;
constexpr int kHeight = 32;

std::string GoldenPath(const char* name = "two_quad_mesh.png")
{
    return (std::filesystem::path(KESTO_RENDERERS_GOLDEN) / name).string();
}

// A mesh made in code (two sub-meshes, a red and a blue quad, vertex colours) is uploaded
// through its own vertex buffer and each sub-mesh drawn from it, unlit and untextured.
TEST(MeshDrawnFrame, TwoSubMeshesWithColoursMatchTheGoldenFrame)
{
    if (!OpenHeadlessGLDisplay(kWidth, kHeight))
        GTEST_SKIP() << "No EGL display can be had: " << HostGLLastError();
    ConsoleCapture quiet;
    auto* device = CreatePlainDeviceGLES20();
    ASSERT_NE(device, nullptr);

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
    DestroyPlainDeviceGLES20(device);
}

// A dynamic mesh whose vertices a script moves every frame (the GUI kit's way) is drawn from
// its vertex buffer; each frame shows the vertices of that frame.
TEST(MeshDrawnFrame, ADynamicMeshMovedEachFrameIsDrawnWhereItIsNow)
{
    if (!OpenHeadlessGLDisplay(kWidth, kHeight))
        GTEST_SKIP() << "No EGL display can be had: " << HostGLLastError();
    ConsoleCapture quiet;
    auto* device = CreatePlainDeviceGLES20();
    ASSERT_NE(device, nullptr);
    TextureCombinersHandle* none = device->CreateTextureCombiners(0, nullptr, nullptr, true, false);
    {
        MeshPointer mesh = NewMesh("Moving");
        mesh->MarkDynamic();
        const ColorRGBA colors[4] = {{255, 128, 0}, {255, 128, 0}, {0, 255, 64}, {0, 255, 64}};
        const int32_t triangles[6] = {0, 2, 1, 0, 3, 2};
        ShaderChannelMap map;
        map.Bind(0, StandardInputForChannel(0));
        map.Bind(2, StandardInputForChannel(2));
        VBO* first = nullptr;
        const char* goldens[2] = {"dynamic_mesh_frame_1.png", "dynamic_mesh_frame_2.png"};
        for (int frameIndex = 0; frameIndex < 2; ++frameIndex)
        {
            // The quad slides right and grows from one frame to the next.
            const float left = -0.9f + 0.8f * float(frameIndex);
            const float width = 0.6f + 0.3f * float(frameIndex);
            const Vector3f positions[4] = {
                {left, -0.6f, 0.5f}, {left + width, -0.6f, 0.5f}, {left + width, 0.6f, 0.5f}, {left, 0.6f, 0.5f}};
            mesh->SetVertices(positions, 4);
            mesh->SetColors32(colors, 4);
            if (frameIndex == 0)
                mesh->SetTriangles(triangles, 6, 0, MeshTopology::Triangles);

            device->BeginFrame();
            const float background[4] = {0.1f, 0.1f, 0.2f, 1.0f};
            device->Clear(3, background, 1.0f, 0);
            device->SetFFLighting(false, false, 0);
            const float noColors[4] = {0, 0, 0, 0};
            if (none != nullptr)
                device->SetTextures(none, nullptr, noColors);
            VBO* vbo = mesh->GetVertexBuffer(1u | 4u);
            ASSERT_NE(vbo, nullptr);
            if (first == nullptr)
                first = vbo;
            EXPECT_EQ(vbo, first); // the same buffer, refilled
            const SubMesh& subMesh = mesh->GetSubMesh(0);
            vbo->DrawIndexRange(map, subMesh.firstByte, subMesh.indexCount, GfxPrimitiveType::Triangles,
                                subMesh.firstVertex, subMesh.vertexCount);
            device->EndFrame();
            std::vector<uint8_t> frame(4 * kWidth * kHeight);
            ASSERT_TRUE(device->CaptureScreenshot(0, 0, kWidth, kHeight, frame.data()));
            device->PresentFrame();
            ExpectMatchesGoldenFrame(GoldenPath(goldens[frameIndex]), kWidth, kHeight, frame);
        }
    }
    if (none != nullptr)
        device->DeleteTextureCombiners(none);
    DestroyPlainDeviceGLES20(device);
}
} // namespace
