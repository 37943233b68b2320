// The input field's life: focus and its activation one frame late, the on-screen keyboard it
// opens, reads back through its filters and closes, key events where there is no keyboard,
// pointer placement and drag selection, and the caret's blink.
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/Application/Input.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Canvas/Canvas.h"
#include "ScriptingAPI/Canvas/CanvasRenderer.h"
#include "ScriptingAPI/Text/Font.h"
#include "UI/Core/CanvasUpdateRegistry.h"
#include "ScriptingAPI/Canvas/RectTransform.h"
#include "ScriptingAPI/Canvas/RectTransformUtility.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/YieldInstructions.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/IMGUI/GUIEnums.h"
#include "ScriptingAPI/Math/Plane.h"
#include "ScriptingAPI/Math/Ray.h"
#include "ScriptingAPI/Text/TextGenerator.h"
#include "UI/Controls/InputField.h"
#include "UI/Core/Text.h"
#include "UI/EventSystems/BaseEventData.h"
#include "UI/EventSystems/EventSystem.h"
#include "UI/EventSystems/PointerEventData.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace KestoEngine::UI
{
using EventSystems::BaseEventData;
using EventSystems::EventSystem;
using EventSystems::PointerEventData;
using System::StringMembers::View;

namespace
{
bool IsLive(KestoEngine::Object* object)
{
    return KestoEngine::Object::op_Implicit(object);
}
} // namespace

void InputField::OnEnable()
{
    Selectable::OnEnable();
    if (m_Text == nullptr)
        m_Text = System::StringMembers::Empty();
    m_DrawStart = 0;
    m_DrawEnd = m_Text->length;
    if (IsLive(m_TextComponent))
    {
        using Action = Events::KestoAction<>;
        m_TextComponent->RegisterDirtyVerticesCallback(System::NewDelegate<Action, &InputField::MarkGeometryAsDirty>(this));
        m_TextComponent->RegisterDirtyVerticesCallback(System::NewDelegate<Action, &InputField::UpdateLabel>(this));
        UpdateLabel();
    }
}

void InputField::OnDisable()
{
    DeactivateInputField();
    if (IsLive(m_TextComponent))
    {
        using Action = Events::KestoAction<>;
        m_TextComponent->UnregisterDirtyVerticesCallback(System::NewDelegate<Action, &InputField::MarkGeometryAsDirty>(this));
        m_TextComponent->UnregisterDirtyVerticesCallback(System::NewDelegate<Action, &InputField::UpdateLabel>(this));
    }
    CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(this);
    if (IsLive(m_CachedInputRenderer))
        m_CachedInputRenderer->SetVertices(static_cast<lintra::ArrayOf<UIVertex>*>(nullptr), 0);
    Selectable::OnDisable();
}

void InputField::ActivateInputField()
{
    if (!IsLive(m_TextComponent) || !IsLive(m_TextComponent->get_font()) || !IsActive() || !IsInteractable())
        return;
    if (get_isFocused() && m_Keyboard != nullptr && !m_Keyboard->get_active())
    {
        m_Keyboard->set_active(true);
        m_Keyboard->set_text(m_Text);
    }
    m_ShouldActivateNextUpdate = true;
}

void InputField::ActivateInputFieldInternal()
{
    EventSystem* current = EventSystem::get_current();
    if (IsLive(current) && current->get_currentSelectedGameObject() != get_gameObject())
        current->SetSelectedGameObject(get_gameObject(), current->get_baseEventDataCache());

    if (KeyboardSupported())
    {
        if (Input::get_touchSupported())
            TouchScreenKeyboard::set_hideInput(get_shouldHideMobileInput());
        m_Keyboard = m_InputType == InputType::Password
                         ? TouchScreenKeyboard::Open(m_Text, m_KeyboardType, false, get_multiLine(), true)
                         : TouchScreenKeyboard::Open(m_Text, m_KeyboardType, m_InputType == InputType::AutoCorrect,
                                                     get_multiLine());
    }
    else
    {
        Input::set_imeCompositionMode(IMECompositionMode::On);
        SelectAll();
    }
    m_AllowInput = true;
    m_OriginalText = get_text();
    m_WasCanceled = false;
    SetCaretVisible();
    UpdateLabel();
}

void InputField::DeactivateInputField()
{
    if (!m_AllowInput)
        return;
    m_HasDoneFocusTransition = false;
    m_AllowInput = false;
    if (IsLive(m_TextComponent) && IsActive() && IsInteractable())
    {
        if (m_WasCanceled)
            set_text(m_OriginalText);
        if (m_Keyboard != nullptr)
        {
            m_Keyboard->set_active(false);
            m_Keyboard = nullptr;
        }
        m_CaretPosition = 0;
        m_CaretSelectPosition = 0;
        SendOnSubmit();
        Input::set_imeCompositionMode(IMECompositionMode::Auto);
    }
    MarkGeometryAsDirty();
}

bool InputField::KeyboardTextPassesUnchanged(lintra::String* keyboardText)
{
    if (keyboardText == nullptr || m_OnValidateInput != nullptr || m_CharacterValidation != CharacterValidation::None)
        return false;
    const std::u16string_view units = View(keyboardText);
    if (m_CharacterLimit > 0 && units.size() > static_cast<size_t>(m_CharacterLimit))
        return false;
    const bool submitsOnNewline = m_LineType == LineType::MultiLineSubmit;
    return std::none_of(units.begin(), units.end(), [submitsOnNewline](char16_t c) {
        return c == 0 || c == 3 || c == u'\r' || (submitsOnNewline && c == u'\n');
    });
}

bool InputField::SyncFromKeyboard(lintra::String* keyboardText)
{
    // What passes every filter unchanged is taken as it is: the keyboard's string becomes the
    // content, with no copy made a key.
    if (KeyboardTextPassesUnchanged(keyboardText))
    {
        m_Text = keyboardText;
        set_caretPosition(m_Text->length);
        set_caretSelectPos(m_Text->length);
        SendOnValueChangedAndUpdateLabel();
        return true;
    }
    std::u16string content;
    const auto sofar = [&content] { return lintra::NewString(content.data(), static_cast<int32_t>(content.size())); };
    for (char16_t c : View(keyboardText))
    {
        if (c == 3 || c == u'\r')
            c = u'\n';
        // The filters are handed the content so far; without one no string is made per character.
        if (m_OnValidateInput != nullptr)
            c = m_OnValidateInput->Invoke(sofar(), static_cast<int32_t>(content.size()), c);
        else if (m_CharacterValidation != CharacterValidation::None)
            c = Validate(sofar(), static_cast<int32_t>(content.size()), c);
        if (m_LineType == LineType::MultiLineSubmit && c == u'\n')
        {
            if (m_CharacterLimit > 0 && static_cast<int32_t>(content.size()) > m_CharacterLimit)
                content.resize(static_cast<size_t>(m_CharacterLimit));
            m_Text = sofar();
            m_Keyboard->set_text(m_Text);
            OnDeselect(nullptr);
            return false;
        }
        if (c != 0)
            content += c;
    }
    if (m_CharacterLimit > 0 && static_cast<int32_t>(content.size()) > m_CharacterLimit)
        content.resize(static_cast<size_t>(m_CharacterLimit));
    m_Text = lintra::NewString(content.data(), static_cast<int32_t>(content.size()));
    set_caretPosition(m_Text->length);
    set_caretSelectPos(m_Text->length);
    if (!System::StringMembers::Equals(m_Text, keyboardText))
        m_Keyboard->set_text(m_Text);
    SendOnValueChangedAndUpdateLabel();
    return true;
}

void InputField::LateUpdate()
{
    if (m_ShouldActivateNextUpdate)
    {
        if (!get_isFocused())
        {
            ActivateInputFieldInternal();
            m_ShouldActivateNextUpdate = false;
            return;
        }
        m_ShouldActivateNextUpdate = false;
    }
    if (InPlaceEditing() || !get_isFocused())
        return;
    AssignPositioningIfNeeded();
    if (m_Keyboard == nullptr || !m_Keyboard->get_active())
    {
        if (m_Keyboard != nullptr && m_Keyboard->get_wasCanceled())
            m_WasCanceled = true;
        OnDeselect(nullptr);
        return;
    }
    lintra::String* keyboardText = m_Keyboard->get_text();
    if (!System::StringMembers::Equals(m_Text, keyboardText) && !SyncFromKeyboard(keyboardText))
        return;
    if (m_Keyboard != nullptr && m_Keyboard->get_done())
    {
        if (m_Keyboard->get_wasCanceled())
            m_WasCanceled = true;
        OnDeselect(nullptr);
    }
}

void InputField::OnSelect(BaseEventData* eventData)
{
    Selectable::OnSelect(eventData);
    ActivateInputField();
}

void InputField::OnPointerClick(PointerEventData* eventData)
{
    if (eventData->get_button() == PointerEventData::InputButton::Left)
        ActivateInputField();
}

void InputField::OnSubmit(BaseEventData*)
{
    if (IsActive() && IsInteractable() && !get_isFocused())
        m_ShouldActivateNextUpdate = true;
}

void InputField::OnDeselect(BaseEventData* eventData)
{
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
}

void InputField::OnUpdateSelected(BaseEventData* eventData)
{
    if (!get_isFocused())
        return;
    // Keys edit the text the field shows, which with the keyboard open is the keyboard's: it
    // passes the filters and the limit first, as at the next LateUpdate, or a key's edit would
    // make the unfiltered text the content.
    if (m_Keyboard != nullptr && m_Keyboard->get_active() && KeyboardSupported())
    {
        lintra::String* keyboardText = m_Keyboard->get_text();
        if (!System::StringMembers::Equals(m_Text, keyboardText) && !SyncFromKeyboard(keyboardText))
            return;
    }
    bool sawKey = false;
    while (Event::PopEvent(m_ProcessingEvent))
    {
        if (m_ProcessingEvent->get_rawType() != static_cast<int32_t>(EventType::KeyDown))
            continue;
        sawKey = true;
        if (KeyPressed(m_ProcessingEvent) == EditState::Finish)
        {
            DeactivateInputField();
            break;
        }
    }
    if (sawKey)
        UpdateLabel();
    eventData->Use();
}

bool InputField::MayDrag(PointerEventData* eventData)
{
    return IsActive() && IsInteractable() && eventData->get_button() == PointerEventData::InputButton::Left &&
           IsLive(m_TextComponent) && m_Keyboard == nullptr;
}

void InputField::OnPointerDown(PointerEventData* eventData)
{
    if (!MayDrag(eventData))
        return;
    EventSystem* current = EventSystem::get_current();
    if (IsLive(current))
        current->SetSelectedGameObject(get_gameObject(), eventData);
    const bool hadFocus = m_AllowInput;
    Selectable::OnPointerDown(eventData);
    if (KeyboardSupported() && (m_Keyboard == nullptr || !m_Keyboard->get_active()))
    {
        OnSelect(eventData);
        return;
    }
    if (hadFocus)
    {
        const Vector2 local = ScreenToLocal(eventData->get_position());
        const int32_t position = GetCharacterIndexFromPosition(local) + m_DrawStart;
        set_caretSelectPos(position);
        set_caretPosition(position);
    }
    UpdateLabel();
    eventData->Use();
}

void InputField::OnBeginDrag(PointerEventData* eventData)
{
    if (MayDrag(eventData))
        m_UpdateDrag = true;
}

void InputField::OnEndDrag(PointerEventData* eventData)
{
    if (MayDrag(eventData))
        m_UpdateDrag = false;
}

void InputField::OnDrag(PointerEventData* eventData)
{
    if (!MayDrag(eventData))
        return;
    Vector2 local;
    RectTransformUtility::ScreenPointToLocalPointInRectangle(m_TextComponent->get_rectTransform(),
                                                             eventData->get_position(),
                                                             eventData->get_pressEventCamera(), local);
    set_caretSelectPos(GetCharacterIndexFromPosition(local) + m_DrawStart);
    MarkGeometryAsDirty();
    m_DragPositionOutOfBounds = !RectTransformUtility::RectangleContainsScreenPoint(
        m_TextComponent->get_rectTransform(), eventData->get_position(), eventData->get_pressEventCamera());
    if (m_DragPositionOutOfBounds && m_DragCoroutine == nullptr)
        m_DragCoroutine = StartCoroutine(MouseDragOutsideRect(this, eventData));
    eventData->Use();
}

System::Collections::IteratorBlock InputField::MouseDragOutsideRect(InputField* self, PointerEventData* eventData)
{
    while (self->m_UpdateDrag && self->m_DragPositionOutOfBounds)
    {
        Vector2 local;
        RectTransformUtility::ScreenPointToLocalPointInRectangle(self->m_TextComponent->get_rectTransform(),
                                                                 eventData->get_position(),
                                                                 eventData->get_pressEventCamera(), local);
        const Rect rect = self->m_TextComponent->get_rectTransform()->get_rect();
        if (self->get_multiLine())
        {
            if (local.y > rect.get_yMax())
                self->MoveUp(true, true);
            else if (local.y < rect.get_yMin())
                self->MoveDown(true, true);
        }
        else
        {
            if (local.x < rect.get_xMin())
                self->MoveLeft(true, false);
            else if (local.x > rect.get_xMax())
                self->MoveRight(true, false);
        }
        self->UpdateLabel();
        auto* wait = lintra::New<WaitForSeconds>(&lintra::ClassStorage<WaitForSeconds>());
        wait->ctor(self->get_multiLine() ? kVScrollSpeed : kHScrollSpeed);
        co_yield wait;
    }
    self->m_DragCoroutine = nullptr;
}

void InputField::DoStateTransition(SelectionState state, bool instant)
{
    if (m_HasDoneFocusTransition)
        state = SelectionState::Highlighted;
    else if (state == SelectionState::Pressed)
        m_HasDoneFocusTransition = true;
    Selectable::DoStateTransition(state, instant);
}

Vector2 InputField::ScreenToLocal(Vector2 screen)
{
    Canvas* canvas = m_TextComponent->get_canvas();
    if (!IsLive(canvas))
        return screen;
    Transform* textTransform = m_TextComponent->get_transform();
    if (canvas->get_renderMode() == RenderMode::ScreenSpaceOverlay)
    {
        const Vector3 local = textTransform->InverseTransformPoint(Vector3(screen.x, screen.y, 0.0f));
        return Vector2(local.x, local.y);
    }
    Camera* camera = canvas->get_worldCamera();
    if (!IsLive(camera))
        return Vector2(0.0f, 0.0f);
    const Ray ray = camera->ScreenPointToRay(Vector3(screen.x, screen.y, 0.0f));
    const Plane plane(textTransform->get_forward(), textTransform->get_position());
    float distance = 0.0f;
    plane.Raycast(ray, distance);
    const Vector3 local = textTransform->InverseTransformPoint(ray.GetPoint(distance));
    return Vector2(local.x, local.y);
}

int32_t InputField::GetUnclampedCharacterLineFromPosition(Vector2 pos, TextGenerator* generator)
{
    if (!get_multiLine())
        return 0;
    const Rect rect = m_TextComponent->get_rectTransform()->get_rect();
    float top = rect.get_yMax();
    if (pos.y > top)
        return -1;
    const float pixelsPerUnit = m_TextComponent->get_pixelsPerUnit();
    lintra::List<UILineInfo>* lines = generator->get_lines();
    for (int32_t i = 0; i < generator->get_lineCount(); ++i)
    {
        const float height = static_cast<float>(lines->_items->Elements()[i].height) / pixelsPerUnit;
        if (pos.y <= top && pos.y > top - height)
            return i;
        top -= height;
    }
    return generator->get_lineCount();
}

int32_t InputField::GetCharacterIndexFromPosition(Vector2 pos)
{
    TextGenerator* gen = m_TextComponent->get_cachedTextGenerator();
    if (gen->get_lineCount() == 0)
        return 0;
    const int32_t line = GetUnclampedCharacterLineFromPosition(pos, gen);
    if (line < 0)
        return 0;
    if (line >= gen->get_lineCount())
        return VisibleCharacterCount(gen);
    const int32_t start = gen->get_lines()->_items->Elements()[line].startCharIdx;
    const int32_t end = GetLineEndPosition(gen, line);
    const float pixelsPerUnit = m_TextComponent->get_pixelsPerUnit();
    lintra::List<UICharInfo>* characters = gen->get_characters();
    for (int32_t i = start; i < end && i < VisibleCharacterCount(gen); ++i)
    {
        const UICharInfo info = characters->_items->Elements()[i];
        const float left = info.cursorPos.x / pixelsPerUnit;
        const float right = left + info.charWidth / pixelsPerUnit;
        if (std::fabs(pos.x - left) < std::fabs(pos.x - right))
            return i;
    }
    return end;
}

void InputField::SetCaretActive()
{
    if (!m_AllowInput)
        return;
    if (m_CaretBlinkRate > 0.0f)
    {
        if (m_BlickCoroutine == nullptr)
            m_BlickCoroutine = StartCoroutine(CaretBlink(this));
    }
    else
    {
        m_CaretVisible = true;
    }
}

void InputField::SetCaretVisible()
{
    if (!m_AllowInput)
        return;
    m_CaretVisible = true;
    m_BlinkStartTime = Time::get_unscaledTime();
    SetCaretActive();
}

System::Collections::IteratorBlock InputField::CaretBlink(InputField* self)
{
    self->m_CaretVisible = true;
    co_yield nullptr;
    while (self->get_isFocused() && self->m_CaretBlinkRate > 0.0f)
    {
        const float blinkPeriod = 1.0f / self->m_CaretBlinkRate;
        if (Time::get_unscaledTime() > self->m_BlinkStartTime + blinkPeriod)
        {
            self->m_CaretVisible = !self->m_CaretVisible;
            self->m_BlinkStartTime = Time::get_unscaledTime();
            self->UpdateGeometry();
        }
        co_yield nullptr;
    }
    self->m_BlickCoroutine = nullptr;
}
} // namespace KestoEngine::UI
