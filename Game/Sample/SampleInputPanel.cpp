#include "Game/Sample/SampleInputPanel.h"

#include "Game/Sample/SampleLog.h"
#include "Kits/ClassLibrary/System/LambdaDelegate.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Canvas/RectTransform.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Text/Font.h"
#include "UI/Controls/InputField.h"
#include "UI/Core/Text.h"

namespace Sample
{
// clang-format off
LINTRA_CLASS(InputPanel, "Assembly-CSharp.dll", "Sample", "InputPanel", KestoEngine::UI::Image, lintra::kClassPublic)
    LINTRA_FIELD(m_Field, lintra::kFieldPrivate)
    LINTRA_VIRTUAL(Awake, lintra::kMethodFamily)
LINTRA_END()
// clang-format on

void LinkSampleInputPanel()
{
}

namespace
{
using KestoEngine::Color;
using KestoEngine::RectTransform;
using KestoEngine::Vector2;
using KestoEngine::UI::InputField;
using UIText = KestoEngine::UI::Text;

constexpr Color kInputPanelColor(0.12f, 0.14f, 0.22f, 1.0f);
constexpr Color kInputFieldColor(0.92f, 0.93f, 0.96f, 1.0f);
constexpr Color kInputTextColor(0.08f, 0.08f, 0.12f, 1.0f);
constexpr Color kInputPlaceholderColor(0.45f, 0.47f, 0.55f, 1.0f);
constexpr Color kInputCaptionColor(0.85f, 0.88f, 1.0f, 1.0f);

KestoEngine::GameObject* NewPanelChild(const char* name, KestoEngine::Transform* parent, bool active = true)
{
    auto* object = lintra::New<KestoEngine::GameObject>(&lintra::ClassStorage<KestoEngine::GameObject>());
    object->ctor(lintra::NewStringUTF8(name));
    object->AddComponent(lintra::NewStringUTF8("RectTransform"));
    object->get_transform()->SetParent(parent, false);
    object->SetActive(active);
    return object;
}

// A rect centred `offset` from its parent's centre.
void PlaceInPanel(RectTransform* rect, Vector2 offset, Vector2 size)
{
    rect->set_anchorMin(Vector2(0.5f, 0.5f));
    rect->set_anchorMax(Vector2(0.5f, 0.5f));
    rect->set_pivot(Vector2(0.5f, 0.5f));
    rect->set_anchoredPosition(offset);
    rect->set_sizeDelta(size);
}

// A rect over its parent, inset by `inset` on the left and right.
void FillPanelRow(RectTransform* rect, float inset)
{
    rect->set_anchorMin(Vector2(0.0f, 0.0f));
    rect->set_anchorMax(Vector2(1.0f, 1.0f));
    rect->set_pivot(Vector2(0.5f, 0.5f));
    rect->set_anchoredPosition(Vector2(0.0f, 0.0f));
    rect->set_sizeDelta(Vector2(-2.0f * inset, 0.0f));
}

UIText* AddPanelText(KestoEngine::GameObject* object, KestoEngine::Font* font, const char* text, int32_t size, Color color)
{
    auto* label = object->AddComponent<UIText>();
    label->set_font(font);
    label->set_text(lintra::NewStringUTF8(text));
    label->set_fontSize(size);
    label->set_color(color);
    label->set_supportRichText(false);
    label->set_alignment(KestoEngine::TextAnchor::MiddleLeft);
    return label;
}
} // namespace

void InputPanel::Awake()
{
    LINTRA_FRAME_AT(&InputPanel::Awake, "InputPanel.cs", 20);
    Image::Awake();
    set_color(kInputPanelColor);
    PlaceInPanel(get_rectTransform(), Vector2(kSampleInputPanelX, kSampleInputPanelY),
          Vector2(kSampleInputPanelWidth, kSampleInputPanelHeight));
    auto* font = lintra::As<KestoEngine::Font>(KestoEngine::Resources::GetBuiltinResource(
        KestoEngine::TypeObjectOf<KestoEngine::Font>(), lintra::NewStringUTF8("Arial.ttf")));
    if (!KestoEngine::Object::op_Implicit(font))
        KestoEngine::Debug::LogWarning(SampleLine(this, "no built-in font"));

    KestoEngine::GameObject* caption = NewPanelChild("Input Caption", get_transform());
    UIText* captionText = AddPanelText(caption, font, "Your name", 16, kInputCaptionColor);
    PlaceInPanel(captionText->get_rectTransform(), Vector2(0.0f, 30.0f), Vector2(kSampleInputFieldWidth, 24.0f));

    // Built inactive, so that the field meets its text and placeholder when it is first enabled.
    KestoEngine::GameObject* fieldObject = NewPanelChild("Name Field", get_transform(), false);
    auto* box = fieldObject->AddComponent<Image>();
    box->set_color(kInputFieldColor);
    PlaceInPanel(box->get_rectTransform(), Vector2(0.0f, -12.0f), Vector2(kSampleInputFieldWidth, kSampleInputFieldHeight));
    UIText* placeholder = AddPanelText(NewPanelChild("Name Placeholder", fieldObject->get_transform()), font, "Tap to type", 20,
                                  kInputPlaceholderColor);
    placeholder->set_fontStyle(KestoEngine::FontStyle::Italic);
    FillPanelRow(placeholder->get_rectTransform(), 10.0f);
    UIText* text = AddPanelText(NewPanelChild("Name Text", fieldObject->get_transform()), font, "", 20, kInputTextColor);
    FillPanelRow(text->get_rectTransform(), 10.0f);

    m_Field = fieldObject->AddComponent<InputField>();
    m_Field->set_targetGraphic(box);
    // The box changes its tint at once: a fade would leave a frame's colour to how long the
    // frames before it took.
    KestoEngine::UI::ColorBlock colors = m_Field->get_colors();
    colors.set_fadeDuration(0.0f);
    m_Field->set_colors(colors);
    m_Field->set_textComponent(text);
    m_Field->set_placeholder(placeholder);
    m_Field->set_characterLimit(kSampleInputFieldCharacterLimit);
    // The keyboard shows its own input line with its Done and Cancel (so the field draws no
    // caret); a steady caret all the same, should that change, since what a frame shows must not
    // hang on how long the frames before it took.
    m_Field->set_caretBlinkRate(0.0f);
    using Listener = KestoEngine::Events::KestoAction<lintra::String*>;
    InputField* field = m_Field;
    m_Field->get_onValueChange()->AddListener(System::DelegateFromLambda<Listener>([field](lintra::String* value) {
        KestoEngine::Debug::Log(SampleLine(field, System::StringMembers::Concat(lintra::NewStringUTF8("value \""), value,
                                                                               lintra::NewStringUTF8("\""))));
    }));
    m_Field->get_onEndEdit()->AddListener(System::DelegateFromLambda<Listener>([field](lintra::String* value) {
        KestoEngine::Debug::Log(SampleLine(field, System::StringMembers::Concat(
                                                      lintra::NewStringUTF8("end edit \""), value,
                                                      lintra::NewStringUTF8(field->get_wasCanceled() ? "\", cancelled"
                                                                                                     : "\""))));
    }));
    fieldObject->SetActive(true);
}
} // namespace Sample
