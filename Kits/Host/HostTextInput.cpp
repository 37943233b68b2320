#include "Kits/Host/HostTextInput.h"

#include "Kits/Host/HostNotificationCenter.h"

#include <SDL2/SDL.h>

#include <algorithm>

bool HostControl::ContainsPoint(double x, double y) const
{
    return m_Superview != nullptr && !m_Hidden && x >= m_Frame.x && y >= m_Frame.y && x < m_Frame.x + m_Frame.width &&
           y < m_Frame.y + m_Frame.height;
}

HostTextEditor::~HostTextEditor()
{
    GetHostSystemKeyboard().Forget(*this);
}

void HostTextEditor::BecomeFirstResponder()
{
    GetHostSystemKeyboard().Show(*this);
}

void HostTextEditor::ResignFirstResponder()
{
    GetHostSystemKeyboard().Dismiss(*this);
}

bool HostTextEditor::IsFirstResponder() const
{
    return GetHostSystemKeyboard().GetFirstResponder() == this;
}

HostToolbar::HostToolbar()
{
    GetHostSystemKeyboard().Register(*this);
}

HostToolbar::~HostToolbar()
{
    GetHostSystemKeyboard().Unregister(*this);
}

void HostSystemKeyboard::SetWindowSize(double width, double height)
{
    m_WindowWidth = width;
    m_WindowHeight = height;
}

void HostSystemKeyboard::Post(const char* name)
{
    HostNotification notification;
    notification.name = name;
    notification.object = this;
    notification.payload = &m_Frame;
    (m_Center != nullptr ? *m_Center : HostDefaultNotificationCenter()).Post(notification);
}

void HostSystemKeyboard::Show(HostTextEditor& editor)
{
    if (m_Responder == &editor)
        return;
    if (m_Responder != nullptr)
        Dismiss(*m_Responder);
    m_Responder = &editor;
    m_Frame = HostRect{0.0, m_WindowHeight - kHeight, m_WindowWidth, kHeight};
    // A window's text input (and the platform's own input methods) only runs while editing.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        SDL_StartTextInput();
    Post(kDidShow);
    Post(kDidChangeFrame);
}

void HostSystemKeyboard::Dismiss(HostTextEditor& editor)
{
    if (m_Responder != &editor)
        return;
    m_Frame = HostRect{0.0, m_WindowHeight, m_WindowWidth, kHeight};
    Post(kWillHide);
    m_Responder = nullptr;
    // With the machine's keyboard, text input stays on for the fields that edit in place.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && !HostHasHardwareKeyboard())
        SDL_StopTextInput();
    Post(kDidChangeFrame);
}

void HostSystemKeyboard::Forget(HostTextEditor& editor)
{
    if (m_Responder == &editor)
        m_Responder = nullptr;
}

void HostSystemKeyboard::Register(HostToolbar& toolbar)
{
    m_Toolbars.push_back(&toolbar);
}

void HostSystemKeyboard::Unregister(HostToolbar& toolbar)
{
    m_Toolbars.erase(std::remove(m_Toolbars.begin(), m_Toolbars.end(), &toolbar), m_Toolbars.end());
}

void HostSystemKeyboard::TypeText(const std::string& text)
{
    if (m_Responder != nullptr)
        m_Responder->Type(text);
}

void HostSystemKeyboard::PressReturn()
{
    if (m_Responder == nullptr)
        return;
    if (m_Responder->IsMultiline())
        m_Responder->Type("\n");
    else if (m_Responder->shouldReturn)
        m_Responder->shouldReturn();
}

bool HostSystemKeyboard::TapToolbarItem(HostBarItemKind kind)
{
    for (HostToolbar* toolbar : m_Toolbars)
    {
        if (toolbar->GetSuperview() == nullptr || toolbar->IsHidden())
            continue;
        for (const HostBarItem& item : toolbar->items)
        {
            if (item.kind == kind && item.action)
            {
                // The action may change the toolbars.
                const std::function<void()> action = item.action;
                action();
                return true;
            }
        }
    }
    return false;
}

void HostSystemKeyboard::MoveTo(double y)
{
    if (m_Responder == nullptr)
        return;
    m_Frame.y = y;
    Post(kDidChangeFrame);
}

namespace
{
bool g_HardwareKeyboard = false;
} // namespace

void HostSetHardwareKeyboard(bool present)
{
    g_HardwareKeyboard = present;
    if (present && SDL_WasInit(SDL_INIT_VIDEO) != 0)
        SDL_StartTextInput();
}

bool HostHasHardwareKeyboard()
{
    return g_HardwareKeyboard;
}

HostSystemKeyboard& GetHostSystemKeyboard()
{
    static HostSystemKeyboard s_Keyboard;
    return s_Keyboard;
}
