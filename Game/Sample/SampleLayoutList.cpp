#include "Game/Sample/SampleLayoutList.h"

#include "Game/Sample/SampleLog.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Canvas/Canvas.h"
#include "ScriptingAPI/Canvas/RectTransform.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/IMGUI/RectOffset.h"
#include "UI/Layout/CanvasScaler.h"
#include "UI/Layout/ContentSizeFitter.h"
#include "UI/Layout/HorizontalLayoutGroup.h"
#include "UI/Layout/HorizontalOrVerticalLayoutGroup.h"
#include "UI/Layout/LayoutElement.h"
#include "UI/Layout/VerticalLayoutGroup.h"

namespace Sample
{
// clang-format off
LINTRA_CLASS(LayoutBlock, "Assembly-CSharp.dll", "Sample", "LayoutBlock", KestoEngine::UI::Graphic, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(LayoutList, "Assembly-CSharp.dll", "Sample", "LayoutList", KestoEngine::UI::Graphic, lintra::kClassPublic)
    LINTRA_FIELD(m_Updates, lintra::kFieldPrivate)
    LINTRA_VIRTUAL(Awake, lintra::kMethodFamily)
LINTRA_END()
// clang-format on

void LinkSampleLayoutList()
{
}

namespace
{
using KestoEngine::Color;
using KestoEngine::RectTransform;
using KestoEngine::Vector2;
using namespace KestoEngine::UI;

constexpr Color kPanelColor(0.12f, 0.14f, 0.2f, 1.0f);
constexpr Color kHeaderColor(0.25f, 0.42f, 0.78f, 1.0f);
constexpr Color kHeaderBlockColors[3] = {{0.95f, 0.7f, 0.2f, 1.0f}, {0.2f, 0.75f, 0.7f, 1.0f}, {0.9f, 0.35f, 0.5f, 1.0f}};
constexpr Color kRowColors[2] = {{0.82f, 0.84f, 0.88f, 1.0f}, {0.62f, 0.66f, 0.72f, 1.0f}};

void SetPadding(HorizontalOrVerticalLayoutGroup* group, int32_t padding)
{
    KestoEngine::RectOffset* offset = group->get_padding();
    offset->set_left(padding);
    offset->set_right(padding);
    offset->set_top(padding);
    offset->set_bottom(padding);
}

lintra::String* Number(float value)
{
    return lintra::BoxValue(value)->ToString();
}
} // namespace

LayoutBlock* LayoutList::AddBlock(const char* name, KestoEngine::Transform* parent, Color color)
{
    auto* object = lintra::New<KestoEngine::GameObject>(&lintra::ClassStorage<KestoEngine::GameObject>());
    object->ctor(lintra::NewStringUTF8(name));
    object->AddComponent(lintra::NewStringUTF8("RectTransform"));
    object->get_transform()->SetParent(parent, false);
    auto* block = object->AddComponent<LayoutBlock>();
    block->set_color(color);
    return block;
}

void LayoutList::Awake()
{
    LINTRA_FRAME_AT(&LayoutList::Awake, "LayoutList.cs", 20);
    Graphic::Awake();
    set_color(kPanelColor);

    // The canvas above follows the screen's width: the design is 1024 units wide everywhere.
    // The scaler's Update in the player's frames applies the settings before the canvas step.
    if (KestoEngine::Transform* canvasTransform = get_transform()->get_parent())
    {
        auto* scaler = canvasTransform->get_gameObject()->AddComponent<CanvasScaler>();
        scaler->set_uiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler->set_referenceResolution(Vector2(kSampleLayoutReferenceWidth, kSampleLayoutReferenceHeight));
        scaler->set_screenMatchMode(CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);
        scaler->set_matchWidthOrHeight(0.0f);
    }

    RectTransform* rect = get_rectTransform();
    rect->set_anchorMin(Vector2(0.0f, 0.5f));
    rect->set_anchorMax(Vector2(0.0f, 0.5f));
    rect->set_pivot(Vector2(0.0f, 0.5f));
    rect->set_anchoredPosition(Vector2(kSampleLayoutListInset, 0.0f));
    rect->set_sizeDelta(Vector2(kSampleLayoutListWidth, 0.0f));
    auto* column = get_gameObject()->AddComponent<VerticalLayoutGroup>();
    SetPadding(column, kSampleLayoutPadding);
    column->set_spacing(kSampleLayoutSpacing);
    column->set_childForceExpandHeight(false);
    auto* fitter = get_gameObject()->AddComponent<ContentSizeFitter>();
    fitter->set_verticalFit(ContentSizeFitter::FitMode::PreferredSize);

    // The header is as high as its row of blocks asks for.
    LayoutBlock* header = AddBlock("List Header", get_transform(), kHeaderColor);
    auto* headerRow = header->get_gameObject()->AddComponent<HorizontalLayoutGroup>();
    SetPadding(headerRow, kSampleLayoutHeaderPadding);
    headerRow->set_spacing(kSampleLayoutSpacing);
    headerRow->set_childForceExpandHeight(false);
    for (const Color& color : kHeaderBlockColors)
    {
        LayoutBlock* block = AddBlock("Header Block", header->get_transform(), color);
        auto* element = block->get_gameObject()->AddComponent<LayoutElement>();
        element->set_minWidth(20.0f);
        element->set_preferredWidth(40.0f);
        element->set_preferredHeight(kSampleLayoutHeaderBlockHeight);
    }
    for (int i = 0; i < kSampleLayoutRows; ++i)
    {
        LayoutBlock* row = AddBlock("List Row", get_transform(), kRowColors[i % 2]);
        row->get_gameObject()->AddComponent<LayoutElement>()->set_preferredHeight(kSampleLayoutRowHeight);
    }
}

void LayoutList::Update()
{
    LINTRA_FRAME_AT(&LayoutList::Update, "LayoutList.cs", 64);
    // The first frame's canvas step laid the column out; the second update reports it.
    if (++m_Updates != 2)
        return;
    auto* canvas = get_canvas();
    const KestoEngine::Rect list = get_rectTransform()->get_rect();
    RectTransform* header = lintra::As<RectTransform>(get_transform()->GetChild(0));
    const KestoEngine::Rect headerRect = header->get_rect();
    lintra::String* parts[] = {lintra::NewStringUTF8("scale "), Number(canvas != nullptr ? canvas->get_scaleFactor() : 0.0f),
                               lintra::NewStringUTF8(", list "), Number(list.get_width()), lintra::NewStringUTF8(" x "),
                               Number(list.get_height()), lintra::NewStringUTF8(", header "), Number(headerRect.get_width()),
                               lintra::NewStringUTF8(" x "), Number(headerRect.get_height())};
    lintra::String* text = lintra::NewStringUTF8("");
    for (lintra::String* part : parts)
        text = System::StringMembers::Concat(text, part);
    KestoEngine::Debug::Log(SampleLine(this, text));
}
} // namespace Sample
