#include "Tests/UISystem/LayoutTestComponents.h"

#include "Kits/Lintra/LintraCast.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Tests/UISystem/UISystemFixture.h"
#include "UI/Controls/Button.h"
#include "UI/Controls/ScrollRect.h"
#include "UI/Controls/InputField.h"
#include "UI/Controls/Scrollbar.h"
#include "UI/Controls/Selectable.h"
#include "UI/Controls/Slider.h"
#include "UI/Controls/Toggle.h"
#include "UI/Core/Image.h"
#include "UI/Core/Mask.h"
#include "UI/Core/RawImage.h"
#include "UI/Core/Text.h"
#include "UI/Core/VertexModifiers/Outline.h"
#include "UI/Core/VertexModifiers/PositionAsUV1.h"
#include "UI/Core/VertexModifiers/Shadow.h"
#include "UI/Layout/AspectRatioFitter.h"
#include "UI/Layout/CanvasScaler.h"
#include "UI/Layout/ContentSizeFitter.h"
#include "UI/Layout/GridLayoutGroup.h"
#include "UI/Layout/HorizontalLayoutGroup.h"
#include "UI/Layout/LayoutElement.h"
#include "UI/Layout/LayoutInterfaces.h"
#include "UI/Layout/VerticalLayoutGroup.h"

#include <gtest/gtest.h>

namespace UISystemTests
{
using KestoEngine::UI::ILayoutController;
using KestoEngine::UI::ILayoutElement;
using KestoEngine::UI::ILayoutGroup;
using KestoEngine::UI::ILayoutSelfController;

// clang-format off
LINTRA_CLASS(FixedElement, "Assembly-CSharp.dll", "UISystemTests", "FixedElement", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_IMPLEMENTS(ILayoutElement)
    LINTRA_FIELD(m_MinWidth, lintra::kFieldPublic)
    LINTRA_FIELD(m_PreferredWidth, lintra::kFieldPublic)
    LINTRA_FIELD(m_FlexibleWidth, lintra::kFieldPublic)
    LINTRA_FIELD(m_MinHeight, lintra::kFieldPublic)
    LINTRA_FIELD(m_PreferredHeight, lintra::kFieldPublic)
    LINTRA_FIELD(m_FlexibleHeight, lintra::kFieldPublic)
    LINTRA_FIELD(m_Priority, lintra::kFieldPublic)
    LINTRA_CTOR(ctor)
    LINTRA_VIRTUAL(CalculateLayoutInputHorizontal, lintra::kMethodPublic)
    LINTRA_VIRTUAL(CalculateLayoutInputVertical, lintra::kMethodPublic)
    LINTRA_VIRTUAL(get_minWidth, lintra::kMethodPublic)
    LINTRA_VIRTUAL(get_preferredWidth, lintra::kMethodPublic)
    LINTRA_VIRTUAL(get_flexibleWidth, lintra::kMethodPublic)
    LINTRA_VIRTUAL(get_minHeight, lintra::kMethodPublic)
    LINTRA_VIRTUAL(get_preferredHeight, lintra::kMethodPublic)
    LINTRA_VIRTUAL(get_flexibleHeight, lintra::kMethodPublic)
    LINTRA_VIRTUAL(get_layoutPriority, lintra::kMethodPublic)
LINTRA_END()
LINTRA_CLASS(TracedGroup, "Assembly-CSharp.dll", "UISystemTests", "TracedGroup", FixedElement, lintra::kClassPublic)
    LINTRA_IMPLEMENTS(ILayoutController)
    LINTRA_IMPLEMENTS(ILayoutGroup)
    LINTRA_FIELD(m_ThrowInVertical, lintra::kFieldPublic)
    LINTRA_FIELD(m_DestroyInVertical, lintra::kFieldPublic)
    LINTRA_VIRTUAL(CalculateLayoutInputHorizontal, lintra::kMethodPublic)
    LINTRA_VIRTUAL(CalculateLayoutInputVertical, lintra::kMethodPublic)
    LINTRA_METHOD(SetLayoutHorizontal, lintra::kMethodPublic)
    LINTRA_METHOD(SetLayoutVertical, lintra::kMethodPublic)
LINTRA_END()
LINTRA_CLASS(TracedSelfController, "Assembly-CSharp.dll", "UISystemTests", "TracedSelfController", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_IMPLEMENTS(ILayoutController)
    LINTRA_IMPLEMENTS(ILayoutSelfController)
    LINTRA_METHOD(SetLayoutHorizontal, lintra::kMethodPublic)
    LINTRA_METHOD(SetLayoutVertical, lintra::kMethodPublic)
LINTRA_END()
LINTRA_CLASS(WrappingElement, "Assembly-CSharp.dll", "UISystemTests", "WrappingElement", FixedElement, lintra::kClassPublic)
    LINTRA_FIELD(m_Area, lintra::kFieldPublic)
    LINTRA_VIRTUAL(CalculateLayoutInputVertical, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

namespace
{
std::string NameOf(KestoEngine::Component* component)
{
    return Utf8(component->get_gameObject()->get_name());
}

void Note(KestoEngine::Component* component, const char* step)
{
    Trace().push_back(NameOf(component) + ": " + step);
}

// The script assets that adding these components and the UI's own (layout, images, text, masks,
// effects) made for their classes.
class LayoutComponentsEnvironment : public ::testing::Environment
{
public:
    void TearDown() override
    {
        using namespace KestoEngine::UI;
        for (lintra::ClassInfo* klass :
             {&lintra::ClassStorage<FixedElement>(), &lintra::ClassStorage<TracedGroup>(),
              &lintra::ClassStorage<TracedSelfController>(), &lintra::ClassStorage<WrappingElement>(),
              &lintra::ClassStorage<LayoutElement>(), &lintra::ClassStorage<HorizontalLayoutGroup>(),
              &lintra::ClassStorage<VerticalLayoutGroup>(), &lintra::ClassStorage<GridLayoutGroup>(),
              &lintra::ClassStorage<ContentSizeFitter>(), &lintra::ClassStorage<AspectRatioFitter>(),
              &lintra::ClassStorage<CanvasScaler>(), &lintra::ClassStorage<Image>(), &lintra::ClassStorage<Mask>(),
              &lintra::ClassStorage<KestoEngine::UI::Text>(), &lintra::ClassStorage<RawImage>(), &lintra::ClassStorage<Shadow>(),
              &lintra::ClassStorage<Outline>(), &lintra::ClassStorage<PositionAsUV1>(),
              &lintra::ClassStorage<KestoEngine::UI::Selectable>(), &lintra::ClassStorage<KestoEngine::UI::Button>(),
              &lintra::ClassStorage<KestoEngine::UI::Toggle>(), &lintra::ClassStorage<KestoEngine::UI::ToggleGroup>(),
              &lintra::ClassStorage<KestoEngine::UI::Slider>(), &lintra::ClassStorage<KestoEngine::UI::Scrollbar>(),
              &lintra::ClassStorage<KestoEngine::UI::ScrollRect>(), &lintra::ClassStorage<KestoEngine::UI::InputField>()})
        {
            // A class of an assembly the test's script manager does not list gets a script of
            // its own each time it is added; they are found by name.
            const std::string name = klass->name, nameSpace = klass->ns, image = ScriptingClassGetImageName(klass);
            while (MonoScript* script = FindScriptByFullName(name.c_str(), nameSpace.c_str(), image.c_str()))
                DeleteObject(script);
        }
    }
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new LayoutComponentsEnvironment());
} // namespace

void FixedElement::ctor()
{
    m_MinWidth = m_PreferredWidth = m_FlexibleWidth = -1.0f;
    m_MinHeight = m_PreferredHeight = m_FlexibleHeight = -1.0f;
    MonoBehaviour::ctor();
}

void FixedElement::CalculateLayoutInputHorizontal()
{
}

void FixedElement::CalculateLayoutInputVertical()
{
}

float FixedElement::get_minWidth()
{
    return m_MinWidth;
}

float FixedElement::get_preferredWidth()
{
    return m_PreferredWidth;
}

float FixedElement::get_flexibleWidth()
{
    return m_FlexibleWidth;
}

float FixedElement::get_minHeight()
{
    return m_MinHeight;
}

float FixedElement::get_preferredHeight()
{
    return m_PreferredHeight;
}

float FixedElement::get_flexibleHeight()
{
    return m_FlexibleHeight;
}

int32_t FixedElement::get_layoutPriority()
{
    return m_Priority;
}

void TracedGroup::CalculateLayoutInputHorizontal()
{
    Note(this, "calculate horizontal");
}

void TracedGroup::CalculateLayoutInputVertical()
{
    Note(this, "calculate vertical");
    if (m_DestroyInVertical != nullptr)
    {
        KestoEngine::Object::DestroyImmediate(m_DestroyInVertical);
        m_DestroyInVertical = nullptr;
    }
    if (m_ThrowInVertical)
        lintra::RaiseNew<lintra::ArgumentException>("layout failed");
}

void TracedGroup::SetLayoutHorizontal()
{
    Note(this, "set horizontal");
}

void TracedGroup::SetLayoutVertical()
{
    Note(this, "set vertical");
}

void TracedSelfController::SetLayoutHorizontal()
{
    Note(this, "self horizontal");
}

void TracedSelfController::SetLayoutVertical()
{
    Note(this, "self vertical");
}

void WrappingElement::CalculateLayoutInputVertical()
{
    const float width = RectOf(this)->get_rect().get_width();
    m_PreferredHeight = width > 0.0f ? m_Area / width : -1.0f;
}

KestoEngine::RectTransform* RectOf(KestoEngine::Component* component)
{
    return lintra::As<KestoEngine::RectTransform>(component->get_transform());
}

Placement PlacementOf(KestoEngine::RectTransform* child)
{
    const KestoEngine::Rect rect = child->get_rect();
    const KestoEngine::Vector2 position = child->get_anchoredPosition();
    const KestoEngine::Vector2 pivot = child->get_pivot();
    return {position.x - pivot.x * rect.get_width(), -(position.y + (1.0f - pivot.y) * rect.get_height()), rect.get_width(),
            rect.get_height()};
}
} // namespace UISystemTests
