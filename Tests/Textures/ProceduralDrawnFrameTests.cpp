#include "Kits/Host/HostGLContext.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Shaders/ShaderLabTextureEnvironment.h"
#include "Runtime/Textures/PackSubstances.h"
#include "Tests/Gfx/GLES/FixedFunctionTestKeys.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/GoldenFrame.h"
#include "Tests/Support/HeadlessGLES.h"
#include "Tools/Fixtures/ProceduralFixtures.h"
#include "Tests/Textures/TexturedQuad.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

namespace procedural_drawn_frame_tests
{
using namespace procedural_fixtures;

constexpr int kFrameWidth = 64;
constexpr int kFrameHeight = 32;

std::string ProceduralGoldenPath()
{
    return (std::filesystem::path(__FILE__).parent_path() / "Golden" / "procedural_textures.png").string();
}

// One stage: the texture times the vertex colour. The combiners keep the stage's address, so the
// caller's stage outlives them.
TextureCombinersHandle* CreateModulateCombiners(GfxDeviceGLES20& device, ShaderLabTextureEnvironment& stage)
{
    stage = ShaderLabTextureEnvironment{};
    stage.textureNameID = stage.colorVectorNameID = -1;
    stage.textureDimension = 2;
    stage.colorCombiner = stage.alphaCombiner = FixedFunctionTest::kModulate;
    return device.CreateTextureCombiners(1, &stage, nullptr, true, false);
}

// Left: a texture showing its baked 4 × 4 pixels. Middle: the kit's noise output (RGBA32).
// Right: the kit's checker output as PVRTC, which the device decodes in software.
TEST(ProceduralDrawnFrame, BakedAndGeneratedTexturesAreDrawn)
{
    if (!OpenHeadlessGLDisplay(kFrameWidth, kFrameHeight))
        GTEST_SKIP() << "No EGL display can be had: " << HostGLLastError();
    ConsoleCapture quiet;
    CreateSubstanceSystem();
    auto* device = CreatePlainDeviceGLES20();
    ASSERT_NE(device, nullptr);
    {
        ProceduralAssets assets = MakeProceduralAssets({{"Drawn", "marble", {{112, 1}, {111, 0}}}});
        ProceduralMaterial& material = *assets.materials[0];
        material.ResolveReferences(false);
        material.SetFlags(0);
        for (ProceduralTexture* texture : assets.textures[0])
            texture->SetFilterMode(0);
        PackSubstances(assets.materials);
        ASSERT_TRUE(GenerateOutputs(material));

        ProceduralTexture* baked = NewEngineObject<ProceduralTexture>(AwakeMode::CreatedFromCode, kMemBaseObject);
        std::vector<uint8_t> pixels;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
            {
                const bool light = ((x ^ y) & 1) != 0;
                const uint8_t pixel[4] = {static_cast<uint8_t>(light ? 250 : 30), static_cast<uint8_t>(60 * y),
                                          static_cast<uint8_t>(light ? 40 : 200), 255};
                pixels.insert(pixels.end(), pixel, pixel + 4);
            }
        baked->SetBakedData(pixels, TextureParameters{4, 4, 1, kTexFormatRGBA32});
        baked->SetFilterMode(0);
        baked->Awaken(AwakeMode::LoadedOnDemand);
        ASSERT_EQ(baked->GetUploadState(), ProceduralTexture::kStateBaked);
        ASSERT_EQ(assets.textures[0][1]->GetUploadState(), ProceduralTexture::kStateGenerated);

        device->BeginFrame();
        const float grey[4] = {0.5f, 0.5f, 0.5f, 1};
        device->Clear(3, grey, 1.0f, 0);
        device->SetFFLighting(false, false, 0);
        ShaderLabTextureEnvironment stage;
        TextureCombinersHandle* combiners = CreateModulateCombiners(*device, stage);
        ASSERT_NE(combiners, nullptr);
        BindTextureToFirstUnit(*device, combiners, baked->GetTextureID());
        DrawTexturedQuad(*device, -0.95f, -0.75f, -0.35f, 0.75f);
        BindTextureToFirstUnit(*device, combiners, assets.textures[0][0]->GetTextureID());
        DrawTexturedQuad(*device, -0.3f, -0.75f, 0.3f, 0.75f);
        BindTextureToFirstUnit(*device, combiners, assets.textures[0][1]->GetTextureID());
        DrawTexturedQuad(*device, 0.35f, -0.75f, 0.95f, 0.75f);
        device->EndFrame();

        std::vector<uint8_t> frame(4 * kFrameWidth * kFrameHeight);
        ASSERT_TRUE(device->CaptureScreenshot(0, 0, kFrameWidth, kFrameHeight, frame.data()));
        device->PresentFrame();
        ExpectMatchesGoldenFrame(ProceduralGoldenPath(), kFrameWidth, kFrameHeight, frame);
        device->DeleteTextureCombiners(combiners);
        material.ReleaseLinkedSubstance();
        DeleteObject(baked);
        assets.DestroyAll();
    }
    DestroyPlainDeviceGLES20(device);
}
// An animated material whose "$time" shifts its gradient: each frame's time goes through the
// system's queue (the value held with the request the animation asks for), the generation and
// the upload of the frame's update, and the quad shows the gradient moved.
TEST(ProceduralDrawnFrame, ATimeDrivenGradientMovesBetweenFrames)
{
    if (!OpenHeadlessGLDisplay(kFrameWidth, kFrameHeight))
        GTEST_SKIP() << "No EGL display can be had: " << HostGLLastError();
    ConsoleCapture quiet;
    DestroySubstanceSystem();
    CreateSubstanceSystemWithoutWorker();
    SubstanceSystem& system = *GetSubstanceSystem();
    auto* device = CreatePlainDeviceGLES20();
    ASSERT_NE(device, nullptr);
    {
        ProceduralAssets assets = MakeProceduralAssets({{"Dawn", "dawn", {{510, 1, 0, 0}}, ProceduralMaterial::kFlagAnimated}},
                                                       proceduralkit::WritePackage(DawnPackage()));
        ProceduralMaterial& material = *assets.materials[0];
        material.ResolveReferences(false);
        material.SetAnimationUpdateRate(100);
        assets.textures[0][0]->SetFilterMode(0);
        PackSubstances(assets.materials);
        ASSERT_NE(material.GetSubstanceHandle(), nullptr);
        ShaderLabTextureEnvironment stage;
        TextureCombinersHandle* combiners = CreateModulateCombiners(*device, stage);
        ASSERT_NE(combiners, nullptr);
        for (const auto& [time, golden] : {std::pair{0.25f, "procedural_gradient_early.png"},
                                           std::pair{0.75f, "procedural_gradient_late.png"}})
        {
            material.UpdateAnimation(time);
            ASSERT_EQ(system.GetQueuedCount(), 1u);
            system.ProcessNextRequest();
            system.Update(false);
            ASSERT_EQ(material.FindInput("$time")->value.scalar[0], time);
            ASSERT_EQ(assets.textures[0][0]->GetUploadState(), ProceduralTexture::kStateGenerated);
            device->BeginFrame();
            const float grey[4] = {0.5f, 0.5f, 0.5f, 1};
            device->Clear(3, grey, 1.0f, 0);
            device->SetFFLighting(false, false, 0);
            BindTextureToFirstUnit(*device, combiners, assets.textures[0][0]->GetTextureID());
            DrawTexturedQuad(*device, -0.9f, -0.8f, 0.9f, 0.8f);
            device->EndFrame();
            std::vector<uint8_t> frame(4 * kFrameWidth * kFrameHeight);
            ASSERT_TRUE(device->CaptureScreenshot(0, 0, kFrameWidth, kFrameHeight, frame.data()));
            device->PresentFrame();
            ExpectMatchesGoldenFrame(
                (std::filesystem::path(__FILE__).parent_path() / "Golden" / golden).string(), kFrameWidth, kFrameHeight,
                frame);
        }
        device->DeleteTextureCombiners(combiners);
        assets.DestroyAll();
    }
    DestroyPlainDeviceGLES20(device);
    DestroySubstanceSystem();
}
} // namespace procedural_drawn_frame_tests
