#pragma once

#include "Runtime/Foundation/Math/Rect.h"
#include "Runtime/Mono/ScriptingBackend.h"

#include <cstdint>
#include <string>
#include <vector>

class GUIState;
class GUIStyle;
struct GUIContent;

// What a window runs for its contents: a native function, or a managed window delegate called
// through the managed GUI's window entry point.
struct GUIWindowFunction
{
    void (*native)(int32_t windowID, void* userData) = nullptr;
    void* userData = nullptr;
    ScriptingObject managed = nullptr;
};

// The windows the GUI has seen, by ID, with the rectangle each keeps between passes.
class GUIWindowList
{
public:
    struct Window
    {
        int32_t id = 0;
        Rectf rect;
    };
    Window* Find(int32_t id);
    Window& FindOrAdd(int32_t id, const Rectf& rect, bool& added);
    void Clear()
    {
        m_Windows.clear();
        m_Modal = m_ModalThisRepaint = 0;
    }

    // The modal window: the one a modal call ran in the last repaint, or since. While there is
    // one, the other windows get no input event; one no repaint ran is gone.
    void BeginRepaint() { m_ModalThisRepaint = 0; }
    void EndRepaint() { m_Modal = m_ModalThisRepaint; }
    void NoteModal(int32_t id, bool repaint);
    int32_t GetModalWindow() const { return m_Modal; }

private:
    std::vector<Window> m_Windows;
    int32_t m_Modal = 0;
    int32_t m_ModalThisRepaint = 0;
};

// A window: its rectangle is the client rectangle the first time (and on layout passes when
// forced), afterwards the one it keeps (moved by GUIMoveWindow). On repaint the style draws it
// with the title; then its function runs with the window's rectangle as clip. Answers the
// window's rectangle. A managed style and skin are handed to the managed entry point as given.
// A modal window takes the input events: while it is shown, the functions of the other windows
// see them as ignored.
Rectf GUIWindow(GUIState& state, int32_t windowID, const Rectf& clientRect, const GUIWindowFunction& function,
                const GUIContent& title, const GUIStyle* style, ScriptingObject managedStyle, ScriptingObject skin,
                bool forceRectOnLayout, bool isModal);
// The rectangle of the window with the ID; a zero rectangle for an unknown window.
Rectf GUIGetWindowRect(GUIState& state, int32_t windowID);
void GUIMoveWindow(GUIState& state, int32_t windowID, const Rectf& rect);
