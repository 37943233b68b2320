#include "Runtime/IMGUI/GUIState.h"

#include "Runtime/Mono/ObjectGUIState.h"

namespace
{
bool IsMouseEvent(EventType type)
{
    return type == EventType::MouseDown || type == EventType::MouseUp || type == EventType::MouseDrag ||
           type == EventType::ScrollWheel;
}

void FreeControlIDs(void* list)
{
    delete static_cast<GUIControlIDList*>(list);
}
} // namespace

bool IsGUIInputEvent(EventType type)
{
    return IsMouseEvent(type) || type == EventType::KeyDown || type == EventType::KeyUp;
}

EventType GUIState::GetEventTypeForControl(int32_t controlID) const
{
    const EventType type = m_Event.type;
    if (!enabled && IsGUIInputEvent(type))
        return EventType::Ignore;
    if (hotControl != 0 && hotControl != controlID && IsMouseEvent(type))
        return EventType::Ignore;
    return type;
}

void GUIState::BeginOnGUI(ObjectGUIState& objectState)
{
    m_ObjectState = &objectState;
    if (objectState.layoutCache == nullptr)
    {
        objectState.layoutCache = new GUIControlIDList();
        objectState.freeLayoutCache = &FreeControlIDs;
    }
    GetControlIDs().BeginPass();
    clipState.BeginPass(m_ScreenRect);
    changed = false;
    keyboardControl = objectState.keyboardControl != 0 ? objectState.keyboardControl : keyboardControl;
}

void GUIState::EndOnGUI()
{
    GetControlIDs().EndPass(m_Event.type == EventType::Layout);
    if (m_ObjectState != nullptr)
        m_ObjectState->keyboardControl = keyboardControl;
    m_ObjectState = nullptr;
    clipState.EndPass();
}

void GUIState::ClearAfterException()
{
    m_ObjectState = nullptr;
    clipState.EndPass();
}

GUIControlIDList& GUIState::GetControlIDs()
{
    if (m_ObjectState != nullptr && m_ObjectState->layoutCache != nullptr)
        return *static_cast<GUIControlIDList*>(m_ObjectState->layoutCache);
    return m_FreeControlIDs;
}

GUIState& GetGUIState()
{
    // Lives for the process: the GUI state is reached from any pass, also during shutdown.
    static GUIState& state = *new GUIState;
    return state;
}
