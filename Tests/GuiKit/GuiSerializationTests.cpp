// Every control's fields, the manager's, a tween's and a binding's written into a scene file by
// the engine's writer and read back by the persistent manager.
#include "Tests/GuiKit/GuiKitFixture.h"

#include "Kits/GuiKit/dfLabel.h"
#include "Kits/GuiKit/dfSprite.h"
#include "Kits/GuiKit/dfTextbox.h"
#include "Kits/GuiKit/dfTweenPlayableBase.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <algorithm>
#include <set>

using KestoEngine::Color32;
using KestoEngine::Vector2;
using KestoEngine::Vector3;

namespace
{
bool SameColour(Color32 a, Color32 b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The file's objects: every game object the test made with its transform and scripts, and the
// script assets of their classes, by path ID from 1.
class SceneFile
{
public:
    void AddGameObject(KestoEngine::GameObject* managed)
    {
        auto* object = static_cast<GameObject*>(FindObjectByInstanceID(managed->GetInstanceID()));
        for (size_t i = 0; i < object->GetComponentCount(); ++i)
        {
            Component* component = object->GetComponentAtIndex(i);
            if (component->GetClassID() == ::MonoBehaviour::kClassID)
            {
                auto* behaviour = static_cast<::MonoBehaviour*>(component);
                MonoScript* script = FindScriptForClass(behaviour->GetInstance()->klass);
                if (script != nullptr && m_Scripts.insert(script).second)
                    Add(script);
            }
        }
        Add(object);
        for (size_t i = 0; i < object->GetComponentCount(); ++i)
            Add(object->GetComponentAtIndex(i));
    }

    int32_t PathOf(KestoEngine::Object* managed) const
    {
        for (size_t i = 0; i < m_Objects.size(); ++i)
        {
            if (m_Objects[i]->GetInstanceID() == managed->GetInstanceID())
                return static_cast<int32_t>(i) + 1;
        }
        return 0;
    }

    std::vector<uint8_t> Write() const
    {
        SerializedFileWriter writer;
        for (size_t i = 0; i < m_Objects.size(); ++i)
            writer.AddObject(static_cast<int32_t>(i) + 1, *m_Objects[i]);
        return writer.Write();
    }

    size_t Count() const { return m_Objects.size(); }
    // Components first, script assets last, as objects are torn down.
    std::vector<int32_t> TearDownOrder() const
    {
        std::vector<int32_t> order;
        for (int pass = 0; pass < 3; ++pass)
        {
            for (size_t i = 0; i < m_Objects.size(); ++i)
            {
                const Object* object = m_Objects[i];
                const bool script = m_Scripts.count(object) != 0;
                const bool gameObject = object->GetClassID() == GameObject::kClassID;
                if ((pass == 0 && !script && !gameObject) || (pass == 1 && gameObject) || (pass == 2 && script))
                    order.push_back(static_cast<int32_t>(i) + 1);
            }
        }
        return order;
    }

private:
    void Add(Object* object) { m_Objects.push_back(object); }

    std::vector<Object*> m_Objects;
    std::set<const Object*> m_Scripts;
};
} // namespace

TEST_F(GuiKitTest, EveryControlsFieldsRoundTripThroughASceneFile)
{
    if (GetPersistentManagerPtr() == nullptr)
        InitPersistentManager();
    dfGUIManager* manager = NewManager();
    manager->set_FixedWidth(768);
    manager->set_FixedHeight(1024);
    KestoEngine::GameObject* root = manager->get_gameObject();
    dfPanel* panel = NewControl<dfPanel>("Panel", root, Vector2(10.0f, 20.0f), Vector2(120.0f, 80.0f));
    panel->set_BackgroundSprite(GuiText("frame"));
    panel->Hide();
    panel->set_IsInteractive(false);
    panel->set_Opacity(0.5f);
    panel->set_ZOrder(3);
    panel->set_Anchor(dfAnchorStyle::Top | dfAnchorStyle::CenterHorizontal);
    panel->set_Color(Color32(10, 20, 30, 40));
    dfLabel* label = NewControl<dfLabel>("Label", root, Vector2(0.0f, 0.0f), Vector2(50.0f, 20.0f));
    label->set_Text(GuiText("Hello"));
    label->set_ShadowColor(Color32(1, 2, 3, 4));
    label->set_DisabledColor(Color32(0, 0, 0, 255));
    label->set_Padding(dfPadding{1, 2, 3, 4});
    dfButton* button = NewControl<dfButton>("Button", root, Vector2(0.0f, 0.0f), Vector2(50.0f, 20.0f));
    button->set_Text(GuiText("Go"));
    button->set_BackgroundSprite(GuiText("bg"));
    button->set_HoverSprite(GuiText("hover"));
    button->set_PressedSprite(GuiText("pressed"));
    button->set_FocusSprite(GuiText("focus"));
    button->set_DisabledSprite(GuiText("disabled"));
    dfSprite* sprite = NewControl<dfSprite>("Sprite", root, Vector2(0.0f, 0.0f), Vector2(8.0f, 8.0f));
    sprite->set_SpriteName(GuiText("star"));
    dfTextbox* textbox = NewControl<dfTextbox>("Textbox", root, Vector2(0.0f, 0.0f), Vector2(90.0f, 20.0f));
    textbox->set_Text(GuiText("name"));
    dfTweenVector3* tween = panel->get_gameObject()->AddComponent<dfTweenVector3>();
    tween->set_TweenName(GuiText("PeekOut"));
    tween->set_Target(panel);
    tween->set_StartDelay(1.0f);
    tween->set_Length(0.5f);
    tween->set_UseTimeScale(true);
    tween->set_StartValue(Vector3(1.0f, 2.0f, 3.0f));
    tween->set_EndValue(Vector3(4.0f, 5.0f, 6.0f));
    dfEventBinding* binding = Bind(button, "Click", panel->get_gameObject(), "dfPanel", "Show");

    SceneFile scene;
    for (KestoEngine::Component* holder : std::initializer_list<KestoEngine::Component*>{manager, panel, label, button, sprite, textbox})
        scene.AddGameObject(holder->get_gameObject());
    const std::vector<uint8_t> bytes = scene.Write();
    TemporaryDirectory directory;
    directory.WriteFile("level0", std::string(bytes.begin(), bytes.end()));
    const std::string path = directory / "level0";
    PersistentManager& persistent = GetPersistentManager();

    auto loaded = [&](KestoEngine::Object* original) -> lintra::Object* {
        const int32_t pathID = scene.PathOf(original);
        EXPECT_NE(pathID, 0);
        auto* behaviour = static_cast<::MonoBehaviour*>(
            DereferenceInstanceID(persistent.GetInstanceIDFromPathAndFileID(path, pathID)));
        return behaviour != nullptr ? behaviour->GetInstance() : nullptr;
    };
    auto* readManager = lintra::As<dfGUIManager>(loaded(manager));
    auto* readPanel = lintra::As<dfPanel>(loaded(panel));
    auto* readLabel = lintra::As<dfLabel>(loaded(label));
    auto* readButton = lintra::As<dfButton>(loaded(button));
    auto* readSprite = lintra::As<dfSprite>(loaded(sprite));
    auto* readTextbox = lintra::As<dfTextbox>(loaded(textbox));
    auto* readTween = lintra::As<dfTweenVector3>(loaded(tween));
    auto* readBinding = lintra::As<dfEventBinding>(loaded(binding));
    ASSERT_TRUE(readManager && readPanel && readLabel && readButton && readSprite && readTextbox && readTween && readBinding);

    EXPECT_EQ(readManager->get_FixedWidth(), 768);
    EXPECT_EQ(readManager->get_FixedHeight(), 1024);
    EXPECT_EQ(GuiUtf8(readPanel->get_BackgroundSprite()), "frame");
    EXPECT_FALSE(readPanel->get_IsVisible());
    EXPECT_FALSE(readPanel->get_IsInteractive());
    EXPECT_EQ(readPanel->get_Opacity(), 0.5f);
    EXPECT_EQ(readPanel->get_Size(), Vector2(120.0f, 80.0f));
    EXPECT_EQ(readPanel->get_ZOrder(), 3);
    EXPECT_EQ(static_cast<int32_t>(readPanel->get_Anchor()), 65);
    EXPECT_TRUE(SameColour(readPanel->get_Color(), Color32(10, 20, 30, 40)));
    EXPECT_EQ(GuiUtf8(readLabel->get_Text()), "Hello");
    EXPECT_TRUE(SameColour(readLabel->get_ShadowColor(), Color32(1, 2, 3, 4)));
    EXPECT_TRUE(SameColour(readLabel->get_DisabledColor(), Color32(0, 0, 0, 255)));
    EXPECT_TRUE(SameColour(readLabel->get_Color(), Color32(255, 255, 255, 255)));
    const dfPadding padding = readLabel->get_Padding();
    EXPECT_EQ((std::vector<int32_t>{padding.left, padding.right, padding.top, padding.bottom}),
              (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(GuiUtf8(readButton->get_Text()), "Go");
    EXPECT_EQ(GuiUtf8(readButton->get_BackgroundSprite()), "bg");
    EXPECT_EQ(GuiUtf8(readButton->get_HoverSprite()), "hover");
    EXPECT_EQ(GuiUtf8(readButton->get_PressedSprite()), "pressed");
    EXPECT_EQ(GuiUtf8(readButton->get_FocusSprite()), "focus");
    EXPECT_EQ(GuiUtf8(readButton->get_DisabledSprite()), "disabled");
    EXPECT_EQ(GuiUtf8(readSprite->get_SpriteName()), "star");
    EXPECT_EQ(GuiUtf8(readTextbox->get_Text()), "name");
    EXPECT_EQ(GuiUtf8(readTween->get_TweenName()), "PeekOut");
    EXPECT_EQ(readTween->get_StartDelay(), 1.0f);
    EXPECT_EQ(readTween->get_Length(), 0.5f);
    EXPECT_TRUE(readTween->get_UseTimeScale());
    EXPECT_EQ(readTween->get_StartValue(), Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(readTween->get_EndValue(), Vector3(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(readTween->get_Target(), readPanel);
    EXPECT_EQ(GuiUtf8(readBinding->eventName), "Click");
    EXPECT_EQ(readBinding->sourceComponent, readButton);
    ASSERT_NE(readBinding->targetObject, nullptr);
    EXPECT_EQ(readBinding->targetObject->GetInstanceID(), readPanel->get_gameObject()->GetInstanceID());
    EXPECT_EQ(GuiUtf8(readBinding->targetComponent), "dfPanel");
    EXPECT_EQ(GuiUtf8(readBinding->targetMethod), "Show");

    for (int32_t pathID : scene.TearDownOrder())
    {
        if (Object* object = FindObjectByInstanceID(persistent.GetInstanceIDFromPathAndFileID(path, pathID)))
            DeleteObject(object);
    }
    persistent.CloseFile(path);
}
