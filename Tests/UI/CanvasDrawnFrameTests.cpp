// Canvases drawn on a headless OpenGL ES 2.0 device, read back and compared with golden frames.
#include "Kits/Host/HostGLContext.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Shaders/Assets/BuiltinShaderTexts.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderPassGlobals.h"
#include "Runtime/Textures/Screen/ScreenManager.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/UIClasses.h"
#include "Tests/Camera/CameraRenderFixture.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/GoldenFrame.h"
#include "Tests/Support/HeadlessGLES.h"
#include "Tests/UI/CanvasOverlayScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace canvas_drawn_frame_tests
{
namespace
{
constexpr int kWidth = 96;
constexpr int kHeight = 64;

using namespace canvas_overlay_scene;

class CanvasDrawnFrameTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        GetCameraFrameHooks().renderCamera = nullptr;
        if (!OpenHeadlessGLDisplay(kWidth, kHeight))
            GTEST_SKIP() << "No EGL display can be had: " << HostGLLastError();
        m_Device = CreatePlainDeviceGLES20();
        ASSERT_NE(m_Device, nullptr);
        GetCameraRegistry().SetWindowRect(Rectf(0.0f, 0.0f, kWidth, kHeight));
        InstallScreenManager(new ScreenManager());
        GetScreenManager().SetSize(kWidth, kHeight);
        auto* shader = m_Made.Make<Shader>();
        ASSERT_TRUE(shader->ParseText(GetNamedShaderTexts()[0].text));
        m_Scene.SetShader(shader);
        m_Material = m_Scene.MakeMaterial();
    }

    void TearDown() override
    {
        m_Scene.DestroyAll();
        SetLinearColorSpace(false);
        InstallScreenManager(nullptr);
        CameraTest::TearDown();
        if (m_Device != nullptr)
            DestroyPlainDeviceGLES20(m_Device);
    }

    std::vector<uint8_t> DrawOverlays()
    {
        const float background[4] = {0.1f, 0.1f, 0.1f, 1.0f};
        m_Device->SetViewport(0, 0, kWidth, kHeight);
        m_Device->Clear(kGfxClearAll, background, 1.0f, 0);
        // The frame's first canvas step centres the root on the screen.
        GetCanvasManager().UpdateCanvasRects();
        GetCanvasManager().RenderOverlays();
        std::vector<uint8_t> frame(4 * kWidth * kHeight);
        EXPECT_TRUE(m_Device->CaptureScreenshot(0, 0, kWidth, kHeight, frame.data()));
        return frame;
    }

    GfxDeviceGLES20* m_Device = nullptr;
    CanvasSceneMaker m_Scene{m_Made};
    Material* m_Material = nullptr;
};

// The shared overlay frame: quads, a nested canvas with its own sorting and a masked child.
TEST_F(CanvasDrawnFrameTest, AnOverlayCanvasDrawsQuadsANestedCanvasAndAMaskedChild)
{
    ConsoleCapture quiet;
    MakeOverlayFrame(m_Scene, m_Material);

    const std::vector<uint8_t> frame = DrawOverlays();
    ExpectMatchesGoldenFrame(std::string(KESTO_UI_GOLDEN) + "/canvas_overlay.png", kWidth, kHeight, frame);
    // Green at 200/255 over the checker's light square and the red quad's open corner.
    ExpectPixelNear(FramePixel(frame, kWidth, 48 - 38, 32 - 22), {220, 40, 40, 255}, 2, "the red quad");
}

// In a linear project the vertex colours are linearised before they are written: mid grey
// (128) becomes 55 (the device here writes without sRGB conversion).
TEST_F(CanvasDrawnFrameTest, LinearColourSpaceLinearisesTheVertexColours)
{
    ConsoleCapture quiet;
    SetLinearColorSpace(true);
    Canvas* canvas = m_Scene.MakeCanvas("Canvas", nullptr);
    const uint8_t greys[4] = {64, 128, 192, 255};
    for (int i = 0; i < 4; ++i)
    {
        const float x = -48.0f + 24.0f * static_cast<float>(i);
        m_Scene.MakeElement("Grey", TransformOf(canvas), m_Material, nullptr,
                    Quad(x, -32, x + 24, 32, ColorRGBA(greys[i], greys[i], greys[i], 255)));
    }
    const std::vector<uint8_t> frame = DrawOverlays();
    ExpectPixelNear(FramePixel(frame, kWidth, 24 + 12, 32), {55, 55, 55, 255}, 2, "mid grey");
    ExpectPixelNear(FramePixel(frame, kWidth, 72 + 12, 32), {255, 255, 255, 255}, 2, "white");
    ExpectMatchesGoldenFrame(std::string(KESTO_UI_GOLDEN) + "/canvas_linear.png", kWidth, kHeight, frame);
}

// Canvases in front of a perspective camera and in the world join its queue as renderers of
// their own: the world canvas farther away first, the batches of each canvas in sequence
// order, the camera canvas (nearer) over both.
class CanvasCameraFrameTest : public CameraRenderTest
{
protected:
    void TearDown() override
    {
        m_Scene.DestroyAll();
        CameraRenderTest::TearDown();
    }

    CanvasRenderer* MakeElement(Transform* parent, Material* material, const std::vector<UIVertex>& vertices)
    {
        return m_Scene.MakeElement("Element", parent, material, nullptr, vertices);
    }

    CanvasSceneMaker m_Scene{m_Made};

    // A world canvas farther away with two overlapping quads of different materials (the second
    // numbered later and drawn over), and a camera canvas with a half see-through bar across the
    // right part of the view.
    Camera* MakeCanvasesAndCamera()
    {
        Camera* camera = MakeCamera("camera", 0.0f, true, [](Camera& c) {
            c.SetClearFlags(kCameraClearSolidColor);
            c.SetBackgroundColor(ColorRGBAf(0.1f, 0.1f, 0.15f, 1.0f));
            c.SetFov(60.0f);
        });
        Shader* shader = MakeShader(GetNamedShaderTexts()[0].text);
        Material* first = MakeMaterial(shader);
        Material* second = MakeMaterial(shader);
        Texture2D* white = MakeWhite(m_Made);
        for (Material* material : {first, second})
            material->SetTexture(PropertyID("_MainTex"), white);

        GameObject* worldObject = m_Scene.MakeObject("World", nullptr);
        AddComponentByName(*worldObject, "Canvas", nullptr);
        worldObject->GetTransform()->SetLocalPosition(Vector3f(0.0f, 0.0f, 10.0f));
        worldObject->GetTransform()->SetLocalScale(Vector3f(0.1f, 0.1f, 0.1f));
        MakeElement(worldObject->GetTransform(), first, Quad(-50, -20, 10, 30, ColorRGBA(220, 60, 40, 255)));
        MakeElement(worldObject->GetTransform(), second, Quad(-20, -30, 40, 10, ColorRGBA(240, 220, 60, 255)));

        GameObject* screenObject = m_Scene.MakeObject("Screen", nullptr);
        auto* screen = static_cast<Canvas*>(AddComponentByName(*screenObject, "Canvas", nullptr));
        screen->SetEnabled(false);
        screen->SetRenderMode(Canvas::kScreenSpaceCamera);
        screen->SetCamera(camera);
        screen->SetPlaneDistance(5.0f);
        screen->SetEnabled(true);
        MakeElement(screenObject->GetTransform(), first, Quad(0, -10, 30, 6, ColorRGBA(60, 120, 230, 180)));
        return camera;
    }
};

TEST_F(CanvasCameraFrameTest, CameraAndWorldCanvasesAreDrawnThroughThePerspectiveCameraInSequenceOrder)
{
    ConsoleCapture quiet;
    MakeCanvasesAndCamera();
    CanvasManager& manager = GetCanvasManager();
    manager.UpdateCanvasRects();
    manager.UpdateCameraSpaceCanvases();
    manager.SubmitWorldSpaceCanvases();
    manager.SubmitCameraSpaceCanvases();
    m_Device->BeginFrame();
    RenderFrame();
    m_Device->EndFrame();
    const std::vector<uint8_t> frame = ReadFrame();
    m_Device->PresentFrame();
    GetSceneRendererRegistry().ClearSceneIntermediateRenderers();
    ExpectMatchesGoldenFrame(std::string(KESTO_UI_GOLDEN) + "/canvas_camera_world.png", kWidth, kHeight, frame);
}

// A camera a script renders on its own, outside the frame: the canvases join its queues
// through the camera's seam, so it shows the same frame, and what they added to the scene's
// queue is gone again afterwards.
TEST_F(CanvasCameraFrameTest, AStandaloneCameraRenderDrawsTheCanvasesOfTheFrame)
{
    ConsoleCapture quiet;
    // The fixtures reset the camera hooks between tests; the player installs them once.
    InstallCanvasLoopHooks();
    Camera* camera = MakeCanvasesAndCamera();
    camera->RenderStandalone(0, nullptr, std::string());
    const std::vector<uint8_t> frame = ReadFrame();
    EXPECT_EQ(GetSceneRendererRegistry().GetIntermediateRenderers().GetCount(), 0u);
    EXPECT_EQ(camera->GetIntermediateRenderers().GetCount(), 0u);
    ExpectMatchesGoldenFrame(std::string(KESTO_UI_GOLDEN) + "/canvas_camera_world.png", kWidth, kHeight, frame);
}
} // namespace
} // namespace canvas_drawn_frame_tests
