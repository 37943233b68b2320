// The small components scenes attach to controls: the reskin in a turned screen, the press scale
// that never drifts, the label's disabled colour, the pressed button's animation and the sprite
// that follows a point given in screen fractions.
#include "Game/Shell/ButtonAnimation.h"
#include "Game/Shell/ButtonReskin.h"
#include "Game/Shell/ClickToScale.h"
#include "Game/Shell/LabelDisabledColour.h"
#include "Game/Shell/SpritePossitioner.h"
#include "Platform/iOS/ScreenManagerIPhone.h"
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "ScriptingAPI/Application/Screen.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "Tests/GameShell/GameShellFixture.h"

#include <cmath>

namespace ShellComponentsTests
{
using KestoEngine::Vector3;

class ShellComponentsTest : public GameShellTest
{
protected:
    // Each case starts on the phone's upright screen, whatever ran before it.
    void SetUp() override
    {
        GameShellTest::SetUp();
        SetScreenSizeAndOrientation(750, 1334, ScreenOrientation::Portrait);
    }
    void TearDown() override
    {
        SetScreenSizeAndOrientation(750, 1334, ScreenOrientation::Portrait);
        GameShellTest::TearDown();
    }
};

TEST_F(ShellComponentsTest, TheReskinAppliesInEveryTurnedScreenAndNeverUpright)
{
    struct Case
    {
        ScreenOrientation orientation;
        bool applies;
    };
    const Case cases[] = {{ScreenOrientation::Portrait, false},
                          {ScreenOrientation::PortraitUpsideDown, true},
                          {ScreenOrientation::LandscapeLeft, true},
                          {ScreenOrientation::LandscapeRight, true}};
    NewGuiRoot();
    for (const Case& entry : cases)
    {
        const bool upright = entry.orientation == ScreenOrientation::Portrait ||
                             entry.orientation == ScreenOrientation::PortraitUpsideDown;
        SetScreenSizeAndOrientation(upright ? 750 : 1334, upright ? 1334 : 750, entry.orientation);
        auto* button = NewObject("Pause Button")->AddComponent<dfButton>();
        button->set_BackgroundSprite(Text("button-blue"));
        button->set_PressedSprite(Text("button-blue-pressed"));
        button->set_Position(Vector3(5.0f, 6.0f, 0.0f));
        auto* reskin = button->get_gameObject()->AddComponent<Game::ButtonReskin>();
        reskin->backgroundSprite = Text("button-orange");
        reskin->pressedSprite = Text("");
        reskin->x = 120;
        reskin->y = -40;
        reskin->Start();
        const Vector3 at = button->get_Position();
        EXPECT_EQ(at.x, entry.applies ? 120.0f : 5.0f) << static_cast<int>(entry.orientation);
        EXPECT_EQ(at.y, entry.applies ? -40.0f : 6.0f);
        EXPECT_EQ(Utf8(button->get_BackgroundSprite()), entry.applies ? "button-orange" : "button-blue");
        EXPECT_EQ(Utf8(button->get_PressedSprite()), "button-blue-pressed") << "an empty name keeps the sprite";
    }
    // With every name empty the button still moves.
    SetScreenSizeAndOrientation(1334, 750, ScreenOrientation::LandscapeLeft);
    auto* button = NewObject("Bare Button")->AddComponent<dfButton>();
    button->set_BackgroundSprite(Text("button-grey"));
    auto* reskin = button->get_gameObject()->AddComponent<Game::ButtonReskin>();
    reskin->x = 30;
    reskin->y = 70;
    reskin->Start();
    EXPECT_EQ(button->get_Position().x, 30.0f);
    EXPECT_EQ(button->get_Position().y, 70.0f);
    EXPECT_EQ(button->get_Position().z, 0.0f);
    EXPECT_EQ(Utf8(button->get_BackgroundSprite()), "button-grey");
}

TEST_F(ShellComponentsTest, PressesScaleByTheFactorAndReleasesReturnToTheExactStartScale)
{
    KestoEngine::GameObject* object = NewObject("Play Game Button");
    const Vector3 start(0.3f, 0.7f, 1.1f);
    object->get_transform()->set_localScale(start);
    auto* scale = object->AddComponent<Game::ClickToScale>();
    EXPECT_FLOAT_EQ(scale->scale, 1.1f);
    scale->scale = 1.25f;
    scale->Start();
    for (int press = 0; press < 50; ++press)
    {
        scale->OnMouseDown(nullptr, nullptr);
        if (press == 0)
        {
            const Vector3 down = object->get_transform()->get_localScale();
            EXPECT_FLOAT_EQ(down.x, 0.375f);
            EXPECT_FLOAT_EQ(down.y, 0.875f);
            EXPECT_FLOAT_EQ(down.z, 1.375f);
        }
        scale->OnMouseUp(nullptr, nullptr);
    }
    const Vector3 end = object->get_transform()->get_localScale();
    EXPECT_EQ(end.x, start.x);
    EXPECT_EQ(end.y, start.y);
    EXPECT_EQ(end.z, start.z);
}

TEST_F(ShellComponentsTest, TheLabelsDisabledColourTurnsOpaqueBlackAndThePressPlaysTheAnimation)
{
    auto* label = NewObject("Label")->AddComponent<dfLabel>();
    label->set_DisabledColor(KestoEngine::Color32(200, 100, 50, 10));
    label->get_gameObject()->AddComponent<Game::LabelDisabledColour>()->Start();
    const KestoEngine::Color32 colour = label->get_DisabledColor();
    EXPECT_EQ(colour.r, 0);
    EXPECT_EQ(colour.g, 0);
    EXPECT_EQ(colour.b, 0);
    EXPECT_EQ(colour.a, 255);

    auto* sprite = NewObject("Glow")->AddComponent<dfSprite>();
    auto* animation = sprite->get_gameObject()->AddComponent<dfSpriteAnimation>();
    animation->target = sprite;
    animation->AddFrame(Text("glow-0"));
    animation->AddFrame(Text("glow-1"));
    animation->length = 1.0f;
    auto* press = NewObject("Button")->AddComponent<Game::ButtonAnimation>();
    press->buttonAnimation = animation;
    press->OnMouseDown(nullptr, nullptr);
    EXPECT_TRUE(animation->get_IsPlaying());
    animation->Advance(2.0f);
    EXPECT_EQ(Utf8(sprite->get_SpriteName()), "glow-1");
    press->OnMouseUp(nullptr, nullptr);
    animation->Advance(2.0f);
    EXPECT_EQ(Utf8(sprite->get_SpriteName()), "glow-0") << "the release plays it back";
}

TEST_F(ShellComponentsTest, TheSpriteStartsUnderItsScreenPointAndClosesTheGapBySpeedEachFrame)
{
    if (!HasCameraRegistry())
        CreateCameraRegistry();
    KestoEngine::GameObject* cameraObject = NewObject("Main Camera");
    // The main camera's tag counts from the object's next activation.
    constexpr uint16_t kMainCameraTag = 5;
    ScriptingObjectToGameObject(cameraObject)->SetTag(kMainCameraTag);
    cameraObject->SetActive(false);
    cameraObject->SetActive(true);
    KestoEngine::Camera* camera = cameraObject->AddComponent<KestoEngine::Camera>();
    ASSERT_EQ(KestoEngine::Camera::get_main(), camera);
    const float width = static_cast<float>(KestoEngine::Screen::get_width());
    const float height = static_cast<float>(KestoEngine::Screen::get_height());
    ASSERT_GT(width, 0.0f);

    KestoEngine::GameObject* object = NewObject("Sprite");
    auto* follower = object->AddComponent<Game::SpritePossitioner>();
    EXPECT_FLOAT_EQ(follower->distance, 100.0f);
    EXPECT_FLOAT_EQ(follower->speed, 0.2f);
    follower->startScreenPosFloat = KestoEngine::Vector2(0.25f, 0.75f);
    follower->screenPosFloat = KestoEngine::Vector2(0.5f, 0.5f);
    follower->distance = 50.0f;
    follower->speed = 0.5f;
    follower->Start();
    const Vector3 start = camera->ScreenToWorldPoint(Vector3(width * 0.25f, height * 0.75f, 50.0f));
    const Vector3 target = camera->ScreenToWorldPoint(Vector3(width * 0.5f, height * 0.5f, 50.0f));
    Vector3 at = object->get_transform()->get_position();
    EXPECT_NEAR(at.x, start.x, 1e-4f);
    EXPECT_NEAR(at.y, start.y, 1e-4f);
    EXPECT_NEAR(at.z, start.z, 1e-4f);
    EXPECT_GT(std::abs(target.x - start.x), 1.0f) << "the two points differ";
    follower->setpos();
    at = object->get_transform()->get_position();
    EXPECT_NEAR(at.x, (start.x + target.x) / 2.0f, 1e-3f);
    EXPECT_NEAR(at.y, (start.y + target.y) / 2.0f, 1e-3f);
    follower->speed = 1.0f;
    follower->setpos();
    at = object->get_transform()->get_position();
    EXPECT_NEAR(at.x, target.x, 1e-3f);
    EXPECT_NEAR(at.y, target.y, 1e-3f);
    EXPECT_NEAR(at.z, target.z, 1e-3f);
}
} // namespace ShellComponentsTests
