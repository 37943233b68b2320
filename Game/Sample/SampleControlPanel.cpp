#include "Game/Sample/SampleControlPanel.h"

#include "Game/Sample/SampleLog.h"
#include "Kits/ClassLibrary/System/LambdaDelegate.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Canvas/RectTransform.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UI/Controls/Button.h"
#include "UI/Controls/ScrollRect.h"
#include "UI/Controls/Scrollbar.h"
#include "UI/Controls/Slider.h"
#include "UI/Controls/Toggle.h"
#include "UI/Core/Mask.h"

#include <cstdio>

namespace Sample
{
// clang-format off
LINTRA_CLASS(ControlPanel, "Assembly-CSharp.dll", "Sample", "ControlPanel", KestoEngine::UI::Image, lintra::kClassPublic)
    LINTRA_FIELD(m_List, lintra::kFieldPrivate)
    LINTRA_FIELD(m_ListMoving, lintra::kFieldPrivate)
    LINTRA_VIRTUAL(Awake, lintra::kMethodFamily)
LINTRA_END()
// clang-format on

void LinkSampleControlPanel()
{
}

namespace
{
using KestoEngine::Color;
using KestoEngine::RectTransform;
using KestoEngine::Transform;
using KestoEngine::Vector2;
using KestoEngine::UI::Image;

constexpr Color kControlPanelColor(0.12f, 0.14f, 0.2f, 1.0f);
constexpr Color kControlButtonColor(0.35f, 0.6f, 0.95f, 1.0f);
constexpr Color kControlBoxColor(0.85f, 0.86f, 0.9f, 1.0f);
constexpr Color kControlCheckColor(0.2f, 0.72f, 0.35f, 1.0f);
constexpr Color kControlTrackColor(0.32f, 0.33f, 0.4f, 1.0f);
constexpr Color kControlFillColor(0.95f, 0.6f, 0.2f, 1.0f);
constexpr Color kControlHandleColor(0.96f, 0.96f, 0.96f, 1.0f);
constexpr Color kControlViewColor(0.22f, 0.24f, 0.3f, 1.0f);
// The rows run from warm to cool down the list, so that how far it scrolled shows.
Color ControlRowColor(int row)
{
    const float t = static_cast<float>(row) / static_cast<float>(kSampleControlListRows - 1);
    return Color(0.95f - 0.7f * t, 0.45f + 0.3f * t * (1.0f - t) * 4.0f, 0.25f + 0.65f * t, 1.0f);
}

lintra::String* ControlLine(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return lintra::NewStringUTF8(text);
}
} // namespace

RectTransform* ControlPanel::AddRect(const char* name, Transform* parent)
{
    auto* object = lintra::New<KestoEngine::GameObject>(&lintra::ClassStorage<KestoEngine::GameObject>());
    object->ctor(lintra::NewStringUTF8(name));
    object->AddComponent(lintra::NewStringUTF8("RectTransform"));
    auto* rect = lintra::As<RectTransform>(object->get_transform());
    rect->SetParent(parent, false);
    rect->set_anchorMin(Vector2(0.0f, 0.0f));
    rect->set_anchorMax(Vector2(1.0f, 1.0f));
    rect->set_sizeDelta(Vector2(0.0f, 0.0f));
    rect->set_anchoredPosition(Vector2(0.0f, 0.0f));
    return rect;
}

Image* ControlPanel::AddImage(const char* name, Transform* parent, Vector2 position, Vector2 size, Color color)
{
    auto* object = lintra::New<KestoEngine::GameObject>(&lintra::ClassStorage<KestoEngine::GameObject>());
    object->ctor(lintra::NewStringUTF8(name));
    object->AddComponent(lintra::NewStringUTF8("RectTransform"));
    object->get_transform()->SetParent(parent, false);
    auto* image = object->AddComponent<Image>();
    image->set_color(color);
    RectTransform* rect = image->get_rectTransform();
    rect->set_anchorMin(Vector2(0.0f, 0.0f));
    rect->set_anchorMax(Vector2(0.0f, 0.0f));
    rect->set_pivot(Vector2(0.0f, 0.0f));
    rect->set_anchoredPosition(position);
    rect->set_sizeDelta(size);
    return image;
}

void ControlPanel::AddButton(Transform* own)
{
    Image* body = AddImage("Panel Button", own, Vector2(8.0f, 62.0f), Vector2(60.0f, 34.0f), kControlButtonColor);
    auto* button = body->get_gameObject()->AddComponent<KestoEngine::UI::Button>();
    button->set_targetGraphic(body);
    button->get_onClick()->AddListener(System::DelegateFromLambda<KestoEngine::Events::KestoAction<>>(
        [self = this]() { KestoEngine::Debug::Log(SampleLine(self, "button clicked")); }));
}

void ControlPanel::AddToggle(Transform* own)
{
    Image* box = AddImage("Panel Toggle", own, Vector2(76.0f, 62.0f), Vector2(34.0f, 34.0f), kControlBoxColor);
    Image* check = AddImage("Check Mark", box->get_transform(), Vector2(6.0f, 6.0f), Vector2(22.0f, 22.0f), kControlCheckColor);
    auto* toggle = box->get_gameObject()->AddComponent<KestoEngine::UI::Toggle>();
    toggle->set_targetGraphic(box);
    toggle->graphic = check;
    toggle->onValueChanged->AddListener(System::DelegateFromLambda<KestoEngine::Events::KestoAction<bool>>(
        [self = this](bool on) { KestoEngine::Debug::Log(SampleLine(self, on ? "toggle on" : "toggle off")); }));
}

void ControlPanel::AddSlider(Transform* own)
{
    Image* body = AddImage("Panel Slider", own, Vector2(8.0f, 14.0f), Vector2(124.0f, 28.0f), Color(0.0f, 0.0f, 0.0f, 0.0f));
    Image* track = AddImage("Track", body->get_transform(), Vector2(0.0f, 10.0f), Vector2(124.0f, 8.0f), kControlTrackColor);
    RectTransform* fillArea = AddRect("Fill Area", track->get_transform());
    Image* fill = AddImage("Fill", fillArea, Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f), kControlFillColor);
    // Inset by half the handle, so that the handle stays inside the track at both ends.
    RectTransform* handleArea = AddRect("Handle Area", body->get_transform());
    handleArea->set_sizeDelta(Vector2(-16.0f, 0.0f));
    Image* handle = AddImage("Handle", handleArea, Vector2(0.0f, 0.0f), Vector2(16.0f, 0.0f), kControlHandleColor);
    handle->get_rectTransform()->set_pivot(Vector2(0.5f, 0.5f));

    auto* slider = body->get_gameObject()->AddComponent<KestoEngine::UI::Slider>();
    slider->set_targetGraphic(handle);
    slider->set_fillRect(fill->get_rectTransform());
    slider->set_handleRect(handle->get_rectTransform());
    slider->set_value(kSampleControlSliderStart);
    slider->get_onValueChanged()->AddListener(System::DelegateFromLambda<KestoEngine::Events::KestoAction<float>>(
        [self = this](float value) { KestoEngine::Debug::Log(SampleLine(self, ControlLine("slider %.2f", value))); }));
}

void ControlPanel::AddList(Transform* own)
{
    Image* view = AddImage("Panel List", own, Vector2(148.0f, 8.0f), Vector2(96.0f, 88.0f), kControlViewColor);
    view->get_gameObject()->AddComponent<KestoEngine::UI::Mask>();
    RectTransform* contentRect = AddRect("List Content", view->get_transform());
    contentRect->set_anchorMin(Vector2(0.0f, 1.0f));
    contentRect->set_anchorMax(Vector2(1.0f, 1.0f));
    contentRect->set_pivot(Vector2(0.5f, 1.0f));
    contentRect->set_anchoredPosition(Vector2(0.0f, 0.0f));
    contentRect->set_sizeDelta(Vector2(0.0f, kSampleControlListRows * kSampleControlRowHeight));
    for (int row = 0; row < kSampleControlListRows; ++row)
    {
        const float top = (kSampleControlListRows - row) * kSampleControlRowHeight;
        AddImage("List Row", contentRect, Vector2(4.0f, top - kSampleControlRowHeight + 2.0f),
                 Vector2(88.0f, kSampleControlRowHeight - 4.0f), ControlRowColor(row));
    }

    Image* barBody = AddImage("List Scrollbar", own, Vector2(248.0f, 8.0f), Vector2(8.0f, 88.0f), kControlTrackColor);
    Image* barHandle = AddImage("Handle", AddRect("Sliding Area", barBody->get_transform()), Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f), kControlHandleColor);
    barHandle->get_rectTransform()->set_pivot(Vector2(0.5f, 0.5f));
    auto* bar = barBody->get_gameObject()->AddComponent<KestoEngine::UI::Scrollbar>();
    bar->set_targetGraphic(barHandle);
    bar->set_handleRect(barHandle->get_rectTransform());
    bar->set_direction(KestoEngine::UI::Scrollbar::Direction::BottomToTop);

    m_List = view->get_gameObject()->AddComponent<KestoEngine::UI::ScrollRect>();
    m_List->set_content(contentRect);
    m_List->set_horizontal(false);
    m_List->set_verticalScrollbar(bar);
}

void ControlPanel::Awake()
{
    LINTRA_FRAME_AT(&ControlPanel::Awake, "ControlPanel.cs", 21);
    Image::Awake();
    set_color(kControlPanelColor);
    RectTransform* rect = get_rectTransform();
    rect->set_anchorMin(Vector2(0.0f, 0.0f));
    rect->set_anchorMax(Vector2(0.0f, 0.0f));
    rect->set_pivot(Vector2(0.0f, 0.0f));
    rect->set_anchoredPosition(Vector2(kSampleControlPanelLeft, kSampleControlPanelBottom));
    rect->set_sizeDelta(Vector2(kSampleControlPanelWidth, kSampleControlPanelHeight));
    Transform* own = get_transform();
    AddButton(own);
    AddToggle(own);
    AddSlider(own);
    AddList(own);
}

void ControlPanel::Update()
{
    LINTRA_FRAME_AT(&ControlPanel::Update, "ControlPanel.cs", 118);
    if (m_List == nullptr)
        return;
    const bool moving = m_List->get_velocity() != Vector2(0.0f, 0.0f);
    if (m_ListMoving && !moving)
        KestoEngine::Debug::Log(SampleLine(this, ControlLine("list at rest at %.3f", m_List->get_verticalNormalizedPosition())));
    m_ListMoving = moving;
}
} // namespace Sample
