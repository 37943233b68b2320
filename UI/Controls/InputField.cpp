#include "UI/Controls/InputField.h"

#include "Kits/ClassLibrary/System/Char.h"
#include "Kits/ClassLibrary/System/Enum.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/Application/Application.h"
#include "ScriptingAPI/Application/Input.h"
#include "ScriptingAPI/Canvas/RectTransform.h"
#include "ScriptingAPI/Core/ScriptAttributes.h"
#include "ScriptingAPI/IMGUI/GUIContent.h"
#include "ScriptingAPI/IMGUI/GUIEnums.h"
#include "ScriptingAPI/IMGUI/TextEditor.h"
#include "ScriptingAPI/Text/Font.h"
#include "ScriptingAPI/Text/TextGenerator.h"
#include "UI/Core/SetPropertyUtility.h"
#include "UI/Core/Text.h"
#include "UI/EventSystems/BaseEventData.h"
#include "UI/EventSystems/EventInterfaces.h"
#include "UI/EventSystems/PointerEventData.h"
#include "ScriptingAPI/Canvas/CanvasRenderer.h"
#include "ScriptingAPI/Core/YieldInstructions.h"
#include "UI/UIAssembly.h"

#include <algorithm>
#include <string>

namespace KestoEngine::UI
{
// Stored as their underlying int, so that the fields of these types are kept with the field.
static const lintra::ClassDefinition& s_ContentType = lintra::DefineValueType<InputField::ContentType>(
    kUIAssembly, "KestoEngine.UI", "InputField/ContentType", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());
static const bool s_ContentTypeNames = System::EnumMembers::DefineNames<InputField::ContentType>({{"Standard", InputField::ContentType::Standard}, {"Autocorrected", InputField::ContentType::Autocorrected}, {"IntegerNumber", InputField::ContentType::IntegerNumber}, {"DecimalNumber", InputField::ContentType::DecimalNumber}, {"Alphanumeric", InputField::ContentType::Alphanumeric}, {"Name", InputField::ContentType::Name}, {"EmailAddress", InputField::ContentType::EmailAddress}, {"Password", InputField::ContentType::Password}, {"Pin", InputField::ContentType::Pin}, {"Custom", InputField::ContentType::Custom}});
static const lintra::ClassDefinition& s_InputType = lintra::DefineValueType<InputField::InputType>(
    kUIAssembly, "KestoEngine.UI", "InputField/InputType", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());
static const bool s_InputTypeNames = System::EnumMembers::DefineNames<InputField::InputType>({{"Standard", InputField::InputType::Standard}, {"AutoCorrect", InputField::InputType::AutoCorrect}, {"Password", InputField::InputType::Password}});
static const lintra::ClassDefinition& s_CharacterValidation = lintra::DefineValueType<InputField::CharacterValidation>(
    kUIAssembly, "KestoEngine.UI", "InputField/CharacterValidation", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());
static const bool s_CharacterValidationNames = System::EnumMembers::DefineNames<InputField::CharacterValidation>({{"None", InputField::CharacterValidation::None}, {"Integer", InputField::CharacterValidation::Integer}, {"Decimal", InputField::CharacterValidation::Decimal}, {"Alphanumeric", InputField::CharacterValidation::Alphanumeric}, {"Name", InputField::CharacterValidation::Name}, {"EmailAddress", InputField::CharacterValidation::EmailAddress}});
static const lintra::ClassDefinition& s_LineType = lintra::DefineValueType<InputField::LineType>(
    kUIAssembly, "KestoEngine.UI", "InputField/LineType", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());
static const bool s_LineTypeNames = System::EnumMembers::DefineNames<InputField::LineType>({{"SingleLine", InputField::LineType::SingleLine}, {"MultiLineSubmit", InputField::LineType::MultiLineSubmit}, {"MultiLineNewline", InputField::LineType::MultiLineNewline}});

namespace
{
lintra::Object* RequireRect()
{
    return RequireComponent::New(TypeObjectOf<RectTransform>());
}

using System::StringMembers::View;

lintra::String* FromUnits(std::u16string_view units)
{
    return lintra::NewString(units.data(), static_cast<int32_t>(units.size()));
}

int32_t Length(lintra::String* text)
{
    return text == nullptr ? 0 : text->length;
}

bool Holds(std::u16string_view text, char16_t c)
{
    return text.find(c) != std::u16string_view::npos;
}

bool IsSeparator(char16_t c)
{
    return std::find(std::begin(InputField::kSeparators), std::end(InputField::kSeparators), c) !=
           std::end(InputField::kSeparators);
}

bool IsAsciiLetterOrDigit(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

// The character of `text` at `index` clamped into it (callers ensure it is not empty).
char16_t ClampedAt(std::u16string_view text, int32_t index)
{
    return text[static_cast<size_t>(std::clamp(index, 0, static_cast<int32_t>(text.size()) - 1))];
}
} // namespace

using SubmitEvent = InputField::SubmitEvent;
using OnChangeEvent = InputField::OnChangeEvent;
using OnValidateInput = InputField::OnValidateInput;

// clang-format off
LINTRA_CLASS(SubmitEvent, kUIAssembly, "KestoEngine.UI", "InputField/SubmitEvent", Events::KestoEvent<lintra::String*>,
             lintra::kClassPublic | lintra::kClassSerializable)
    LINTRA_CTOR(ctor)
LINTRA_END()

LINTRA_CLASS(OnChangeEvent, kUIAssembly, "KestoEngine.UI", "InputField/OnChangeEvent", Events::KestoEvent<lintra::String*>,
             lintra::kClassPublic | lintra::kClassSerializable)
    LINTRA_CTOR(ctor)
LINTRA_END()

LINTRA_CLASS(OnValidateInput, kUIAssembly, "KestoEngine.UI", "InputField/OnValidateInput", System::MulticastDelegate,
             lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_METHOD(Invoke, lintra::kMethodPublic | lintra::kMethodVirtual)
LINTRA_END()

LINTRA_CLASS(InputField, kUIAssembly, "KestoEngine.UI", "InputField", Selectable, lintra::kClassPublic)
    LINTRA_ATTR_OBJECT(RequireComponent, &RequireRect)
    LINTRA_IMPLEMENTS(EventSystems::IPointerClickHandler)
    LINTRA_IMPLEMENTS(EventSystems::IBeginDragHandler)
    LINTRA_IMPLEMENTS(EventSystems::IDragHandler)
    LINTRA_IMPLEMENTS(EventSystems::IEndDragHandler)
    LINTRA_IMPLEMENTS(EventSystems::IUpdateSelectedHandler)
    LINTRA_IMPLEMENTS(EventSystems::ISubmitHandler)
    LINTRA_IMPLEMENTS(ICanvasElement)
    LINTRA_STATIC_FIELD(m_Keyboard, lintra::kFieldFamily)
    LINTRA_FIELD(m_TextComponent, lintra::kFieldFamily) LINTRA_ATTR(SerializeField) LINTRA_ATTR(FormerlySerializedAsAttribute, "text")
    LINTRA_FIELD(m_Placeholder, lintra::kFieldFamily) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_ContentType, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_InputType, lintra::kFieldFamily) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_AsteriskChar, lintra::kFieldFamily) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_KeyboardType, lintra::kFieldFamily) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_LineType, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_HideMobileInput, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_CharacterValidation, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_CharacterLimit, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_EndEdit, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField) LINTRA_ATTR(FormerlySerializedAsAttribute, "onSubmit")
    LINTRA_FIELD(m_OnValueChange, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField) LINTRA_ATTR(FormerlySerializedAsAttribute, "onValueChange")
    LINTRA_FIELD(m_OnValidateInput, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_SelectionColor, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_Text, lintra::kFieldFamily) LINTRA_ATTR(SerializeField) LINTRA_ATTR(FormerlySerializedAsAttribute, "mValue")
    LINTRA_FIELD(m_CaretBlinkRate, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_CaretPosition, lintra::kFieldFamily)
    LINTRA_FIELD(m_CaretSelectPosition, lintra::kFieldFamily)
    LINTRA_FIELD(caretRectTrans, lintra::kFieldPrivate)
    LINTRA_FIELD(m_CursorVerts, lintra::kFieldFamily)
    LINTRA_FIELD(m_InputTextCache, lintra::kFieldPrivate)
    LINTRA_FIELD(m_CachedInputRenderer, lintra::kFieldFamily)
    LINTRA_FIELD(m_ShouldActivateNextUpdate, lintra::kFieldPrivate)
    LINTRA_FIELD(m_AllowInput, lintra::kFieldPrivate)
    LINTRA_FIELD(m_UpdateDrag, lintra::kFieldPrivate)
    LINTRA_FIELD(m_DragPositionOutOfBounds, lintra::kFieldPrivate)
    LINTRA_FIELD(m_CaretVisible, lintra::kFieldFamily)
    LINTRA_FIELD(m_WasCanceled, lintra::kFieldPrivate)
    LINTRA_FIELD(m_HasDoneFocusTransition, lintra::kFieldPrivate)
    LINTRA_FIELD(m_OriginalText, lintra::kFieldPrivate)
    LINTRA_FIELD(m_ProcessingEvent, lintra::kFieldPrivate)
    LINTRA_FIELD(m_DrawStart, lintra::kFieldFamily)
    LINTRA_FIELD(m_DrawEnd, lintra::kFieldFamily)
    LINTRA_FIELD(m_BlinkStartTime, lintra::kFieldPrivate)
    LINTRA_FIELD(m_BlickCoroutine, lintra::kFieldPrivate)
    LINTRA_FIELD(m_DragCoroutine, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Vbo, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_text, lintra::kMethodPublic)
    LINTRA_METHOD(set_text, lintra::kMethodPublic)
    LINTRA_METHOD(get_isFocused, lintra::kMethodPublic)
    LINTRA_METHOD(get_wasCanceled, lintra::kMethodPublic)
    LINTRA_METHOD(ActivateInputField, lintra::kMethodPublic)
    LINTRA_METHOD(DeactivateInputField, lintra::kMethodPublic)
    LINTRA_METHOD(MoveTextStart, lintra::kMethodPublic)
    LINTRA_METHOD(MoveTextEnd, lintra::kMethodPublic)
    LINTRA_METHOD(ProcessEvent, lintra::kMethodPublic)
    LINTRA_METHOD(ScreenToLocal, lintra::kMethodPublic)
    LINTRA_METHOD(UpdateLabel, lintra::kMethodFamily)
    LINTRA_METHOD(MarkGeometryAsDirty, lintra::kMethodPrivate)
    LINTRA_VIRTUAL(LateUpdate, lintra::kMethodFamily)
    LINTRA_VIRTUAL(Rebuild, lintra::kMethodPublic)
    LINTRA_METHOD(IsDestroyed, lintra::kMethodPublic)
    LINTRA_METHOD(get_transform, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnEnable, lintra::kMethodFamily)
    LINTRA_VIRTUAL(OnDisable, lintra::kMethodFamily)
    LINTRA_VIRTUAL(OnSelect, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnDeselect, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnPointerClick, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnSubmit, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnUpdateSelected, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnPointerDown, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnBeginDrag, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnDrag, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnEndDrag, lintra::kMethodPublic)
    LINTRA_VIRTUAL(DoStateTransition, lintra::kMethodFamily)
LINTRA_END()
// clang-format on

TouchScreenKeyboard* InputField::m_Keyboard = nullptr;

void LinkInputFieldClasses()
{
}

void SubmitEvent::ctor()
{
    Events::KestoEvent<lintra::String*>::ctor();
}

SubmitEvent* SubmitEvent::New()
{
    auto* event = lintra::New<SubmitEvent>(&lintra::ClassStorage<SubmitEvent>());
    event->ctor();
    return event;
}

void OnChangeEvent::ctor()
{
    Events::KestoEvent<lintra::String*>::ctor();
}

OnChangeEvent* OnChangeEvent::New()
{
    auto* event = lintra::New<OnChangeEvent>(&lintra::ClassStorage<OnChangeEvent>());
    event->ctor();
    return event;
}

void InputField::ctor()
{
    m_TextComponent = nullptr;
    m_Placeholder = nullptr;
    m_ContentType = ContentType::Standard;
    m_InputType = InputType::Standard;
    m_AsteriskChar = u'*';
    m_KeyboardType = TouchScreenKeyboardType::Default;
    m_LineType = LineType::SingleLine;
    m_HideMobileInput = false;
    m_CharacterValidation = CharacterValidation::None;
    m_CharacterLimit = 0;
    m_EndEdit = SubmitEvent::New();
    m_OnValueChange = OnChangeEvent::New();
    m_OnValidateInput = nullptr;
    m_SelectionColor = Color(168.0f / 255.0f, 206.0f / 255.0f, 1.0f, 192.0f / 255.0f);
    m_Text = System::StringMembers::Empty();
    m_CaretBlinkRate = 1.7f;
    m_CaretPosition = 0;
    m_CaretSelectPosition = 0;
    caretRectTrans = nullptr;
    m_CursorVerts = nullptr;
    m_InputTextCache = nullptr;
    m_CachedInputRenderer = nullptr;
    m_ShouldActivateNextUpdate = false;
    m_AllowInput = false;
    m_UpdateDrag = false;
    m_DragPositionOutOfBounds = false;
    m_CaretVisible = false;
    m_WasCanceled = false;
    m_HasDoneFocusTransition = false;
    m_OriginalText = System::StringMembers::Empty();
    m_ProcessingEvent = lintra::New<Event>(&lintra::ClassStorage<Event>());
    m_ProcessingEvent->ctor();
    m_DrawStart = 0;
    m_DrawEnd = 0;
    m_BlinkStartTime = 0.0f;
    m_BlickCoroutine = nullptr;
    m_DragCoroutine = nullptr;
    m_Vbo = lintra::List<UIVertex>::New();
    Selectable::ctor();
}

bool InputField::KeyboardSupported()
{
    // With the machine's keyboard (a desktop window) the field edits in place as on a desktop;
    // the on-screen keyboard is for touch.
    return TouchScreenKeyboard::get_isSupported() && !TouchScreenKeyboard::HardwareKeyboardPresent();
}

bool InputField::InPlaceEditing()
{
    return !KeyboardSupported();
}

// --- Settings

lintra::String* InputField::get_text()
{
    if (m_Keyboard != nullptr && m_Keyboard->get_active() && KeyboardSupported())
        return m_Keyboard->get_text();
    return m_Text;
}

void InputField::set_text(lintra::String* value)
{
    // A null text would be dereferenced by every later edit; the empty string clears the field.
    if (value == nullptr)
        value = System::StringMembers::Empty();
    if (System::StringMembers::Equals(get_text(), value))
        return;
    m_Text = value;
    if (m_Keyboard != nullptr)
        m_Keyboard->set_text(m_Text);
    if (m_CaretPosition > m_Text->length)
    {
        m_CaretPosition = m_Text->length;
        m_CaretSelectPosition = m_Text->length;
    }
    SendOnValueChangedAndUpdateLabel();
}

void InputField::set_characterLimit(int32_t value)
{
    SetPropertyUtility::SetStruct(m_CharacterLimit, value);
}

void InputField::set_asteriskChar(char16_t value)
{
    SetPropertyUtility::SetStruct(m_AsteriskChar, value);
}

void InputField::set_selectionColor(Color value)
{
    SetPropertyUtility::SetColor(m_SelectionColor, value);
}

void InputField::set_caretBlinkRate(float value)
{
    if (SetPropertyUtility::SetStruct(m_CaretBlinkRate, value) && m_AllowInput)
        SetCaretActive();
}

void InputField::set_contentType(ContentType value)
{
    if (SetPropertyUtility::SetStruct(m_ContentType, value))
        EnforceContentType();
}

void InputField::set_lineType(LineType value)
{
    if (SetPropertyUtility::SetStruct(m_LineType, value))
        SetToCustomIfContentTypeIsNot({ContentType::Standard, ContentType::Autocorrected});
}

void InputField::set_inputType(InputType value)
{
    if (SetPropertyUtility::SetStruct(m_InputType, value))
        SetToCustom();
}

void InputField::set_keyboardType(TouchScreenKeyboardType value)
{
    if (SetPropertyUtility::SetStruct(m_KeyboardType, value))
        SetToCustom();
}

void InputField::set_characterValidation(CharacterValidation value)
{
    if (SetPropertyUtility::SetStruct(m_CharacterValidation, value))
        SetToCustom();
}

bool InputField::get_shouldHideMobileInput()
{
    switch (Application::get_platform())
    {
    case RuntimePlatform::IPhonePlayer:
    case RuntimePlatform::Android:
    case RuntimePlatform::BB10Player:
        return m_HideMobileInput;
    default:
        return true;
    }
}

void InputField::set_shouldHideMobileInput(bool value)
{
    SetPropertyUtility::SetStruct(m_HideMobileInput, value);
}

void InputField::EnforceContentType()
{
    struct Preset
    {
        bool singleLine;
        InputType input;
        TouchScreenKeyboardType keyboard;
        CharacterValidation validation;
    };
    using K = TouchScreenKeyboardType;
    using V = CharacterValidation;
    Preset preset;
    switch (m_ContentType)
    {
    case ContentType::Standard:
        preset = {false, InputType::Standard, K::Default, V::None};
        break;
    case ContentType::Autocorrected:
        preset = {false, InputType::AutoCorrect, K::Default, V::None};
        break;
    case ContentType::IntegerNumber:
        preset = {true, InputType::Standard, K::NumberPad, V::Integer};
        break;
    case ContentType::DecimalNumber:
        preset = {true, InputType::Standard, K::NumbersAndPunctuation, V::Decimal};
        break;
    case ContentType::Alphanumeric:
        preset = {true, InputType::Standard, K::ASCIICapable, V::Alphanumeric};
        break;
    case ContentType::Name:
        preset = {true, InputType::Standard, K::Default, V::Name};
        break;
    case ContentType::EmailAddress:
        preset = {true, InputType::Standard, K::EmailAddress, V::EmailAddress};
        break;
    case ContentType::Password:
        preset = {true, InputType::Password, K::Default, V::None};
        break;
    case ContentType::Pin:
        preset = {true, InputType::Password, K::NumberPad, V::Integer};
        break;
    default:
        return;
    }
    if (preset.singleLine)
        m_LineType = LineType::SingleLine;
    m_InputType = preset.input;
    m_KeyboardType = preset.keyboard;
    m_CharacterValidation = preset.validation;
}

void InputField::SetToCustom()
{
    if (m_ContentType != ContentType::Custom)
        set_contentType(ContentType::Custom);
}

void InputField::SetToCustomIfContentTypeIsNot(std::initializer_list<ContentType> allowed)
{
    if (m_ContentType == ContentType::Custom)
        return;
    if (std::find(allowed.begin(), allowed.end(), m_ContentType) == allowed.end())
        SetToCustom();
}

lintra::String* InputField::get_clipboard()
{
    TextEditor* editor = TextEditor::New();
    editor->Paste();
    return editor->get_content()->get_text();
}

void InputField::set_clipboard(lintra::String* value)
{
    TextEditor* editor = TextEditor::New();
    editor->set_content(GUIContent::New(value));
    editor->OnFocus();
    editor->Copy();
}

// --- Caret model

void InputField::ClampPos(int32_t& pos)
{
    pos = std::clamp(pos, 0, Length(get_text()));
}

int32_t InputField::get_caretPosition()
{
    return m_CaretPosition + Length(Input::get_compositionString());
}

void InputField::set_caretPosition(int32_t value)
{
    m_CaretPosition = value;
    ClampPos(m_CaretPosition);
}

int32_t InputField::get_caretSelectPos()
{
    return m_CaretSelectPosition + Length(Input::get_compositionString());
}

void InputField::set_caretSelectPos(int32_t value)
{
    m_CaretSelectPosition = value;
    ClampPos(m_CaretSelectPosition);
}

// --- Editing

InputField::EditState InputField::KeyPressed(Event* evt)
{
    const int32_t modifiers = evt->get_modifiers();
    const RuntimePlatform platform = Application::get_platform();
    const bool macLike = platform == RuntimePlatform::OSXEditor || platform == RuntimePlatform::OSXPlayer ||
                         platform == RuntimePlatform::OSXWebPlayer;
    const int32_t controlBit = static_cast<int32_t>(macLike ? EventModifiers::Command : EventModifiers::Control);
    const bool ctrl = (modifiers & controlBit) != 0;
    const bool shift = (modifiers & static_cast<int32_t>(EventModifiers::Shift)) != 0;

    switch (evt->get_keyCode())
    {
    case 8: // Backspace
        Backspace();
        return EditState::Continue;
    case 127: // Delete
        ForwardSpace();
        return EditState::Continue;
    case 278: // Home
        MoveTextStart(shift);
        return EditState::Continue;
    case 279: // End
        MoveTextEnd(shift);
        return EditState::Continue;
    case 97: // A
        if (ctrl)
        {
            SelectAll();
            return EditState::Continue;
        }
        break;
    case 99: // C
        if (ctrl)
        {
            set_clipboard(GetSelectedString());
            return EditState::Continue;
        }
        break;
    case 118: // V
        if (ctrl)
        {
            Append(get_clipboard());
            return EditState::Continue;
        }
        break;
    case 120: // X
        if (ctrl)
        {
            set_clipboard(GetSelectedString());
            Delete();
            SendOnValueChangedAndUpdateLabel();
            return EditState::Continue;
        }
        break;
    case 276: // LeftArrow
        MoveLeft(shift, ctrl);
        return EditState::Continue;
    case 275: // RightArrow
        MoveRight(shift, ctrl);
        return EditState::Continue;
    case 273: // UpArrow
        MoveUp(shift, true);
        return EditState::Continue;
    case 274: // DownArrow
        MoveDown(shift, true);
        return EditState::Continue;
    case 13:  // Return
    case 271: // KeypadEnter
        if (m_LineType != LineType::MultiLineNewline)
            return EditState::Finish;
        break;
    case 27: // Escape
        m_WasCanceled = true;
        return EditState::Finish;
    default:
        break;
    }

    char16_t c = evt->get_character();
    if (!get_multiLine() && c == u'\t')
        return EditState::Continue;
    if (c == 3 || c == u'\r')
        c = u'\n';
    if (IsValidChar(c))
        Append(c);
    if (c == 0 && !System::StringMembers::IsNullOrEmpty(Input::get_compositionString()))
        UpdateLabel();
    return EditState::Continue;
}

bool InputField::IsValidChar(char16_t c)
{
    if (c == 127)
        return false;
    if (c == u'\t' || c == u'\n')
        return true;
    return lintra::NotNull(m_TextComponent->get_font())->HasCharacter(c);
}

void InputField::Append(lintra::String* input)
{
    if (!InPlaceEditing())
        return;
    const std::u16string_view units = View(input);
    for (char16_t c : units)
    {
        if (c >= u' ')
            Append(c);
    }
}

void InputField::Append(char16_t input)
{
    if (!InPlaceEditing())
        return;
    if (m_OnValidateInput != nullptr)
        input = m_OnValidateInput->Invoke(get_text(), get_caretPosition(), input);
    else if (m_CharacterValidation != CharacterValidation::None)
        input = Validate(get_text(), get_caretPosition(), input);
    if (input == 0)
        return;
    Insert(input);
}

void InputField::Insert(char16_t c)
{
    Delete();
    if (m_CharacterLimit > 0 && Length(get_text()) >= m_CharacterLimit)
        return;
    std::u16string content(View(m_Text));
    const size_t at = static_cast<size_t>(std::clamp(m_CaretPosition, 0, static_cast<int32_t>(content.size())));
    content.insert(content.begin() + static_cast<std::ptrdiff_t>(at), c);
    m_Text = FromUnits(content);
    const int32_t after = get_caretPosition() + 1;
    set_caretSelectPos(after);
    set_caretPosition(after);
    SendOnValueChanged();
}

void InputField::Delete()
{
    if (get_caretPosition() == get_caretSelectPos())
        return;
    const std::u16string_view content = View(get_text());
    const int32_t low = std::clamp(std::min(get_caretPosition(), get_caretSelectPos()), 0, Length(get_text()));
    const int32_t high = std::clamp(std::max(get_caretPosition(), get_caretSelectPos()), 0, Length(get_text()));
    std::u16string kept(content.substr(0, static_cast<size_t>(low)));
    kept += content.substr(static_cast<size_t>(high));
    m_Text = FromUnits(kept);
    if (get_caretPosition() < get_caretSelectPos())
        set_caretSelectPos(get_caretPosition());
    else
        set_caretPosition(get_caretSelectPos());
}

void InputField::Backspace()
{
    if (get_hasSelection())
    {
        Delete();
    }
    else
    {
        if (get_caretPosition() <= 0)
            return;
        const std::u16string_view content = View(get_text());
        const size_t at = static_cast<size_t>(std::min(get_caretPosition(), Length(get_text())));
        std::u16string kept(content.substr(0, at - 1));
        kept += content.substr(at);
        m_Text = FromUnits(kept);
        const int32_t before = get_caretPosition() - 1;
        set_caretSelectPos(before);
        set_caretPosition(before);
    }
    SendOnValueChangedAndUpdateLabel();
}

void InputField::ForwardSpace()
{
    if (get_hasSelection())
    {
        Delete();
    }
    else
    {
        if (get_caretPosition() >= Length(get_text()))
            return;
        std::u16string content(View(get_text()));
        content.erase(static_cast<size_t>(std::max(get_caretPosition(), 0)), 1);
        m_Text = FromUnits(content);
    }
    SendOnValueChangedAndUpdateLabel();
}

lintra::String* InputField::GetSelectedString()
{
    if (!get_hasSelection())
        return System::StringMembers::Empty();
    const int32_t length = Length(get_text());
    const int32_t low = std::clamp(std::min(get_caretPosition(), get_caretSelectPos()), 0, length);
    const int32_t high = std::clamp(std::max(get_caretPosition(), get_caretSelectPos()), 0, length);
    return FromUnits(View(get_text()).substr(static_cast<size_t>(low), static_cast<size_t>(high - low)));
}

void InputField::SelectAll()
{
    set_caretPosition(Length(get_text()));
    set_caretSelectPos(0);
}

void InputField::MoveTextStart(bool shift)
{
    if (shift)
    {
        set_caretSelectPos(0);
    }
    else
    {
        set_caretPosition(0);
        set_caretSelectPos(get_caretPosition());
    }
    UpdateLabel();
}

void InputField::MoveTextEnd(bool shift)
{
    const int32_t end = Length(get_text());
    if (shift)
    {
        set_caretSelectPos(end);
    }
    else
    {
        set_caretPosition(end);
        set_caretSelectPos(get_caretPosition());
    }
    UpdateLabel();
}

void InputField::MoveLeft(bool shift, bool ctrl)
{
    if (get_hasSelection() && !shift)
    {
        const int32_t low = std::min(get_caretPosition(), get_caretSelectPos());
        set_caretSelectPos(low);
        set_caretPosition(low);
        return;
    }
    const int32_t position = ctrl ? FindtPrevWordBegin() : get_caretSelectPos() - 1;
    if (!shift)
        set_caretPosition(position);
    set_caretSelectPos(position);
}

void InputField::MoveRight(bool shift, bool ctrl)
{
    if (get_hasSelection() && !shift)
    {
        const int32_t high = std::max(get_caretPosition(), get_caretSelectPos());
        set_caretSelectPos(high);
        set_caretPosition(high);
        return;
    }
    const int32_t position = ctrl ? FindtNextWordBegin() : get_caretSelectPos() + 1;
    if (!shift)
        set_caretPosition(position);
    set_caretSelectPos(position);
}

void InputField::MoveUp(bool shift, bool goToFirstChar)
{
    if (get_hasSelection() && !shift)
    {
        const int32_t low = std::min(get_caretPosition(), get_caretSelectPos());
        set_caretSelectPos(low);
        set_caretPosition(low);
    }
    const int32_t position = get_multiLine() ? LineUpCharacterPosition(get_caretSelectPos(), goToFirstChar) : 0;
    if (!shift)
        set_caretPosition(position);
    set_caretSelectPos(position);
}

void InputField::MoveDown(bool shift, bool goToLastChar)
{
    if (get_hasSelection() && !shift)
    {
        const int32_t high = std::max(get_caretPosition(), get_caretSelectPos());
        set_caretSelectPos(high);
        set_caretPosition(high);
    }
    const int32_t position =
        get_multiLine() ? LineDownCharacterPosition(get_caretSelectPos(), goToLastChar) : Length(get_text());
    if (!shift)
        set_caretPosition(position);
    set_caretSelectPos(position);
}

char16_t InputField::Validate(lintra::String* text, int32_t pos, char16_t ch)
{
    if (m_CharacterValidation == CharacterValidation::None || !get_enabled())
        return ch;
    const std::u16string_view content = View(text);
    switch (m_CharacterValidation)
    {
    case CharacterValidation::Integer:
    case CharacterValidation::Decimal:
        if (pos == 0 && !content.empty() && content[0] == u'-')
            return 0;
        if (ch >= u'0' && ch <= u'9')
            return ch;
        if (ch == u'-' && pos == 0)
            return ch;
        if (ch == u'.' && m_CharacterValidation == CharacterValidation::Decimal && !Holds(content, u'.'))
            return ch;
        return 0;
    case CharacterValidation::Alphanumeric:
        return IsAsciiLetterOrDigit(ch) ? ch : 0;
    case CharacterValidation::Name:
    {
        const char16_t prev = content.empty() ? u' ' : ClampedAt(content, pos);
        const char16_t next = content.empty() ? u'\n' : ClampedAt(content, pos + 1);
        if (System::CharMembers::IsLetter(ch))
        {
            if (System::CharMembers::IsLower(ch) && prev == u' ')
                return System::CharMembers::ToUpper(ch);
            if (System::CharMembers::IsUpper(ch) && prev != u' ' && prev != u'\'')
                return System::CharMembers::ToLower(ch);
            return ch;
        }
        if (ch == u' ')
            return prev != u' ' && prev != u'\'' && next != u' ' && next != u'\'' ? ch : 0;
        if (ch == u'\'')
            return prev != u' ' && prev != u'\'' && next != u'\'' && !Holds(content, u'\'') ? ch : 0;
        return 0;
    }
    case CharacterValidation::EmailAddress:
    {
        if (IsAsciiLetterOrDigit(ch))
            return ch;
        if (ch == u'@')
            return Holds(content, u'@') ? 0 : ch;
        if (Holds(kEmailSpecialCharacters, ch))
            return ch;
        if (ch == u'.')
        {
            const char16_t prev = content.empty() ? u' ' : ClampedAt(content, pos);
            const char16_t next = content.empty() ? u'\n' : ClampedAt(content, pos + 1);
            return prev != u'.' && next != u'.' ? ch : 0;
        }
        return 0;
    }
    default:
        return 0;
    }
}

int32_t InputField::FindtNextWordBegin()
{
    const std::u16string_view content = View(get_text());
    const int32_t length = static_cast<int32_t>(content.size());
    if (get_caretSelectPos() + 1 >= length)
        return length;
    for (int32_t i = get_caretSelectPos() + 1; i < length; ++i)
    {
        if (IsSeparator(content[static_cast<size_t>(i)]))
            return i + 1;
    }
    return length;
}

int32_t InputField::FindtPrevWordBegin()
{
    if (get_caretSelectPos() - 2 < 0)
        return 0;
    const std::u16string_view content = View(get_text());
    for (int32_t i = std::min(get_caretSelectPos() - 2, static_cast<int32_t>(content.size()) - 1); i >= 0; --i)
    {
        if (IsSeparator(content[static_cast<size_t>(i)]))
            return i + 1;
    }
    return 0;
}

int32_t InputField::DetermineCharacterLine(int32_t charPos, TextGenerator* generator)
{
    if (!get_multiLine())
        return 0;
    lintra::List<UILineInfo>* lines = generator->get_lines();
    const int32_t count = lines->_size;
    for (int32_t i = 0; i < count - 1; ++i)
    {
        if (lines->_items->Elements()[i + 1].startCharIdx > charPos)
            return i;
    }
    return count - 1;
}

int32_t InputField::VisibleCharacterCount(TextGenerator* gen)
{
    const int32_t laid = gen->get_characters()->_size - 1;
    return std::clamp(laid, 0, Length(gen->m_LastString));
}

int32_t InputField::GetLineStartPosition(TextGenerator* gen, int32_t line)
{
    lintra::List<UILineInfo>* lines = gen->get_lines();
    line = std::clamp(line, 0, lines->_size - 1);
    return lines->_items->Elements()[line].startCharIdx;
}

int32_t InputField::GetLineEndPosition(TextGenerator* gen, int32_t line)
{
    line = std::max(line, 0);
    lintra::List<UILineInfo>* lines = gen->get_lines();
    if (line + 1 < lines->_size)
        return lines->_items->Elements()[line + 1].startCharIdx;
    return VisibleCharacterCount(gen);
}

int32_t InputField::LineUpCharacterPosition(int32_t originalPos, bool goToFirstChar)
{
    TextGenerator* gen = get_cachedInputTextGenerator();
    if (originalPos >= VisibleCharacterCount(gen))
        return 0;
    lintra::List<UICharInfo>* characters = gen->get_characters();
    const UICharInfo original = characters->_items->Elements()[originalPos];
    const int32_t line = DetermineCharacterLine(originalPos, gen);
    if (line - 1 < 0)
        return goToFirstChar ? 0 : originalPos;
    const int32_t endCharIdx = gen->get_lines()->_items->Elements()[line].startCharIdx - 1;
    for (int32_t i = gen->get_lines()->_items->Elements()[line - 1].startCharIdx; i < endCharIdx; ++i)
    {
        if (characters->_items->Elements()[i].cursorPos.x >= original.cursorPos.x)
            return i;
    }
    return endCharIdx;
}

int32_t InputField::LineDownCharacterPosition(int32_t originalPos, bool goToLastChar)
{
    TextGenerator* gen = get_cachedInputTextGenerator();
    if (originalPos >= VisibleCharacterCount(gen))
        return Length(get_text());
    lintra::List<UICharInfo>* characters = gen->get_characters();
    const UICharInfo original = characters->_items->Elements()[originalPos];
    const int32_t line = DetermineCharacterLine(originalPos, gen);
    if (line + 1 >= gen->get_lineCount())
        return goToLastChar ? Length(get_text()) : originalPos;
    const int32_t endCharIdx = GetLineEndPosition(gen, line + 1);
    for (int32_t i = gen->get_lines()->_items->Elements()[line + 1].startCharIdx; i < endCharIdx; ++i)
    {
        if (characters->_items->Elements()[i].cursorPos.x >= original.cursorPos.x)
            return i;
    }
    return endCharIdx;
}

void InputField::SendOnValueChanged()
{
    if (m_OnValueChange != nullptr)
        m_OnValueChange->Invoke(get_text());
}

void InputField::SendOnSubmit()
{
    if (m_EndEdit != nullptr)
        m_EndEdit->Invoke(m_Text);
}

void InputField::SendOnValueChangedAndUpdateLabel()
{
    SendOnValueChanged();
    UpdateLabel();
}
} // namespace KestoEngine::UI
