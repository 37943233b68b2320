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

int32_t PropertyID(const char* name)
{
    return FastPropertyName::FromString(name);
}

// The white texture of materials without their own ("white" names no texture here).
Texture2D* MakeWhite(MadeObjects& made)
{
    Texture2D* texture = made.Make<Texture2D>();
    texture->InitTexture(2, 2, kTexFormatRGBA32, 0, 1, 0);
    std::fill(texture->GetRawImageData(), texture->GetRawImageData() + 16, uint8_t{255});
    texture->Apply(false, false);
    return texture;
}

std::vector<UIVertex> Quad(float x0, float y0, float x1, float y1, ColorRGBA color)
{
    std::vector<UIVertex> quad(4);
    const Vector3f corners[4] = {{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}};
    const Vector2f uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i)
    {
        quad[i].position = corners[i];
        quad[i].normal = Vector3f(0, 0, -1);
        quad[i].color = color;
        quad[i].uv0 = uvs[i];
        quad[i].tangent = Vector4f(1, 0, 0, -1);
    }
    return quad;
}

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
        m_Shader = m_Made.Make<Shader>();
        ASSERT_TRUE(m_Shader->ParseText(GetNamedShaderTexts()[0].text));
        m_Material = MakeMaterial();
    }

    void TearDown() override
    {
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            if (Object* object = FindObjectByInstanceID(*it))
                DestroyObjectChecked(object, true);
        m_Objects.clear();
        SetLinearColorSpace(false);
        InstallScreenManager(nullptr);
        CameraTest::TearDown();
        if (m_Device != nullptr)
            DestroyPlainDeviceGLES20(m_Device);
    }

    Material* MakeMaterial()
    {
        Material* material = m_Made.Make<Material>();
        material->SetShader(m_Shader);
        if (m_White == nullptr)
            m_White = MakeWhite(m_Made);
        material->SetTexture(PropertyID("_MainTex"), m_White);
        return material;
    }

    GameObject* MakeObject(const char* name, Transform* parent)
    {
        GameObject* gameObject = CreateGameObjectWithComponents(name, "RectTransform", nullptr);
        m_Objects.push_back(gameObject->GetInstanceID());
        if (parent != nullptr)
            gameObject->GetTransform()->SetParent(parent, kLocalPositionStays);
        return gameObject;
    }

    Canvas* MakeCanvas(const char* name, Transform* parent, bool overrideSorting = false, int16_t order = 0)
    {
        GameObject* gameObject = MakeObject(name, parent);
        auto* canvas = static_cast<Canvas*>(AddComponentByName(*gameObject, "Canvas", nullptr));
        canvas->SetEnabled(false);
        canvas->SetRenderMode(Canvas::kScreenSpaceOverlay);
        canvas->SetOverrideSorting(overrideSorting);
        canvas->SetSortingOrder(order);
        canvas->SetEnabled(true);
        return canvas;
    }

    CanvasRenderer* MakeElement(const char* name, Transform* parent, Material* material, Object* texture,
                                const std::vector<UIVertex>& vertices)
    {
        GameObject* gameObject = MakeObject(name, parent);
        auto* renderer = static_cast<CanvasRenderer*>(AddComponentByName(*gameObject, "CanvasRenderer", nullptr));
        renderer->SetMaterial(material, texture);
        renderer->SetVertices(vertices.data(), static_cast<int32_t>(vertices.size()));
        return renderer;
    }

    Texture2D* MakeChecker()
    {
        Texture2D* texture = m_Made.Make<Texture2D>();
        texture->InitTexture(8, 8, kTexFormatRGBA32, 0, 1, 0);
        uint8_t* pixels = texture->GetRawImageData();
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
            {
                const bool dark = ((x / 2 + y / 2) & 1) != 0;
                uint8_t* pixel = pixels + 4 * (y * 8 + x);
                pixel[0] = dark ? 40 : 250;
                pixel[1] = dark ? 60 : 250;
                pixel[2] = dark ? 200 : 250;
                pixel[3] = 255;
            }
        texture->SetFilterMode(0);
        texture->Apply(false, false);
        return texture;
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

    static Transform* TransformOf(Component* component) { return component->GetGameObject()->GetTransform(); }

    GfxDeviceGLES20* m_Device = nullptr;
    Shader* m_Shader = nullptr;
    Material* m_Material = nullptr;
    Texture2D* m_White = nullptr;
    std::vector<int32_t> m_Objects;
};

// A red quad under a checker-textured one (another texture, so above it), a nested canvas with
// its own sorting drawn over both, and a mask whose blue child shows only inside it.
TEST_F(CanvasDrawnFrameTest, AnOverlayCanvasDrawsQuadsANestedCanvasAndAMaskedChild)
{
    ConsoleCapture quiet;
    Canvas* canvas = MakeCanvas("Canvas", nullptr);
    MakeElement("Red", TransformOf(canvas), m_Material, nullptr, Quad(-40, -24, 0, 16, ColorRGBA(220, 40, 40, 255)));
    MakeElement("Checker", TransformOf(canvas), m_Material, MakeChecker(),
                Quad(-20, -8, 20, 28, ColorRGBA(255, 255, 255, 255)));
    Canvas* nested = MakeCanvas("Nested", TransformOf(canvas), true, 1);
    MakeElement("Over", TransformOf(nested), m_Material, nullptr, Quad(0, 0, 36, 24, ColorRGBA(60, 200, 80, 200)));
    CanvasRenderer* mask = MakeElement("Mask", TransformOf(canvas), m_Material, nullptr,
                                       Quad(10, -28, 40, -4, ColorRGBA(160, 160, 160, 255)));
    mask->SetIsMask(true);
    Material* masked = MakeMaterial();
    masked->SetFloat(PropertyID("_StencilComp"), 3.0f);
    masked->SetFloat(PropertyID("_Stencil"), 1.0f);
    masked->SetFloat(PropertyID("_StencilReadMask"), 1.0f);
    MakeElement("Masked", TransformOf(mask), masked, nullptr, Quad(0, -32, 46, -14, ColorRGBA(40, 80, 230, 255)));
    // A bar after the mask's subtree that tests for the mask's bit, crossing where the mask
    // was: the closing entry has cleared the bit, so it shows nowhere.
    MakeElement("After", TransformOf(canvas), masked, nullptr, Quad(36, -30, 44, 30, ColorRGBA(230, 200, 40, 255)));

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
    Canvas* canvas = MakeCanvas("Canvas", nullptr);
    const uint8_t greys[4] = {64, 128, 192, 255};
    for (int i = 0; i < 4; ++i)
    {
        const float x = -48.0f + 24.0f * static_cast<float>(i);
        MakeElement("Grey", TransformOf(canvas), m_Material, nullptr,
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
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            if (Object* object = FindObjectByInstanceID(*it))
                DestroyObjectChecked(object, true);
        m_Objects.clear();
        CameraRenderTest::TearDown();
    }

    GameObject* MakeObject(const char* name, Transform* parent)
    {
        GameObject* gameObject = CreateGameObjectWithComponents(name, "RectTransform", nullptr);
        m_Objects.push_back(gameObject->GetInstanceID());
        if (parent != nullptr)
            gameObject->GetTransform()->SetParent(parent, kLocalPositionStays);
        return gameObject;
    }

    CanvasRenderer* MakeElement(Transform* parent, Material* material, const std::vector<UIVertex>& vertices)
    {
        GameObject* gameObject = MakeObject("Element", parent);
        auto* renderer = static_cast<CanvasRenderer*>(AddComponentByName(*gameObject, "CanvasRenderer", nullptr));
        renderer->SetMaterial(material, nullptr);
        renderer->SetVertices(vertices.data(), static_cast<int32_t>(vertices.size()));
        return renderer;
    }

    std::vector<int32_t> m_Objects;
};

TEST_F(CanvasCameraFrameTest, CameraAndWorldCanvasesAreDrawnThroughThePerspectiveCameraInSequenceOrder)
{
    ConsoleCapture quiet;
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

    GameObject* worldObject = MakeObject("World", nullptr);
    auto* world = static_cast<Canvas*>(AddComponentByName(*worldObject, "Canvas", nullptr));
    worldObject->GetTransform()->SetLocalPosition(Vector3f(0.0f, 0.0f, 10.0f));
    worldObject->GetTransform()->SetLocalScale(Vector3f(0.1f, 0.1f, 0.1f));
    // Two overlapping quads of different materials: the second is numbered later and drawn over.
    MakeElement(worldObject->GetTransform(), first, Quad(-50, -20, 10, 30, ColorRGBA(220, 60, 40, 255)));
    MakeElement(worldObject->GetTransform(), second, Quad(-20, -30, 40, 10, ColorRGBA(240, 220, 60, 255)));
    (void)world;

    GameObject* screenObject = MakeObject("Screen", nullptr);
    auto* screen = static_cast<Canvas*>(AddComponentByName(*screenObject, "Canvas", nullptr));
    screen->SetEnabled(false);
    screen->SetRenderMode(Canvas::kScreenSpaceCamera);
    screen->SetCamera(camera);
    screen->SetPlaneDistance(5.0f);
    screen->SetEnabled(true);
    // A bar across the right part of the view, half see-through.
    MakeElement(screenObject->GetTransform(), first, Quad(0, -10, 30, 6, ColorRGBA(60, 120, 230, 180)));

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
} // namespace
} // namespace canvas_drawn_frame_tests
