#include "Platform/iOS/OnScreenKeyboard.h"

namespace
{
KestoKeyboardFunctions g_Keyboard;

bool Ask(bool (*query)())
{
    return query != nullptr && query();
}
} // namespace

void SetKestoKeyboardFunctions(const KestoKeyboardFunctions& functions)
{
    g_Keyboard = functions;
}

const KestoKeyboardFunctions& GetKestoKeyboardFunctions()
{
    return g_Keyboard;
}

OnScreenKeyboard::OnScreenKeyboard(const std::string& text, int32_t type, bool autocorrection, bool multiline,
                                   bool secure, bool alert, const std::string& placeholder)
    : m_KeyboardType(type),
      m_Placeholder(placeholder),
      m_Autocorrection(autocorrection),
      m_Multiline(multiline),
      m_Secure(secure),
      m_Alert(alert)
{
    Show(text.c_str());
}

void OnScreenKeyboard::Show(const char* text) const
{
    if (g_Keyboard.show != nullptr)
        g_Keyboard.show(m_KeyboardType, m_Autocorrection, m_Multiline, m_Secure, m_Alert, text, m_Placeholder.c_str());
}

std::string OnScreenKeyboard::GetText() const
{
    std::string text;
    if (g_Keyboard.getText != nullptr)
        g_Keyboard.getText(text);
    return text;
}

bool OnScreenKeyboard::ReadText()
{
    m_ReadBuffer.clear();
    if (g_Keyboard.getText != nullptr)
        g_Keyboard.getText(m_ReadBuffer);
    if (m_HasReadText && m_ReadBuffer == m_ReadText)
        return false;
    m_HasReadText = true;
    m_ReadText.swap(m_ReadBuffer);
    return true;
}

void OnScreenKeyboard::SetText(const std::string& text)
{
    if (g_Keyboard.setText != nullptr)
        g_Keyboard.setText(text.c_str());
}

bool OnScreenKeyboard::IsActive() const
{
    return Ask(g_Keyboard.isActive);
}

void OnScreenKeyboard::SetActive(bool active)
{
    if (active)
        Show(nullptr);
    else if (g_Keyboard.hide != nullptr)
        g_Keyboard.hide();
}

bool OnScreenKeyboard::IsDone() const
{
    return Ask(g_Keyboard.isDone);
}

bool OnScreenKeyboard::WasCanceled() const
{
    return Ask(g_Keyboard.wasCanceled);
}

void OnScreenKeyboard::SetInputHidden(bool hidden)
{
    if (g_Keyboard.setInputHidden != nullptr)
        g_Keyboard.setInputHidden(hidden);
}

bool OnScreenKeyboard::IsVisible()
{
    return Ask(g_Keyboard.isActive);
}

void OnScreenKeyboard::Hide()
{
    if (g_Keyboard.hide != nullptr)
        g_Keyboard.hide();
}
