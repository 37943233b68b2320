// The GUI's bindings through translated code: rectangle offsets, style states, the checks on a
// style's state and offset indices, records that are gone, the copy buffer, the default skin
// when the resources lack it, and the GUI element classes.
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraException.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Foundation/Utilities/CopyBuffer.h"
#include "Runtime/IMGUI/BuiltinGUISkin.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIText.h"
#include "Runtime/IMGUI/GUITexture.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Text/Fonts/Font.h"
#include "Runtime/Textures/Texture2D.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/IMGUI/GUIElement.h"
#include "ScriptingAPI/IMGUI/GUIStyle.h"
#include "ScriptingAPI/IMGUI/GUIStyleState.h"
#include "ScriptingAPI/IMGUI/GUIUtility.h"
#include "ScriptingAPI/IMGUI/RectOffset.h"
#include "Tests/Support/ManagedRaise.h"
#include "Tests/IMGUI/IMGUIFixture.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tools/Fixtures/MadeObjects.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace guibindingtests
{
using ManagedRect = KestoEngine::Rect;

lintra::String* Text(const char* text)
{
    return lintra::NewStringUTF8(text);
}

KestoEngine::RectOffset* Offset(int32_t left, int32_t right, int32_t top, int32_t bottom)
{
    auto* offset = lintra::New<KestoEngine::RectOffset>(&lintra::ClassStorage<KestoEngine::RectOffset>());
    offset->ctor(left, right, top, bottom);
    return offset;
}

void ExpectRect(const ManagedRect& actual, const ManagedRect& expected, const char* what)
{
    EXPECT_FLOAT_EQ(actual.get_x(), expected.get_x()) << what;
    EXPECT_FLOAT_EQ(actual.get_y(), expected.get_y()) << what;
    EXPECT_FLOAT_EQ(actual.get_width(), expected.get_width()) << what;
    EXPECT_FLOAT_EQ(actual.get_height(), expected.get_height()) << what;
}

TEST(GUIBindings, RectOffsetsAddAndRemoveTheirInsets)
{
    KestoEngine::RectOffset* offset = Offset(1, 2, 3, 4);
    EXPECT_EQ(offset->get_horizontal(), 3);
    EXPECT_EQ(offset->get_vertical(), 7);
    const ManagedRect rect(0.0f, 0.0f, 50.0f, 20.0f);
    ExpectRect(offset->Add(rect), ManagedRect(-1.0f, -3.0f, 53.0f, 27.0f), "Add");
    ExpectRect(offset->Remove(rect), ManagedRect(1.0f, 3.0f, 47.0f, 13.0f), "Remove");
}

// A new state has no background and opaque black text; a background that is no 2D texture
// (here the wrapper of a font, as a script's cast would hand it over) clears the background.
TEST(GUIBindings, StyleStatesKeepOnly2DTexturesAsBackgrounds)
{
    MadeObjects made;
    auto* state = lintra::New<KestoEngine::GUIStyleState>(&lintra::ClassStorage<KestoEngine::GUIStyleState>());
    state->ctor();
    EXPECT_EQ(state->get_background(), nullptr);
    const KestoEngine::Color text = state->get_textColor();
    EXPECT_EQ(text.r + text.g + text.b, 0.0f);
    EXPECT_EQ(text.a, 1.0f);

    ::Texture2D* texture = made.Make<::Texture2D>();
    texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1, 0);
    auto* managedTexture = static_cast<KestoEngine::Texture2D*>(CreateOrGetScriptingWrapper(texture));
    state->set_background(managedTexture);
    EXPECT_EQ(state->get_background(), managedTexture);
    Font* font = MakeGUITestFont(made);
    state->set_background(reinterpret_cast<KestoEngine::Texture2D*>(CreateOrGetScriptingWrapper(font)));
    EXPECT_EQ(state->get_background(), nullptr);
    EXPECT_EQ(reinterpret_cast<const ::GUIStyleState*>(state->m_Ptr)->m_Background.GetInstanceID(), 0);
}

// A style's states are 0 to 7 and its offsets 0 to 3: an index outside raises before anything
// is read or written.
TEST(GUIBindings, StyleStateAndOffsetIndicesAreChecked)
{
    KestoEngine::GUIStyle* style = KestoEngine::GUIStyle::New();
    style->get_padding()->set_left(6);
    KestoEngine::RectOffset* source = Offset(9, 9, 9, 9);
    const std::function<void()> calls[] = {
        [&] { style->GetStyleStatePtr(8); },
        [&] { style->GetStyleStatePtr(-1); },
        [&] { style->GetRectOffsetPtr(4); },
        [&] { style->GetRectOffsetPtr(-1); },
        [&] { style->AssignRectOffset(4, source->m_Ptr); },
        [&] { style->AssignRectOffset(-1, source->m_Ptr); },
    };
    for (const auto& call : calls)
        EXPECT_EQ(CatchRaise(call).className, "System.IndexOutOfRangeException");
    const auto* native = reinterpret_cast<const ::GUIStyle*>(style->m_Ptr);
    EXPECT_EQ(native->m_Padding.left, 6);
    EXPECT_EQ(native->m_Overflow.left, 0);
    // The last of each range is still reached.
    EXPECT_EQ(style->GetStyleStatePtr(7), reinterpret_cast<intptr_t>(&native->m_OnFocused));
    style->AssignRectOffset(3, source->m_Ptr);
    EXPECT_EQ(native->m_Overflow.bottom, 9);
}

TEST(GUIBindings, RecordsThatAreGoneRaiseGetRef)
{
    auto* state = lintra::New<KestoEngine::GUIStyleState>(&lintra::ClassStorage<KestoEngine::GUIStyleState>());
    KestoEngine::RectOffset* offset = lintra::New<KestoEngine::RectOffset>(&lintra::ClassStorage<KestoEngine::RectOffset>());
    KestoEngine::GUIStyle* style = lintra::New<KestoEngine::GUIStyle>(&lintra::ClassStorage<KestoEngine::GUIStyle>());
    const std::function<void()> calls[] = {
        [&] { state->get_textColor(); },
        [&] { state->set_textColor(KestoEngine::Color(1.0f, 0.0f, 0.0f, 1.0f)); },
        [&] { offset->get_left(); },
        [&] { offset->set_top(3); },
        [&] { offset->Add(ManagedRect(0.0f, 0.0f, 1.0f, 1.0f)); },
        [&] { style->get_name(); },
        [&] { style->GetStyleStatePtr(0); },
    };
    for (const auto& call : calls)
    {
        const RaisedException raised = CatchRaise(call);
        EXPECT_EQ(raised.className, "System.NullReferenceException");
        EXPECT_EQ(raised.message, "GetRef");
    }
}

TEST(GUIBindings, TheCopyBufferRoundTripsThroughTheEngines)
{
    KestoEngine::GUIUtility::set_systemCopyBuffer(Text("Kesto \xE2\x9C\x93"));
    EXPECT_EQ(GetCopyBuffer(), "Kesto \xE2\x9C\x93");
    EXPECT_EQ(System::StringMembers::ToUTF8(KestoEngine::GUIUtility::get_systemCopyBuffer()), "Kesto \xE2\x9C\x93");
    KestoEngine::GUIUtility::set_systemCopyBuffer(nullptr);
    EXPECT_EQ(GetCopyBuffer(), "");
}

TEST(GUIBindings, WithoutTheBuiltInSkinTheDefaultSkinIsNullWithOneError)
{
    ForgetBuiltinGUISkin();
    ConsoleCapture console;
    EXPECT_EQ(KestoEngine::GUIUtility::Internal_GetDefaultSkin(0), nullptr);
    EXPECT_EQ(KestoEngine::GUIUtility::Internal_GetDefaultSkin(1), nullptr);
    const std::string text = console.Text();
    EXPECT_NE(text.find("GameSkin/GameSkin.guiskin is missing"), std::string::npos) << text;
    EXPECT_EQ(text.find("GameSkin/GameSkin.guiskin is missing"), text.rfind("GameSkin/GameSkin.guiskin is missing"));
    ForgetBuiltinGUISkin();
}

class GUIElementBindingTest : public ::testing::Test
{
protected:
    void SetUp() override { GetCameraRegistry().SetWindowRect(Rectf(0.0f, 0.0f, 200.0f, 100.0f)); }

    template <class T>
    T* AddToNewObject()
    {
        GameObject* gameObject = m_Made.Make<GameObject>();
        Transform* transform = m_Made.Make<Transform>();
        gameObject->AddComponentEntry(transform);
        gameObject->Awaken(AwakeMode::LoadedOnDemand);
        transform->Awaken(AwakeMode::LoadedOnDemand);
        transform->SetPosition(Vector3f(0.5f, 0.5f, 0.0f));
        transform->SetLocalScale(Vector3f(0.0f, 0.0f, 1.0f));
        gameObject->SetActive(true);
        T* component = m_Made.Make<T>();
        gameObject->AddComponentEntry(component);
        component->Awaken(AwakeMode::LoadedOnDemand);
        return component;
    }

    MadeObjects m_Made;
};

// Without a camera the element is tested against the whole screen (200 x 100 here): a 24 x 16
// texture centred on it covers x 88 to 112 and y 42 to 58.
TEST_F(GUIElementBindingTest, AHitTestWithoutACameraUsesTheWholeScreen)
{
    ::GUITexture* native = AddToNewObject<::GUITexture>();
    ::Texture2D* texture = m_Made.Make<::Texture2D>();
    texture->InitTexture(24, 16, kTexFormatRGBA32, 0, 1, 0);
    auto* element = lintra::Cast<KestoEngine::GUITexture>(CreateOrGetScriptingWrapper(native));
    ASSERT_NE(element, nullptr);
    element->set_texture(static_cast<KestoEngine::Texture*>(CreateOrGetScriptingWrapper(texture)));
    EXPECT_EQ(native->GetTexture(), texture);
    struct Case
    {
        KestoEngine::Vector3 point;
        bool hit;
    };
    for (const Case& c : {Case{{100.0f, 50.0f, 0.0f}, true}, Case{{88.0f, 42.0f, 0.0f}, true},
                          Case{{112.0f, 50.0f, 0.0f}, false}, Case{{100.0f, 41.0f, 0.0f}, false}})
    {
        EXPECT_EQ(element->HitTest(c.point), c.hit) << c.point.x << ", " << c.point.y;
        EXPECT_EQ(element->HitTest(c.point, nullptr), c.hit) << c.point.x << ", " << c.point.y;
    }
}

TEST_F(GUIElementBindingTest, TextIsCopiedAndNullTextIsEmpty)
{
    ::GUIText* native = AddToNewObject<::GUIText>();
    auto* text = lintra::Cast<KestoEngine::GUIText>(CreateOrGetScriptingWrapper(native));
    ASSERT_NE(text, nullptr);
    text->set_text(Text("Score: 12"));
    EXPECT_EQ(native->GetText(), "Score: 12");
    text->set_text(nullptr);
    EXPECT_EQ(native->GetText(), "");
}

TEST_F(GUIElementBindingTest, ADestroyedElementRaisesAnEmptyNullReference)
{
    ::GUIText* native = AddToNewObject<::GUIText>();
    auto* text = lintra::Cast<KestoEngine::GUIText>(CreateOrGetScriptingWrapper(native));
    ASSERT_NE(text, nullptr);
    m_Made.Forget(native);
    DestroyObjectChecked(native, true);
    for (const auto& call : std::initializer_list<std::function<void()>>{
             [&] { text->set_text(Text("gone")); }, [&] { text->HitTest(KestoEngine::Vector3(1.0f, 1.0f, 0.0f)); }})
    {
        const RaisedException raised = CatchRaise(call);
        EXPECT_EQ(raised.className, "System.NullReferenceException");
        EXPECT_EQ(raised.message, "");
    }
}
} // namespace guibindingtests
