#pragma once

#include "Kits/Host/HostTextInput.h"

#include <cstdint>
#include <string>

// The shell's keyboard controller: one object for the whole run that owns a single-line and a
// multi-line editor, shows the one a request needs with its toolbar over the game view, makes
// it first responder so the system keyboard comes up, follows the keyboard's frame and keeps
// text, done and canceled for the engine to poll. Main thread only.

struct KeyboardShowParams
{
    const char* text = nullptr;
    const char* placeholder = "";
    // System values (the engine's maps onto them through KestoKeyboardShow).
    int64_t keyboardType = 0;
    int64_t autocorrectionType = 0;
    int64_t keyboardAppearance = 0;
    bool multiline = false;
    bool secure = false;
};

class KeyboardDelegate
{
public:
    // Once, while the application launches; a second call fails the shell's assertion.
    static void Initialize();
    // The controller, made on first use.
    static KeyboardDelegate& Instance();
    // Null before any use.
    static KeyboardDelegate* InstanceIfExists();
    // Ends the controller with the application controller that launched it.
    static void Destroy();
    static void StartReorientation();
    static void FinishReorientation();

    KeyboardDelegate();
    ~KeyboardDelegate();
    KeyboardDelegate(const KeyboardDelegate&) = delete;
    KeyboardDelegate& operator=(const KeyboardDelegate&) = delete;

    void Show(const KeyboardShowParams& params);
    void ShowUI();
    void Hide();
    void UpdateInputHidden();
    void PositionInput(const HostRect& keyboardRect, double x, double y);
    HostRect QueryArea() const;
    const std::string& GetText() const;
    void SetText(const std::string& text);
    void ShouldHideInput(bool hide);
    bool IsInputViewStillEditing() const;
    bool IsActive() const { return m_Active; }
    bool IsDone() const { return m_Done; }
    bool IsCanceled() const { return m_Canceled; }

    // Notifications and editor callbacks.
    void KeyboardDidShow(const HostRect* endFrame);
    void KeyboardWillHide();
    void KeyboardDidChangeFrame(const HostRect* endFrame);
    bool TextFieldShouldReturn();
    void TextInputDone();
    void TextInputCancel();

    HostTextEditor& GetTextView() { return m_TextView; }
    HostTextEditor& GetTextField() { return m_TextField; }
    HostToolbar& GetViewToolbar() { return m_ViewToolbar; }
    HostToolbar& GetFieldToolbar() { return m_FieldToolbar; }
    bool IsInputHidden() const { return m_InputHidden; }
    bool IsMultiline() const { return m_Multiline; }

private:
    HostTextEditor m_TextView{true};
    HostTextEditor m_TextField{false};
    HostTextEditor* m_InputView = nullptr;
    HostToolbar* m_EditView = nullptr;
    HostToolbar m_ViewToolbar;
    HostToolbar m_FieldToolbar;
    HostRect m_Area;
    std::string m_InitialText;
    int64_t m_KeyboardType = 0;
    bool m_Multiline = false;
    bool m_Rotating = false;
    bool m_InputHidden = false;
    bool m_Active = false;
    bool m_Done = false;
    bool m_Canceled = false;
    uint32_t m_Observers[3] = {};
};

// The multi-line editor's height in points over a screen of the given density: smaller on
// dense screens.
double KeyboardEditorHeightForDPI(float dpi);

// The script's wish to hide the input field, and whether it changed since it was applied.
extern bool keyboardInputHiddenRequest;
extern bool keyboardInputHiddenChanged;

// The shell's keyboard functions for the engine (installed at launch).
extern "C" {
void KestoKeyboardShow(int32_t type, bool autocorrection, bool multiline, bool secure, bool alert, const char* text,
                       const char* placeholder);
void KestoKeyboardHide();
void KestoKeyboardSetText(const char* text);
void KestoKeyboardGetText(std::string& text);
bool KestoKeyboardIsActive();
bool KestoKeyboardIsDone();
bool KestoKeyboardWasCanceled();
void KestoKeyboardSetInputHidden(bool hidden);
}
// Hands the functions above to the engine.
void InstallKestoKeyboardFunctions();
