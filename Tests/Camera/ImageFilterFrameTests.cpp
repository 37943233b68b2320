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

namespace
{
Material* g_CopyMaterial = nullptr;
int g_FilterRuns = 0;

void CopyFilter(Object*, Object* source, Object* destination)
{
    ++g_FilterRuns;
    Blit(source, destination, g_CopyMaterial, -1, true);
}

// Red over the top half of the camera's target, drawn with the opaque queues.
class TopHalf : public CustomQueueRenderer
{
public:
    explicit TopHalf(Material& material) : m_Material(material) {}
    void RenderCustom(CullResults&) override
    {
        GfxDevice& device = *GetCurrentGfxDevice();
        DeviceMatrixScope matrices(device);
        LoadFullTargetOrtho(true, device);
        m_Material.ApplyPass(0);
        device.ImmediateBegin(GfxPrimitiveType::Quads);
        for (const auto& [x, y] : {std::pair{0.0f, 0.5f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.5f}})
            device.ImmediateVertex(x, y, 0.5f);
        device.ImmediateEnd();
    }

private:
    Material& m_Material;
};
} // namespace

TEST_F(CameraRenderTest, AFiltersSourceIsUprightThroughTheSceneTargetAndThroughTheGrabbedBackBuffer)
{
    Shader* copy = MakeShader("Shader \"Test/Copy\" { Properties { _MainTex (\"\", 2D) = \"white\" {} } SubShader { "
                              "Pass { ZTest Always ZWrite Off Cull Off Fog { Mode Off } "
                              "SetTexture [_MainTex] { combine texture } } } }");
    g_CopyMaterial = MakeMaterial(copy);
    Material* red = MakeMaterial(MakeColorShader("Test/Red", "", {"1,0,0,1"}));
    TopHalf topHalf(*red);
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
