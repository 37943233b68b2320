#pragma once

#include "Platform/iOS/EventRecord.h"
#include "Runtime/Foundation/Math/ColorRGBA.h"
#include "Runtime/Foundation/Math/Rect.h"
#include "Runtime/IMGUI/GUIClip.h"
#include "Runtime/IMGUI/GUIControlIDs.h"
#include "Runtime/IMGUI/GUIWindows.h"

#include <cstdint>

struct ObjectGUIState;

// The single state of the immediate-mode GUI: the event being handled, colours and flags the
// controls read, the clip stack of the pass, and what lives across passes (the hot control, the
// windows). Main thread only.
class GUIState
{
public:
    int32_t keyboardControl = 0;
    ColorRGBAf color{1.0f, 1.0f, 1.0f, 1.0f};
    ColorRGBAf backgroundColor{1.0f, 1.0f, 1.0f, 1.0f};
    ColorRGBAf contentColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool enabled = true;
    bool changed = false;
    bool mouseUsed = false;
    int32_t depth = 0;
    // The control that holds the mouse between its press and release; kept across passes.
    int32_t hotControl = 0;
    GUIClipState clipState;
    GUIWindowList windows;

    // The event every control of this pass reads and may mark used.
    EventRecord& GetCurrentEvent() { return m_Event; }
    void SetEvent(const EventRecord& event) { m_Event = event; }
    EventType GetEventType() const { return m_Event.type; }
    // The event type as one control sees it: while another control is hot, mouse events are
    // not its own; while the GUI is disabled, input events are ignored.
    EventType GetEventTypeForControl(int32_t controlID) const;
    // Marks the current event used.
    void UseEvent() { m_Event.type = EventType::Used; }
    Vector2f GetMousePosition() const { return Vector2f(m_Event.mousePositionX, m_Event.mousePositionY); }

    // The screen the GUI draws in (pixels, y down from the top); set by the dispatcher per pass.
    void SetScreenRect(const Rectf& rect) { m_ScreenRect = rect; }
    const Rectf& GetScreenRect() const { return m_ScreenRect; }

    // One object's pass: its own state (control IDs of its last layout) becomes current and the
    // clip stack starts at the screen with unit scale; ending pops it, or clears it after an
    // exception.
    void BeginOnGUI(ObjectGUIState& objectState);
    void EndOnGUI();
    void ClearAfterException();

    GUIControlIDList& GetControlIDs();

private:
    EventRecord m_Event;
    Rectf m_ScreenRect;
    ObjectGUIState* m_ObjectState = nullptr;
    // Controls drawn outside any object's pass (the GUI layer, tests).
    GUIControlIDList m_FreeControlIDs;
};

GUIState& GetGUIState();

// A mouse press, release, drag or scroll, or a key press or release.
bool IsGUIInputEvent(EventType type);
