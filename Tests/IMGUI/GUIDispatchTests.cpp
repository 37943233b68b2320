// The GUI's event pass and repaint through behaviours with OnGUI: a native button clicked by a
// queued press and release, the queue pruned of used events, the mouse-used flag, the clip
// stack's balance and control IDs kept from layout to repaint.
#include "Platform/iOS/InputEventQueue.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Foundation/Utilities/UserAuthorization.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIControlIDs.h"
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIDispatcher.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ObjectGUIState.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/PlayerInitEngine.h"
#include "Runtime/Player/PlayerLoop.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tools/Fixtures/MadeObjects.h"

#include <gtest/gtest.h>

#include <vector>

namespace dispatchtests
{
// What the panel's OnGUI saw and did.
struct PanelRecord
{
    std::vector<EventType> events;
    std::vector<int32_t> labelIDs;
    int clicks = 0;
};
PanelRecord s_Record;
GUIStyle s_ButtonStyle;

// A behaviour whose OnGUI asks for a label's ID and runs a button at (10, 10, 80, 30).
struct ButtonPanel : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(ButtonPanel, KestoEngine::MonoBehaviour)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnGUI)
};

void ButtonPanel::OnGUI()
{
    GUIState& state = GetGUIState();
    s_Record.events.push_back(state.GetEventType());
    s_Record.labelIDs.push_back(GetGUIControlID(state, 77, FocusType::Passive));
    if (GUIButton(state, Rectf(10.0f, 10.0f, 80.0f, 30.0f), MakeTempGUIContent("OK"), s_ButtonStyle))
        ++s_Record.clicks;
}

// clang-format off
LINTRA_CLASS(ButtonPanel, "Assembly-CSharp.dll", "", "ButtonPanel", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on
} // namespace dispatchtests

namespace
{
using dispatchtests::s_Record;

EventRecord MouseEvent(EventType type, float x, float y)
{
    EventRecord event;
    event.type = type;
    event.mousePositionX = x;
    event.mousePositionY = y;
    return event;
}

class GUIDispatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_Record = dispatchtests::PanelRecord{};
        GetGUIState().hotControl = 0;
        GetCameraRegistry().SetWindowRect(Rectf(0.0f, 0.0f, 320.0f, 240.0f));
        GetInputEventQueue().Clear();
        CreateGUIManager();
    }
    void TearDown() override
    {
        GetInputEventQueue().Clear();
        m_Made.DeleteAll();
    }

    MonoBehaviour* MakePanel()
    {
        GameObject* gameObject = m_Made.Make<GameObject>();
        Transform* transform = m_Made.Make<Transform>();
        gameObject->AddComponentEntry(transform);
        gameObject->Awaken(AwakeMode::LoadedOnDemand);
        transform->Awaken(AwakeMode::LoadedOnDemand);
        gameObject->SetActive(true);
        ScriptingClass klass = FindScriptingClassInAssemblies("Assembly-CSharp.dll", "", "ButtonPanel");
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

    MadeObjects m_Made;
};

// A press and a release over the button, with a move between them and a key press after: the
// button answers clicked once, both mouse events are used and erased, the move and the key stay
// (the move never reaches OnGUI), the last event is kept, and the mouse-used flag handed to the
// scripts' mouse events holds until the repaint.
TEST_F(GUIDispatchTest, AButtonIsClickedByAQueuedPressAndRelease)
{
    MakePanel();
    InputEventQueue& queue = GetInputEventQueue();
    queue.Push(MouseEvent(EventType::MouseDown, 20.0f, 20.0f));
    queue.Push(MouseEvent(EventType::MouseMove, 25.0f, 22.0f));
    queue.Push(MouseEvent(EventType::MouseUp, 30.0f, 25.0f));
    EventRecord key;
    key.type = EventType::KeyDown;
    key.keyCode = 32;
    key.commandName = "kept";
    queue.Push(key);

    GetPlayerLoopHooks().guiProcessInputEvents();
    EXPECT_EQ(s_Record.clicks, 1);
    // Each event comes after a layout pass of its own.
    EXPECT_EQ(s_Record.events, (std::vector<EventType>{EventType::Layout, EventType::MouseDown, EventType::Layout,
                                                        EventType::MouseUp, EventType::Layout, EventType::KeyDown}));
    ASSERT_EQ(queue.Count(), 2);
    EXPECT_EQ(queue.At(0).type, EventType::MouseMove);
    EXPECT_EQ(queue.At(1).type, EventType::KeyDown);
    EXPECT_EQ(GetGUIDispatcher().GetLastEvent().commandName, "kept");
    EXPECT_EQ(GetGUIDispatcher().GetLastEvent().keyCode, 32);
    EXPECT_TRUE(GetPlayerLoopHooks().guiMouseUsed());
    EXPECT_EQ(GetGUIState().hotControl, 0);

    GetPlayerLoopHooks().guiRepaint();
    EXPECT_EQ(s_Record.events.back(), EventType::Repaint);
    EXPECT_FALSE(GetPlayerLoopHooks().guiMouseUsed());
    EXPECT_EQ(s_Record.clicks, 1);
}

TEST_F(GUIDispatchTest, APressAndReleaseOutsideTheButtonStayInTheQueue)
{
    MakePanel();
    InputEventQueue& queue = GetInputEventQueue();
    queue.Push(MouseEvent(EventType::MouseDown, 200.0f, 200.0f));
    queue.Push(MouseEvent(EventType::MouseUp, 200.0f, 200.0f));
    GetGUIDispatcher().ProcessInputEvents();
    EXPECT_EQ(s_Record.clicks, 0);
    EXPECT_EQ(queue.Count(), 2);
    EXPECT_FALSE(GetGUIDispatcher().GetMouseUsed());

    // Pressed inside, released outside: used, but no click.
    queue.Clear();
    queue.Push(MouseEvent(EventType::MouseDown, 20.0f, 20.0f));
    queue.Push(MouseEvent(EventType::MouseUp, 200.0f, 200.0f));
    GetGUIDispatcher().ProcessInputEvents();
    EXPECT_EQ(s_Record.clicks, 0);
    EXPECT_EQ(queue.Count(), 0);
}

TEST_F(GUIDispatchTest, EventsOfUnknownTypeAreIgnored)
{
    MakePanel();
    EventRecord odd;
    odd.type = static_cast<EventType>(99);
    GetInputEventQueue().Push(odd);
    GetGUIDispatcher().ProcessInputEvents();
    EXPECT_TRUE(s_Record.events.empty());
    EXPECT_EQ(GetInputEventQueue().Count(), 1);
}

// The label's and the button's IDs stay the same from the layout pass to the repaint and from
// frame to frame.
TEST_F(GUIDispatchTest, ControlIDsAreStablePerHintAcrossPasses)
{
    MakePanel();
    GUIDispatcher& dispatcher = GetGUIDispatcher();
    for (int frame = 0; frame < 2; ++frame)
    {
        EventRecord layout;
        layout.type = EventType::Layout;
        dispatcher.DispatchEvent(layout);
        dispatcher.Repaint();
    }
    // The explicit layout, then the repaint's own layout pass and the repaint, twice.
    ASSERT_EQ(s_Record.labelIDs.size(), 6u);
    for (int32_t id : s_Record.labelIDs)
        EXPECT_EQ(id, s_Record.labelIDs[0]);

    // In one object's state, asked in a different order, the IDs follow the hints.
    ObjectGUIState objectState;
    GUIState& state = GetGUIState();
    EventRecord layout;
    layout.type = EventType::Layout;
    state.SetEvent(layout);
    state.BeginOnGUI(objectState);
    const int32_t first = GetGUIControlID(state, 1, FocusType::Passive);
    const int32_t second = GetGUIControlID(state, 2, FocusType::Passive);
    state.EndOnGUI();
    EXPECT_NE(first, second);
    EventRecord repaint;
    repaint.type = EventType::Repaint;
    state.SetEvent(repaint);
    state.BeginOnGUI(objectState);
    EXPECT_EQ(GetGUIControlID(state, 2, FocusType::Passive), second) << "a control the layout put later";
    EXPECT_NE(GetGUIControlID(state, 1, FocusType::Passive), first) << "past its place: a fresh ID";
    state.EndOnGUI();
}

TEST(GUIClip, PoppingMoreThanPushedIsLoggedAndChangesNothing)
{
    GUIClipState clip;
    clip.BeginPass(Rectf(0.0f, 0.0f, 100.0f, 100.0f));
    const EventRecord event;
    GUIClipPush(clip, event, Rectf(10.0f, 10.0f, 50.0f, 50.0f), Vector2f(0.0f, 0.0f), false, 0.0f, 0.0f);
    GUIClipPush(clip, event, Rectf(30.0f, 5.0f, 50.0f, 20.0f), Vector2f(0.0f, 0.0f), false, -5.0f, 0.0f);
    // The inner clip is cut by the outer one; its content is scrolled left by 5.
    EXPECT_EQ(clip.GetVisibleRect(), Rectf(40.0f, 15.0f, 20.0f, 20.0f));
    EXPECT_EQ(clip.Unclip(Vector2f(0.0f, 0.0f)), Vector2f(35.0f, 15.0f));
    EXPECT_EQ(clip.Clip(Vector2f(35.0f, 15.0f)), Vector2f(0.0f, 0.0f));
    GUIClipPop(clip, event);
    GUIClipPop(clip, event);
    ConsoleCapture console;
    GUIClipPop(clip, event);
    EXPECT_NE(console.Text().find("GUI Error: You are popping more GUIClips than you are pushing. Make sure they are balanced)"),
              std::string::npos)
        << console.Text();
    EXPECT_EQ(clip.GetDepth(), 1);
    EXPECT_EQ(clip.GetVisibleRect(), Rectf(0.0f, 0.0f, 100.0f, 100.0f));
}

TEST_F(GUIDispatchTest, TheManagerLivesFromCreationToDestruction)
{
    DestroyGUIManager();
    EXPECT_FALSE(GUIManagerExists());
    GetPlayerStartupHooks().createGUIManager();
    EXPECT_TRUE(GUIManagerExists());
    GetPlayerStartupHooks().destroyGUIManager();
    EXPECT_FALSE(GUIManagerExists());
}

// While a request is pending the dialog's game object exists; once none is, the next dispatch
// destroys it.
TEST_F(GUIDispatchTest, APendingAuthorizationRequestKeepsTheDialogObject)
{
    UserAuthorizationState& authorization = GetUserAuthorizationState();
    authorization.requestedKinds = 1;
    ConsoleCapture quiet;
    EventRecord event = MouseEvent(EventType::MouseDown, 1.0f, 1.0f);
    GetGUIDispatcher().DispatchEvent(event);
    const int32_t dialogID = authorization.dialogGameObjectID;
    ASSERT_NE(dialogID, 0);
    auto* dialog = dynamic_cast<GameObject*>(FindObjectByInstanceID(dialogID));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetName(), std::string("UserAuthorizationDialog"));
    EXPECT_NE(dialog->GetTransform(), nullptr);
    GetGUIDispatcher().DispatchEvent(event);
    EXPECT_EQ(authorization.dialogGameObjectID, dialogID) << "kept, not made again";

    authorization.requestedKinds = 0;
    GetGUIDispatcher().DispatchEvent(event);
    EXPECT_EQ(authorization.dialogGameObjectID, 0);
    EXPECT_EQ(FindObjectByInstanceID(dialogID), nullptr);
}
} // namespace
