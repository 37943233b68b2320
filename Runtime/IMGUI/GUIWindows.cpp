#include "Runtime/IMGUI/GUIWindows.h"

#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIControlIDs.h"
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingInvocation.h"

GUIWindowList::Window* GUIWindowList::Find(int32_t id)
{
    for (Window& window : m_Windows)
        if (window.id == id)
            return &window;
    return nullptr;
}

GUIWindowList::Window& GUIWindowList::FindOrAdd(int32_t id, const Rectf& rect, bool& added)
{
    added = false;
    if (Window* window = Find(id))
        return *window;
    added = true;
    m_Windows.push_back(Window{id, rect});
    return m_Windows.back();
}

void GUIWindowList::NoteModal(int32_t id, bool repaint)
{
    if (repaint)
        m_ModalThisRepaint = id;
    m_Modal = id;
}

namespace
{
void RunWindowFunction(int32_t windowID, const Rectf& rect, const GUIWindowFunction& function,
                       ScriptingObject managedStyle, ScriptingObject skin, bool forceRect)
{
    if (function.native != nullptr)
    {
        function.native(windowID, function.userData);
        return;
    }
    const ScriptingMethod call = GetCommonScriptingClasses().callWindowDelegate;
    if (function.managed == nullptr || call == kNullScriptingMethod)
        return;
    ScriptingInvocation invocation(call);
    invocation.AddObject(function.managed);
    invocation.AddInt(windowID);
    invocation.AddObject(skin);
    invocation.AddInt(forceRect ? 1 : 0);
    invocation.AddFloat(rect.width);
    invocation.AddFloat(rect.height);
    invocation.AddObject(managedStyle);
    invocation.InvokeWithoutExceptionOut();
}
} // namespace

Rectf GUIWindow(GUIState& state, int32_t windowID, const Rectf& clientRect, const GUIWindowFunction& function,
                const GUIContent& title, const GUIStyle* style, ScriptingObject managedStyle, ScriptingObject skin,
                bool forceRectOnLayout, bool isModal)
{
    bool added = false;
    GUIWindowList::Window& window = state.windows.FindOrAdd(windowID, clientRect, added);
    const bool forced = forceRectOnLayout && state.GetEventType() == EventType::Layout;
    if (forced)
        window.rect = clientRect;
    const Rectf rect = window.rect;
    // The window's own ID keeps its place among the controls of its owner.
    GetGUIControlIDWithRect(state, kGUIWindowHint, FocusType::Passive, rect);
    if (style != nullptr && state.GetEventType() == EventType::Repaint)
        style->Draw(state, rect, title, false, false, false, false);
    if (isModal)
        state.windows.NoteModal(windowID, state.GetEventType() == EventType::Repaint);
    EventRecord& event = state.GetCurrentEvent();
    // Under a modal window the window's controls see the input event as ignored, and it stays
    // the modal window's.
    const int32_t modal = state.windows.GetModalWindow();
    const EventType heldBack = event.type;
    const bool blocked = !isModal && modal != 0 && modal != windowID && IsGUIInputEvent(heldBack);
    if (blocked)
        event.type = EventType::Ignore;
    GUIClipPush(state.clipState, event, rect, Vector2f(0.0f, 0.0f), false, 0.0f, 0.0f);
    RunWindowFunction(windowID, rect, function, managedStyle, skin, forced);
    GUIClipPop(state.clipState, event);
    if (blocked)
        state.GetCurrentEvent().type = heldBack;
    return rect;
}

Rectf GUIGetWindowRect(GUIState& state, int32_t windowID)
{
    const GUIWindowList::Window* window = state.windows.Find(windowID);
    return window != nullptr ? window->rect : Rectf();
}

void GUIMoveWindow(GUIState& state, int32_t windowID, const Rectf& rect)
{
    if (GUIWindowList::Window* window = state.windows.Find(windowID))
        window->rect = rect;
}
