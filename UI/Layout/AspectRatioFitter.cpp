#include "UI/Layout/AspectRatioFitter.h"

#include "Kits/ClassLibrary/System/Enum.h"
#include "Kits/Lintra/LintraCast.h"
#include "ScriptingAPI/Canvas/RectTransform.h"
#include "ScriptingAPI/Core/ScriptAttributes.h"
#include "UI/Core/SetPropertyUtility.h"
#include "UI/Layout/LayoutGroup.h"
#include "UI/Layout/LayoutInterfaces.h"
#include "UI/Layout/LayoutRebuilder.h"
#include "UI/UIAssembly.h"

namespace KestoEngine::UI
{
using AspectMode = AspectRatioFitter::AspectMode;

static const lintra::ClassDefinition& s_AspectMode = lintra::DefineValueType<AspectMode>(
    kUIAssembly, "KestoEngine.UI", "AspectRatioFitter/AspectMode", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());
static const bool s_AspectModeNames = System::EnumMembers::DefineNames<AspectMode>({{"None", AspectMode::None},
                                                                                    {"WidthControlsHeight", AspectMode::WidthControlsHeight},
                                                                                    {"HeightControlsWidth", AspectMode::HeightControlsWidth},
                                                                                    {"FitInParent", AspectMode::FitInParent},
                                                                                    {"EnvelopeParent", AspectMode::EnvelopeParent}});

namespace
{
lintra::Object* RequireRect()
{
    return RequireComponent::New(TypeObjectOf<RectTransform>());
}
} // namespace

// clang-format off
LINTRA_CLASS(AspectRatioFitter, kUIAssembly, "KestoEngine.UI", "AspectRatioFitter", EventSystems::UIBehaviour, lintra::kClassPublic)
    LINTRA_ATTR_OBJECT(RequireComponent, &RequireRect)
    LINTRA_ATTR(ExecuteInEditMode)
    LINTRA_IMPLEMENTS(ILayoutController)
    LINTRA_IMPLEMENTS(ILayoutSelfController)
    LINTRA_FIELD(m_AspectMode, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_AspectRatio, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_Rect, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Tracker, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_aspectMode, lintra::kMethodPublic)
    LINTRA_METHOD(set_aspectMode, lintra::kMethodPublic)
    LINTRA_METHOD(get_aspectRatio, lintra::kMethodPublic)
    LINTRA_METHOD(set_aspectRatio, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnEnable, lintra::kMethodFamily)
    LINTRA_VIRTUAL(OnDisable, lintra::kMethodFamily)
    LINTRA_VIRTUAL(OnRectTransformDimensionsChange, lintra::kMethodFamily)
    LINTRA_VIRTUAL(SetLayoutHorizontal, lintra::kMethodPublic)
    LINTRA_VIRTUAL(SetLayoutVertical, lintra::kMethodPublic)
    LINTRA_METHOD(UpdateRect, lintra::kMethodPrivate)
    LINTRA_METHOD(GetSizeDeltaToProduceSize, lintra::kMethodPrivate)
    LINTRA_METHOD(GetParentSize, lintra::kMethodPrivate)
    LINTRA_METHOD(SetDirty, lintra::kMethodFamily)
LINTRA_END()
// clang-format on

void LinkAspectRatioFitterClasses()
{
    (void)s_AspectMode;
    (void)s_AspectModeNames;
}

void AspectRatioFitter::ctor()
{
    m_AspectRatio = 1.0f;
    UIBehaviour::ctor();
}

AspectMode AspectRatioFitter::get_aspectMode()
{
    return m_AspectMode;
}

void AspectRatioFitter::set_aspectMode(AspectMode value)
{
    if (SetPropertyUtility::SetStruct(m_AspectMode, value))
        SetDirty();
}

float AspectRatioFitter::get_aspectRatio()
{
    return m_AspectRatio;
}

void AspectRatioFitter::set_aspectRatio(float value)
{
    if (SetPropertyUtility::SetStruct(m_AspectRatio, value))
        SetDirty();
}

RectTransform* AspectRatioFitter::get_rectTransform()
{
    if (!Object::op_Implicit(m_Rect))
        m_Rect = GetComponent<RectTransform>();
    return m_Rect;
}

void AspectRatioFitter::OnEnable()
{
    UIBehaviour::OnEnable();
    SetDirty();
}

void AspectRatioFitter::OnDisable()
{
    m_Tracker.Clear();
    LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform());
    UIBehaviour::OnDisable();
}

void AspectRatioFitter::OnRectTransformDimensionsChange()
{
    UpdateRect();
}

void AspectRatioFitter::SetLayoutHorizontal()
{
}

void AspectRatioFitter::SetLayoutVertical()
{
}

void AspectRatioFitter::UpdateRect()
{
    if (!IsActive())
        return;
    m_Tracker.Clear();
    // A ratio that is no positive number has no rectangle to keep.
    if (!(m_AspectRatio > 0.0f))
        return;
    RectTransform* rect = get_rectTransform();
    switch (m_AspectMode)
    {
    case AspectMode::HeightControlsWidth:
        m_Tracker.Add(this, rect, DrivenTransformProperties::SizeDeltaX);
        rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, rect->get_rect().get_height() * m_AspectRatio);
        break;
    case AspectMode::WidthControlsHeight:
        m_Tracker.Add(this, rect, DrivenTransformProperties::SizeDeltaY);
        rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, rect->get_rect().get_width() / m_AspectRatio);
        break;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent:
    {
        m_Tracker.Add(this, rect,
                      DrivenTransformProperties::Anchors | DrivenTransformProperties::AnchoredPosition |
                          DrivenTransformProperties::SizeDelta);
        rect->set_anchorMin(Vector2(0.0f, 0.0f));
        rect->set_anchorMax(Vector2(1.0f, 1.0f));
        rect->set_anchoredPosition(Vector2(0.0f, 0.0f));
        const Vector2 parent = GetParentSize();
        if ((parent.y * m_AspectRatio < parent.x) != (m_AspectMode == AspectMode::FitInParent))
            rect->set_sizeDelta(Vector2(0.0f, GetSizeDeltaToProduceSize(parent.x / m_AspectRatio, 1)));
        else
            rect->set_sizeDelta(Vector2(GetSizeDeltaToProduceSize(parent.y * m_AspectRatio, 0), 0.0f));
        break;
    }
    default:
        break;
    }
}

float AspectRatioFitter::GetSizeDeltaToProduceSize(float size, int32_t axis)
{
    RectTransform* rect = get_rectTransform();
    Vector2 parent = GetParentSize();
    Vector2 anchorMin = rect->get_anchorMin();
    Vector2 anchorMax = rect->get_anchorMax();
    return size - AxisOf(parent, axis) * (AxisOf(anchorMax, axis) - AxisOf(anchorMin, axis));
}

Vector2 AspectRatioFitter::GetParentSize()
{
    auto* parent = lintra::As<RectTransform>(get_rectTransform()->get_parent());
    if (parent == nullptr)
        return Vector2(0.0f, 0.0f);
    return parent->get_rect().get_size();
}

void AspectRatioFitter::SetDirty()
{
    if (!IsActive())
        return;
    UpdateRect();
}
} // namespace KestoEngine::UI
