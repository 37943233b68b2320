#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class HostNotificationCenter;

// Text editing as the platform's UI offers it to the shell: single- and multi-line editors, a
// toolbar with Done and Cancel items, the first responder, and the system keyboard that comes
// up while an editor is first responder. The keyboard posts its notifications with its end
// frame in window points: by default a 216-point keyboard along the bottom of the window.
// Typed text comes from SDL's text input or from injection (HostInput's text and keyboard
// events). Main thread only.

struct HostRect
{
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
    bool operator==(const HostRect&) const = default;
};

// A rectangle over a parent view (by identity), hidden or shown.
class HostControl
{
public:
    virtual ~HostControl() = default;
    const HostRect& GetFrame() const { return m_Frame; }
    void SetFrame(const HostRect& frame) { m_Frame = frame; }
    bool IsHidden() const { return m_Hidden; }
    void SetHidden(bool hidden) { m_Hidden = hidden; }
    // Null while the control is on no view.
    const void* GetSuperview() const { return m_Superview; }
    void AddToView(const void* view) { m_Superview = view; }
    void RemoveFromSuperview() { m_Superview = nullptr; }
    // Shown on a view, and every part of it within the rectangle's bounds.
    bool ContainsPoint(double x, double y) const;

private:
    HostRect m_Frame;
    bool m_Hidden = false;
    const void* m_Superview = nullptr;
};

// System values, numbered as the platform numbers them.
constexpr int64_t kHostReturnKeyDefault = 0;
constexpr int64_t kHostReturnKeyDone = 9;

class HostTextEditor : public HostControl
{
public:
    explicit HostTextEditor(bool multiline) : m_Multiline(multiline) {}
    ~HostTextEditor() override;

    bool IsMultiline() const { return m_Multiline; }
    const std::string& GetText() const { return m_Text; }
    void SetText(const std::string& text) { m_Text = text; }
    // Selects the whole text and types the new one over it.
    void ReplaceAll(const std::string& text) { m_Text = text; }
    std::string placeholder;
    int64_t keyboardType = 0;
    int64_t autocorrectionType = 0;
    int64_t keyboardAppearance = 0;
    int64_t returnKeyType = kHostReturnKeyDefault;
    bool secureTextEntry = false;
    double fontSize = 17.0;
    bool clearButtonWhileEditing = false;
    bool roundedBorder = false;
    // Return in a single-line editor: answers whether the editor accepts it.
    std::function<bool()> shouldReturn;

    // Brings the system keyboard up for this editor (the previous responder resigns).
    void BecomeFirstResponder();
    void ResignFirstResponder();
    bool IsFirstResponder() const;
    // Typed text goes to the end.
    void Type(const std::string& text) { m_Text += text; }

private:
    bool m_Multiline;
    std::string m_Text;
};

enum class HostBarItemKind
{
    Done,
    Cancel,
    // A control shown in the bar (the single-line editor).
    Custom,
};

struct HostBarItem
{
    HostBarItemKind kind = HostBarItemKind::Done;
    std::function<void()> action;
    HostControl* custom = nullptr;
};

class HostToolbar : public HostControl
{
public:
    HostToolbar();
    ~HostToolbar() override;
    std::vector<HostBarItem> items;
};

// The system keyboard of the window.
class HostSystemKeyboard
{
public:
    static constexpr double kHeight = 216.0;

    // Notification names; the payload is the end frame (a const HostRect*).
    static constexpr const char* kDidShow = "HostKeyboardDidShowNotification";
    static constexpr const char* kWillHide = "HostKeyboardWillHideNotification";
    static constexpr const char* kDidChangeFrame = "HostKeyboardDidChangeFrameNotification";

    // The window the keyboard comes up in, and where it posts (the default centre unless set).
    void SetWindowSize(double width, double height);
    double GetWindowHeight() const { return m_WindowHeight; }
    void SetNotificationCenter(HostNotificationCenter* center) { m_Center = center; }
    HostTextEditor* GetFirstResponder() const { return m_Responder; }
    const HostRect& GetFrame() const { return m_Frame; }
    bool IsShown() const { return m_Responder != nullptr; }

    // What a user does: types text, presses Return, taps a toolbar item (of a shown toolbar on
    // a view), or the keyboard moves (a y at or below the window's height takes it off screen).
    void TypeText(const std::string& text);
    void PressReturn();
    bool TapToolbarItem(HostBarItemKind kind);
    void MoveTo(double y);

    // Used by the editors.
    void Show(HostTextEditor& editor);
    void Dismiss(HostTextEditor& editor);
    void Forget(HostTextEditor& editor);
    void Register(HostToolbar& toolbar);
    void Unregister(HostToolbar& toolbar);

private:
    void Post(const char* name);

    double m_WindowWidth = 320.0;
    double m_WindowHeight = 480.0;
    HostRect m_Frame;
    HostTextEditor* m_Responder = nullptr;
    HostNotificationCenter* m_Center = nullptr;
    std::vector<HostToolbar*> m_Toolbars;
};

HostSystemKeyboard& GetHostSystemKeyboard();

// Whether the machine's own keyboard reaches the application: a desktop window takes its keys,
// so text fields edit in place there and the on-screen keyboard stays for runs without one (a
// touch screen, a run without a window). The window reports it when it opens and closes.
void HostSetHardwareKeyboard(bool present);
bool HostHasHardwareKeyboard();
