#include "Classes/KeyboardDelegate.h"

#include "Classes/KestoAppController.h"
#include "Classes/KestoShell.h"
#include "Classes/KestoView.h"
#include "Classes/KestoWindowInput.h"
#include "Kits/Host/HostApplication.h"
#include "Kits/Host/HostNotificationCenter.h"
#include "Kits/Host/HostRunLoop.h"
#include "Platform/iOS/OnScreenKeyboard.h"
#include "Platform/iOS/ShellInterface.h"
#include "Platform/iOS/iPhoneInfo.h"

#include <algorithm>
#include <memory>

bool keyboardInputHiddenRequest = false;
bool keyboardInputHiddenChanged = false;

namespace
{
std::unique_ptr<KeyboardDelegate> g_Instance;
bool g_Constructed = false;

constexpr double kToolbarHeight = 48.0;
constexpr double kFieldHeight = 30.0;
constexpr double kFieldSideSpace = 54.0 + 100.0;
constexpr float kHighDensityDPI = 300.0f;
constexpr double kDenseEditorHeight = 75.0;
constexpr double kEditorHeight = 100.0;
// The status bar is hidden in this system.
constexpr double kStatusBarHeight = 0.0;

// The game view's size in points; the window's when there is none.
void GameViewSize(double& width, double& height)
{
    width = 0.0;
    height = 0.0;
    if (const KestoAppController* controller = GetKestoAppController())
    {
        if (const KestoView* view = controller->GetKestoView())
        {
            width = view->GetBoundsWidth();
            height = view->GetBoundsHeight();
        }
    }
}

const void* GameView()
{
    const KestoAppController* controller = GetKestoAppController();
    return controller != nullptr ? static_cast<const void*>(controller->GetKestoView()) : nullptr;
}

// The keyboard in game-view points: the game view covers the window.
HostRect ToGameView(const HostRect& windowRect)
{
    return windowRect;
}

// A touch that begins on the shown input field's toolbar belongs to it.
const void* KeyboardHitTest(float x, float y)
{
    KeyboardDelegate* keyboard = KeyboardDelegate::InstanceIfExists();
    if (keyboard != nullptr && keyboard->GetFieldToolbar().ContainsPoint(x, y))
        return &keyboard->GetFieldToolbar();
    return nullptr;
}

bool IsAlwaysShownInputType(int64_t type)
{
    // Number pad, phone pad and name-phone pad keep their field.
    return type == 4 || type == 5 || type == 6;
}
} // namespace

double KeyboardEditorHeightForDPI(float dpi)
{
    return dpi > kHighDensityDPI ? kDenseEditorHeight : kEditorHeight;
}

void KeyboardDelegate::Initialize()
{
    if (g_Instance != nullptr)
        KestoShellAssertionFailure("[KeyboardDelegate Initialize] called after creating keyboard");
    g_Instance = std::make_unique<KeyboardDelegate>();
}

KeyboardDelegate& KeyboardDelegate::Instance()
{
    if (g_Instance == nullptr)
        g_Instance = std::make_unique<KeyboardDelegate>();
    return *g_Instance;
}

KeyboardDelegate* KeyboardDelegate::InstanceIfExists()
{
    return g_Instance.get();
}

void KeyboardDelegate::Destroy()
{
    g_Instance.reset();
}

KeyboardDelegate::KeyboardDelegate()
{
    if (g_Constructed)
        KestoShellAssertionFailure("You can have only one instance of KeyboardDelegate");
    g_Constructed = true;

    m_TextView.fontSize = 18.0;
    m_TextView.SetHidden(true);
    m_TextField.SetFrame(HostRect{0.0, 0.0, 0.0, kFieldHeight});
    m_TextField.roundedBorder = true;
    m_TextField.fontSize = 20.0;
    m_TextField.clearButtonWhileEditing = true;
    m_TextField.shouldReturn = [this] { return TextFieldShouldReturn(); };

    m_ViewToolbar.SetFrame(HostRect{0.0, 0.0, 0.0, kToolbarHeight});
    m_ViewToolbar.items = {HostBarItem{HostBarItemKind::Done, [this] { TextInputDone(); }, nullptr},
                           HostBarItem{HostBarItemKind::Cancel, [this] { TextInputCancel(); }, nullptr}};
    m_FieldToolbar.SetHidden(true);
    m_FieldToolbar.items = {HostBarItem{HostBarItemKind::Custom, nullptr, &m_TextField},
                            HostBarItem{HostBarItemKind::Done, [this] { TextInputDone(); }, nullptr},
                            HostBarItem{HostBarItemKind::Cancel, [this] { TextInputCancel(); }, nullptr}};
    KestoSetViewTouchProcessing(&m_FieldToolbar, kKestoViewTouchesIgnored);
    SetKestoTouchHitTest(KeyboardHitTest);

    HostNotificationCenter& center = HostDefaultNotificationCenter();
    m_Observers[0] = center.AddObserver(HostSystemKeyboard::kDidShow, nullptr, [this](const HostNotification& n) {
        KeyboardDidShow(static_cast<const HostRect*>(n.payload));
    });
    m_Observers[1] =
        center.AddObserver(HostSystemKeyboard::kWillHide, nullptr, [this](const HostNotification&) { KeyboardWillHide(); });
    m_Observers[2] = center.AddObserver(HostSystemKeyboard::kDidChangeFrame, nullptr, [this](const HostNotification& n) {
        KeyboardDidChangeFrame(static_cast<const HostRect*>(n.payload));
    });
}

KeyboardDelegate::~KeyboardDelegate()
{
    HostNotificationCenter& center = HostDefaultNotificationCenter();
    for (const uint32_t observer : m_Observers)
        center.RemoveObserver(observer);
    SetKestoTouchHitTest(nullptr);
    KestoRemoveViewTouchProcessing(&m_FieldToolbar);
    g_Constructed = false;
}

void KeyboardDelegate::Show(const KeyboardShowParams& params)
{
    if (m_Active)
        Hide();
    m_InitialText = params.text != nullptr ? params.text : "";
    m_Multiline = params.multiline;
    m_KeyboardType = params.keyboardType;
    HostTextEditor& editor = m_Multiline ? m_TextView : m_TextField;
    if (!m_Multiline)
        m_TextField.placeholder = params.placeholder != nullptr ? params.placeholder : "";
    editor.SetText(m_InitialText);
    editor.keyboardType = params.keyboardType;
    editor.autocorrectionType = params.autocorrectionType;
    editor.secureTextEntry = params.secure;
    editor.keyboardAppearance = params.keyboardAppearance;
    m_InputView = &editor;
    m_EditView = m_Multiline ? &m_ViewToolbar : &m_FieldToolbar;
    ShouldHideInput(keyboardInputHiddenRequest);
    m_Done = false;
    m_Canceled = false;
    m_Active = true;

    // The editor becomes first responder after the script's call has returned.
    KestoAppController* controller = GetKestoAppController();
    if (controller != nullptr && controller->GetApplication() != nullptr)
        controller->GetApplication()->GetRunLoop().PerformOnNextTurn([] {
            if (KeyboardDelegate* keyboard = KeyboardDelegate::InstanceIfExists())
                keyboard->ShowUI();
        });
    else
        ShowUI();
}

void KeyboardDelegate::ShowUI()
{
    if (m_EditView == nullptr || m_InputView == nullptr)
        return;
    double width = 0.0;
    double height = 0.0;
    GameViewSize(width, height);
    if (width > 0.0 && height > 0.0)
        GetHostSystemKeyboard().SetWindowSize(width, height);
    m_EditView->AddToView(GameView() != nullptr ? GameView() : this);
    m_InputView->BecomeFirstResponder();
}

void KeyboardDelegate::KeyboardDidShow(const HostRect* endFrame)
{
    if (endFrame == nullptr || m_InputView == nullptr)
        return;
    const HostRect rect = ToGameView(*endFrame);
    PositionInput(rect, rect.x, rect.y);
    m_Active = true;
}

void KeyboardDelegate::KeyboardDidChangeFrame(const HostRect* endFrame)
{
    m_Active = true;
    if (endFrame == nullptr)
        return;
    const HostRect rect = ToGameView(*endFrame);
    double width = 0.0;
    double height = 0.0;
    GameViewSize(width, height);
    if (height <= 0.0)
        height = GetHostSystemKeyboard().GetWindowHeight();
    if (rect.y < height)
        PositionInput(rect, rect.x, rect.y);
    else
    {
        m_Active = IsInputViewStillEditing();
        if (m_EditView != nullptr)
            m_EditView->SetHidden(true);
    }
}

void KeyboardDelegate::PositionInput(const HostRect& keyboardRect, double x, double y)
{
    const double width = keyboardRect.width;
    if (m_Multiline)
    {
        const double height = KeyboardEditorHeightForDPI(GetScreenDPI());
        m_TextView.SetFrame(HostRect{0.0, y - height, width, height});
    }
    else
    {
        const double statusBar = static_cast<double>(static_cast<unsigned>(kStatusBarHeight));
        m_FieldToolbar.SetFrame(HostRect{0.0, y - kToolbarHeight - statusBar, width, kToolbarHeight});
        HostRect field = m_TextField.GetFrame();
        field.width = width - kFieldSideSpace;
        m_TextField.SetFrame(field);
    }
    m_Area = HostRect{x, y, width, keyboardRect.height};
    UpdateInputHidden();
}

HostRect KeyboardDelegate::QueryArea() const
{
    if (m_EditView == nullptr || m_EditView->IsHidden())
        return m_Area;
    const HostRect& edit = m_EditView->GetFrame();
    const double left = std::min(m_Area.x, edit.x);
    const double top = std::min(m_Area.y, edit.y);
    const double right = std::max(m_Area.x + m_Area.width, edit.x + edit.width);
    const double bottom = std::max(m_Area.y + m_Area.height, edit.y + edit.height);
    return HostRect{left, top, right - left, bottom - top};
}

void KeyboardDelegate::KeyboardWillHide()
{
    m_Area = HostRect();
    if (m_EditView != nullptr)
        m_EditView->SetHidden(true);
    m_Active = IsInputViewStillEditing();
}

void KeyboardDelegate::Hide()
{
    KeyboardWillHide();
    if (m_InputView != nullptr)
        m_InputView->ResignFirstResponder();
    if (m_EditView != nullptr)
        m_EditView->RemoveFromSuperview();
    m_Active = IsInputViewStillEditing();
    m_Done = true;
}

void KeyboardDelegate::ShouldHideInput(bool hide)
{
    m_InputHidden = hide && !IsAlwaysShownInputType(m_KeyboardType) && m_KeyboardType >= 0 && m_KeyboardType <= 7;
}

void KeyboardDelegate::UpdateInputHidden()
{
    if (keyboardInputHiddenChanged)
    {
        ShouldHideInput(keyboardInputHiddenRequest);
        keyboardInputHiddenChanged = false;
    }
    m_TextField.returnKeyType = m_InputHidden ? kHostReturnKeyDone : kHostReturnKeyDefault;
    if (m_Rotating)
        return;
    if (m_Multiline)
        m_ViewToolbar.SetHidden(m_InputHidden);
    if (m_EditView != nullptr)
        m_EditView->SetHidden(m_InputHidden);
}

const std::string& KeyboardDelegate::GetText() const
{
    if (m_Canceled)
        return m_InitialText;
    return m_Multiline ? m_TextView.GetText() : m_TextField.GetText();
}

void KeyboardDelegate::SetText(const std::string& text)
{
    // The editor in use (the single-line one before any keyboard was opened).
    HostTextEditor& editor = m_Multiline ? m_TextView : m_TextField;
    editor.ReplaceAll(text);
    editor.SetText(text);
}

bool KeyboardDelegate::IsInputViewStillEditing() const
{
    return m_InputView != nullptr && m_InputView->IsFirstResponder();
}

bool KeyboardDelegate::TextFieldShouldReturn()
{
    Hide();
    return true;
}

void KeyboardDelegate::TextInputDone()
{
    Hide();
}

void KeyboardDelegate::TextInputCancel()
{
    m_Canceled = true;
    Hide();
}

void KeyboardDelegate::StartReorientation()
{
    KeyboardDelegate* keyboard = InstanceIfExists();
    if (keyboard != nullptr && keyboard->m_Active)
        keyboard->m_Rotating = true;
}

void KeyboardDelegate::FinishReorientation()
{
    KeyboardDelegate* keyboard = InstanceIfExists();
    if (keyboard == nullptr || !keyboard->m_Active)
        return;
    keyboard->m_Rotating = false;
    // The keyboard comes up again laid out for the new orientation.
    double width = 0.0;
    double height = 0.0;
    GameViewSize(width, height);
    if (width > 0.0 && height > 0.0)
        GetHostSystemKeyboard().SetWindowSize(width, height);
    if (keyboard->m_InputView != nullptr)
    {
        keyboard->m_InputView->ResignFirstResponder();
        keyboard->m_InputView->BecomeFirstResponder();
    }
}

void KestoKeyboardShow(int32_t type, bool autocorrection, bool multiline, bool secure, bool alert, const char* text,
                       const char* placeholder)
{
    KeyboardShowParams params;
    params.text = text;
    params.placeholder = placeholder != nullptr ? placeholder : "";
    // The engine's keyboard types 0 to 7 are the system's of the same number.
    params.keyboardType = type >= 0 && type <= 7 ? type : 0;
    params.autocorrectionType = autocorrection ? 0 : 1;
    params.keyboardAppearance = alert ? 1 : 0;
    params.multiline = multiline;
    params.secure = secure;
    KeyboardDelegate::Instance().Show(params);
}

void KestoKeyboardHide()
{
    if (KeyboardDelegate* keyboard = KeyboardDelegate::InstanceIfExists())
        keyboard->Hide();
}

void KestoKeyboardSetText(const char* text)
{
    KeyboardDelegate::Instance().SetText(text != nullptr ? text : "");
}

void KestoKeyboardGetText(std::string& text)
{
    const KeyboardDelegate* keyboard = KeyboardDelegate::InstanceIfExists();
    // Copied into the caller's string, which keeps its room between reads.
    if (keyboard != nullptr)
        text = keyboard->GetText();
    else
        text.clear();
}

bool KestoKeyboardIsActive()
{
    const KeyboardDelegate* keyboard = KeyboardDelegate::InstanceIfExists();
    return keyboard != nullptr && keyboard->IsActive();
}

bool KestoKeyboardIsDone()
{
    const KeyboardDelegate* keyboard = KeyboardDelegate::InstanceIfExists();
    return keyboard != nullptr && keyboard->IsDone();
}

bool KestoKeyboardWasCanceled()
{
    const KeyboardDelegate* keyboard = KeyboardDelegate::InstanceIfExists();
    return keyboard != nullptr && keyboard->IsCanceled();
}

void KestoKeyboardSetInputHidden(bool hidden)
{
    keyboardInputHiddenRequest = hidden;
    keyboardInputHiddenChanged = true;
    KeyboardDelegate* keyboard = KeyboardDelegate::InstanceIfExists();
    if (keyboard != nullptr && keyboard->IsActive())
        keyboard->UpdateInputHidden();
}

void InstallKestoKeyboardFunctions()
{
    KestoKeyboardFunctions functions;
    functions.show = KestoKeyboardShow;
    functions.hide = KestoKeyboardHide;
    functions.setText = KestoKeyboardSetText;
    functions.getText = KestoKeyboardGetText;
    functions.isActive = KestoKeyboardIsActive;
    functions.isDone = KestoKeyboardIsDone;
    functions.wasCanceled = KestoKeyboardWasCanceled;
    functions.setInputHidden = KestoKeyboardSetInputHidden;
    SetKestoKeyboardFunctions(functions);
}
