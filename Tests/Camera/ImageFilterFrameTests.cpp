// A camera's image filter on the headless OpenGL ES 2.0 device: the scene (red over the top half
// of a blue clear) reaches the filter's source upright, whether the camera drew into the chain's
// scene target or, with multisampling asked for (the camera then draws into the back buffer),
// into the back buffer that was then grabbed, and the filter's blit onto the screen keeps it
// upright.
#include "Runtime/Camera/Blit.h"
#include "Runtime/Camera/CameraUtility.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/QualitySettings.h"
#include "Tests/Camera/CameraRenderFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

namespace
{
Material* g_CopyMaterial = nullptr;
int g_FilterRuns = 0;

void CopyFilter(Object*, Object* source, Object* destination)
{
    ++g_FilterRuns;
    Blit(source, destination, g_CopyMaterial, -1, true);
}

// A colour over a rectangle of the camera's target (unit coordinates from the bottom left).
class ColouredRect : public CustomQueueRenderer
{
public:
    ColouredRect(Material& material, float x0, float y0, float x1, float y1)
        : m_Material(material), m_Corners{x0, y0, x1, y1}
    {
    }
    void RenderCustom(CullResults&) override
    {
        GfxDevice& device = *GetCurrentGfxDevice();
        DeviceMatrixScope matrices(device);
        LoadFullTargetOrtho(true, device);
        m_Material.ApplyPass(0);
        const auto [x0, y0, x1, y1] = m_Corners;
        device.ImmediateBegin(GfxPrimitiveType::Quads);
        for (const auto& [x, y] : {std::pair{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}})
            device.ImmediateVertex(x, y, 0.5f);
        device.ImmediateEnd();
    }

private:
    Material& m_Material;
    std::array<float, 4> m_Corners;
};

const char* const kCopyShaderText =
    "Shader \"%s\" { Properties { _MainTex (\"\", 2D) = \"white\" {} } SubShader { "
    "Pass { ZTest Always ZWrite Off Cull Off Fog { Mode Off } SetTexture [_MainTex] { combine texture } } } }";

std::string CopyShaderText(const char* name)
{
    char text[512];
    std::snprintf(text, sizeof(text), kCopyShaderText, name);
    return text;
}
} // namespace

TEST_F(CameraRenderTest, AFiltersSourceIsUprightThroughTheSceneTargetAndThroughTheGrabbedBackBuffer)
{
    g_CopyMaterial = MakeMaterial(MakeShader(CopyShaderText("Test/Copy")));
    Material* red = MakeMaterial(MakeColorShader("Test/Red", "", {"1,0,0,1"}));
    ColouredRect topHalf(*red, 0.0f, 0.5f, 1.0f, 1.0f);
    GetCameraRegistry().AddCustomRenderer(topHalf, 2000);

    Camera* camera = MakeCamera("camera", 0.0f, true, [](Camera& c) {
        c.SetBackgroundColor(ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f));
    });
    Component* filterComponent = m_Made.Make<Transform>();
    camera->AddImageFilter(ImageFilter{filterComponent, &CopyFilter, false, false});

    QualitySettings quality(kMemManager, ObjectCreationMode::FromLoadingThread);
    quality.Reset();
    SetGlobalManager(kQualitySettingsSlot, &quality);
    GraphicsCaps& caps = GetGraphicsCaps();
    const bool savedMultiSample = caps.hasMultiSampleRT;
    for (const bool grabs : {false, true})
    {
        SCOPED_TRACE(grabs ? "grabbed from the back buffer" : "drawn into the scene target");
        caps.hasMultiSampleRT = grabs;
        quality.GetLevels()[static_cast<size_t>(quality.GetCurrentIndex())].antiAliasing = grabs ? 4 : 0;
        EXPECT_EQ(camera->MustGrabBackBuffer(camera->NeedsIntermediate()), grabs);
        const float blue[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        m_Device->Clear(kGfxClearAll, blue, 1.0f, 0);
        g_FilterRuns = 0;
        RenderFrame();
        EXPECT_EQ(g_FilterRuns, 1);
        // Rows count from the bottom of the read-back frame.
        ExpectPixelNear(PixelAt(kWidth / 2, kHeight * 3 / 4), {255, 0, 0, 255}, 2, "top half");
        ExpectPixelNear(PixelAt(kWidth / 2, kHeight / 4), {0, 0, 255, 255}, 2, "bottom half");
        EXPECT_EQ(GetTempBufferPool().GetTakenCount(), 0u);
    }
    caps.hasMultiSampleRT = savedMultiSample;
    SetGlobalManager(kQualitySettingsSlot, nullptr);
    camera->RemoveImageFilter(ImageFilter{filterComponent, &CopyFilter, false, false});
    GetCameraRegistry().RemoveCustomRenderer(topHalf);
    g_CopyMaterial = nullptr;
}

// An opaque-stage filter copies the scene into the chain's second target, the transparent queue
// draws over that, and with no end-of-frame filter the chain copies it onto the screen with the
// blit-copy shader.
TEST_F(CameraRenderTest, AnOpaqueFilterRunsBeforeTheTransparentQueueWhichDrawsOverItsOutput)
{
    MakeShader(CopyShaderText("Hidden/BlitCopy"));
    g_CopyMaterial = MakeMaterial(MakeShader(CopyShaderText("Test/Copy")));
    Material* red = MakeMaterial(MakeColorShader("Test/Red", "", {"1,0,0,1"}));
    Material* green = MakeMaterial(MakeColorShader("Test/Green", "", {"0,1,0,1"}));
    ColouredRect topHalf(*red, 0.0f, 0.5f, 1.0f, 1.0f);
    ColouredRect leftHalf(*green, 0.0f, 0.0f, 0.5f, 1.0f);
    GetCameraRegistry().AddCustomRenderer(topHalf, 2000);
    GetCameraRegistry().AddCustomRenderer(leftHalf, 3000);
    Camera* camera = MakeCamera("camera", 0.0f, true, [](Camera& c) {
        c.SetClearFlags(kCameraClearSolidColor);
        c.SetBackgroundColor(ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f));
    });
    Component* filterComponent = m_Made.Make<Transform>();
    const ImageFilter opaque{filterComponent, &CopyFilter, false, true};
    camera->AddImageFilter(opaque);
    g_FilterRuns = 0;
    RenderFrame();
    EXPECT_EQ(g_FilterRuns, 1);
    ExpectPixelNear(PixelAt(kWidth * 3 / 4, kHeight * 3 / 4), {255, 0, 0, 255}, 2, "top right: the opaque scene");
    ExpectPixelNear(PixelAt(kWidth * 3 / 4, kHeight / 4), {0, 0, 255, 255}, 2, "bottom right: the clear");
    ExpectPixelNear(PixelAt(kWidth / 4, kHeight * 3 / 4), {0, 255, 0, 255}, 2, "left: the transparent queue");
    EXPECT_EQ(GetTempBufferPool().GetTakenCount(), 0u);
    camera->RemoveImageFilter(opaque);
    GetCameraRegistry().RemoveCustomRenderer(topHalf);
    GetCameraRegistry().RemoveCustomRenderer(leftHalf);
    g_CopyMaterial = nullptr;
}
