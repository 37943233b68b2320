#include "Runtime/IMGUI/GUIDispatcher.h"

#include "Platform/iOS/InputEventQueue.h"
#include "Platform/iOS/InputManager.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Foundation/Utilities/UserAuthorization.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/IMGUI/DrawGUITexture.h"
#include "Runtime/IMGUI/GUIElement.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Mono/ScriptBehaviourLists.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"

#include <memory>

namespace
{
std::unique_ptr<GUIDispatcher> s_Dispatcher;

bool IsGUIMouseEvent(EventType type)
{
    return type == EventType::MouseDown || type == EventType::MouseUp || type == EventType::MouseDrag ||
           type == EventType::ScrollWheel;
}

bool IsKnownEvent(EventType type)
{
    const auto value = static_cast<int32_t>(type);
    return value >= static_cast<int32_t>(EventType::MouseDown) && value <= static_cast<int32_t>(EventType::DragExited);
}
} // namespace

void UpdateUserAuthorizationDialog()
{
    UserAuthorizationState& authorization = GetUserAuthorizationState();
    Object* dialog = authorization.dialogGameObjectID != 0 ? FindObjectByInstanceID(authorization.dialogGameObjectID) : nullptr;
    if (authorization.requestedKinds != 0)
    {
        if (dialog != nullptr)
            return;
        GameObject* created = CreateGameObjectWithComponents("UserAuthorizationDialog", "Transform", nullptr);
        if (created == nullptr)
            return;
        std::string error;
        if (AddComponentByName(*created, "UserAuthorizationDialog", &error) == nullptr)
            ReportLogMessage(("The authorization dialog could not be shown: " + error).c_str(), 0, __FILE__, __LINE__,
                             kLogModeError, created->GetInstanceID());
        authorization.dialogGameObjectID = created->GetInstanceID();
        return;
    }
    if (dialog != nullptr)
        DestroyObjectChecked(dialog, true);
    authorization.dialogGameObjectID = 0;
}

bool GUIDispatcher::DispatchEvent(EventRecord& event)
{
    if (!IsKnownEvent(event.type))
        return false;
    UpdateUserAuthorizationDialog();
    GUIState& state = GetGUIState();
    state.SetScreenRect(GetCameraScreenRectForGUI(nullptr));
    if (event.type != EventType::Layout && event.type != EventType::Used)
    {
        // Every event is preceded by a layout pass, in which the behaviours that lay out
        // measure what the event's pass then places.
        EventRecord layout = event;
        layout.type = EventType::Layout;
        state.SetEvent(layout);
        DoGUIOnScriptBehaviours(0, true);
    }
    state.SetEvent(event);
    const bool used = DoGUIOnScriptBehaviours(0) || state.GetEventType() == EventType::Used;
    if (used)
        event.type = EventType::Used;
    return used;
}

void GUIDispatcher::ProcessInputEvents(InputEventQueue& queue)
{
    const int32_t count = queue.Count();
    if (count == 0)
        return;
    m_LastEvent = queue.At(count - 1);
    // The queue is the input layer's; behaviours may push to it while they run, so only the
    // events there at the start are dispatched.
    for (int32_t i = 0; i < count && i < queue.Count(); ++i)
    {
        EventRecord& event = queue.At(i);
        if (event.type == EventType::MouseMove)
            continue;
        const EventType type = event.type;
        if (DispatchEvent(event) && IsGUIMouseEvent(type))
            m_MouseUsed = true;
    }
    if (GetGUIState().mouseUsed)
        m_MouseUsed = true;
    for (int32_t i = std::min(count, queue.Count()) - 1; i >= 0; --i)
    {
        if (queue.At(i).type == EventType::Used)
            queue.EraseAt(i);
    }
}

void GUIDispatcher::ProcessInputEvents()
{
    ProcessInputEvents(GetInputEventQueue());
}

void GUIDispatcher::Repaint()
{
    if (InputManager* input = GetInputManagerIfExists())
        input->resetRequested = false;
    EventRecord repaint;
    repaint.type = EventType::Repaint;
    repaint.mousePositionX = m_LastEvent.mousePositionX;
    repaint.mousePositionY = m_LastEvent.mousePositionY;
    if (GfxDevice* device = GetCurrentGfxDevice())
    {
        const Rectf screen = GetCameraScreenRectForGUI(nullptr);
        if (screen.width > 0.0f && screen.height > 0.0f)
            device->SetViewport(0, 0, static_cast<int>(screen.width), static_cast<int>(screen.height));
    }
    // The modal window of the next events is the one this repaint shows.
    GetGUIState().windows.BeginRepaint();
    DispatchEvent(repaint);
    GetGUIState().windows.EndRepaint();
    m_MouseUsed = false;
    GetGUIState().mouseUsed = false;
}

void CreateGUIManager()
{
    if (!s_Dispatcher)
        s_Dispatcher = std::make_unique<GUIDispatcher>();
}

void DestroyGUIManager()
{
    s_Dispatcher.reset();
    ForgetGUIMaterials();
}

bool GUIManagerExists()
{
    return s_Dispatcher != nullptr;
}

GUIDispatcher& GetGUIDispatcher()
{
    CreateGUIManager();
    return *s_Dispatcher;
}
