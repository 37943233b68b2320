// The managed GUI through the player's GUI passes: translated behaviours with OnGUI are run by
// the dispatcher (a layout pass before every event), their controls placed by the layout
// engine, drawn on Mesa and clicked by queued input; styles, skins, events, the text editor's
// copy buffer, windows, and what happens to unbalanced groups and exceptions.
#include "Kits/ClassLibrary/System/LambdaDelegate.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Host/HostGLContext.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraException.h"
#include "Platform/iOS/InputEventQueue.h"
#include "Platform/iOS/ScreenManagerIPhone.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Foundation/Utilities/CopyBuffer.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/IMGUI/BuiltinGUISkin.h"
#include "Runtime/IMGUI/DrawGUITexture.h"
#include "Runtime/IMGUI/GUIDispatcher.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Textures/Texture2D.h"
#include "ScriptingAPI/Application/PlatformServices.h"
#include "ScriptingAPI/Application/Screen.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/IMGUI/GUI.h"
#include "ScriptingAPI/IMGUI/GUIContent.h"
#include "ScriptingAPI/IMGUI/GUILayout.h"
#include "ScriptingAPI/IMGUI/GUILayoutUtility.h"
#include "ScriptingAPI/IMGUI/GUISkin.h"
#include "ScriptingAPI/IMGUI/GUIStyle.h"
#include "ScriptingAPI/IMGUI/GUIStyleState.h"
#include "ScriptingAPI/IMGUI/GUIUtility.h"
#include "ScriptingAPI/IMGUI/RectOffset.h"
#include "ScriptingAPI/IMGUI/TextEditor.h"
#include "ScriptingAPI/Text/Font.h"
#include "Tests/IMGUI/IMGUIFixture.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/GoldenFrame.h"
#include "Tests/Support/HeadlessGLES.h"
#include "Tools/Fixtures/MadeObjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace managedguitests
{
using KestoEngine::GUI;
using KestoEngine::GUILayout;
using KestoEngine::GUILayoutUtility;
using ManagedRect = KestoEngine::Rect;

lintra::String* Text(const char* text)
{
    return lintra::NewStringUTF8(text);
}

std::string UTF8(lintra::String* text)
{
    return text != nullptr ? ScriptingStringToUTF8OrEmpty(text) : std::string();
}

KestoEngine::EventType PassType()
{
    return static_cast<KestoEngine::EventType>(KestoEngine::Event::get_current()->get_type());
}

// What the behaviour under test does in its OnGUI; set by each test.
std::function<void()> s_OnGUI;
KestoEngine::GUISkin* s_Skin = nullptr;

struct GUIProbe : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(GUIProbe, KestoEngine::MonoBehaviour)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnGUI)
};

void GUIProbe::OnGUI()
{
    if (s_Skin != nullptr)
        GUI::set_skin(s_Skin);
    if (s_OnGUI)
        s_OnGUI();
}

// clang-format off
LINTRA_CLASS(GUIProbe, "Assembly-CSharp.dll", "", "GUIProbe", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

EventRecord MouseEvent(EventType type, float x, float y)
{
    EventRecord event;
    event.type = type;
    event.mousePositionX = x;
    event.mousePositionY = y;
    return event;
}

std::string GoldenPath(const char* name)
{
    return (std::filesystem::path(__FILE__).parent_path() / "Golden" / name).string();
}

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

class ManagedGUITest : public ::testing::Test
{
protected:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 440;

    void SetUp() override
    {
        s_OnGUI = nullptr;
        s_Skin = nullptr;
        ForgetBuiltinGUISkin();
        GetGUIState().hotControl = 0;
        GetGUIState().color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
        // Windows keep their rectangles between passes; another test's window 7 is not this one's.
        GetGUIState().windows.Clear();
        GetCameraRegistry().SetWindowRect(Rectf(0.0f, 0.0f, kWidth, kHeight));
        SetScreenSizeAndOrientation(kWidth, kHeight, ScreenOrientation::Portrait);
        GetInputEventQueue().Clear();
        CreateGUIManager();
    }
    void TearDown() override
    {
        s_OnGUI = nullptr;
        s_Skin = nullptr;
        ForgetBuiltinGUISkin();
        // The fallback skin, made when the engine had none, is an engine object like the test's own.
        if (KestoEngine::GUISkin* fallback = KestoEngine::GUIUtility::s_FallbackSkin)
            m_Made.Adopt(FindObjectByInstanceID(fallback->GetInstanceID()));
        KestoEngine::GUIUtility::s_FallbackSkin = nullptr;
        GetInputEventQueue().Clear();
        m_Made.DeleteAll();
    }

    MonoBehaviour* MakeProbe()
    {
        GameObject* gameObject = m_Made.Make<GameObject>();
        Transform* transform = m_Made.Make<Transform>();
        gameObject->AddComponentEntry(transform);
        gameObject->Awaken(AwakeMode::LoadedOnDemand);
        transform->Awaken(AwakeMode::LoadedOnDemand);
        gameObject->SetActive(true);
        ScriptingClass klass = FindScriptingClassInAssemblies("Assembly-CSharp.dll", "", "GUIProbe");
        EXPECT_NE(klass, nullptr);
        MonoScript* script = FindScriptForClass(klass);
        if (script == nullptr)
        {
            script = CreateMonoScriptForClass(klass);
            m_Made.Adopt(script);
        }
        auto* behaviour = m_Made.Make<MonoBehaviour>();
        gameObject->AddComponentEntry(behaviour);
        behaviour->SetScript(PPtr<MonoScript>(script->GetInstanceID()));
        behaviour->Awaken(AwakeMode::LoadedOnDemand);
        return behaviour;
    }

    // A skin whose button has a framed background and whose label draws white text.
    KestoEngine::GUISkin* MakeSkin()
    {
        auto* skin = KestoEngine::ScriptableObject::CreateInstance<KestoEngine::GUISkin>();
        m_Made.Adopt(FindObjectByInstanceID(skin->GetInstanceID()));
        Texture2D* frame = MakeFramedTexture(m_Made, 12, 3, ColorRGBA(30, 60, 200), ColorRGBA(150, 190, 255));
        KestoEngine::GUIStyle* button = skin->get_button();
        button->get_normal()->set_background(
            static_cast<KestoEngine::Texture2D*>(CreateOrGetScriptingWrapper(frame)));
        button->get_normal()->set_textColor(KestoEngine::Color(1.0f, 1.0f, 1.0f, 1.0f));
        button->set_border(Offset(3, 3, 3, 3));
        button->set_padding(Offset(8, 8, 4, 4));
        button->set_margin(Offset(4, 4, 4, 4));
        button->set_alignment(KestoEngine::TextAnchor::MiddleCenter);
        KestoEngine::GUIStyle* label = skin->get_label();
        label->get_normal()->set_textColor(KestoEngine::Color(1.0f, 1.0f, 0.6f, 1.0f));
        label->set_padding(Offset(6, 6, 4, 4));
        label->set_margin(Offset(4, 4, 4, 4));
        label->set_stretchWidth(false);
        return skin;
    }

    static KestoEngine::RectOffset* Offset(int32_t left, int32_t right, int32_t top, int32_t bottom)
    {
        auto* offset = lintra::New<KestoEngine::RectOffset>(&lintra::ClassStorage<KestoEngine::RectOffset>());
        offset->ctor(left, right, top, bottom);
        return offset;
    }

    static void Frame(const std::vector<EventRecord>& events = {})
    {
        for (const EventRecord& event : events)
            GetInputEventQueue().Push(event);
        GetGUIDispatcher().ProcessInputEvents();
        GetGUIDispatcher().Repaint();
    }

    static void Click(float x, float y)
    {
        Frame({MouseEvent(EventType::MouseDown, x, y), MouseEvent(EventType::MouseUp, x, y)});
    }

    MadeObjects m_Made;
};

// The developer aids' layout: five 180 x 70 buttons at x 10 and a label below them. A click
// inside the third button makes it, and it alone, answer true once; the repaint draws them.
TEST_F(ManagedGUITest, AClickInsideTheThirdOfFiveButtonsClicksItAloneOnce)
{
    if (!OpenHeadlessGLDisplay(kWidth, kHeight))
        GTEST_SKIP() << "No EGL display can be had: " << HostGLLastError();
    ConsoleCapture quiet;
    auto* device = CreatePlainDeviceGLES20();
    ASSERT_NE(device, nullptr);
    {
        Font* previousFont = GUIStyle::GetDefaultFont();
        GUIStyle::SetDefaultFont(MakeGUITestFont(m_Made));
        ForgetGUIMaterials();
        s_Skin = MakeSkin();
        const char* captions[] = {"GC/GP Login", "GC/GP Logout", "GC/GP IsLoggedIn", "GC/GP Add achievement",
                                  "GC/GP Display achievements"};
        std::vector<int> clicks(5, 0);
        int passes = 0;
        s_OnGUI = [&] {
            ++passes;
            for (int i = 0; i < 5; ++i)
            {
                if (GUI::Button(ManagedRect(10.0f, 10.0f + 80.0f * static_cast<float>(i), 180.0f, 70.0f), Text(captions[i])))
                    ++clicks[static_cast<size_t>(i)];
            }
            GUI::Label(ManagedRect(10.0f, 410.0f, 350.0f, 20.0f), Text("IsLoggedIn: False"));
        };
        MakeProbe();

        Click(100.0f, 200.0f);
        EXPECT_EQ(clicks, (std::vector<int>{0, 0, 1, 0, 0}));
        // Each of the two events and the repaint has its layout pass first.
        EXPECT_EQ(passes, 6);
        Frame();
        EXPECT_EQ(clicks, (std::vector<int>{0, 0, 1, 0, 0}));

        device->BeginFrame();
        device->SetViewport(0, 0, kWidth, kHeight);
        const float background[4] = {0.1f, 0.2f, 0.3f, 1.0f};
        device->Clear(kGfxClearColor | kGfxClearDepth, background, 1.0f, 0);
        GetGUIDispatcher().Repaint();
        device->EndFrame();
        const std::vector<uint8_t> frame = ReadFrame(*device, kWidth, kHeight);
        device->PresentFrame();
        ExpectMatchesGoldenFrame(GoldenPath("managed_buttons_frame.png"), kWidth, kHeight, frame);
        ExpectPixelNear(FramePixel(frame, kWidth, 11, 171), {30, 60, 200, 255}, 8, "third button's border");
        ExpectPixelNear(FramePixel(frame, kWidth, 20, 175), {150, 190, 255, 255}, 8, "third button's middle");
        ExpectPixelNear(FramePixel(frame, kWidth, 5, 200), {26, 51, 77, 255}, 8, "left of the buttons");
        GUIStyle::SetDefaultFont(previousFont);
    }
    DestroyPlainDeviceGLES20(device);
}

// GUI.color with alpha 0.5 tints the texture drawn next: white over the blue background gives
// their mean. Two passes a frame (layout and repaint) step the snapshot fade twice.
TEST_F(ManagedGUITest, TheGUIColoursAlphaTintsDrawTextureAndTheFadeStepsTwiceAFrame)
{
    constexpr int kSize = 64;
    if (!OpenHeadlessGLDisplay(kSize, kSize))
        GTEST_SKIP() << "No EGL display can be had: " << HostGLLastError();
    ConsoleCapture quiet;
    auto* device = CreatePlainDeviceGLES20();
    ASSERT_NE(device, nullptr);
    {
        InstallTestBuiltinShaders();
        ForgetGUIMaterials();
        GetCameraRegistry().SetWindowRect(Rectf(0.0f, 0.0f, kSize, kSize));
        SetScreenSizeAndOrientation(kSize, kSize, ScreenOrientation::Portrait);
        Texture2D* white = MakeFramedTexture(m_Made, 8, 0, ColorRGBA(255, 255, 255), ColorRGBA(255, 255, 255));
        auto* snapshot = static_cast<KestoEngine::Texture*>(CreateOrGetScriptingWrapper(white));
        float alpha = 1.0f, fall = 0.0f, fallspeed = 0.0f;
        std::vector<std::pair<float, float>> drawn;
        s_OnGUI = [&] {
            GUI::set_color(KestoEngine::Color(1.0f, 1.0f, 1.0f, alpha));
            GUI::DrawTexture(ManagedRect(0.0f, fall, static_cast<float>(KestoEngine::Screen::get_width()),
                                         static_cast<float>(KestoEngine::Screen::get_height())),
                             snapshot);
            drawn.emplace_back(alpha, fall);
            const float e = fallspeed;
            alpha -= e * 0.1f;
            fall += e;
            fallspeed = std::min(e + 0.1f, 20.0f);
        };
        MakeProbe();

        GetGUIDispatcher().ProcessInputEvents();
        EXPECT_TRUE(drawn.empty());
        device->BeginFrame();
        device->SetViewport(0, 0, kSize, kSize);
        const float background[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        device->Clear(kGfxClearColor | kGfxClearDepth, background, 1.0f, 0);
        s_OnGUI = [&, step = s_OnGUI] {
            if (PassType() == KestoEngine::EventType::Repaint)
                alpha = 0.5f;
            step();
        };
        GetGUIDispatcher().Repaint();
        device->EndFrame();
        const std::vector<uint8_t> frame = ReadFrame(*device, kSize, kSize);
        device->PresentFrame();
        ExpectPixelNear(FramePixel(frame, kSize, 32, 32), {128, 128, 255, 191}, 6, "white at half alpha over blue");
        ASSERT_EQ(drawn.size(), 2u);
        EXPECT_FLOAT_EQ(drawn[0].second, 0.0f);
        EXPECT_FLOAT_EQ(drawn[1].second, 0.0f);
        EXPECT_FLOAT_EQ(fall, 0.1f);
        EXPECT_FLOAT_EQ(fallspeed, 0.2f);
    }
    DestroyPlainDeviceGLES20(device);
}

// The snapshot's fade as the game computes it, with the GUI pass run once per frame by hand:
// fifteen draws, the last at alpha above 0.04, then below it, 10.5 pixels down.
TEST_F(ManagedGUITest, TheSnapshotFadeEndsAfterFifteenSteps)
{
    float alpha = 1.0f, fall = 0.0f, fallspeed = 0.0f;
    int draws = 0;
    while (alpha >= 0.04f && draws < 100)
    {
        ++draws;
        const float e = fallspeed;
        alpha -= e * 0.1f;
        fall += e;
        fallspeed = std::min(e + 0.1f, 20.0f);
    }
    EXPECT_EQ(draws, 15);
    EXPECT_NEAR(fall, 10.5f, 1e-4f);
}

// A horizontal group in a padded style holds a label, a flexible space and a button; a space
// of 5 and nested vertical groups follow. The repaint's rectangles are where the layout put
// them, and a press on the button's laid-out rectangle clicks it.
TEST_F(ManagedGUITest, GUILayoutPlacesGroupsSpacesAndControlsFromItsLayoutPass)
{
    ConsoleCapture quiet;
    Font* previousFont = GUIStyle::GetDefaultFont();
    GUIStyle::SetDefaultFont(MakeGUITestFont(m_Made));
    s_Skin = MakeSkin();
    KestoEngine::GUIStyle* row = KestoEngine::GUIStyle::New();
    row->set_padding(Offset(10, 12, 6, 8));
    struct Seen
    {
        ManagedRect label, button, after, inner, outer;
    };
    Seen repaint{};
    int clicks = 0;
    s_OnGUI = [&] {
        Seen seen{};
        GUILayout::BeginHorizontal(row, nullptr);
        GUILayout::Label(Text("Name"), nullptr);
        seen.label = GUILayoutUtility::GetLastRect();
        GUILayout::FlexibleSpace();
        if (GUILayout::Button(Text("Go"), nullptr))
            ++clicks;
        seen.button = GUILayoutUtility::GetLastRect();
        GUILayout::EndHorizontal();
        GUILayout::Space(5.0f);
        GUILayout::Label(Text("After"), nullptr);
        seen.after = GUILayoutUtility::GetLastRect();
        GUILayout::BeginVertical(nullptr);
        GUILayout::BeginVertical(nullptr);
        GUILayout::Label(Text("Inner"), nullptr);
        seen.inner = GUILayoutUtility::GetLastRect();
        GUILayout::EndVertical();
        GUILayout::Label(Text("Outer"), nullptr);
        seen.outer = GUILayoutUtility::GetLastRect();
        GUILayout::EndVertical();
        if (PassType() == KestoEngine::EventType::Repaint)
            repaint = seen;
    };
    MakeProbe();
    Frame();

    // Padding left 10 plus the label's margin 4; the button ends at the row's padding and margin.
    EXPECT_FLOAT_EQ(repaint.label.get_x(), 14.0f);
    EXPECT_FLOAT_EQ(repaint.label.get_y(), 10.0f);
    EXPECT_GT(repaint.label.get_width(), 20.0f);
    EXPECT_FLOAT_EQ(repaint.button.get_x() + repaint.button.get_width(), kWidth - 12.0f - 4.0f);
    EXPECT_LT(repaint.button.get_width(), 100.0f);
    // The row ends below its controls' bottom margin 4 and its padding 8; the next label's top
    // margin 4 follows and the space adds 5.
    const float rowBottom = std::max(repaint.label.get_y() + repaint.label.get_height(),
                                     repaint.button.get_y() + repaint.button.get_height()) + 4.0f + 8.0f;
    EXPECT_FLOAT_EQ(repaint.after.get_y(), rowBottom + 4.0f + 5.0f);
    // Groups without a style pass their children's margins on: the labels' margins meet.
    EXPECT_FLOAT_EQ(repaint.inner.get_y(), repaint.after.get_y() + repaint.after.get_height() + 4.0f);
    EXPECT_FLOAT_EQ(repaint.outer.get_y(), repaint.inner.get_y() + repaint.inner.get_height() + 4.0f);
    EXPECT_FLOAT_EQ(repaint.inner.get_x(), 4.0f);

    Click(repaint.button.get_x() + 2.0f, repaint.button.get_y() + 2.0f);
    EXPECT_EQ(clicks, 1);
    Click(repaint.label.get_x() + 2.0f, repaint.label.get_y() + 2.0f);
    EXPECT_EQ(clicks, 1);
    GUIStyle::SetDefaultFont(previousFont);
}

// GUILayout inside a window: the engine calls the window's function through
// GUI.CallWindowDelegate with the window's ID, and the contents are laid out from the window's
// corner inside its style's padding.
TEST_F(ManagedGUITest, GUILayoutInsideAWindowIsLaidOutInTheWindow)
{
    ConsoleCapture quiet;
    s_Skin = MakeSkin();
    KestoEngine::GUIStyle* window = s_Skin->get_window();
    window->set_padding(Offset(8, 8, 20, 5));
    std::vector<int32_t> ids;
    ManagedRect button{}, returned{};
    int clicks = 0;
    auto* function = System::DelegateFromLambda<GUI::WindowFunction>([&](int32_t id) {
        ids.push_back(id);
        GUILayout::Label(Text("Inside"), nullptr);
        if (GUILayout::Button(Text("Allow"), nullptr))
            ++clicks;
        if (PassType() == KestoEngine::EventType::Repaint)
            button = GUILayoutUtility::GetLastRect();
    });
    s_OnGUI = [&] { returned = GUI::Window(7, ManagedRect(40.0f, 30.0f, 200.0f, 120.0f), function, Text("Request")); };
    MakeProbe();
    Frame();

    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0], 7);
    EXPECT_EQ(ids[1], 7);
    EXPECT_FLOAT_EQ(returned.get_x(), 40.0f);
    EXPECT_FLOAT_EQ(returned.get_width(), 200.0f);
    EXPECT_FLOAT_EQ(button.get_x(), 8.0f + 4.0f);
    EXPECT_FLOAT_EQ(button.get_x() + button.get_width(), 200.0f - 8.0f - 4.0f);
    EXPECT_GT(button.get_y(), 20.0f);
    // A press at the button's place on the screen: the window's corner plus its rectangle.
    Click(40.0f + button.get_x() + 3.0f, 30.0f + button.get_y() + 3.0f);
    EXPECT_EQ(clicks, 1);
}

// A modal window over another takes the input events: a press on the window under it clicks
// nothing while the modal window is shown, and clicks again once a repaint no longer shows it.
TEST_F(ManagedGUITest, AModalWindowTakesTheEventsAndTheWindowUnderItGetsNone)
{
    ConsoleCapture quiet;
    s_Skin = MakeSkin();
    ManagedRect button{};
    int clicks = 0, modalClicks = 0;
    bool modalShown = true;
    auto* under = System::DelegateFromLambda<GUI::WindowFunction>([&](int32_t) {
        if (GUILayout::Button(Text("Under"), nullptr))
            ++clicks;
        if (PassType() == KestoEngine::EventType::Repaint)
            button = GUILayoutUtility::GetLastRect();
    });
    auto* modal = System::DelegateFromLambda<GUI::WindowFunction>([&](int32_t) {
        if (GUILayout::Button(Text("Close"), nullptr))
            ++modalClicks;
    });
    s_OnGUI = [&] {
        GUI::Window(3, ManagedRect(40.0f, 30.0f, 200.0f, 120.0f), under, Text("Under"));
        if (modalShown)
            GUI::ModalWindow(4, ManagedRect(300.0f, 200.0f, 160.0f, 80.0f), modal, Text("Modal"));
    };
    MakeProbe();
    Frame();
    const float x = 40.0f + button.get_x() + 3.0f, y = 30.0f + button.get_y() + 3.0f;
    Click(x, y);
    EXPECT_EQ(clicks, 0) << "the window under the modal one got the press";
    // The frame's unused events go with it.
    GetInputEventQueue().Clear();
    modalShown = false;
    Frame();
    Click(x, y);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(modalClicks, 0);
}

// Unbalanced groups are logged and the pass ends cleanly; the next frame's GUI works.
TEST_F(ManagedGUITest, UnbalancedGroupsAreLoggedAndTheNextFrameWorks)
{
    struct Case
    {
        const char* name;
        std::function<void()> broken;
    };
    const Case cases[] = {
        {"a Begin without End", [] { GUILayout::BeginHorizontal(nullptr); }},
        {"an End without Begin", [] { GUILayout::EndVertical(); }},
    };
    MakeProbe();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ConsoleCapture console;
        bool broken = true;
        int labels = 0;
        s_OnGUI = [&] {
            if (broken)
                c.broken();
            GUILayout::Label(Text("Still here"), nullptr);
            if (PassType() == KestoEngine::EventType::Repaint)
                ++labels;
        };
        Frame();
        EXPECT_NE(console.Text().find("GUILayout"), std::string::npos);
        broken = false;
        const size_t logged = console.Text().size();
        Frame();
        EXPECT_EQ(labels, 2);
        EXPECT_EQ(console.Text().size(), logged) << console.Text().substr(logged);
    }
}

// An exception in OnGUI ends the pass through EndGUIFromException: it is logged once per
// pass it broke, an ExitGUI is not logged at all, and the next frame's GUI works.
TEST_F(ManagedGUITest, AnExceptionInOnGUIEndsThePassAndTheNextFrameWorks)
{
    ConsoleCapture console;
    s_Skin = MakeSkin();
    int mode = 1;
    int drawn = 0;
    s_OnGUI = [&] {
        GUILayout::BeginVertical(nullptr);
        if (mode == 1)
            lintra::RaiseNew<lintra::ArgumentException>("broken GUI");
        if (mode == 2)
            KestoEngine::GUIUtility::ExitGUI();
        GUILayout::Label(Text("Fine"), nullptr);
        GUILayout::EndVertical();
        if (PassType() == KestoEngine::EventType::Repaint)
            ++drawn;
    };
    MakeProbe();
    Frame();
    EXPECT_NE(console.Text().find("broken GUI"), std::string::npos);
    EXPECT_EQ(drawn, 0);
    mode = 2;
    const size_t before = console.Text().size();
    Frame();
    EXPECT_EQ(console.Text().size(), before) << console.Text().substr(before);
    mode = 0;
    Frame();
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(console.Text().size(), before) << console.Text().substr(before);
    EXPECT_EQ(GetGUIState().clipState.GetDepth(), 0);
}

// Without the built-in skin the GUI draws with plain styles after one error; a label of null
// text draws nothing and raises nothing.
TEST_F(ManagedGUITest, AMissingSkinFallsBackToPlainStylesWithOneError)
{
    ConsoleCapture console;
    int passes = 0;
    s_OnGUI = [&] {
        GUI::Label(ManagedRect(0.0f, 0.0f, 100.0f, 20.0f), static_cast<lintra::String*>(nullptr));
        GUILayout::Label(static_cast<lintra::String*>(nullptr), nullptr);
        GUI::Button(ManagedRect(0.0f, 30.0f, 100.0f, 20.0f), Text("Plain"));
        ++passes;
    };
    MakeProbe();
    Frame();
    Frame();
    EXPECT_EQ(passes, 4);
    const std::string text = console.Text();
    size_t count = 0;
    for (size_t at = text.find("GUI skin"); at != std::string::npos; at = text.find("GUI skin", at + 1))
        ++count;
    EXPECT_LE(count, 1u) << text;
    EXPECT_EQ(text.find("Exception"), std::string::npos) << text;
    KestoEngine::GUISkin* fallback = KestoEngine::GUIUtility::GetDefaultSkin();
    ASSERT_NE(fallback, nullptr);
    EXPECT_NE(fallback->get_button(), nullptr);
    EXPECT_EQ(fallback->FindStyle(Text("BUTTON")), fallback->get_button());
}

// Styles of a skin by name, a style's padding, border and margin, its states and offsets.
TEST_F(ManagedGUITest, SkinsFindStylesByNameAndStylesKeepTheirSettings)
{
    ConsoleCapture quiet;
    KestoEngine::GUISkin* skin = MakeSkin();
    KestoEngine::GUIStyle* custom = KestoEngine::GUIStyle::New();
    custom->set_name(Text("Title"));
    auto* customs = lintra::NewArrayOf<KestoEngine::GUIStyle*>(lintra::ClassOf<KestoEngine::GUIStyle*>(), 1);
    customs->Elements()[0] = custom;
    skin->set_customStyles(customs);
    EXPECT_EQ(skin->GetStyle(Text("title")), custom);
    EXPECT_EQ(skin->GetStyle(Text("Box")), skin->get_box());
    EXPECT_EQ(skin->GetStyle(Text("nothing")), KestoEngine::GUIStyle::get_none());
    GUI::set_skin(skin);
    EXPECT_EQ(KestoEngine::GUIStyle::op_Implicit(Text("window")), skin->get_window());

    KestoEngine::GUIStyle* button = skin->get_button();
    EXPECT_EQ(button->get_padding()->get_left(), 8);
    EXPECT_EQ(button->get_padding()->get_horizontal(), 16);
    EXPECT_EQ(button->get_border()->get_vertical(), 6);
    EXPECT_EQ(button->get_margin()->get_top(), 4);
    EXPECT_EQ(button->get_alignment(), KestoEngine::TextAnchor::MiddleCenter);
    button->set_contentOffset(KestoEngine::Vector2(0.0f, -18.0f));
    EXPECT_FLOAT_EQ(button->get_contentOffset().y, -18.0f);
    EXPECT_NE(button->get_normal()->get_background(), nullptr);
    EXPECT_EQ(button->get_hover()->get_background(), nullptr);
    // The native record behind the style holds what the managed side set.
    const auto* native = reinterpret_cast<const ::GUIStyle*>(button->m_Ptr);
    EXPECT_EQ(native->m_Padding.right, 8);
    EXPECT_EQ(native->m_ContentOffset.y, -18.0f);

    // The style's own font, as the engine's wrapper of it; none until the style has one.
    EXPECT_EQ(custom->get_font(), nullptr);
    Font* font = MakeGUITestFont(m_Made);
    reinterpret_cast<::GUIStyle*>(custom->m_Ptr)->m_Font = PPtr<Font>(font);
    ASSERT_NE(custom->get_font(), nullptr);
    EXPECT_EQ(custom->get_font()->GetInstanceID(), font->GetInstanceID());

    auto* state = lintra::New<KestoEngine::GUIStyleState>(&lintra::ClassStorage<KestoEngine::GUIStyleState>());
    state->ctor();
    EXPECT_EQ(state->get_background(), nullptr);
    EXPECT_FLOAT_EQ(state->get_textColor().a, 1.0f);
    EXPECT_FLOAT_EQ(state->get_textColor().r, 0.0f);
}

TEST_F(ManagedGUITest, RectOffsetsGrowAndShrinkRectangles)
{
    auto* fresh = lintra::New<KestoEngine::RectOffset>(&lintra::ClassStorage<KestoEngine::RectOffset>());
    fresh->ctor();
    EXPECT_EQ(fresh->get_left() + fresh->get_right() + fresh->get_top() + fresh->get_bottom(), 0);
    KestoEngine::RectOffset* offset = Offset(2, 3, 4, 5);
    EXPECT_EQ(offset->get_horizontal(), 5);
    EXPECT_EQ(offset->get_vertical(), 9);
    struct Case
    {
        ManagedRect result;
        ManagedRect expected;
    };
    const ManagedRect rect(10.0f, 10.0f, 100.0f, 50.0f);
    const Case cases[] = {{offset->Add(rect), ManagedRect(8.0f, 6.0f, 105.0f, 59.0f)},
                          {offset->Remove(rect), ManagedRect(12.0f, 14.0f, 95.0f, 41.0f)}};
    for (const Case& c : cases)
    {
        EXPECT_FLOAT_EQ(c.result.get_x(), c.expected.get_x());
        EXPECT_FLOAT_EQ(c.result.get_y(), c.expected.get_y());
        EXPECT_FLOAT_EQ(c.result.get_width(), c.expected.get_width());
        EXPECT_FLOAT_EQ(c.result.get_height(), c.expected.get_height());
    }
}

// Event.PopEvent empties the queue one event at a time, then answers false.
TEST_F(ManagedGUITest, PopEventEmptiesTheQueueEventByEvent)
{
    EventRecord key;
    key.type = EventType::KeyDown;
    key.keyCode = 97;
    key.character = 'a';
    key.modifiers = 1 | 2;
    GetInputEventQueue().Push(key);
    GetInputEventQueue().Push(MouseEvent(EventType::MouseDown, 1.0f, 2.0f));
    auto* event = lintra::New<KestoEngine::Event>(&lintra::ClassStorage<KestoEngine::Event>());
    event->ctor();
    ASSERT_TRUE(KestoEngine::Event::PopEvent(event));
    EXPECT_EQ(event->get_rawType(), 4);
    EXPECT_EQ(event->get_keyCode(), 97);
    EXPECT_EQ(event->get_character(), u'a');
    EXPECT_EQ(event->get_modifiers(), static_cast<int32_t>(KestoEngine::EventModifiers::Shift) |
                                          static_cast<int32_t>(KestoEngine::EventModifiers::Control));
    ASSERT_TRUE(KestoEngine::Event::PopEvent(event));
    EXPECT_EQ(event->get_rawType(), 0);
    EXPECT_FALSE(KestoEngine::Event::PopEvent(event));
    EXPECT_EQ(GetInputEventQueue().Count(), 0);
}

// Focus selects all; copying nothing keeps the buffer; copy in one editor and paste in another
// moves the text through the engine's copy buffer.
TEST_F(ManagedGUITest, TextEditorsCopyAndPasteThroughTheEnginesCopyBuffer)
{
    SetCopyBuffer("kept");
    KestoEngine::TextEditor* source = KestoEngine::TextEditor::New();
    source->set_content(KestoEngine::GUIContent::New(Text("moved text")));
    source->Copy();
    EXPECT_EQ(GetCopyBuffer(), "kept");
    source->OnFocus();
    EXPECT_EQ(source->selectPos, 0);
    EXPECT_EQ(source->pos, 10);
    source->Copy();
    EXPECT_EQ(GetCopyBuffer(), "moved text");
    EXPECT_EQ(UTF8(KestoEngine::GUIUtility::get_systemCopyBuffer()), "moved text");

    KestoEngine::TextEditor* target = KestoEngine::TextEditor::New();
    target->set_content(KestoEngine::GUIContent::New(Text("old")));
    target->OnFocus();
    EXPECT_TRUE(target->Paste());
    EXPECT_EQ(UTF8(target->get_content()->get_text()), "moved text");
    SetCopyBuffer("");
    EXPECT_FALSE(target->Paste());
    EXPECT_EQ(UTF8(target->get_content()->get_text()), "moved text");
}

// The engine finds every GUI class and method it calls by name.
TEST_F(ManagedGUITest, TheCommonClassTableFindsTheGUIEntryPoints)
{
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    EXPECT_NE(common.beginGUI, kNullScriptingMethod);
    EXPECT_NE(common.endGUI, kNullScriptingMethod);
    EXPECT_NE(common.callWindowDelegate, kNullScriptingMethod);
    EXPECT_NE(common.makeMasterEventCurrent, kNullScriptingMethod);
    EXPECT_NE(common.guiStyle, nullptr);
    EXPECT_NE(common.guiEvent, nullptr);
}
} // namespace managedguitests
