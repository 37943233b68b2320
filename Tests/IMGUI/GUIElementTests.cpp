// GUI elements and the GUI layer's hit test, the built-in skin and the GUI's shaders when the
// resources lack them.
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/IMGUI/BuiltinGUISkin.h"
#include "Runtime/IMGUI/DrawGUITexture.h"
#include "Runtime/IMGUI/IMGUIClasses.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/Assets/BuiltinShaders.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"
#include "Tests/IMGUI/IMGUIFixture.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
size_t Count(const std::string& text, const std::string& what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

class GUIElementTest : public ::testing::Test
{
protected:
    void SetUp() override { GetCameraRegistry().SetWindowRect(Rectf(0.0f, 0.0f, 200.0f, 100.0f)); }

    GameObject* MakeObject(const Vector3f& position, uint32_t layer = 0)
    {
        GameObject* gameObject = m_Made.Make<GameObject>();
        Transform* transform = m_Made.Make<Transform>();
        gameObject->AddComponentEntry(transform);
        gameObject->SetLayer(layer);
        gameObject->Awaken(AwakeMode::LoadedOnDemand);
        transform->Awaken(AwakeMode::LoadedOnDemand);
        transform->SetPosition(position);
        transform->SetLocalScale(Vector3f(0.0f, 0.0f, 1.0f));
        gameObject->SetActive(true);
        return gameObject;
    }
    template <class T>
    T* Add(GameObject& gameObject)
    {
        T* component = m_Made.Make<T>();
        gameObject.AddComponentEntry(component);
        component->Awaken(AwakeMode::LoadedOnDemand);
        return component;
    }
    // A texture element of w x h pixels centred on the viewport point.
    GUITexture* MakeTextureElement(float x, float y, float z, int w, int h, uint32_t layer = 0)
    {
        Texture2D* texture = m_Made.Make<Texture2D>();
        texture->InitTexture(w, h, kTexFormatRGBA32, 0, 1, 0);
        auto* element = Add<GUITexture>(*MakeObject(Vector3f(x, y, z), layer));
        element->SetTexture(texture);
        return element;
    }

    MadeObjects m_Made;
};

TEST_F(GUIElementTest, ATextureElementTakesItsTexturesSize)
{
    GUITexture* element = MakeTextureElement(0.5f, 0.5f, 0.0f, 24, 16);
    EXPECT_EQ(element->GetPixelInset(), Rectf(-12.0f, -8.0f, 24.0f, 16.0f));
    EXPECT_EQ(element->GetScreenRect(Rectf(0.0f, 0.0f, 200.0f, 100.0f)), Rectf(88.0f, 42.0f, 24.0f, 16.0f));
    // The transform's scale adds a share of the camera's rectangle.
    element->GetGameObject()->GetTransform()->SetLocalScale(Vector3f(0.5f, 0.0f, 1.0f));
    EXPECT_EQ(element->GetScreenRect(Rectf(0.0f, 0.0f, 200.0f, 100.0f)), Rectf(38.0f, 42.0f, 124.0f, 16.0f));
}

// After the behaviour's fields: the texture reference (8 bytes), the colour (16), the pixel
// inset (16) and the four borders (16).
TEST_F(GUIElementTest, ATextureElementWritesItsFieldsInOrder)
{
    GUITexture* element = MakeTextureElement(0.5f, 0.5f, 0.0f, 24, 16);
    element->SetColor(ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f));
    element->SetBorders(1, 2, 3, 4);
    const std::vector<uint8_t> bytes = WriteObjectBytes(*element);
    ASSERT_EQ(bytes.size(), 12u + 8 + 16 + 16 + 16);
    const auto floatAt = [&](size_t at) {
        float value = 0.0f;
        std::memcpy(&value, bytes.data() + at, 4);
        return value;
    };
    const auto intAt = [&](size_t at) {
        int32_t value = 0;
        std::memcpy(&value, bytes.data() + at, 4);
        return value;
    };
    EXPECT_EQ(floatAt(20), 0.25f);
    EXPECT_EQ(floatAt(32), 1.0f);
    EXPECT_EQ(floatAt(36), -12.0f);
    EXPECT_EQ(floatAt(48), 16.0f);
    for (int border = 0; border < 4; ++border)
        EXPECT_EQ(intAt(52 + 4 * static_cast<size_t>(border)), border + 1);
}

TEST_F(GUIElementTest, HitTestIsHalfOpen)
{
    GUITexture* element = MakeTextureElement(0.5f, 0.5f, 0.0f, 24, 16);
    const Rectf camera(0.0f, 0.0f, 200.0f, 100.0f);
    struct Case
    {
        Vector2f point;
        bool hit;
    };
    const Case cases[] = {{{88.0f, 42.0f}, true},   {{111.9f, 57.9f}, true},  {{112.0f, 50.0f}, false},
                          {{100.0f, 58.0f}, false}, {{87.9f, 50.0f}, false}, {{100.0f, 41.9f}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(element->HitTest(c.point, camera), c.hit) << c.point.x << ", " << c.point.y;
}

// Elements A (z 1) and B (z 5) overlap at the centre; C (z 9) lies on layer 2 and D (z 20) on a
// layer the camera does not draw.
TEST_F(GUIElementTest, TheLayerAnswersTheElementWithTheLargestZ)
{
    GameObject* cameraObject = MakeObject(Vector3f(0.0f, 0.0f, 0.0f));
    auto* camera = Add<Camera>(*cameraObject);
    camera->SetCullingMask(~(1u << 3));
    auto* layer = Add<GUILayer>(*cameraObject);
    GUITexture* a = MakeTextureElement(0.5f, 0.5f, 1.0f, 60, 40);
    GUITexture* b = MakeTextureElement(0.55f, 0.5f, 5.0f, 20, 20);
    MakeTextureElement(0.5f, 0.5f, 9.0f, 60, 40, 2);
    MakeTextureElement(0.5f, 0.5f, 20.0f, 60, 40, 3);
    struct Case
    {
        Vector2f point;
        GUIElement* answer;
    };
    const Case cases[] = {
        {{110.0f, 50.0f}, b},     {{75.0f, 50.0f}, a},      {{10.0f, 10.0f}, nullptr},
        {{-1.0f, 50.0f}, nullptr}, {{200.0f, 50.0f}, nullptr}, {{110.0f, 100.0f}, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(layer->HitTest(c.point), c.answer) << c.point.x << ", " << c.point.y;
    // A tie goes to the first element found.
    GUITexture* twin = MakeTextureElement(0.55f, 0.5f, 5.0f, 20, 20);
    EXPECT_EQ(layer->HitTest(Vector2f(110.0f, 50.0f)), b);
    twin->SetEnabled(false);
    b->SetEnabled(false);
    EXPECT_EQ(layer->HitTest(Vector2f(110.0f, 50.0f)), a);
}

TEST(BuiltinGUISkin, AMissingSkinAnswersNullWithOneError)
{
    ConsoleCapture console;
    EXPECT_EQ(GetBuiltinGUISkin(), nullptr);
    EXPECT_EQ(GetBuiltinGUISkin(), nullptr);
    EXPECT_EQ(Count(console.Text(), "GameSkin/GameSkin.guiskin is missing"), 1u) << console.Text();
}

TEST(GUIMaterials, MissingShadersMakeGUIDrawingDoNothingWithOneErrorEach)
{
    ForgetGUIMaterials();
    SetBuiltinShaderLookup([](const char*) -> Shader* { return nullptr; });
    MadeObjects made;
    Texture2D* texture = made.Make<Texture2D>();
    texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1, 0);
    ConsoleCapture console;
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(GetGUIBlitMaterial(), nullptr);
        EXPECT_EQ(GetGUIBlendMaterial(), nullptr);
        DrawGUITexture(Rectf(0.0f, 0.0f, 4.0f, 4.0f), texture, Rectf(0.0f, 0.0f, 1.0f, 1.0f), 0, 0, 0, 0,
                       ColorRGBA(255, 255, 255, 255), nullptr);
    }
    EXPECT_EQ(Count(console.Text(), "Internal-GUITextureBlit.shader is missing"), 1u) << console.Text();
    EXPECT_EQ(Count(console.Text(), "Internal-GUITextureClip.shader is missing"), 1u) << console.Text();
    ForgetGUIMaterials();
    InstallTestBuiltinShaders();
    EXPECT_NE(GetGUIBlitMaterial(), nullptr);
}
} // namespace
