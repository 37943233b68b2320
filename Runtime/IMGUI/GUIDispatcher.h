#pragma once

#include "Platform/iOS/EventRecord.h"

class InputEventQueue;
class Object;

// The immediate-mode GUI's share of the frame: the frame's input events go through every
// behaviour with OnGUI before the scripts' Update, and the repaint event draws over everything
// after the cameras. The dispatcher remembers whether the GUI used the mouse in the events it
// dispatched (the scripts' mouse events are sent only for clicks the GUI did not take); the
// repaint clears it. Main thread only.
class GUIDispatcher
{
public:
    // Keeps a copy of the queue's last event, dispatches every event but mouse moves in queue
    // order, then erases, back to front, the events that became used.
    void ProcessInputEvents(InputEventQueue& queue);
    void ProcessInputEvents();
    // Clears the input manager's reset request and sends a repaint event.
    void Repaint();
    // Sends one event through the OnGUI behaviours (the event's type changes to used when a
    // control takes it); whether one used it. Events of unknown type are ignored.
    bool DispatchEvent(EventRecord& event);

    bool GetMouseUsed() const { return m_MouseUsed; }
    const EventRecord& GetLastEvent() const { return m_LastEvent; }

private:
    EventRecord m_LastEvent;
    bool m_MouseUsed = false;
};

// The GUI manager: made at engine start, destroyed at clean-up. GetGUIDispatcher makes one when
// there is none, so a frame never finds it missing.
void CreateGUIManager();
void DestroyGUIManager();
bool GUIManagerExists();
GUIDispatcher& GetGUIDispatcher();

// While a user-authorisation request is pending, a game object with a Transform and the
// "UserAuthorizationDialog" script exists; without one it is destroyed. Run at the start of
// every dispatch pass.
void UpdateUserAuthorizationDialog();
