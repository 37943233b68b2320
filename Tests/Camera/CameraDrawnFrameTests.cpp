#include "Runtime/Camera/Skybox.h"
#include "Runtime/Renderers/BuiltinMeshes.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/MeshGeometry.h"
#include "Runtime/Renderers/MeshIntermediateRenderer.h"
#include "Runtime/Shaders/Assets/BuiltinShaderTexts.h"
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Tests/Camera/CameraRenderFixture.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace camera_drawn_frame_tests
{
std::string Golden(const char* name)
{
    return (std::filesystem::path(KESTO_CAMERA_GOLDEN) / name).string();
}

class CameraDrawnFrameTest : public CameraRenderTest
{
protected:
    Mesh* MakeCube()
    {
        Mesh* mesh = m_Made.Make<Mesh>();
        MeshGeometry geometry;
        EXPECT_TRUE(MakeBuiltinMeshGeometry("Cube.fbx", geometry));
        AssignMeshGeometry(*mesh, geometry);
        return mesh;
    }

    // A cube queued for the camera's next render only.
    void QueueCube(Camera& camera, Mesh* mesh, Material* material, const Vector3f& position, float size)
    {
        Matrix4x4f matrix;
        matrix.SetTRS(position, QuaternionFromEuler(Vector3f(0.4f, 0.6f, 0.0f)), Vector3f(size, size, size));
        ASSERT_NE(AddMeshIntermediateRenderer(matrix, mesh, PPtr<Material>(material), 0, false, false, 0, &camera),
                  nullptr);
    }

    void Finish(const char* golden)
    {
        const std::vector<uint8_t> frame = ReadFrame();
        m_Device->PresentFrame();
        ExpectMatchesGoldenFrame(Golden(golden), kWidth, kHeight, frame);
    }
};

// Looking into a corner of the sky: three of its six faces, each drawn by its own pass.
TEST_F(CameraDrawnFrameTest, ASixSidedSkyboxShowsAFaceInEachPassColour)
{
    Camera* camera = MakeCamera("camera", 0.0f, true, [](Camera& c) {
        c.SetClearFlags(kCameraClearSkybox);
        c.SetFov(100.0f);
    });
    camera->GetGameObject()->GetTransform()->SetLocalRotation(QuaternionFromEuler(Vector3f(-0.5f, 0.7f, 0.0f)));
    Shader* sky = MakeColorShader("Test/Six Sided Sky", "Tags { \"Queue\"=\"Background\" }",
                                  {"1,0.2,0.2,1", "0.2,1,0.2,1", "0.2,0.2,1,1", "1,1,0.2,1", "0.2,1,1,1", "1,0.2,1,1"});
    auto* skybox = m_Made.Make<Skybox>();
    camera->GetGameObject()->AddComponentEntry(skybox);
    skybox->SetMaterial(MakeMaterial(sky));
    skybox->SetEnabled(true);

    m_Device->BeginFrame();
    RenderFrame();
    m_Device->EndFrame();
    Finish("six_sided_skybox.png");
}

// A standalone render with a replacement shader draws the camera's queued cubes with the
// replacement subshader their own shader's "RenderType" names; the cube whose type the
// replacement lacks is not drawn.
TEST_F(CameraDrawnFrameTest, AStandaloneReplacementRenderDrawsQueuedCubesByTheirRenderType)
{
    Camera* camera = MakeCamera("camera", 0.0f, true, [](Camera& c) {
        c.SetClearFlags(kCameraClearSolidColor);
        c.SetBackgroundColor(ColorRGBAf(0.1f, 0.1f, 0.15f, 1.0f));
    });
    Shader* replacement = MakeShader(
        "Shader \"Test/Replacement\" { "
        "SubShader { Tags { \"RenderType\"=\"Opaque\" } Pass { Cull Off Fog { Mode Off } Color (1,0.5,0,1) } } "
        "SubShader { Tags { \"RenderType\"=\"Transparent\" \"Queue\"=\"Transparent\" } "
        "Pass { Cull Off ZWrite Off Fog { Mode Off } Color (0,0.8,0.7,1) } } }");
    Material* opaque = MakeMaterial(MakeColorShader("Test/O", "Tags { \"RenderType\"=\"Opaque\" }", {"1,1,1,1"}));
    Material* glass = MakeMaterial(MakeColorShader("Test/T", "Tags { \"RenderType\"=\"Transparent\" }", {"1,1,1,1"}));
    Material* other = MakeMaterial(MakeColorShader("Test/X", "Tags { \"RenderType\"=\"Other\" }", {"1,1,1,1"}));
    Mesh* cube = MakeCube();
    QueueCube(*camera, cube, opaque, Vector3f(-2.5f, 0.0f, 8.0f), 2.0f);
    QueueCube(*camera, cube, glass, Vector3f(0.0f, 0.0f, 8.0f), 2.0f);
    QueueCube(*camera, cube, other, Vector3f(2.5f, 0.0f, 8.0f), 2.0f);

    camera->RenderStandalone(0, replacement, "RenderType");
    EXPECT_TRUE(camera->GetIntermediateRenderers().GetCount() == 0) << "the queue is used up";
    Finish("standalone_replacement_render.png");
}

// A camera that asks for a depth texture renders it before its own drawing; a quad that samples
// "_CameraDepthTexture" then shows the cubes' depths.
TEST_F(CameraDrawnFrameTest, ADepthTextureOfQueuedCubesCanBeShown)
{
    const std::string* depthText = FindBuiltinShaderText("Camera-DepthTexture.shader");
    ASSERT_NE(depthText, nullptr);
    MakeShader(*depthText);
    Camera* camera = MakeCamera("camera", 0.0f, true, [](Camera& c) {
        c.SetClearFlags(kCameraClearSolidColor);
        c.SetNear(2.0f);
        c.SetFar(7.0f);
        c.SetDepthTextureMode(kDepthTextureModeDepth);
    });
    Material* opaque = MakeMaterial(MakeColorShader("Test/O", "Tags { \"RenderType\"=\"Opaque\" }", {"1,1,1,1"}));
    Mesh* cube = MakeCube();
    QueueCube(*camera, cube, opaque, Vector3f(-1.2f, 0.0f, 3.5f), 1.2f);
    QueueCube(*camera, cube, opaque, Vector3f(1.5f, 0.0f, 5.5f), 1.8f);
    if (!GetGraphicsCaps().supportsRenderTextureFormat[1])
        GTEST_SKIP() << "no depth render textures on this device";

    m_Device->BeginFrame();
    RenderFrame();
    Material* show = MakeMaterial(MakeShader("Shader \"Test/Show Depth\" { SubShader { Pass { ZTest Always Cull Off "
                                             "ZWrite Off Fog { Mode Off } SetTexture [_CameraDepthTexture] "
                                             "{ combine texture } } } }"));
    const Matrix4x4f identity;
    m_Device->SetProjectionMatrix(identity);
    m_Device->SetViewMatrix(identity);
    m_Device->SetWorldMatrix(identity);
    m_Device->SetViewport(0, 0, kWidth, kHeight);
    ASSERT_NE(show->ApplyPass(0), nullptr);
    m_Device->ImmediateBegin(GfxPrimitiveType::Quads);
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& corner : corners)
    {
        m_Device->ImmediateTexCoordAll((corner[0] + 1) / 2, (corner[1] + 1) / 2, 0);
        m_Device->ImmediateVertex(corner[0], corner[1], 0);
    }
    m_Device->ImmediateEnd();
    m_Device->EndFrame();
    Finish("depth_texture_shown.png");
}
} // namespace camera_drawn_frame_tests

namespace camera_drawn_frame_tests
{
// Without its hidden shader a depth texture is skipped without a word and looked for again at
// the next render.
TEST_F(CameraDrawnFrameTest, AMissingDepthShaderSkipsTheDepthTextureUntilItIsThere)
{
    if (!GetGraphicsCaps().supportsRenderTextureFormat[1])
        GTEST_SKIP() << "no depth render textures on this device";
    MakeCamera("camera", 0.0f, true, [](Camera& c) { c.SetDepthTextureMode(kDepthTextureModeDepth); });
    TempBufferPool& pool = GetTempBufferPool();
    pool.DestroyAll();
    const int32_t created = pool.GetCreatedCount();
    ConsoleCapture console;
    RenderFrame();
    EXPECT_EQ(pool.GetCreatedCount(), created);
    EXPECT_EQ(console.Text(), "");

    MakeShader(*FindBuiltinShaderText("Camera-DepthTexture.shader"));
    RenderFrame();
    EXPECT_EQ(pool.GetCreatedCount(), created + 1);
    EXPECT_EQ(pool.GetTakenCount(), 0u) << "handed back after the render";
}
} // namespace camera_drawn_frame_tests
