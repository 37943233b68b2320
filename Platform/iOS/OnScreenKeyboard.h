#pragma once

#include <cstdint>
#include <string>

// The engine object behind one script TouchScreenKeyboard. It keeps what the keyboard was
// opened with and asks the shell's keyboard for everything else; only one keyboard is on
// screen at a time, and opening a new one ends the old one. Main thread only.

// The shell's keyboard functions, installed by the shell at launch. Until then (or for a null
// entry) queries answer false and "", and the rest does nothing.
struct KestoKeyboardFunctions
{
    void (*show)(int32_t type, bool autocorrection, bool multiline, bool secure, bool alert, const char* text,
                 const char* placeholder) = nullptr;
    void (*hide)() = nullptr;
    void (*setText)(const char* text) = nullptr;
    void (*getText)(std::string& text) = nullptr;
    bool (*isActive)() = nullptr;
    bool (*isDone)() = nullptr;
    bool (*wasCanceled)() = nullptr;
    void (*setInputHidden)(bool hidden) = nullptr;
};
void SetKestoKeyboardFunctions(const KestoKeyboardFunctions& functions);
const KestoKeyboardFunctions& GetKestoKeyboardFunctions();

class OnScreenKeyboard
{
public:
    // Shows the keyboard at once; `type` is the engine's TouchScreenKeyboardType (0 to 7).
    OnScreenKeyboard(const std::string& text, int32_t type, bool autocorrection, bool multiline, bool secure,
                     bool alert, const std::string& placeholder);
    // Does not hide the keyboard.
    ~OnScreenKeyboard() = default;

    std::string GetText() const;
    // Reads the shell's text into the keyboard's own buffers, which keep their room, so a read
    // allocates nothing once the longest text was held. True on the first read and whenever the
    // text differs from the one read before: a caller's copy of that one is still good otherwise.
    bool ReadText();
    const std::string& GetReadText() const { return m_ReadText; }
    void SetText(const std::string& text);
    bool IsActive() const;
    // Opening again starts a fresh, empty edit with the stored settings.
    void SetActive(bool active);
    bool IsDone() const;
    bool WasCanceled() const;

    static void SetInputHidden(bool hidden);
    static bool IsVisible();
    static void Hide();

    int32_t GetKeyboardType() const { return m_KeyboardType; }
    const std::string& GetPlaceholder() const { return m_Placeholder; }

private:
    void Show(const char* text) const;

    int32_t m_KeyboardType = 0;
    std::string m_Placeholder;
    bool m_Autocorrection = false;
    bool m_Multiline = false;
    bool m_Secure = false;
    bool m_Alert = false;
    bool m_HasReadText = false;
    std::string m_ReadText;
    std::string m_ReadBuffer;
};
