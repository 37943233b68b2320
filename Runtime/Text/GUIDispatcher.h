#pragma once

#include <vector>

// The immediate-mode GUI's share of the frame: the frame's input events are dispatched through
// the GUI before the scripts' Update, and the repaint event draws over everything after the
// cameras. The dispatcher remembers whether the GUI used the mouse in the events it dispatched
// (the scripts' mouse events are sent only for clicks the GUI did not take); the repaint clears
// it. Main thread only.

enum class GUIEventType
{
    MouseDown,
    MouseUp,
    MouseDrag,
    KeyDown,
    KeyUp,
};

struct GUIEvent
{
    GUIEventType type = GUIEventType::MouseDown;
    float x = 0.0f;
    float y = 0.0f;
    int keyCode = 0;
};

// Handles one event; true when the GUI used it.
using GUIEventHandler = bool (*)(const GUIEvent& event);
using GUIRepaintHandler = void (*)();

class GUIDispatcher
{
public:
    void QueueEvent(const GUIEvent& event) { m_Events.push_back(event); }
    // Dispatches and empties the queued events.
    void ProcessInputEvents();
    void Repaint();
    bool GetMouseUsed() const { return m_MouseUsed; }

    void SetEventHandler(GUIEventHandler handler) { m_EventHandler = handler; }
    void SetRepaintHandler(GUIRepaintHandler handler) { m_RepaintHandler = handler; }

private:
    std::vector<GUIEvent> m_Events;
    GUIEventHandler m_EventHandler = nullptr;
    GUIRepaintHandler m_RepaintHandler = nullptr;
    bool m_MouseUsed = false;
};

// The GUI manager: made at engine start, destroyed at clean-up. GetGUIDispatcher makes one when
// there is none, so a frame never finds it missing.
void CreateGUIManager();
void DestroyGUIManager();
bool GUIManagerExists();
GUIDispatcher& GetGUIDispatcher();
