// What the GUI draws, on Mesa: a window with its title, a button whose background is stretched
// by its border, a label and a clipped group drawn by the repaint; and a camera's GUI layer
// with a text and a texture element.
#include "Kits/Host/HostGLContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/IMGUI/DrawGUITexture.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/IMGUI/IMGUIClasses.h"
#include "Runtime/Mono/ObjectGUIState.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Text/Fonts/TextGenerator.h"
#include "Runtime/Textures/Texture2D.h"
#include "Tests/IMGUI/IMGUIFixture.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/GoldenFrame.h"
#include "Tests/Support/HeadlessGLES.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace
{
std::string GoldenPath(const char* name)
{
    return (std::filesystem::path(__FILE__).parent_path() / "Golden" / name).string();
}

// The default GUI font for the test's life.
class DefaultFontScope
{
public:
    explicit DefaultFontScope(Font* font) : m_Previous(GUIStyle::GetDefaultFont()) { GUIStyle::SetDefaultFont(font); }
    ~DefaultFontScope() { GUIStyle::SetDefaultFont(m_Previous); }

private:
    Font* m_Previous;
};

// The frame read back, top row first as the golden images show it.
std::vector<uint8_t> ReadFrame(GfxDeviceGLES20& device, int width, int height)
{
    std::vector<uint8_t> bottomUp(4 * width * height);
    EXPECT_TRUE(device.CaptureScreenshot(0, 0, width, height, bottomUp.data()));
    std::vector<uint8_t> frame(bottomUp.size());
    const size_t row = 4 * static_cast<size_t>(width);
    for (int y = 0; y < height; ++y)
        std::copy_n(bottomUp.begin() + static_cast<ptrdiff_t>((height - 1 - y) * row), row,
                    frame.begin() + static_cast<ptrdiff_t>(y * row));
    return frame;
}

struct WindowContents
{
    const GUIStyle* button;
    const GUIStyle* label;
    const GUIStyle* group;
};

void DrawWindowContents(int32_t, void* userData)
{
    const auto& styles = *static_cast<const WindowContents*>(userData);
    GUIState& state = GetGUIState();
    GUIButton(state, Rectf(8.0f, 24.0f, 60.0f, 24.0f), MakeTempGUIContent("OK"), *styles.button);
    GUILabel(state, Rectf(8.0f, 56.0f, 120.0f, 20.0f), MakeTempGUIContent("Label"), *styles.label);
    // A group at (76, 24) of 52 x 28 whose box is drawn wider than the group and is cut at its edge.
    GUIClipPush(state.clipState, state.GetCurrentEvent(), Rectf(76.0f, 24.0f, 52.0f, 28.0f), Vector2f(0.0f, 0.0f),
                false, 0.0f, 0.0f);
    GUILabel(state, Rectf(4.0f, 4.0f, 90.0f, 40.0f), MakeTempGUIContent("Clipped"), *styles.group);
    GUIClipPop(state.clipState, state.GetCurrentEvent());
}

TEST(GUIDrawnFrame, TheRepaintDrawsAWindowWithAButtonALabelAndAClippedGroup)
{
    constexpr int kWidth = 160, kHeight = 120;
    if (!OpenHeadlessGLDisplay(kWidth, kHeight))
        GTEST_SKIP() << "No EGL display can be had: " << HostGLLastError();
    ConsoleCapture quiet;
    auto* device = CreatePlainDeviceGLES20();
    ASSERT_NE(device, nullptr);
    {
        MadeObjects made;
        DefaultFontScope font(MakeGUITestFont(made));
        ForgetGUIMaterials();
        Texture2D* windowBackground = MakeFramedTexture(made, 16, 4, ColorRGBA(60, 60, 70), ColorRGBA(200, 200, 190));
        Texture2D* buttonBackground = MakeFramedTexture(made, 12, 3, ColorRGBA(30, 60, 200), ColorRGBA(150, 190, 255));
        Texture2D* groupBackground = MakeFramedTexture(made, 8, 2, ColorRGBA(20, 120, 20), ColorRGBA(120, 220, 120));
        GUIStyle window;
        window.m_Normal.m_Background = PPtr<Texture2D>(windowBackground);
        window.m_Border = RectOffset{4, 4, 4, 4};
        window.m_Padding = RectOffset{4, 4, 4, 4};
        window.m_Alignment = kUpperCenter;
        GUIStyle button;
        button.m_Normal.m_Background = PPtr<Texture2D>(buttonBackground);
        button.m_Border = RectOffset{3, 3, 3, 3};
        button.m_Alignment = kMiddleCenter;
        GUIStyle label;
        label.m_Normal.m_TextColor = ColorRGBAf(0.6f, 0.0f, 0.0f, 1.0f);
        GUIStyle group;
        group.m_Normal.m_Background = PPtr<Texture2D>(groupBackground);
        group.m_Border = RectOffset{2, 2, 2, 2};
        group.m_Padding = RectOffset{4, 4, 4, 4};
        WindowContents contents{&button, &label, &group};

        device->BeginFrame();
        device->SetViewport(0, 0, kWidth, kHeight);
        const float background[4] = {0.1f, 0.2f, 0.3f, 1.0f};
        device->Clear(kGfxClearColor | kGfxClearDepth, background, 1.0f, 0);
        GUIState& state = GetGUIState();
        // Windows keep their rectangles between passes; another test's window 7 is not this one's.
        state.windows.Clear();
        EventRecord repaint;
        repaint.type = EventType::Repaint;
        repaint.mousePositionX = repaint.mousePositionY = -100.0f;
        state.SetEvent(repaint);
        state.SetScreenRect(Rectf(0.0f, 0.0f, kWidth, kHeight));
        ObjectGUIState objectState;
        state.BeginOnGUI(objectState);
        GUIWindowFunction function;
        function.native = &DrawWindowContents;
        function.userData = &contents;
        const Rectf rect = GUIWindow(state, 7, Rectf(12.0f, 10.0f, 136.0f, 100.0f), function,
                                     MakeTempGUIContent("Window"), &window, nullptr, nullptr, false, false);
        state.EndOnGUI();
        EXPECT_EQ(rect, Rectf(12.0f, 10.0f, 136.0f, 100.0f));
        device->EndFrame();
        const std::vector<uint8_t> frame = ReadFrame(*device, kWidth, kHeight);
        device->PresentFrame();
        ExpectMatchesGoldenFrame(GoldenPath("gui_frame.png"), kWidth, kHeight, frame);
        // The button's border (window origin 12, 10 plus 8, 24) keeps 3 pixels; the group's box
        // stops at the group's right edge (12 + 76 + 52).
        const auto at = [&](int x, int y) { return FramePixel(frame, kWidth, x, y); };
        ExpectPixelNear(at(21, 45), {30, 60, 200, 255}, 8, "button border");
        ExpectPixelNear(at(50, 45), {150, 190, 255, 255}, 8, "button middle");
        ExpectPixelNear(at(138, 40), {120, 220, 120, 255}, 8, "group box inside the clip");
        ExpectPixelNear(at(141, 40), {200, 200, 190, 255}, 8, "window past the clip");
    }
    DestroyPlainDeviceGLES20(device);
}

TEST(GUIDrawnFrame, ACamerasGUILayerDrawsItsTextAndTextureElements)
{
    constexpr int kWidth = 128, kHeight = 96;
    if (!OpenHeadlessGLDisplay(kWidth, kHeight))
        GTEST_SKIP() << "No EGL display can be had: " << HostGLLastError();
    ConsoleCapture quiet;
    auto* device = CreatePlainDeviceGLES20();
    ASSERT_NE(device, nullptr);
    {
        MadeObjects made;
        Font* font = MakeGUITestFont(made);
        ForgetGUIMaterials();
        GetCameraRegistry().SetWindowRect(Rectf(0.0f, 0.0f, kWidth, kHeight));
        const auto makeObject = [&](const Vector3f& position) {
            GameObject* gameObject = made.Make<GameObject>();
            Transform* transform = made.Make<Transform>();
            gameObject->AddComponentEntry(transform);
            gameObject->Awaken(AwakeMode::LoadedOnDemand);
            transform->Awaken(AwakeMode::LoadedOnDemand);
            transform->SetPosition(position);
            transform->SetLocalScale(Vector3f(0.0f, 0.0f, 1.0f));
            gameObject->SetActive(true);
            return gameObject;
        };
        const auto add = [&](GameObject& gameObject, auto* component) {
            gameObject.AddComponentEntry(component);
            component->Awaken(AwakeMode::LoadedOnDemand);
            return component;
        };
        GameObject* cameraObject = makeObject(Vector3f(0.0f, 0.0f, 0.0f));
        Camera* camera = add(*cameraObject, made.Make<Camera>());
        add(*cameraObject, made.Make<GUILayer>());
        GUITexture* picture = add(*makeObject(Vector3f(0.3f, 0.5f, 1.0f)), made.Make<GUITexture>());
        picture->SetTexture(MakeFramedTexture(made, 32, 6, ColorRGBA(220, 40, 40), ColorRGBA(240, 240, 120)));
        picture->SetBorders(6, 6, 6, 6);
        picture->SetPixelInset(Rectf(-20.0f, -16.0f, 40.0f, 32.0f));
        GUIText* text = add(*makeObject(Vector3f(0.72f, 0.5f, 2.0f)), made.Make<GUIText>());
        text->SetFont(font);
        text->SetText("GUI");
        text->SetAnchor(kMiddleCenter);
        text->SetColor(ColorRGBAf(1.0f, 1.0f, 0.3f, 1.0f));

        device->BeginFrame();
        device->SetViewport(0, 0, kWidth, kHeight);
        const float background[4] = {0.15f, 0.15f, 0.2f, 1.0f};
        device->Clear(kGfxClearColor | kGfxClearDepth, background, 1.0f, 0);
        // As a camera's render draws its GUI layer: through the camera's seam.
        auto* draw = GetGUILayerRenderFunction();
        ASSERT_NE(draw, nullptr);
        draw(*camera);
        device->EndFrame();
        const std::vector<uint8_t> frame = ReadFrame(*device, kWidth, kHeight);
        device->PresentFrame();
        ExpectMatchesGoldenFrame(GoldenPath("gui_layer_frame.png"), kWidth, kHeight, frame);
        ExpectPixelNear(FramePixel(frame, kWidth, 38, 48), {240, 240, 120, 255}, 8, "texture middle");
        ExpectPixelNear(FramePixel(frame, kWidth, 20, 48), {220, 40, 40, 255}, 8, "texture border");
    }
    DestroyPlainDeviceGLES20(device);
}
} // namespace
