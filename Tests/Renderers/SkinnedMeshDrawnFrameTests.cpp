#include "Kits/Host/HostGLContext.h"
#include "Runtime/Foundation/Math/MathUtility.h"
#include "Runtime/Gfx/GLES/AppShellGLES.h"
#include "Runtime/Gfx/GLES/BufferPoolGLES30.h"
#include "Runtime/Gfx/GLES/GLES3VBO.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES30.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Tests/Renderers/SkinnedMeshFixtures.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/GoldenFrame.h"
#include "Tests/Support/HeadlessGLES.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace skinned_mesh_drawn_frame_tests
{
constexpr int kWidth = 64;
constexpr int kHeight = 64;

// A two-bone strip bent a quarter turn at its middle joint, and a quad whose blend shape pulls
// its top edge up and to the right at half weight, both skinned by the frame's pass and drawn
// from their own vertex buffers with vertex colours, in clip space. The strip's renderer is
// handed back for the caller's checks.
class SkinnedFrameTest : public SkinnedRendererTest
{
protected:
    SkinnedMeshRenderer* DrawStripAndMorph(GfxDeviceGLES20* device, std::vector<uint8_t>& frame)
    {
        MeshGeometry strip = StripGeometry(1.2f, 6, 0.3f);
        for (size_t v = 0; v < strip.positions.size(); ++v)
            strip.colors.push_back(v < strip.positions.size() / 2 ? ColorRGBA(230, 60, 40) : ColorRGBA(250, 210, 40));
        Mesh* stripMesh = Keep(NewSkinnedMesh(strip, StripSkin(6), StripBindPoses(1.2f), {}, "Strip"));
        Transform* lower = MakeBone(Vector3f(-0.5f, -0.7f, 0.5f));
        Transform* upper = MakeBone(Vector3f(0, 0.6f, 0), lower, AxisAngleToQuaternion(Vector3f(0, 0, 1), -kPI * 0.5f));
        SkinnedMeshRenderer* bent = MakeSkinnedObject(stripMesh);
        bent->SetBones({PPtr<Transform>(lower), PPtr<Transform>(upper)});

        MeshGeometry quad = QuadGeometry(0.5f, ColorRGBA(60, 140, 240));
        for (Vector3f& p : quad.positions)
            p = p + Vector3f(0.45f, -0.5f, 0.5f);
        BlendShapeData shapes;
        MeshBlendShape shape;
        shape.vertexCount = 2;
        shapes.shapes.push_back(shape);
        for (uint32_t top : {2u, 3u})
        {
            BlendShapeVertex offset;
            offset.index = top;
            offset.vertex = Vector3f(0.3f, 0.6f, 0);
            shapes.vertices.push_back(offset);
        }
        MeshBlendShapeChannel channel;
        channel.name = "Stretch";
        channel.nameHash = ComputeBlendShapeNameHash(channel.name);
        channel.frameCount = 1;
        shapes.channels.push_back(channel);
        shapes.fullWeights.push_back(100.0f);
        Mesh* quadMesh = Keep(NewSkinnedMesh(quad, {}, {}, shapes, "Morph"));
        SkinnedMeshRenderer* morphed = MakeSkinnedObject(quadMesh);
        morphed->SetBlendShapeWeight(0, 50.0f);

        bent->HandleBecameVisible();
        morphed->HandleBecameVisible();
        SkinnedMeshRenderer::SkinAllForPass(1);

        device->BeginFrame();
        const float background[4] = {0.1f, 0.1f, 0.15f, 1.0f};
        device->Clear(3, background, 1.0f, 0);
        device->SetFFLighting(false, false, 0);
        const float noColors[4] = {0, 0, 0, 0};
        TextureCombinersHandle* none = device->CreateTextureCombiners(0, nullptr, nullptr, true, false);
        if (none != nullptr)
            device->SetTextures(none, nullptr, noColors);
        ShaderChannelMap map;
        map.Bind(0, StandardInputForChannel(0));
        map.Bind(2, StandardInputForChannel(2));
        map.sourceMask = kVertexBit | kColorBit;
        bent->Render(0, map);
        morphed->Render(0, map);
        device->EndFrame();
        EXPECT_EQ(device->GetFrameStats().drawCalls, 2);

        frame.assign(4 * kWidth * kHeight, 0);
        EXPECT_TRUE(device->CaptureScreenshot(0, 0, kWidth, kHeight, frame.data()));
        device->PresentFrame();
        if (none != nullptr)
            device->DeleteTextureCombiners(none);
        return bent;
    }
};

const std::string kGoldenFrame = (std::filesystem::path(KESTO_RENDERERS_GOLDEN) / "skinned_strip_and_morph.png").string();

// On the 2.0 device both are skinned on the CPU by the device's jobs.
TEST_F(SkinnedFrameTest, ABentStripAndAMorphedQuadMatchTheGoldenFrame)
{
    if (!OpenHeadlessGLDisplay(kWidth, kHeight))
        GTEST_SKIP() << "No EGL display can be had: " << HostGLLastError();
    ConsoleCapture quiet;
    GfxDeviceGLES20* device = CreatePlainDeviceGLES20();
    ASSERT_NE(device, nullptr);
    std::vector<uint8_t> frame;
    SkinnedMeshRenderer* bent = DrawStripAndMorph(device, frame);
    EXPECT_EQ(bent->GetGPUSkinningInfo(), nullptr) << "the 2.0 device skins on the CPU only";
    ExpectMatchesGoldenFrame(kGoldenFrame, kWidth, kHeight, frame);
    // The renderers and meshes give their buffers back while the device is there.
    m_Made.DeleteAll();
    m_Meshes.clear();
    DestroyPlainDeviceGLES20(device);
}

// On the 3.0 device, with GPU skinning in the player's settings, the strip is skinned by
// transform feedback (the blend-shaped quad stays on the CPU): the same frame.
TEST_F(SkinnedFrameTest, TheStripSkinnedOnTheGPUDrawsTheSameFrame)
{
    ReleaseHostSurfaceGLES();
    if (!OpenHeadlessGLDisplay(kWidth, kHeight))
        GTEST_SKIP() << "No EGL display can be had: " << HostGLLastError();
    const GraphicsCaps savedCaps = GetGraphicsCaps();
    ConsoleCapture quiet;
    GfxDeviceGLES30* device = CreatePlainDeviceGLES30();
    if (device == nullptr)
    {
        ReleaseHostSurfaceGLES();
        GetGraphicsCaps() = savedCaps;
        GTEST_SKIP() << "no OpenGL ES 3 context";
    }
    auto* settings = static_cast<PlayerSettings*>(
        ClassRegistry::CreateObject(PlayerSettings::kClassID, 0, kMemManager, ObjectCreationMode::Default));
    settings->gpuSkinning = true;
    SetGlobalManager(kPlayerSettingsSlot, settings);
    std::vector<uint8_t> frame;
    SkinnedMeshRenderer* bent = DrawStripAndMorph(device, frame);
    ASSERT_NE(bent->GetGPUSkinningInfo(), nullptr);
    auto* target = dynamic_cast<GLES3VBO*>(bent->GetSkinnedVertexBuffer());
    ASSERT_NE(target, nullptr);
    const GLES3VBO::Stream& stream = target->GetStream(0);
    ASSERT_NE(stream.buffers[stream.current], nullptr);
    EXPECT_EQ(stream.buffers[stream.current]->GetBinding(), kDataBufferFeedbackOutput) << "drawn from the feedback output";
    ExpectMatchesGoldenFrame(kGoldenFrame, kWidth, kHeight, frame);
    m_Made.DeleteAll();
    m_Meshes.clear();
    SetGlobalManager(kPlayerSettingsSlot, nullptr);
    DeleteObject(settings);
    GetBufferPoolGLES30().DeleteAll();
    DestroyPlainDeviceGLES20(device);
    GetGraphicsCaps() = savedCaps;
    ResetGLExtensionStringCache();
    ReleaseHostSurfaceGLES();
    SetSelectedRenderingAPI(2);
}
} // namespace skinned_mesh_drawn_frame_tests
