#include "UI/Layout/ContentSizeFitter.h"

#include "Kits/ClassLibrary/System/Enum.h"
#include "ScriptingAPI/Canvas/RectTransform.h"
#include "ScriptingAPI/Core/ScriptAttributes.h"
#include "UI/Core/SetPropertyUtility.h"
#include "UI/Layout/LayoutInterfaces.h"
#include "UI/Layout/LayoutRebuilder.h"
#include "UI/Layout/LayoutUtility.h"
#include "UI/UIAssembly.h"

namespace KestoEngine::UI
{
using FitMode = ContentSizeFitter::FitMode;

static const lintra::ClassDefinition& s_FitMode = lintra::DefineValueType<FitMode>(
    kUIAssembly, "KestoEngine.UI", "ContentSizeFitter/FitMode", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());
static const bool s_FitModeNames = System::EnumMembers::DefineNames<FitMode>(
    {{"Unconstrained", FitMode::Unconstrained}, {"MinSize", FitMode::MinSize}, {"PreferredSize", FitMode::PreferredSize}});

namespace
{
lintra::Object* RequireRect()
{
    return RequireComponent::New(TypeObjectOf<RectTransform>());
}
} // namespace

// clang-format off
LINTRA_CLASS(ContentSizeFitter, kUIAssembly, "KestoEngine.UI", "ContentSizeFitter", EventSystems::UIBehaviour, lintra::kClassPublic)
    LINTRA_ATTR_OBJECT(RequireComponent, &RequireRect)
    LINTRA_ATTR(ExecuteInEditMode)
    LINTRA_IMPLEMENTS(ILayoutController)
    LINTRA_IMPLEMENTS(ILayoutSelfController)
    LINTRA_FIELD(m_HorizontalFit, lintra::kFieldFamily) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_VerticalFit, lintra::kFieldFamily) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_Rect, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Tracker, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_horizontalFit, lintra::kMethodPublic)
    LINTRA_METHOD(set_horizontalFit, lintra::kMethodPublic)
    LINTRA_METHOD(get_verticalFit, lintra::kMethodPublic)
    LINTRA_METHOD(set_verticalFit, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnEnable, lintra::kMethodFamily)
    LINTRA_VIRTUAL(OnDisable, lintra::kMethodFamily)
    LINTRA_VIRTUAL(OnRectTransformDimensionsChange, lintra::kMethodFamily)
    LINTRA_VIRTUAL(SetLayoutHorizontal, lintra::kMethodPublic)
    LINTRA_VIRTUAL(SetLayoutVertical, lintra::kMethodPublic)
    LINTRA_METHOD(HandleSelfFittingAlongAxis, lintra::kMethodPrivate)
    LINTRA_METHOD(SetDirty, lintra::kMethodFamily)
LINTRA_END()
// clang-format on

void LinkContentSizeFitterClasses()
{
    (void)s_FitMode;
    (void)s_FitModeNames;
}

void ContentSizeFitter::ctor()
{
    UIBehaviour::ctor();
}

FitMode ContentSizeFitter::get_horizontalFit()
{
    return m_HorizontalFit;
}

void ContentSizeFitter::set_horizontalFit(FitMode value)
{
    if (SetPropertyUtility::SetStruct(m_HorizontalFit, value))
        SetDirty();
}

FitMode ContentSizeFitter::get_verticalFit()
{
    return m_VerticalFit;
}

void ContentSizeFitter::set_verticalFit(FitMode value)
{
    if (SetPropertyUtility::SetStruct(m_VerticalFit, value))
        SetDirty();
}

RectTransform* ContentSizeFitter::get_rectTransform()
{
    if (!Object::op_Implicit(m_Rect))
        m_Rect = GetComponent<RectTransform>();
    return m_Rect;
}

void ContentSizeFitter::OnEnable()
{
    UIBehaviour::OnEnable();
    SetDirty();
}

void ContentSizeFitter::OnDisable()
{
    m_Tracker.Clear();
    LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform());
    UIBehaviour::OnDisable();
}

void ContentSizeFitter::OnRectTransformDimensionsChange()
{
    SetDirty();
}

void ContentSizeFitter::SetLayoutHorizontal()
{
    m_Tracker.Clear();
    HandleSelfFittingAlongAxis(0);
}

void ContentSizeFitter::SetLayoutVertical()
{
    HandleSelfFittingAlongAxis(1);
}

void ContentSizeFitter::HandleSelfFittingAlongAxis(int32_t axis)
{
    const FitMode fit = axis == 0 ? m_HorizontalFit : m_VerticalFit;
    if (fit == FitMode::Unconstrained)
        return;
    RectTransform* rect = get_rectTransform();
    m_Tracker.Add(this, rect, axis == 0 ? DrivenTransformProperties::SizeDeltaX : DrivenTransformProperties::SizeDeltaY);
    const float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis) : LayoutUtility::GetPreferredSize(rect, axis);
    rect->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
}

void ContentSizeFitter::SetDirty()
{
    if (!IsActive())
        return;
    LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform());
}
} // namespace KestoEngine::UI
