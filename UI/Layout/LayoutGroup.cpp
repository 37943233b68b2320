#include "UI/Layout/LayoutGroup.h"

#include "Kits/Lintra/LintraCast.h"
#include "ScriptingAPI/Canvas/RectTransform.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ScriptAttributes.h"
#include "ScriptingAPI/IMGUI/RectOffset.h"
#include "UI/Collections/ComponentListPool.h"
#include "UI/Layout/LayoutInterfaces.h"
#include "UI/Layout/LayoutRebuilder.h"
#include "UI/UIAssembly.h"

namespace KestoEngine::UI
{
namespace
{
lintra::Object* RequireRect()
{
    return RequireComponent::New(TypeObjectOf<RectTransform>());
}

} // namespace

// clang-format off
LINTRA_CLASS(LayoutGroup, kUIAssembly, "KestoEngine.UI", "LayoutGroup", EventSystems::UIBehaviour,
             lintra::kClassPublic | lintra::kClassAbstract)
    LINTRA_ATTR_OBJECT(RequireComponent, &RequireRect)
    LINTRA_ATTR(DisallowMultipleComponent)
    LINTRA_ATTR(ExecuteInEditMode)
    LINTRA_IMPLEMENTS(ILayoutElement)
    LINTRA_IMPLEMENTS(ILayoutController)
    LINTRA_IMPLEMENTS(ILayoutGroup)
    LINTRA_FIELD(m_Padding, lintra::kFieldFamily) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_ChildAlignment, lintra::kFieldFamily) LINTRA_ATTR(SerializeField) LINTRA_ATTR(FormerlySerializedAsAttribute, "m_Alignment")
    LINTRA_FIELD(m_Rect, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Tracker, lintra::kFieldFamily)
    LINTRA_FIELD(m_TotalMinSize, lintra::kFieldPrivate)
    LINTRA_FIELD(m_TotalPreferredSize, lintra::kFieldPrivate)
    LINTRA_FIELD(m_TotalFlexibleSize, lintra::kFieldPrivate)
    LINTRA_FIELD(m_RectChildren, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_padding, lintra::kMethodPublic)
    LINTRA_METHOD(set_padding, lintra::kMethodPublic)
    LINTRA_METHOD(get_childAlignment, lintra::kMethodPublic)
    LINTRA_METHOD(set_childAlignment, lintra::kMethodPublic)
    LINTRA_METHOD(get_rectTransform, lintra::kMethodFamily)
    LINTRA_METHOD(get_rectChildren, lintra::kMethodFamily)
    LINTRA_VIRTUAL(CalculateLayoutInputHorizontal, lintra::kMethodPublic)
    LINTRA_VIRTUAL(CalculateLayoutInputVertical, lintra::kMethodPublic)
    LINTRA_VIRTUAL(get_minWidth, lintra::kMethodPublic)
    LINTRA_VIRTUAL(get_preferredWidth, lintra::kMethodPublic)
    LINTRA_VIRTUAL(get_flexibleWidth, lintra::kMethodPublic)
    LINTRA_VIRTUAL(get_minHeight, lintra::kMethodPublic)
    LINTRA_VIRTUAL(get_preferredHeight, lintra::kMethodPublic)
    LINTRA_VIRTUAL(get_flexibleHeight, lintra::kMethodPublic)
    LINTRA_VIRTUAL(get_layoutPriority, lintra::kMethodPublic)
    LINTRA_VIRTUAL(SetLayoutHorizontal, lintra::kMethodPublic)
    LINTRA_VIRTUAL(SetLayoutVertical, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnTransformChildrenChanged, lintra::kMethodFamily)
    LINTRA_VIRTUAL(OnEnable, lintra::kMethodFamily)
    LINTRA_VIRTUAL(OnDisable, lintra::kMethodFamily)
    LINTRA_VIRTUAL(OnRectTransformDimensionsChange, lintra::kMethodFamily)
    LINTRA_VIRTUAL(OnDidApplyAnimationProperties, lintra::kMethodFamily)
    LINTRA_METHOD(GetTotalMinSize, lintra::kMethodFamily)
    LINTRA_METHOD(GetTotalPreferredSize, lintra::kMethodFamily)
    LINTRA_METHOD(GetTotalFlexibleSize, lintra::kMethodFamily)
    LINTRA_METHOD(SetLayoutInputForAxis, lintra::kMethodFamily)
    LINTRA_METHOD(GetStartOffset, lintra::kMethodFamily)
    LINTRA_METHOD(SetChildAlongAxis, lintra::kMethodFamily)
    LINTRA_METHOD(SetDirty, lintra::kMethodFamily)
    LINTRA_METHOD(get_isRootLayoutGroup, lintra::kMethodPrivate)
LINTRA_END()
// clang-format on

void LinkLayoutGroupClasses()
{
}

void LayoutGroup::ctor()
{
    m_Padding = lintra::New<RectOffset>(&lintra::ClassStorage<RectOffset>());
    m_Padding->ctor();
    m_ChildAlignment = TextAnchor::UpperLeft;
    m_RectChildren = lintra::List<RectTransform*>::New();
    UIBehaviour::ctor();
}

RectOffset* LayoutGroup::get_padding()
{
    return m_Padding;
}

void LayoutGroup::set_padding(RectOffset* value)
{
    if (SetPropertyUtility::SetClass(m_Padding, value))
        SetDirty();
}

TextAnchor LayoutGroup::get_childAlignment()
{
    return m_ChildAlignment;
}

void LayoutGroup::set_childAlignment(TextAnchor value)
{
    SetProperty(m_ChildAlignment, value);
}

RectTransform* LayoutGroup::get_rectTransform()
{
    if (!Object::op_Implicit(m_Rect))
        m_Rect = GetComponent<RectTransform>();
    return m_Rect;
}

lintra::List<RectTransform*>* LayoutGroup::get_rectChildren()
{
    return m_RectChildren;
}

void LayoutGroup::CalculateLayoutInputHorizontal()
{
    m_RectChildren->Clear();
    Transform* own = get_rectTransform();
    lintra::List<Component*>* ignorers = ComponentListPool::Get();
    for (int32_t i = 0; i < own->get_childCount(); ++i)
    {
        auto* child = lintra::As<RectTransform>(own->GetChild(i));
        if (child == nullptr || !child->get_gameObject()->get_activeInHierarchy())
            continue;
        child->GetComponents(TypeObjectOf<ILayoutIgnorer>(), ignorers);
        bool ignored = false;
        for (int32_t j = 0; j < ignorers->get_Count() && !ignored; ++j)
            ignored = LINTRA_INTERFACE_CALL(ILayoutIgnorer, get_ignoreLayout, ignorers->get_Item(j));
        if (!ignored)
            m_RectChildren->Add(child);
    }
    ComponentListPool::Release(ignorers);
    m_Tracker.Clear();
}

// The concrete groups override these three.
void LayoutGroup::CalculateLayoutInputVertical()
{
}

void LayoutGroup::SetLayoutHorizontal()
{
}

void LayoutGroup::SetLayoutVertical()
{
}

float LayoutGroup::get_minWidth()
{
    return GetTotalMinSize(0);
}

float LayoutGroup::get_preferredWidth()
{
    return GetTotalPreferredSize(0);
}

float LayoutGroup::get_flexibleWidth()
{
    return GetTotalFlexibleSize(0);
}

float LayoutGroup::get_minHeight()
{
    return GetTotalMinSize(1);
}

float LayoutGroup::get_preferredHeight()
{
    return GetTotalPreferredSize(1);
}

float LayoutGroup::get_flexibleHeight()
{
    return GetTotalFlexibleSize(1);
}

int32_t LayoutGroup::get_layoutPriority()
{
    return 0;
}

void LayoutGroup::OnTransformChildrenChanged()
{
    SetDirty();
}

void LayoutGroup::OnEnable()
{
    UIBehaviour::OnEnable();
    SetDirty();
}

void LayoutGroup::OnDisable()
{
    m_Tracker.Clear();
    LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform());
    UIBehaviour::OnDisable();
}

void LayoutGroup::OnRectTransformDimensionsChange()
{
    UIBehaviour::OnRectTransformDimensionsChange();
    // A nested group is resized by its parent's layout, which is already running or queued.
    if (get_isRootLayoutGroup())
        SetDirty();
}

void LayoutGroup::OnDidApplyAnimationProperties()
{
    SetDirty();
}

float LayoutGroup::GetTotalMinSize(int32_t axis)
{
    return AxisOf(m_TotalMinSize, axis);
}

float LayoutGroup::GetTotalPreferredSize(int32_t axis)
{
    return AxisOf(m_TotalPreferredSize, axis);
}

float LayoutGroup::GetTotalFlexibleSize(int32_t axis)
{
    return AxisOf(m_TotalFlexibleSize, axis);
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int32_t axis)
{
    AxisOf(m_TotalMinSize, axis) = totalMin;
    AxisOf(m_TotalPreferredSize, axis) = totalPreferred;
    AxisOf(m_TotalFlexibleSize, axis) = totalFlexible;
}

float LayoutGroup::GetStartOffset(int32_t axis, float requiredSpaceWithoutPadding)
{
    const float required =
        requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? m_Padding->get_horizontal() : m_Padding->get_vertical());
    Vector2 size = get_rectTransform()->get_rect().get_size();
    const float surplus = AxisOf(size, axis) - required;
    const int32_t anchor = static_cast<int32_t>(m_ChildAlignment);
    const float alignment = static_cast<float>(axis == 0 ? anchor % 3 : anchor / 3) * 0.5f;
    return static_cast<float>(axis == 0 ? m_Padding->get_left() : m_Padding->get_top()) + surplus * alignment;
}

void LayoutGroup::SetChildAlongAxis(RectTransform* rect, int32_t axis, float pos, float size)
{
    if (!Object::op_Implicit(rect))
        return;
    m_Tracker.Add(this, rect,
                  DrivenTransformProperties::Anchors | DrivenTransformProperties::AnchoredPosition |
                      DrivenTransformProperties::SizeDelta);
    rect->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

void LayoutGroup::SetDirty()
{
    if (!IsActive())
        return;
    LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform());
}

bool LayoutGroup::get_isRootLayoutGroup()
{
    Transform* parent = get_transform()->get_parent();
    if (parent == nullptr)
        return true;
    return parent->GetComponent(TypeObjectOf<ILayoutGroup>()) == nullptr;
}
} // namespace KestoEngine::UI
