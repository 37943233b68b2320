#include "UI/Layout/LayoutElement.h"

#include "Kits/Lintra/LintraCast.h"
#include "ScriptingAPI/Canvas/RectTransform.h"
#include "ScriptingAPI/Core/ScriptAttributes.h"
#include "UI/Core/SetPropertyUtility.h"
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
LINTRA_CLASS(LayoutElement, kUIAssembly, "KestoEngine.UI", "LayoutElement", EventSystems::UIBehaviour, lintra::kClassPublic)
    LINTRA_ATTR_OBJECT(RequireComponent, &RequireRect)
    LINTRA_ATTR(ExecuteInEditMode)
    LINTRA_IMPLEMENTS(ILayoutElement)
    LINTRA_IMPLEMENTS(ILayoutIgnorer)
    LINTRA_FIELD(m_IgnoreLayout, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_MinWidth, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_MinHeight, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_PreferredWidth, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_PreferredHeight, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_FlexibleWidth, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_FlexibleHeight, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_CTOR(ctor)
    LINTRA_VIRTUAL(get_ignoreLayout, lintra::kMethodPublic)
    LINTRA_VIRTUAL(set_ignoreLayout, lintra::kMethodPublic)
    LINTRA_VIRTUAL(CalculateLayoutInputHorizontal, lintra::kMethodPublic)
    LINTRA_VIRTUAL(CalculateLayoutInputVertical, lintra::kMethodPublic)
    LINTRA_VIRTUAL(get_minWidth, lintra::kMethodPublic)
    LINTRA_VIRTUAL(set_minWidth, lintra::kMethodPublic)
    LINTRA_VIRTUAL(get_minHeight, lintra::kMethodPublic)
    LINTRA_VIRTUAL(set_minHeight, lintra::kMethodPublic)
    LINTRA_VIRTUAL(get_preferredWidth, lintra::kMethodPublic)
    LINTRA_VIRTUAL(set_preferredWidth, lintra::kMethodPublic)
    LINTRA_VIRTUAL(get_preferredHeight, lintra::kMethodPublic)
    LINTRA_VIRTUAL(set_preferredHeight, lintra::kMethodPublic)
    LINTRA_VIRTUAL(get_flexibleWidth, lintra::kMethodPublic)
    LINTRA_VIRTUAL(set_flexibleWidth, lintra::kMethodPublic)
    LINTRA_VIRTUAL(get_flexibleHeight, lintra::kMethodPublic)
    LINTRA_VIRTUAL(set_flexibleHeight, lintra::kMethodPublic)
    LINTRA_VIRTUAL(get_layoutPriority, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnEnable, lintra::kMethodFamily)
    LINTRA_VIRTUAL(OnDisable, lintra::kMethodFamily)
    LINTRA_VIRTUAL(OnTransformParentChanged, lintra::kMethodFamily)
    LINTRA_VIRTUAL(OnBeforeTransformParentChanged, lintra::kMethodFamily)
    LINTRA_VIRTUAL(OnDidApplyAnimationProperties, lintra::kMethodFamily)
    LINTRA_METHOD(SetDirty, lintra::kMethodFamily)
LINTRA_END()
// clang-format on

void LinkLayoutElementClasses()
{
}

void LayoutElement::ctor()
{
    m_MinWidth = -1.0f;
    m_MinHeight = -1.0f;
    m_PreferredWidth = -1.0f;
    m_PreferredHeight = -1.0f;
    m_FlexibleWidth = -1.0f;
    m_FlexibleHeight = -1.0f;
    UIBehaviour::ctor();
}

bool LayoutElement::get_ignoreLayout()
{
    return m_IgnoreLayout;
}

void LayoutElement::set_ignoreLayout(bool value)
{
    if (SetPropertyUtility::SetStruct(m_IgnoreLayout, value))
        SetDirty();
}

void LayoutElement::CalculateLayoutInputHorizontal()
{
}

void LayoutElement::CalculateLayoutInputVertical()
{
}

float LayoutElement::get_minWidth()
{
    return m_MinWidth;
}

void LayoutElement::set_minWidth(float value)
{
    if (SetPropertyUtility::SetStruct(m_MinWidth, value))
        SetDirty();
}

float LayoutElement::get_minHeight()
{
    return m_MinHeight;
}

void LayoutElement::set_minHeight(float value)
{
    if (SetPropertyUtility::SetStruct(m_MinHeight, value))
        SetDirty();
}

float LayoutElement::get_preferredWidth()
{
    return m_PreferredWidth;
}

void LayoutElement::set_preferredWidth(float value)
{
    if (SetPropertyUtility::SetStruct(m_PreferredWidth, value))
        SetDirty();
}

float LayoutElement::get_preferredHeight()
{
    return m_PreferredHeight;
}

void LayoutElement::set_preferredHeight(float value)
{
    if (SetPropertyUtility::SetStruct(m_PreferredHeight, value))
        SetDirty();
}

float LayoutElement::get_flexibleWidth()
{
    return m_FlexibleWidth;
}

void LayoutElement::set_flexibleWidth(float value)
{
    if (SetPropertyUtility::SetStruct(m_FlexibleWidth, value))
        SetDirty();
}

float LayoutElement::get_flexibleHeight()
{
    return m_FlexibleHeight;
}

void LayoutElement::set_flexibleHeight(float value)
{
    if (SetPropertyUtility::SetStruct(m_FlexibleHeight, value))
        SetDirty();
}

int32_t LayoutElement::get_layoutPriority()
{
    return 1;
}

void LayoutElement::OnEnable()
{
    UIBehaviour::OnEnable();
    SetDirty();
}

void LayoutElement::OnDisable()
{
    // The behaviour is already disabled here, so SetDirty's activity test would drop the mark
    // and leave the parent group laid out around a size that no longer counts.
    LayoutRebuilder::MarkLayoutForRebuild(lintra::As<RectTransform>(get_transform()));
    UIBehaviour::OnDisable();
}

void LayoutElement::OnTransformParentChanged()
{
    SetDirty();
}

void LayoutElement::OnBeforeTransformParentChanged()
{
    SetDirty();
}

void LayoutElement::OnDidApplyAnimationProperties()
{
    SetDirty();
}

void LayoutElement::SetDirty()
{
    if (!IsActive())
        return;
    LayoutRebuilder::MarkLayoutForRebuild(lintra::As<RectTransform>(get_transform()));
}
} // namespace KestoEngine::UI
