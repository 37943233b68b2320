#include "Runtime/Text/GUIDispatcher.h"

#include <memory>

namespace
{
std::unique_ptr<GUIDispatcher> s_Dispatcher;

bool IsMouseEvent(GUIEventType type)
{
    return type == GUIEventType::MouseDown || type == GUIEventType::MouseUp || type == GUIEventType::MouseDrag;
}
} // namespace

void GUIDispatcher::ProcessInputEvents()
{
    // Handlers may queue further events; those wait for the next frame.
    std::vector<GUIEvent> events;
    events.swap(m_Events);
    for (const GUIEvent& event : events)
    {
        const bool used = m_EventHandler != nullptr && m_EventHandler(event);
        if (used && IsMouseEvent(event.type))
            m_MouseUsed = true;
    }
}

void GUIDispatcher::Repaint()
{
    if (m_RepaintHandler != nullptr)
        m_RepaintHandler();
    m_MouseUsed = false;
}

void CreateGUIManager()
{
    if (!s_Dispatcher)
        s_Dispatcher = std::make_unique<GUIDispatcher>();
}

void DestroyGUIManager()
{
    s_Dispatcher.reset();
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
