// The input field: content-type presets, per-character validation, key editing in place, the
// on-screen keyboard's text read back through the filters, the window of the text it shows, the
// caret and selection quads, and the caret's blink.
#include "Kits/ClassLibrary/System/LambdaDelegate.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Host/HostTextInput.h"
#include "Platform/iOS/EventRecord.h"
#include "Platform/iOS/InputEventQueue.h"
#include "Platform/iOS/InputManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "ScriptingAPI/IMGUI/GUIUtility.h"
#include "ScriptingAPI/Text/Font.h"
#include "ScriptingAPI/Text/TextGenerator.h"
#include "Tools/Fixtures/FakeKeyboard.h"
#include "Tools/Fixtures/MadeObjects.h"
#include "Tools/Fixtures/FontFixture.h"
#include "Tests/UISystem/UISystemFixture.h"
#include "UI/Controls/InputField.h"
#include "UI/Core/Image.h"
#include "UI/Core/Text.h"
#include "UI/EventSystems/BaseEventData.h"
#include "UI/EventSystems/EventSystem.h"
#include "UI/EventSystems/PointerEventData.h"

#include <string>
#include <vector>

namespace UISystemTests
{
namespace
{
using KestoEngine::Vector2;
using KestoEngine::EventSystems::BaseEventData;
using KestoEngine::EventSystems::EventSystem;
using KestoEngine::UI::InputField;
using UIText = KestoEngine::UI::Text;
using ContentType = InputField::ContentType;
using LineType = InputField::LineType;
using Validation = InputField::CharacterValidation;

FakeKeyboard& Keyboard()
{
    return FakeKeyboard::Instance();
}

constexpr int kGlyphSize = 10;

EventRecord Key(int32_t keyCode, uint16_t character = 0, int32_t modifiers = 0)
{
    EventRecord record;
    record.type = EventType::KeyDown;
    record.keyCode = keyCode;
    record.character = character;
    record.modifiers = modifiers;
    return record;
}

constexpr int32_t kControl = 2;
constexpr int32_t kShift = 1;
} // namespace

class InputFieldTest : public UISystemTest
{
protected:
    void SetUp() override
    {
        UISystemTest::SetUp();
        m_PreviousInput = GetGlobalManagerIfExists(kInputManagerSlot);
        m_Input = static_cast<InputManager*>(
            ClassRegistry::CreateObject(InputManager::kClassID, 0, kMemManager, ObjectCreationMode::Default));
        SetGlobalManager(kInputManagerSlot, m_Input);
        FakeKeyboard::Instance() = FakeKeyboard();
        SetKestoKeyboardFunctions(FakeKeyboard::Functions());
        GetInputEventQueue().Clear();
        m_Font = lintra::Cast<KestoEngine::Font>(CreateOrGetScriptingWrapper(MakeEvenFont(m_Fonts, kGlyphSize)));
        m_Canvas = NewCanvas("Canvas")->get_gameObject();
        m_System = NewObject("Event System")->AddComponent<EventSystem>();
    }

    void TearDown() override
    {
        HostSetHardwareKeyboard(false);
        InputField::m_Keyboard = nullptr;
        SetKestoKeyboardFunctions(KestoKeyboardFunctions());
        GetInputEventQueue().Clear();
        UISystemTest::TearDown();
        m_Fonts.DeleteAll();
        SetGlobalManager(kInputManagerSlot, m_PreviousInput);
        DeleteObject(m_Input);
    }

    // A field with a text child `size` big in the even font at size 10, its events reported.
    InputField* NewField(Vector2 size = Vector2(200.0f, 20.0f), const char* initial = "")
    {
        KestoEngine::GameObject* object = NewObject("Field", m_Canvas);
        auto* text = NewGraphic<UIText>("Text", object, size);
        text->set_font(m_Font);
        text->set_fontSize(kGlyphSize);
        object->SetActive(false);
        InputField* field = object->AddComponent<InputField>();
        field->set_textComponent(text);
        field->set_text(Text(initial));
        object->SetActive(true);
        std::vector<std::string>* lines = &m_Reports;
        using Listener = KestoEngine::Events::KestoAction<lintra::String*>;
        field->get_onEndEdit()->AddListener(System::DelegateFromLambda<Listener>(
            [lines](lintra::String* value) { lines->push_back("end " + Utf8(value)); }));
        field->get_onValueChange()->AddListener(System::DelegateFromLambda<Listener>(
            [lines](lintra::String* value) { lines->push_back("change " + Utf8(value)); }));
        return field;
    }

    // Focused as the event system focuses it: selected, then activated in the next LateUpdate.
    void Focus(InputField* field)
    {
        if (m_System->get_currentSelectedGameObject() == field->get_gameObject())
            field->ActivateInputField();
        else
            m_System->SetSelectedGameObject(field->get_gameObject());
        field->LateUpdate();
        ASSERT_TRUE(field->get_isFocused());
    }

    void Press(InputField* field, std::initializer_list<EventRecord> keys)
    {
        for (const EventRecord& key : keys)
            GetInputEventQueue().Push(key);
        field->OnUpdateSelected(m_System->get_baseEventDataCache());
    }

    std::string Shown(InputField* field) { return Utf8(field->get_textComponent()->get_text()); }

    struct WindowStep
    {
        int32_t caret;
        const char* shown;
    };
    // Each step puts both caret ends at its position and rebuilds the label.
    void ExpectWindows(InputField* field, std::initializer_list<WindowStep> steps)
    {
        for (const WindowStep& step : steps)
        {
            SCOPED_TRACE(step.caret);
            field->set_caretPosition(step.caret);
            field->set_caretSelectPos(step.caret);
            field->UpdateLabel();
            EXPECT_EQ(Shown(field), step.shown);
        }
    }

    MadeObjects m_Fonts;
    InputManager* m_Input = nullptr;
    ::Object* m_PreviousInput = nullptr;
    KestoEngine::Font* m_Font = nullptr;
    KestoEngine::GameObject* m_Canvas = nullptr;
    EventSystem* m_System = nullptr;
    std::vector<std::string> m_Reports;
};

// A preset writes all four settings; a setting changed afterwards makes the type Custom, unless
// it is the line type of a type that allows any.
TEST_F(InputFieldTest, PresetsDriveTheSettingsAndLaterChangesMakeTheTypeCustom)
{
    InputField* field = NewField();
    field->set_contentType(ContentType::DecimalNumber);
    EXPECT_EQ(field->get_lineType(), LineType::SingleLine);
    EXPECT_EQ(field->get_inputType(), InputField::InputType::Standard);
    EXPECT_EQ(field->get_keyboardType(), KestoEngine::TouchScreenKeyboardType::NumbersAndPunctuation);
    EXPECT_EQ(field->get_characterValidation(), Validation::Decimal);
    field->set_keyboardType(KestoEngine::TouchScreenKeyboardType::URL);
    EXPECT_EQ(field->get_contentType(), ContentType::Custom);

    field->set_contentType(ContentType::Pin);
    EXPECT_EQ(field->get_inputType(), InputField::InputType::Password);
    EXPECT_EQ(field->get_keyboardType(), KestoEngine::TouchScreenKeyboardType::NumberPad);
    EXPECT_EQ(field->get_characterValidation(), Validation::Integer);
    field->set_lineType(LineType::MultiLineNewline);
    EXPECT_EQ(field->get_contentType(), ContentType::Custom);

    for (ContentType kept : {ContentType::Standard, ContentType::Autocorrected})
    {
        field->set_contentType(kept);
        field->set_lineType(field->get_lineType() == LineType::SingleLine ? LineType::MultiLineSubmit
                                                                             : LineType::SingleLine);
        EXPECT_EQ(field->get_contentType(), kept);
    }
}

// What a scene file holds of a field: its content, input, keyboard, line and validation settings
// are stored with it and read back.
TEST_F(InputFieldTest, TheStoredFieldsKeepTheFieldsSettings)
{
    InputField* field = NewField();
    field->m_ContentType = ContentType::Custom;
    field->m_InputType = InputField::InputType::Password;
    field->m_KeyboardType = KestoEngine::TouchScreenKeyboardType::EmailAddress;
    field->m_LineType = LineType::MultiLineNewline;
    field->m_CharacterValidation = Validation::Alphanumeric;
    field->m_CharacterLimit = 12;
    auto* fresh = static_cast<InputField*>(ScriptingObjectNew(&lintra::ClassStorage<InputField>()));
    fresh->ctor();
    EXPECT_TRUE(StoreAndReadBack(field, fresh));
    EXPECT_EQ(fresh->get_contentType(), ContentType::Custom);
    EXPECT_EQ(fresh->get_inputType(), InputField::InputType::Password);
    EXPECT_EQ(fresh->get_keyboardType(), KestoEngine::TouchScreenKeyboardType::EmailAddress);
    EXPECT_EQ(fresh->get_lineType(), LineType::MultiLineNewline);
    EXPECT_EQ(fresh->get_characterValidation(), Validation::Alphanumeric);
    EXPECT_EQ(fresh->get_characterLimit(), 12);
}

// The built-in filter, one row per character typed at a position of a content.
TEST_F(InputFieldTest, ValidationTakesOrRefusesEachCharacter)
{
    const struct
    {
        Validation validation;
        const char16_t* content;
        int32_t pos;
        char16_t typed;
        char16_t result;
    } cases[] = {
        {Validation::Decimal, u"1.5", 3, u'.', 0},
        {Validation::Decimal, u"15", 2, u'.', u'.'},
        {Validation::Decimal, u"15", 1, u'-', 0},
        {Validation::Integer, u"12", 0, u'-', u'-'},
        {Validation::Integer, u"-12", 0, u'5', 0},
        {Validation::Integer, u"12", 2, u'.', 0},
        {Validation::Alphanumeric, u"ab", 2, u'_', 0},
        {Validation::Alphanumeric, u"ab", 2, u'\u00e9', 0},
        {Validation::Alphanumeric, u"ab", 2, u'Z', u'Z'},
        {Validation::Name, u"", 0, u'j', u'J'},
        {Validation::Name, u"Jo", 1, u'N', u'n'},
        {Validation::Name, u"O", 0, u'\'', u'\''},
        {Validation::Name, u"O'Br", 3, u'\'', 0},
        {Validation::Name, u"John ", 4, u' ', 0},
        {Validation::Name, u"John", 3, u'1', 0},
        {Validation::EmailAddress, u"a.", 1, u'.', 0},
        {Validation::EmailAddress, u"a", 0, u'~', u'~'},
        {Validation::EmailAddress, u"a", 0, u'(', 0},
        {Validation::EmailAddress, u"a@b", 3, u'@', 0},
    };
    InputField* field = NewField();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(Utf8(lintra::NewString(c.content, static_cast<int32_t>(std::u16string_view(c.content).size()))) +
                     " + " + std::to_string(c.typed));
        field->set_characterValidation(c.validation);
        lintra::String* content = lintra::NewString(c.content, static_cast<int32_t>(std::u16string_view(c.content).size()));
        EXPECT_EQ(static_cast<int>(field->Validate(content, c.pos, c.typed)), static_cast<int>(c.result));
    }
}

// In place, typed characters pass the validation or the field's own filter and the limit.
TEST_F(InputFieldTest, TypedCharactersPassTheFilterAndTheLimit)
{
    // As in a desktop window, which has the machine's keyboard.
    HostSetHardwareKeyboard(true);
    InputField* field = NewField();
    Focus(field);
    field->set_onValidateInput(System::DelegateFromLambda<InputField::OnValidateInput>(
        [](lintra::String*, int32_t, char16_t added) -> char16_t { return added == u'x' ? 0 : u'#'; }));
    field->set_characterValidation(Validation::Integer);
    Press(field, {Key(0, 'a'), Key(0, 'x'), Key(0, 'b')});
    EXPECT_EQ(Utf8(field->get_text()), "##") << "the field's filter replaces the built-in one";

    field->set_onValidateInput(nullptr);
    field->set_characterValidation(Validation::None);
    field->set_characterLimit(3);
    Press(field, {Key(0, 'c'), Key(0, 'd')});
    EXPECT_EQ(Utf8(field->get_text()), "##c");
    field->SelectAll();
    Press(field, {Key(0, 'e')});
    EXPECT_EQ(Utf8(field->get_text()), "e") << "a selection is replaced even at the limit";
}

// The keys of in-place editing, each row from a content with a caret and a selection end.
TEST_F(InputFieldTest, KeysEditInPlace)
{
    // As in a desktop window, which has the machine's keyboard.
    HostSetHardwareKeyboard(true);
    const struct
    {
        const char* what;
        LineType lineType;
        const char* content;
        int32_t caret, selectEnd;
        const char* clipboardBefore;
        std::vector<EventRecord> keys;
        const char* textAfter;
        int32_t caretAfter;
        const char* clipboardAfter;
        std::vector<std::string> reports;
        bool focusedAfter;
    } cases[] = {
        {"ctrl+x cuts the selection", LineType::SingleLine, "hello", 1, 4, "", {Key(120, 'x', kControl)}, "ho", 1, "ell",
         {"change ho"}, true},
        {"ctrl+c without a selection keeps the clipboard", LineType::SingleLine, "hello", 2, 2, "kept",
         {Key(99, 'c', kControl)}, "hello", 2, "kept", {}, true},
        {"ctrl+v appends without control characters", LineType::SingleLine, "ab", 2, 2, "c\td",
         {Key(118, 'v', kControl)}, "abcd", 4, "c\td", {"change abc", "change abcd"}, true},
        {"backspace at 0 raises nothing", LineType::SingleLine, "ab", 0, 0, "", {Key(8)}, "ab", 0, "", {}, true},
        {"escape restores and ends", LineType::SingleLine, "ab", 2, 2, "", {Key(0, 'c'), Key(27)}, "ab", 0, "",
         {"change abc", "change ab", "end ab"}, false},
        {"return ends a single line", LineType::SingleLine, "ab", 2, 2, "", {Key(0, 'c'), Key(13, '\r')}, "abc", 0, "",
         {"change abc", "end abc"}, false},
        {"return is a newline in MultiLineNewline", LineType::MultiLineNewline, "ab", 2, 2, "", {Key(13, '\r')},
         "ab\n", 3, "", {"change ab\n"}, true},
        {"word right from 0", LineType::SingleLine, "red, blue", 0, 0, "", {Key(275, 0, kControl)}, "red, blue", 4, "",
         {}, true},
        {"two words right from 0", LineType::SingleLine, "red, blue", 0, 0, "",
         {Key(275, 0, kControl), Key(275, 0, kControl)}, "red, blue", 9, "", {}, true},
        {"word left from 9", LineType::SingleLine, "red, blue", 9, 9, "", {Key(276, 0, kControl)}, "red, blue", 5, "",
         {}, true},
        {"shift+home selects to the start", LineType::SingleLine, "abc", 2, 2, "", {Key(278, 0, kShift), Key(8)}, "c", 0,
         "", {"change c"}, true},
        {"left at 0 stays", LineType::SingleLine, "abc", 0, 0, "", {Key(276)}, "abc", 0, "", {}, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        InputField* field = NewField(Vector2(200.0f, 60.0f), c.content);
        field->set_lineType(c.lineType);
        Focus(field);
        field->set_caretPosition(c.caret);
        field->set_caretSelectPos(c.selectEnd);
        KestoEngine::GUIUtility::set_systemCopyBuffer(Text(c.clipboardBefore));
        m_Reports.clear();
        for (const EventRecord& key : c.keys)
            GetInputEventQueue().Push(key);
        field->OnUpdateSelected(m_System->get_baseEventDataCache());
        EXPECT_EQ(Utf8(field->get_text()), c.textAfter);
        EXPECT_EQ(field->get_caretSelectPos(), c.caretAfter);
        EXPECT_EQ(Utf8(KestoEngine::GUIUtility::get_systemCopyBuffer()), c.clipboardAfter);
        EXPECT_EQ(m_Reports, c.reports);
        EXPECT_EQ(field->get_isFocused(), c.focusedAfter);
    }
}

// Where the keyboard is supported, typing arrives as the keyboard's text, rebuilt through the
// filters and the limit each LateUpdate, and the keyboard is shown what was kept.
TEST_F(InputFieldTest, TheKeyboardsTextGoesThroughTheFilters)
{
    const struct
    {
        const char* what;
        ContentType contentType;
        LineType lineType;
        int32_t limit;
        const char* typed;
        const char* kept;
        bool focusedAfter;
        std::vector<std::string> reports;
    } cases[] = {
        {"integer", ContentType::IntegerNumber, LineType::SingleLine, 0, "4a2b", "42", true, {"change 42"}},
        {"limit", ContentType::Standard, LineType::SingleLine, 5, "abcdefgh", "abcde", true, {"change abcde"}},
        {"newline submits", ContentType::Standard, LineType::MultiLineSubmit, 0, "hi\nx", "hi", false, {"end hi"}},
        {"limit before a submitting newline", ContentType::Standard, LineType::MultiLineSubmit, 2, "abc\n", "ab", false,
         {"end ab"}},
        {"newline kept", ContentType::Standard, LineType::MultiLineNewline, 0, "a\rb", "a\nb", true, {"change a\nb"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        InputField* field = NewField(Vector2(200.0f, 60.0f));
        field->set_contentType(c.contentType);
        field->set_lineType(c.lineType);
        field->set_characterLimit(c.limit);
        Focus(field);
        ASSERT_NE(InputField::m_Keyboard, nullptr);
        m_Reports.clear();
        Keyboard().text = c.typed;
        field->LateUpdate();
        EXPECT_EQ(Utf8(field->get_text()), c.kept);
        EXPECT_EQ(Keyboard().text, c.kept);
        EXPECT_EQ(field->get_isFocused(), c.focusedAfter);
        EXPECT_EQ(m_Reports, c.reports);
        if (field->get_isFocused())
            field->DeactivateInputField();
    }
}

// Keys pressed while the keyboard is open edit the keyboard's text as the filters and the limit
// keep it: a delete and a return ending the edit leave the content within the limit.
TEST_F(InputFieldTest, KeysEditTheKeyboardsTextAsTheFiltersKeepIt)
{
    InputField* field = NewField();
    field->set_characterLimit(3);
    Focus(field);
    ASSERT_NE(InputField::m_Keyboard, nullptr);
    Keyboard().text = "abcdef";
    field->set_caretPosition(0);
    field->set_caretSelectPos(0);
    Press(field, {Key(127), Key(13, '\r')});
    EXPECT_FALSE(field->get_isFocused());
    EXPECT_EQ(Utf8(field->get_text()), "abc");
}

// The keyboard's end: done keeps the text, a dismissed keyboard deselects at the next
// LateUpdate, a cancelled one restores the text of activation and says so.
TEST_F(InputFieldTest, TheKeyboardsEndEndsTheEdit)
{
    const struct
    {
        const char* what;
        bool done, active, canceled;
        const char* text;
        std::vector<std::string> reports;
    } cases[] = {
        {"done", true, true, false, "Kesto", {"change Kesto", "end Kesto"}},
        {"dismissed", false, false, false, "start", {"end start"}},
        {"cancelled", true, false, true, "start", {"end start"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        InputField* field = NewField(Vector2(200.0f, 20.0f), "start");
        Focus(field);
        EXPECT_EQ(Keyboard().text, "start");
        m_Reports.clear();
        Keyboard().text = "Kesto";
        Keyboard().done = c.done;
        Keyboard().active = c.active;
        Keyboard().canceled = c.canceled;
        field->LateUpdate();
        EXPECT_FALSE(field->get_isFocused());
        EXPECT_EQ(Utf8(field->get_text()), c.text);
        EXPECT_EQ(field->get_wasCanceled(), c.canceled);
        EXPECT_EQ(InputField::m_Keyboard, nullptr);
        EXPECT_EQ(m_Reports, c.reports);
    }
}

// Activation needs a text with a font and an active, interactable field.
TEST_F(InputFieldTest, ActivationIsRefusedWithoutAFontOrWhileNotInteractable)
{
    InputField* field = NewField();
    field->set_interactable(false);
    field->ActivateInputField();
    field->LateUpdate();
    EXPECT_FALSE(field->get_isFocused());
    field->set_interactable(true);
    field->get_textComponent()->set_font(nullptr);
    field->ActivateInputField();
    field->LateUpdate();
    EXPECT_FALSE(field->get_isFocused());
    EXPECT_EQ(Keyboard().shows, 0);
}

// A single-line window of 60 units over 10-unit characters follows the caret.
TEST_F(InputFieldTest, ASingleLineWindowFollowsTheCaret)
{
    // As in a desktop window, which has the machine's keyboard.
    HostSetHardwareKeyboard(true);
    InputField* field = NewField(Vector2(60.0f, 20.0f), "abcdefghijkl");
    EXPECT_EQ(Shown(field), "abcdef") << "unfocused, the window starts at 0";
    Focus(field);
    ExpectWindows(field, {{9, "defghi"}, {1, "bcdefg"}, {0, "abcdef"}, {12, "ghijkl"}});
}

// A multi-line window shows whole lines: the caret's line at the bottom when it went below, the
// top line kept when it came back.
TEST_F(InputFieldTest, AMultiLineWindowKeepsWholeLines)
{
    // As in a desktop window, which has the machine's keyboard.
    HostSetHardwareKeyboard(true);
    InputField* field = NewField(Vector2(60.0f, 200.0f), "a\nb\nc\nd");
    field->set_lineType(LineType::MultiLineNewline);
    field->UpdateLabel();
    const int32_t lineHeight = field->get_cachedInputTextGenerator()->get_lines()->get_Item(0).height;
    ASSERT_GT(lineHeight, 0);
    field->get_textComponent()->get_rectTransform()->set_sizeDelta(Vector2(60.0f, 2.5f * static_cast<float>(lineHeight)));
    Focus(field);
    ExpectWindows(field, {{0, "a\nb\n"}, {6, "c\nd"}, {0, "a\nb\n"}});
}

// The caret quad, the selection quads, the password mask and the placeholder.
TEST_F(InputFieldTest, TheCaretTheSelectionTheMaskAndThePlaceholder)
{
    // As in a desktop window, which has the machine's keyboard.
    HostSetHardwareKeyboard(true);
    InputField* field = NewField(Vector2(200.0f, 60.0f), "ab\ncd");
    field->set_lineType(LineType::MultiLineNewline);
    field->set_shouldHideMobileInput(true);
    Focus(field);
    StepFrame();

    field->set_caretPosition(1);
    field->set_caretSelectPos(1);
    auto* vbo = lintra::List<KestoEngine::UIVertex>::New();
    field->OnFillVBO(vbo);
    ASSERT_EQ(vbo->get_Count(), 4);
    EXPECT_FLOAT_EQ(vbo->get_Item(1).position.x - vbo->get_Item(0).position.x, 1.0f);
    EXPECT_FLOAT_EQ(vbo->get_Item(3).position.y - vbo->get_Item(0).position.y, static_cast<float>(kGlyphSize));

    vbo->Clear();
    field->set_caretPosition(1);
    field->set_caretSelectPos(4);
    field->OnFillVBO(vbo);
    ASSERT_EQ(vbo->get_Count(), 8) << "a selection over two lines is two quads";
    const KestoEngine::Color32 selection(field->get_selectionColor());
    for (int32_t i = 0; i < vbo->get_Count(); ++i)
        EXPECT_EQ(vbo->get_Item(i).color.a, selection.a);
    EXPECT_GT(vbo->get_Item(0).position.y, vbo->get_Item(4).position.y) << "the first quad is the upper line";

    vbo->Clear();
    field->DeactivateInputField();
    field->OnFillVBO(vbo);
    EXPECT_EQ(vbo->get_Count(), 0) << "unfocused, nothing is drawn";

    auto* placeholder = NewGraphic<PlainGraphic>("Placeholder", field->get_gameObject(), Vector2(10.0f, 10.0f));
    field->set_placeholder(placeholder);
    field->set_inputType(InputField::InputType::Password);
    field->set_asteriskChar(u'#');
    field->set_text(Text("abcd"));
    EXPECT_EQ(Shown(field), "####");
    EXPECT_FALSE(placeholder->get_enabled());
    field->set_text(nullptr);
    EXPECT_EQ(Utf8(field->get_text()), "") << "a null text is stored as the empty string";
    EXPECT_TRUE(placeholder->get_enabled());
}

// With nothing laid out the caret stands at the start instead of reading a character that
// does not exist.
TEST_F(InputFieldTest, TheCaretOfAnEmptyFieldStandsAtTheStart)
{
    // As in a desktop window, which has the machine's keyboard.
    HostSetHardwareKeyboard(true);
    InputField* field = NewField(Vector2(200.0f, 20.0f));
    field->set_shouldHideMobileInput(true);
    Focus(field);
    ASSERT_EQ(field->get_textComponent()->get_cachedTextGenerator()->get_characters()->get_Count(), 0)
        << "the text has not been laid out yet";
    auto* vbo = lintra::List<KestoEngine::UIVertex>::New();
    field->OnFillVBO(vbo);
    ASSERT_EQ(vbo->get_Count(), 4);
    EXPECT_FLOAT_EQ(vbo->get_Item(0).position.x, 0.0f);
}

// The caret toggles each 1 / rate seconds of unscaled time; a rate of 0 keeps it lit.
TEST_F(InputFieldTest, TheCaretBlinksAtItsRate)
{
    // As in a desktop window, which has the machine's keyboard.
    HostSetHardwareKeyboard(true);
    InputField* field = NewField(Vector2(200.0f, 20.0f), "ab");
    field->set_caretBlinkRate(2.5f);
    SetTimeScale(0.0f);
    Focus(field);
    std::string seen;
    for (int frame = 0; frame < 10; ++frame)
    {
        StepFrame(0.15);
        seen += field->m_CaretVisible ? '1' : '0';
    }
    // Toggled at the first frame past each 0.4 s, with game time scaled to nothing.
    EXPECT_EQ(seen, "1100011100");

    field->set_caretBlinkRate(0.0f);
    seen.clear();
    for (int frame = 0; frame < 10; ++frame)
    {
        StepFrame(0.1);
        seen += field->m_CaretVisible ? '1' : '0';
    }
    EXPECT_EQ(seen, "1111111111");
}

// With the keyboard's own input line shown on the device, the field makes no caret object.
TEST_F(InputFieldTest, NoCaretObjectWhileTheKeyboardShowsTheText)
{
    InputField* field = NewField(Vector2(200.0f, 20.0f), "ab");
    Focus(field);
    StepFrame();
    EXPECT_EQ(field->m_CachedInputRenderer, nullptr);
    field->DeactivateInputField();
    field->set_shouldHideMobileInput(true);
    Focus(field);
    StepFrame();
    EXPECT_NE(field->m_CachedInputRenderer, nullptr);
}
} // namespace UISystemTests

namespace UISystemTests
{
// A press on a focused field puts the caret at the nearest character boundary; a drag out past
// the right edge extends the selection to the window's end at once and then one character per
// step of 0.05 s until the drag ends.
TEST_F(InputFieldTest, PressesPlaceTheCaretAndDragsOutsideExtendTheSelection)
{
    using KestoEngine::EventSystems::PointerEventData;
    // As in a desktop window, which has the machine's keyboard.
    HostSetHardwareKeyboard(true);
    InputField* field = NewField(Vector2(100.0f, 20.0f), "abcdefghijklmnop");
    Focus(field);
    field->set_caretPosition(0);
    field->set_caretSelectPos(0);
    field->UpdateLabel();
    StepFrame();
    ASSERT_EQ(Shown(field), "abcdefghij");
    KestoEngine::Transform* textTransform = field->get_textComponent()->get_transform();
    const auto screen = [&](float localX) {
        const KestoEngine::Vector3 world = textTransform->TransformPoint(KestoEngine::Vector3(localX, 0.0f, 0.0f));
        return Vector2(world.x, world.y);
    };
    PointerEventData* pointer = PointerEventData::New(m_System);
    // The rect's left edge is at -50: 2 units into the sixth character is nearer its left edge.
    pointer->m_Position = screen(-50.0f + 10.0f * 5.0f + 2.0f);
    field->OnPointerDown(pointer);
    EXPECT_EQ(field->get_caretPosition(), 5);
    EXPECT_EQ(field->get_caretSelectPos(), 5);

    field->OnBeginDrag(pointer);
    pointer->m_Position = screen(80.0f);
    field->OnDrag(pointer);
    std::vector<int32_t> ends = {field->get_caretSelectPos()};
    for (int frame = 0; frame < 3; ++frame)
    {
        StepFrame(0.06);
        ends.push_back(field->get_caretSelectPos());
    }
    field->OnEndDrag(pointer);
    StepFrame(0.06);
    StepFrame(0.06);
    ends.push_back(field->get_caretSelectPos());
    // The window's end (10) and the first step at once; the wait of a step started outside a frame
    // is first counted in the frame after; none after the drag ended.
    EXPECT_EQ(ends, (std::vector<int32_t>{11, 11, 12, 13, 13}));
    EXPECT_EQ(field->get_caretPosition(), 5) << "the anchor stays where the press put it";

    pointer->m_Button = PointerEventData::InputButton::Right;
    pointer->m_Position = screen(-48.0f);
    field->OnPointerDown(pointer);
    EXPECT_EQ(field->get_caretPosition(), 5) << "the right button places nothing";
}
} // namespace UISystemTests
