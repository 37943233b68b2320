#include "Game/Sample/SampleGui.h"

#include "Game/Sample/SampleLog.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/GuiKit/dfButton.h"
#include "Kits/GuiKit/dfEventBinding.h"
#include "Kits/GuiKit/dfGUIManager.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Application/Input.h"
#include "ScriptingAPI/Application/Screen.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/IMGUI/GUI.h"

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
} // namespace

void GuiDemo::Start()
{
    LINTRA_FRAME_AT(&GuiDemo::Start, "GuiDemo.cs", 20);
    KestoEngine::GameObject* root = NewGuiObject("UI Root", nullptr);
    dfGUIManager* manager = root->AddComponent<dfGUIManager>();
    KestoEngine::GameObject* buttonObject = NewGuiObject("Play Button", root);
    dfButton* button = buttonObject->AddComponent<dfButton>();
    button->set_Text(GuiDemoText("Play"));
    button->set_Size(manager->GetScreenSize());
    button->set_RelativePosition(KestoEngine::Vector3(0.0f, 0.0f, 0.0f));
    buttonObject->AddComponent<GuiButtonReporter>();
    dfEventBinding* binding = buttonObject->AddComponent<dfEventBinding>();
    binding->sourceComponent = button;
    binding->eventName = GuiDemoText("Click");
    binding->targetObject = get_gameObject();
    binding->targetComponent = GuiDemoText("GuiDemo");
    binding->targetMethod = GuiDemoText("OnPlayClicked");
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
