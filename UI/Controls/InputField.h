#pragma once

#include "Kits/ClassLibrary/System/Collections/IteratorBlock.h"
#include "Kits/ClassLibrary/System/Delegate.h"
#include "ScriptingAPI/Application/PlatformServices.h"
#include "ScriptingAPI/Events/KestoEvent.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Text/TextRecords.h"
#include "UI/Controls/Selectable.h"
#include "UI/Core/CanvasUpdate.h"

// The control that edits one string: content-type presets over per-character validation, a
// caret with a selection, key editing where the platform has no on-screen keyboard and the
// keyboard where it has one, pointer placement and drag selection, a blinking caret, and a
// window of the text that follows the caret. Its text is shown by a Text component it is given;
// the caret and the selection are drawn by an object of its own beside that text.
namespace KestoEngine
{
struct CanvasRenderer;
struct Coroutine;
struct TextGenerator;
} // namespace KestoEngine

namespace KestoEngine::UI
{
struct Text;

struct InputField : Selectable
{
    LINTRA_OBJECT(InputField, Selectable)

    enum class ContentType : int32_t
    {
        Standard = 0,
        Autocorrected = 1,
        IntegerNumber = 2,
        DecimalNumber = 3,
        Alphanumeric = 4,
        Name = 5,
        EmailAddress = 6,
        Password = 7,
        Pin = 8,
        Custom = 9,
    };
    enum class InputType : int32_t
    {
        Standard = 0,
        AutoCorrect = 1,
        Password = 2,
    };
    enum class CharacterValidation : int32_t
    {
        None = 0,
        Integer = 1,
        Decimal = 2,
        Alphanumeric = 3,
        Name = 4,
        EmailAddress = 5,
    };
    enum class LineType : int32_t
    {
        SingleLine = 0,
        MultiLineSubmit = 1,
        MultiLineNewline = 2,
    };
    enum class EditState : int32_t
    {
        Continue = 0,
        Finish = 1,
    };

    struct SubmitEvent : Events::KestoEvent<lintra::String*>
    {
        LINTRA_OBJECT(SubmitEvent, Events::KestoEvent<lintra::String*>)
        void ctor();
        static SubmitEvent* New();
    };
    struct OnChangeEvent : Events::KestoEvent<lintra::String*>
    {
        LINTRA_OBJECT(OnChangeEvent, Events::KestoEvent<lintra::String*>)
        void ctor();
        static OnChangeEvent* New();
    };
    // Answers the character to insert for one typed at `charIndex`; 0 inserts nothing.
    struct OnValidateInput : System::MulticastDelegate
    {
        LINTRA_OBJECT(OnValidateInput, System::MulticastDelegate)
        char16_t Invoke(lintra::String* text, int32_t charIndex, char16_t addedChar)
        {
            return System::InvokeDelegate<char16_t, lintra::String*, int32_t, char16_t>(this, text, charIndex,
                                                                                       addedChar);
        }
    };

    static constexpr float kHScrollSpeed = 0.05f;
    static constexpr float kVScrollSpeed = 0.1f;
    static constexpr char16_t kEmailSpecialCharacters[] = u"!#$%&'*+-/=?^_`{|}~";
    static constexpr char16_t kSeparators[] = {u' ', u'.', u','};

    static TouchScreenKeyboard* m_Keyboard;

    Text* m_TextComponent;
    Graphic* m_Placeholder;
    ContentType m_ContentType;
    InputType m_InputType;
    char16_t m_AsteriskChar;
    TouchScreenKeyboardType m_KeyboardType;
    LineType m_LineType;
    bool m_HideMobileInput;
    CharacterValidation m_CharacterValidation;
    int32_t m_CharacterLimit;
    SubmitEvent* m_EndEdit;
    OnChangeEvent* m_OnValueChange;
    OnValidateInput* m_OnValidateInput;
    Color m_SelectionColor;
    lintra::String* m_Text;
    float m_CaretBlinkRate;

    int32_t m_CaretPosition;
    int32_t m_CaretSelectPosition;
    RectTransform* caretRectTrans;
    lintra::ArrayOf<UIVertex>* m_CursorVerts;
    TextGenerator* m_InputTextCache;
    CanvasRenderer* m_CachedInputRenderer;
    bool m_ShouldActivateNextUpdate;
    bool m_AllowInput;
    bool m_UpdateDrag;
    bool m_DragPositionOutOfBounds;
    bool m_CaretVisible;
    bool m_WasCanceled;
    bool m_HasDoneFocusTransition;
    lintra::String* m_OriginalText;
    Event* m_ProcessingEvent;
    int32_t m_DrawStart;
    int32_t m_DrawEnd;
    float m_BlinkStartTime;
    Coroutine* m_BlickCoroutine;
    Coroutine* m_DragCoroutine;
    lintra::List<UIVertex>* m_Vbo;

    void ctor();

    // --- Settings
    lintra::String* get_text();
    // Null stores the empty string. Neither the limit nor validation applies.
    void set_text(lintra::String* value);
    Text* get_textComponent() { return m_TextComponent; }
    void set_textComponent(Text* value) { m_TextComponent = value; }
    Graphic* get_placeholder() { return m_Placeholder; }
    void set_placeholder(Graphic* value) { m_Placeholder = value; }
    SubmitEvent* get_onEndEdit() { return m_EndEdit; }
    void set_onEndEdit(SubmitEvent* value) { m_EndEdit = value; }
    OnChangeEvent* get_onValueChange() { return m_OnValueChange; }
    void set_onValueChange(OnChangeEvent* value) { m_OnValueChange = value; }
    OnValidateInput* get_onValidateInput() { return m_OnValidateInput; }
    void set_onValidateInput(OnValidateInput* value) { m_OnValidateInput = value; }
    int32_t get_characterLimit() { return m_CharacterLimit; }
    void set_characterLimit(int32_t value);
    char16_t get_asteriskChar() { return m_AsteriskChar; }
    void set_asteriskChar(char16_t value);
    Color get_selectionColor() { return m_SelectionColor; }
    void set_selectionColor(Color value);
    float get_caretBlinkRate() { return m_CaretBlinkRate; }
    void set_caretBlinkRate(float value);
    ContentType get_contentType() { return m_ContentType; }
    void set_contentType(ContentType value);
    LineType get_lineType() { return m_LineType; }
    void set_lineType(LineType value);
    InputType get_inputType() { return m_InputType; }
    void set_inputType(InputType value);
    TouchScreenKeyboardType get_keyboardType() { return m_KeyboardType; }
    void set_keyboardType(TouchScreenKeyboardType value);
    CharacterValidation get_characterValidation() { return m_CharacterValidation; }
    void set_characterValidation(CharacterValidation value);
    bool get_shouldHideMobileInput();
    void set_shouldHideMobileInput(bool value);
    bool get_multiLine() { return m_LineType == LineType::MultiLineNewline || m_LineType == LineType::MultiLineSubmit; }
    bool get_isFocused() { return m_AllowInput; }
    bool get_wasCanceled() { return m_WasCanceled; }
    static lintra::String* get_clipboard();
    static void set_clipboard(lintra::String* value);

    // --- Caret model (composition-aware ends, every write clamped to the content)
    int32_t get_caretPosition();
    void set_caretPosition(int32_t value);
    int32_t get_caretSelectPos();
    void set_caretSelectPos(int32_t value);
    bool get_hasSelection() { return get_caretPosition() != get_caretSelectPos(); }
    void ClampPos(int32_t& pos);

    // --- Editing
    EditState KeyPressed(Event* evt);
    void ProcessEvent(Event* e) { KeyPressed(e); }
    virtual void Append(lintra::String* input);
    virtual void Append(char16_t input);
    void Insert(char16_t c);
    void Delete();
    void Backspace();
    void ForwardSpace();
    lintra::String* GetSelectedString();
    void SelectAll();
    void OnFocus() { SelectAll(); }
    void MoveTextStart(bool shift);
    void MoveTextEnd(bool shift);
    void MoveLeft(bool shift, bool ctrl);
    void MoveRight(bool shift, bool ctrl);
    void MoveUp(bool shift) { MoveUp(shift, true); }
    void MoveUp(bool shift, bool goToFirstChar);
    void MoveDown(bool shift) { MoveDown(shift, true); }
    void MoveDown(bool shift, bool goToLastChar);
    char16_t Validate(lintra::String* text, int32_t pos, char16_t ch);
    int32_t FindtNextWordBegin();
    int32_t FindtPrevWordBegin();
    int32_t DetermineCharacterLine(int32_t charPos, TextGenerator* generator);
    int32_t LineUpCharacterPosition(int32_t originalPos, bool goToFirstChar);
    int32_t LineDownCharacterPosition(int32_t originalPos, bool goToLastChar);
    // The characters laid out, without the end cursor. The generator draws no quad for spaces
    // and line breaks, so its own visible count (its quads less one) falls short of them.
    static int32_t VisibleCharacterCount(TextGenerator* gen);
    static int32_t GetLineStartPosition(TextGenerator* gen, int32_t line);
    static int32_t GetLineEndPosition(TextGenerator* gen, int32_t line);
    bool IsValidChar(char16_t c);
    void SendOnValueChanged();
    void SendOnSubmit();
    void SendOnValueChangedAndUpdateLabel();
    void EnforceContentType();
    void SetToCustom();
    void SetToCustomIfContentTypeIsNot(std::initializer_list<ContentType> allowed);

    // --- Focus, keyboard and pointer
    void ActivateInputField();
    void DeactivateInputField();
    virtual void LateUpdate();
    void ActivateInputFieldInternal();
    bool InPlaceEditing();
    void OnSelect(EventSystems::BaseEventData* eventData) override;
    void OnDeselect(EventSystems::BaseEventData* eventData) override;
    virtual void OnPointerClick(EventSystems::PointerEventData* eventData);
    virtual void OnSubmit(EventSystems::BaseEventData* eventData);
    virtual void OnUpdateSelected(EventSystems::BaseEventData* eventData);
    void OnPointerDown(EventSystems::PointerEventData* eventData) override;
    virtual void OnBeginDrag(EventSystems::PointerEventData* eventData);
    virtual void OnDrag(EventSystems::PointerEventData* eventData);
    virtual void OnEndDrag(EventSystems::PointerEventData* eventData);
    void DoStateTransition(SelectionState state, bool instant) override;
    bool MayDrag(EventSystems::PointerEventData* eventData);
    Vector2 ScreenToLocal(Vector2 screen);
    int32_t GetCharacterIndexFromPosition(Vector2 pos);
    int32_t GetUnclampedCharacterLineFromPosition(Vector2 pos, TextGenerator* generator);
    void SetCaretActive();
    void SetCaretVisible();
    static System::Collections::IteratorBlock CaretBlink(InputField* self);
    static System::Collections::IteratorBlock MouseDragOutsideRect(InputField* self,
                                                                   EventSystems::PointerEventData* eventData);
    void OnEnable() override;
    void OnDisable() override;

    // --- What is shown
    TextGenerator* get_cachedInputTextGenerator();
    void UpdateLabel();
    void MarkGeometryAsDirty();
    virtual void Rebuild(CanvasUpdate update);
    bool IsDestroyed() { return UIBehaviour::IsDestroyed(); }
    Transform* get_transform() { return Component::get_transform(); }
    void UpdateGeometry();
    void OnFillVBO(lintra::List<UIVertex>* vbo);
    void GenerateCursor(lintra::List<UIVertex>* vbo, Vector2 roundingOffset);
    void GenerateHightlight(lintra::List<UIVertex>* vbo, Vector2 roundingOffset);
    void CreateCursorVerts();
    float SumLineHeights(int32_t endLine, TextGenerator* generator);
    void SetDrawRangeToContainCaretPosition(TextGenerator* gen, int32_t caretPos, int32_t& drawStart,
                                            int32_t& drawEnd);
    void AssignPositioningIfNeeded();

private:
    bool KeyboardSupported();
    // The keyboard's text rebuilt through the filters, for one LateUpdate; false when a
    // newline in a MultiLineSubmit field ended the edit.
    bool SyncFromKeyboard(lintra::String* keyboardText);
    // No filter, limit or line end would change the keyboard's text.
    bool KeyboardTextPassesUnchanged(lintra::String* keyboardText);
};

// Named by RegisterUISystem so that this file's registrations are linked in.
void LinkInputFieldClasses();
} // namespace KestoEngine::UI
