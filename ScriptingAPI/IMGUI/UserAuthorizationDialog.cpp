#include "ScriptingAPI/IMGUI/UserAuthorizationDialog.h"

#include "Kits/ClassLibrary/System/Delegate.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Application/Application.h"
#include "ScriptingAPI/Application/Screen.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/IMGUI/GUI.h"
#include "ScriptingAPI/IMGUI/GUILayout.h"
#include "ScriptingAPI/IMGUI/GUISkin.h"
#include "ScriptingAPI/IMGUI/GUIStyle.h"
#include "ScriptingAPI/IMGUI/GUIStyleState.h"
#include "ScriptingAPI/IMGUI/RectOffset.h"
#include "ScriptingAPI/Text/TextEnums.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(UserAuthorizationDialog, "KestoEngine.dll", "KestoEngine", "UserAuthorizationDialog", MonoBehaviour, lintra::kClassPublic)
    LINTRA_FIELD(windowRect, lintra::kFieldPrivate)
    LINTRA_FIELD(warningIcon, lintra::kFieldPrivate)
LINTRA_END()
// clang-format on

namespace
{
constexpr Color kDialogTextColour(0.9f, 0.9f, 0.9f, 1.0f);
constexpr Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);
constexpr int32_t kRequestTextSize = 13;

lintra::String* DialogText(const char* text)
{
    return lintra::NewStringUTF8(text);
}

Texture2D* BuiltinTexture(const char* name)
{
    return lintra::As<Texture2D>(
        Resources::GetBuiltinResource(TypeObjectOf<Texture2D>(), DialogText(name)));
}

RectOffset* Offset(int32_t left, int32_t right, int32_t top, int32_t bottom)
{
    auto* offset = lintra::New<RectOffset>(&lintra::ClassStorage<RectOffset>());
    offset->ctor(left, right, top, bottom);
    return offset;
}

void SetState(GUIStyleState* state, const char* background, Color textColour)
{
    if (background != nullptr)
        state->set_background(BuiltinTexture(background));
    state->set_textColor(textColour);
}

// The dialog's own look, independent of whatever skin the game made current.
GUISkin* MakeDialogSkin()
{
    GUISkin* skin = lintra::NotNull(lintra::As<GUISkin>(ScriptableObject::CreateInstance(DialogText("GUISkin"))));

    GUIStyle* box = skin->get_box();
    SetState(box->get_normal(), "GameSkin/box.png", kDialogTextColour);
    box->set_padding(Offset(6, 6, 4, 4));
    box->set_border(Offset(6, 6, 6, 6));
    box->set_margin(Offset(4, 4, 4, 4));

    GUIStyle* button = skin->get_button();
    SetState(button->get_normal(), "GameSkin/button.png", kDialogTextColour);
    SetState(button->get_hover(), "GameSkin/button hover.png", kWhite);
    SetState(button->get_active(), "GameSkin/button active.png", kDialogTextColour);
    button->set_border(Offset(6, 6, 6, 6));
    button->set_padding(Offset(8, 8, 4, 4));
    button->set_margin(Offset(4, 4, 4, 4));

    GUIStyle* label = skin->get_label();
    SetState(label->get_normal(), nullptr, kDialogTextColour);
    label->set_padding(Offset(6, 6, 4, 4));
    label->set_margin(Offset(4, 4, 4, 4));
    label->set_alignment(TextAnchor::UpperLeft);
    // The built-in font is wider than the one the window's size was chosen for: at its own size
    // the request's lines run past the window's edge.
    label->set_fontSize(kRequestTextSize);

    GUIStyle* window = skin->get_window();
    SetState(window->get_normal(), "GameSkin/window.png", kWhite);
    window->set_border(Offset(8, 8, 18, 8));
    window->set_padding(Offset(8, 8, 20, 5));
    window->set_alignment(TextAnchor::UpperCenter);
    window->set_contentOffset(Vector2(0.0f, -18.0f));
    return skin;
}

// A vertical group between flexible spaces, as both columns of the dialog's box are laid out.
template <class Contents>
void PaddedColumn(Contents contents)
{
    GUILayout::FlexibleSpace();
    GUILayout::BeginVertical(nullptr);
    GUILayout::FlexibleSpace();
    contents();
    GUILayout::FlexibleSpace();
    GUILayout::EndVertical();
}
} // namespace

const char* UserAuthorizationRequestText(int32_t mode)
{
    switch (mode)
    {
    case 1:
        return "The content on this site would like to use\nyour computer's web camera. The images\nfrom your web "
               "camera may be recorded.";
    case 2:
        return "The content on this site would like to use\nyour computer's microphone. The sounds\nfrom your "
               "microphone may be recorded.";
    case 3:
        return "The content on this site would like to use your\ncomputer's web camera and microphone.\nThese images "
               "and sounds may be recorded.";
    default:
        return nullptr;
    }
}

void UserAuthorizationDialog::Start()
{
    LINTRA_FRAME_AT(&UserAuthorizationDialog::Start, "UserAuthorizationDialog.cs", 16);
    warningIcon = BuiltinTexture("WarningSign.psd");
    const int32_t screenWidth = Screen::get_width(), screenHeight = Screen::get_height();
    if (screenWidth < width || screenHeight < height)
    {
        Debug::LogError(DialogText("Screen is to small to display authorization dialog. Authorization denied."));
        Application::ReplyToUserAuthorizationRequest(false);
    }
    windowRect = Rect(static_cast<float>(screenWidth / 2 - 192), static_cast<float>(screenHeight / 2 - 77),
                      static_cast<float>(width), static_cast<float>(height));
}

void UserAuthorizationDialog::OnGUI()
{
    LINTRA_FRAME_AT(&UserAuthorizationDialog::OnGUI, "UserAuthorizationDialog.cs", 28);
    GUISkin* previous = GUI::get_skin();
    GUI::set_skin(MakeDialogSkin());
    windowRect = GUI::Window(0, windowRect,
                             System::NewDelegate<GUI::WindowFunction, &UserAuthorizationDialog::DoUserAuthorizationDialog>(this),
                             DialogText(kUserAuthorizationDialogTitle));
    GUI::set_skin(previous);
}

void UserAuthorizationDialog::DoUserAuthorizationDialog(int32_t /*windowID*/)
{
    LINTRA_FRAME_AT(&UserAuthorizationDialog::DoUserAuthorizationDialog, "UserAuthorizationDialog.cs", 82);
    const int32_t mode = static_cast<int32_t>(Application::GetUserAuthorizationRequestMode());
    GUILayout::FlexibleSpace();
    GUI::set_backgroundColor(Color(0.9f, 0.9f, 0.9f, 0.7f));
    GUILayout::BeginHorizontal(GUIStyle::op_Implicit(DialogText("box")), nullptr);
    PaddedColumn([this] { GUILayout::Label(warningIcon, nullptr); });
    const char* text = UserAuthorizationRequestText(mode);
    if (text == nullptr)
    {
        // Nothing more to show; the open group is closed so that the window's layout balances.
        GUILayout::EndHorizontal();
        return;
    }
    PaddedColumn([text] { GUILayout::Label(DialogText(text), nullptr); });
    GUILayout::FlexibleSpace();
    GUILayout::EndHorizontal();
    GUILayout::FlexibleSpace();
    GUI::set_backgroundColor(kWhite);

    GUILayout::BeginHorizontal(nullptr);
    if (GUILayout::Button(DialogText("Deny"), nullptr))
        Application::ReplyToUserAuthorizationRequest(false);
    GUILayout::FlexibleSpace();
    if (GUILayout::Button(DialogText("Always Allow for this Site"), nullptr))
        Application::ReplyToUserAuthorizationRequest(true, true);
    GUILayout::Space(5.0f);
    if (GUILayout::Button(DialogText("Allow"), nullptr))
        Application::ReplyToUserAuthorizationRequest(true);
    GUILayout::EndHorizontal();
    GUILayout::FlexibleSpace();
}

void LinkUserAuthorizationDialogClasses()
{
}
} // namespace KestoEngine
