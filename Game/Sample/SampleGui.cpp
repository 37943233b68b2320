#include "Game/Sample/SampleGui.h"

#include "Game/Sample/SampleLog.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/GuiKit/dfButton.h"
#include "Kits/GuiKit/dfEventBinding.h"
#include "Kits/GuiKit/dfGUIManager.h"
#include "Kits/GuiKit/dfPanel.h"
#include "Kits/GuiKit/dfSprite.h"
#include "Kits/GuiKit/dfTextureSprite.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Application/Input.h"
#include "ScriptingAPI/Application/Screen.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/IMGUI/GUI.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace Sample
{
// clang-format off
LINTRA_CLASS(GuiDemo, "Assembly-CSharp.dll", "Sample", "GuiDemo", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(GuiButtonReporter, "Assembly-CSharp.dll", "Sample", "GuiButtonReporter", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

namespace
{
// Named apart from the other sample scripts' helpers: the library may compile as one unit.
lintra::String* GuiDemoText(const char* text)
{
    return lintra::NewStringUTF8(text);
}

KestoEngine::GameObject* NewGuiObject(const char* name, KestoEngine::GameObject* parent)
{
    auto* object = lintra::New<KestoEngine::GameObject>(&lintra::ClassStorage<KestoEngine::GameObject>());
    object->ctor(GuiDemoText(name));
    if (parent != nullptr)
        object->get_transform()->SetParent(parent->get_transform(), false);
    return object;
}

template <class T>
T* NewGuiControl(const char* name, KestoEngine::GameObject* parent, float x, float y, float width, float height)
{
    T* control = NewGuiObject(name, parent)->AddComponent<T>();
    control->set_Size(KestoEngine::Vector2(width, height));
    control->set_RelativePosition(KestoEngine::Vector3(x, y, 0.0f));
    return control;
}

// The sample atlas's sprites in its 64 x 64 texture (y up from the bottom), with their 9-slice
// borders: the painter below draws each inside its square.
struct GuiDemoSprite
{
    const char* name;
    int x, y, size, border;
};
constexpr GuiDemoSprite kGuiDemoSprites[] = {
    {"panel", 0, 32, 32, 6},
    {"button", 32, 32, 32, 8},
    {"button-pressed", 0, 0, 32, 8},
    {"star", 32, 0, 32, 0},
};

KestoEngine::Color GuiDemoSpritePixel(int sprite, int x, int y, int size)
{
    using KestoEngine::Color;
    const int edge = std::min(std::min(x, y), std::min(size - 1 - x, size - 1 - y));
    switch (sprite)
    {
    case 0: return edge < 3 ? Color(0.85f, 0.9f, 1.0f, 1.0f) : Color(0.1f, 0.15f, 0.35f, 0.85f);
    case 1: return edge < 3 ? Color(0.1f, 0.35f, 0.1f, 1.0f) : Color(0.3f, 0.75f, 0.3f, 1.0f);
    case 2: return edge < 3 ? Color(0.05f, 0.2f, 0.05f, 1.0f) : Color(0.15f, 0.45f, 0.15f, 1.0f);
    default:
    {
        // A diamond.
        const int distance = std::abs(2 * x - (size - 1)) + std::abs(2 * y - (size - 1));
        return distance < size - 2 ? Color(1.0f, 0.85f, 0.1f, 1.0f) : Color(0.0f, 0.0f, 0.0f, 0.0f);
    }
    }
}

// The atlas generated in code: every sprite painted into one texture, drawn with the GUI's
// texture material.
dfAtlas* NewGuiDemoAtlas(KestoEngine::GameObject* root)
{
    constexpr int kAtlasSize = 64;
    auto* texture = lintra::New<KestoEngine::Texture2D>(&lintra::ClassStorage<KestoEngine::Texture2D>());
    texture->ctor(kAtlasSize, kAtlasSize, KestoEngine::TextureFormat::ARGB32, false);
    dfAtlas* atlas = NewGuiObject("Sample Atlas", root)->AddComponent<dfAtlas>();
    for (int s = 0; s < static_cast<int>(std::size(kGuiDemoSprites)); ++s)
    {
        const GuiDemoSprite& sprite = kGuiDemoSprites[s];
        for (int y = 0; y < sprite.size; ++y)
            for (int x = 0; x < sprite.size; ++x)
                texture->SetPixel(sprite.x + x, sprite.y + y, GuiDemoSpritePixel(s, x, y, sprite.size));
        const float scale = 1.0f / kAtlasSize;
        dfAtlasItem* item = dfAtlasItem::New(
            GuiDemoText(sprite.name),
            KestoEngine::Rect(sprite.x * scale, sprite.y * scale, sprite.size * scale, sprite.size * scale),
            KestoEngine::Vector2(static_cast<float>(sprite.size), static_cast<float>(sprite.size)));
        item->border = dfPadding{sprite.border, sprite.border, sprite.border, sprite.border};
        atlas->AddItem(item);
    }
    texture->Apply();
    atlas->set_Material(NewGuiTextureMaterial(texture));
    return atlas;
}
} // namespace

void GuiDemo::Start()
{
    LINTRA_FRAME_AT(&GuiDemo::Start, "GuiDemo.cs", 20);
    KestoEngine::GameObject* root = NewGuiObject("UI Root", nullptr);
    dfGUIManager* manager = root->AddComponent<dfGUIManager>();
    manager->defaultAtlas = NewGuiDemoAtlas(root);
    dfDynamicFont* font = NewGuiObject("GUI Font", root)->AddComponent<dfDynamicFont>();
    font->set_FontSize(36);
    manager->defaultFont = font;

    dfPanel* panel = NewGuiControl<dfPanel>("Status Panel", root, 40.0f, 40.0f, 560.0f, 220.0f);
    panel->set_BackgroundSprite(GuiDemoText("panel"));
    statusLabel = NewGuiControl<dfLabel>("Status Label", panel->get_gameObject(), 100.0f, 20.0f, 440.0f, 180.0f);
    dfPadding padding;
    padding.left = 10;
    padding.top = 10;
    statusLabel->set_Padding(padding);
    statusLabel->set_WordWrap(true);
    statusLabel->set_Text(GuiDemoText("[color yellow]Kesto[color] GUI\nTap Play"));
    dfSprite* star = NewGuiControl<dfSprite>("Star", panel->get_gameObject(), 30.0f, 30.0f, 1.0f, 1.0f);
    star->set_SpriteName(GuiDemoText("star"));

    dfButton* button = NewGuiControl<dfButton>("Play Button", root, 400.0f, 840.0f, 240.0f, 120.0f);
    KestoEngine::GameObject* buttonObject = button->get_gameObject();
    button->set_Text(GuiDemoText("Play"));
    button->set_BackgroundSprite(GuiDemoText("button"));
    button->set_PressedSprite(GuiDemoText("button-pressed"));
    buttonObject->AddComponent<GuiButtonReporter>();
    dfEventBinding* binding = buttonObject->AddComponent<dfEventBinding>();
    binding->sourceComponent = button;
    binding->eventName = GuiDemoText("Click");
    binding->targetObject = get_gameObject();
    binding->targetComponent = GuiDemoText("GuiDemo");
    binding->targetMethod = GuiDemoText("OnPlayClicked");
    // Scene cameras exist by Start: the GUI camera goes above them.
    manager->SetupCamera();
    KestoEngine::Debug::Log(SampleLine(this, "built UI Root"));
}

void GuiDemo::Update()
{
    ++updates;
}

void GuiDemo::OnGUI()
{
    LINTRA_FRAME_AT(&GuiDemo::OnGUI, "GuiDemo.cs", 40);
    using KestoEngine::GUI;
    using KestoEngine::Rect;
    // A screen too small for the panel keeps its picture.
    const float bottom = static_cast<float>(KestoEngine::Screen::get_height());
    if (bottom < 200.0f)
        return;
    GUI::Label(Rect(10.0f, bottom - 100.0f, 260.0f, 30.0f), GuiDemoText("Kesto immediate GUI"));
    if (GUI::Button(Rect(10.0f, bottom - 64.0f, 160.0f, 48.0f), GuiDemoText("GUI Button")))
        KestoEngine::Debug::Log(SampleLine(this, System::StringMembers::Format(GuiDemoText("frame {0} GUI button clicked"),
                                                                                lintra::BoxValue(updates))));
}

void GuiDemo::OnPlayClicked(dfControl* control, dfMouseEventArgs*)
{
    using System::StringMembers::Format;
    KestoEngine::Debug::Log(SampleLine(this, Format(GuiDemoText("frame {0} {1} clicked"), lintra::BoxValue(updates),
                                                    control->get_gameObject()->get_name())));
    ++plays;
    if (KestoEngine::Object::op_Implicit(statusLabel))
        statusLabel->set_Text(Format(GuiDemoText("[color #80ff80]Played[color] {0}\nTap again"), lintra::BoxValue(plays)));
}

void GuiButtonReporter::OnMouseDown(dfControl*, dfMouseEventArgs*)
{
    using System::StringMembers::Format;
    KestoEngine::Debug::Log(SampleLine(
        this, Format(GuiDemoText("mouse down, {0} touch in the frame"), lintra::BoxValue(KestoEngine::Input::get_touchCount()))));
}

void GuiButtonReporter::OnMouseUp(dfControl*, dfMouseEventArgs*)
{
    KestoEngine::Debug::Log(SampleLine(this, "mouse up"));
}

void GuiButtonReporter::OnClick(dfControl*, dfMouseEventArgs*)
{
    KestoEngine::Debug::Log(SampleLine(this, "click"));
}

void LinkSampleGui()
{
}
} // namespace Sample
