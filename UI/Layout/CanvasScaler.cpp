#include "UI/Layout/CanvasScaler.h"

#include "Kits/ClassLibrary/System/Enum.h"
#include "ScriptingAPI/Application/Screen.h"
#include "ScriptingAPI/Canvas/Canvas.h"
#include "ScriptingAPI/Core/ScriptAttributes.h"
#include "UI/UIAssembly.h"

#include <algorithm>
#include <cmath>

namespace KestoEngine::UI
{
using ScaleMode = CanvasScaler::ScaleMode;
using ScreenMatchMode = CanvasScaler::ScreenMatchMode;
using Unit = CanvasScaler::Unit;

static const lintra::ClassDefinition& s_ScaleMode = lintra::DefineValueType<ScaleMode>(
    kUIAssembly, "KestoEngine.UI", "CanvasScaler/ScaleMode", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());
static const bool s_ScaleModeNames = System::EnumMembers::DefineNames<ScaleMode>({{"ConstantPixelSize", ScaleMode::ConstantPixelSize},
                                                                                  {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize},
                                                                                  {"ConstantPhysicalSize", ScaleMode::ConstantPhysicalSize}});
static const lintra::ClassDefinition& s_ScreenMatchMode = lintra::DefineValueType<ScreenMatchMode>(
    kUIAssembly, "KestoEngine.UI", "CanvasScaler/ScreenMatchMode", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());
static const bool s_ScreenMatchModeNames = System::EnumMembers::DefineNames<ScreenMatchMode>(
    {{"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight}, {"Expand", ScreenMatchMode::Expand}, {"Shrink", ScreenMatchMode::Shrink}});
static const lintra::ClassDefinition& s_Unit = lintra::DefineValueType<Unit>(
    kUIAssembly, "KestoEngine.UI", "CanvasScaler/Unit", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());
static const bool s_UnitNames = System::EnumMembers::DefineNames<Unit>({{"Centimeters", Unit::Centimeters},
                                                                        {"Millimeters", Unit::Millimeters},
                                                                        {"Inches", Unit::Inches},
                                                                        {"Points", Unit::Points},
                                                                        {"Picas", Unit::Picas}});

namespace
{
lintra::Object* RequireCanvas()
{
    return RequireComponent::New(TypeObjectOf<Canvas>());
}
} // namespace

// clang-format off
LINTRA_CLASS(CanvasScaler, kUIAssembly, "KestoEngine.UI", "CanvasScaler", EventSystems::UIBehaviour, lintra::kClassPublic)
    LINTRA_ATTR_OBJECT(RequireComponent, &RequireCanvas)
    LINTRA_ATTR(ExecuteInEditMode)
    LINTRA_FIELD(m_UiScaleMode, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_ReferencePixelsPerUnit, lintra::kFieldFamily) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_ScaleFactor, lintra::kFieldFamily) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_ReferenceResolution, lintra::kFieldFamily) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_ScreenMatchMode, lintra::kFieldFamily) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_MatchWidthOrHeight, lintra::kFieldFamily) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_PhysicalUnit, lintra::kFieldFamily) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_FallbackScreenDPI, lintra::kFieldFamily) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_DefaultSpriteDPI, lintra::kFieldFamily) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_DynamicPixelsPerUnit, lintra::kFieldFamily) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_Canvas, lintra::kFieldPrivate)
    LINTRA_FIELD(m_PrevScaleFactor, lintra::kFieldPrivate)
    LINTRA_FIELD(m_PrevReferencePixelsPerUnit, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_uiScaleMode, lintra::kMethodPublic)
    LINTRA_METHOD(set_uiScaleMode, lintra::kMethodPublic)
    LINTRA_METHOD(get_referencePixelsPerUnit, lintra::kMethodPublic)
    LINTRA_METHOD(set_referencePixelsPerUnit, lintra::kMethodPublic)
    LINTRA_METHOD(get_scaleFactor, lintra::kMethodPublic)
    LINTRA_METHOD(set_scaleFactor, lintra::kMethodPublic)
    LINTRA_METHOD(get_referenceResolution, lintra::kMethodPublic)
    LINTRA_METHOD(set_referenceResolution, lintra::kMethodPublic)
    LINTRA_METHOD(get_screenMatchMode, lintra::kMethodPublic)
    LINTRA_METHOD(set_screenMatchMode, lintra::kMethodPublic)
    LINTRA_METHOD(get_matchWidthOrHeight, lintra::kMethodPublic)
    LINTRA_METHOD(set_matchWidthOrHeight, lintra::kMethodPublic)
    LINTRA_METHOD(get_physicalUnit, lintra::kMethodPublic)
    LINTRA_METHOD(set_physicalUnit, lintra::kMethodPublic)
    LINTRA_METHOD(get_fallbackScreenDPI, lintra::kMethodPublic)
    LINTRA_METHOD(set_fallbackScreenDPI, lintra::kMethodPublic)
    LINTRA_METHOD(get_defaultSpriteDPI, lintra::kMethodPublic)
    LINTRA_METHOD(set_defaultSpriteDPI, lintra::kMethodPublic)
    LINTRA_METHOD(get_dynamicPixelsPerUnit, lintra::kMethodPublic)
    LINTRA_METHOD(set_dynamicPixelsPerUnit, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnEnable, lintra::kMethodFamily)
    LINTRA_VIRTUAL(OnDisable, lintra::kMethodFamily)
    LINTRA_VIRTUAL(Update, lintra::kMethodFamily)
    LINTRA_VIRTUAL(Handle, lintra::kMethodFamily)
    LINTRA_VIRTUAL(HandleWorldCanvas, lintra::kMethodFamily)
    LINTRA_VIRTUAL(HandleConstantPixelSize, lintra::kMethodFamily)
    LINTRA_VIRTUAL(HandleScaleWithScreenSize, lintra::kMethodFamily)
    LINTRA_VIRTUAL(HandleConstantPhysicalSize, lintra::kMethodFamily)
    LINTRA_METHOD(SetScaleFactor, lintra::kMethodFamily)
    LINTRA_METHOD(SetReferencePixelsPerUnit, lintra::kMethodFamily)
LINTRA_END()
// clang-format on

void LinkCanvasScalerClasses()
{
    (void)s_ScaleMode;
    (void)s_ScaleModeNames;
    (void)s_ScreenMatchMode;
    (void)s_ScreenMatchModeNames;
    (void)s_Unit;
    (void)s_UnitNames;
}

void CanvasScaler::ctor()
{
    m_UiScaleMode = ScaleMode::ConstantPixelSize;
    m_ReferencePixelsPerUnit = 100.0f;
    m_ScaleFactor = 1.0f;
    m_ReferenceResolution = Vector2(800.0f, 600.0f);
    m_ScreenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    m_MatchWidthOrHeight = 0.0f;
    m_PhysicalUnit = Unit::Points;
    m_FallbackScreenDPI = 96.0f;
    m_DefaultSpriteDPI = 96.0f;
    m_DynamicPixelsPerUnit = 1.0f;
    m_PrevScaleFactor = 1.0f;
    m_PrevReferencePixelsPerUnit = 100.0f;
    UIBehaviour::ctor();
}

CanvasScaler::ScaleMode CanvasScaler::get_uiScaleMode()
{
    return m_UiScaleMode;
}

void CanvasScaler::set_uiScaleMode(ScaleMode value)
{
    m_UiScaleMode = value;
}

float CanvasScaler::get_referencePixelsPerUnit()
{
    return m_ReferencePixelsPerUnit;
}

void CanvasScaler::set_referencePixelsPerUnit(float value)
{
    m_ReferencePixelsPerUnit = value;
}

float CanvasScaler::get_scaleFactor()
{
    return m_ScaleFactor;
}

void CanvasScaler::set_scaleFactor(float value)
{
    m_ScaleFactor = value;
}

Vector2 CanvasScaler::get_referenceResolution()
{
    return m_ReferenceResolution;
}

void CanvasScaler::set_referenceResolution(Vector2 value)
{
    m_ReferenceResolution = value;
}

CanvasScaler::ScreenMatchMode CanvasScaler::get_screenMatchMode()
{
    return m_ScreenMatchMode;
}

void CanvasScaler::set_screenMatchMode(ScreenMatchMode value)
{
    m_ScreenMatchMode = value;
}

float CanvasScaler::get_matchWidthOrHeight()
{
    return m_MatchWidthOrHeight;
}

void CanvasScaler::set_matchWidthOrHeight(float value)
{
    m_MatchWidthOrHeight = value;
}

CanvasScaler::Unit CanvasScaler::get_physicalUnit()
{
    return m_PhysicalUnit;
}

void CanvasScaler::set_physicalUnit(Unit value)
{
    m_PhysicalUnit = value;
}

float CanvasScaler::get_fallbackScreenDPI()
{
    return m_FallbackScreenDPI;
}

void CanvasScaler::set_fallbackScreenDPI(float value)
{
    m_FallbackScreenDPI = value;
}

float CanvasScaler::get_defaultSpriteDPI()
{
    return m_DefaultSpriteDPI;
}

void CanvasScaler::set_defaultSpriteDPI(float value)
{
    m_DefaultSpriteDPI = value;
}

float CanvasScaler::get_dynamicPixelsPerUnit()
{
    return m_DynamicPixelsPerUnit;
}

void CanvasScaler::set_dynamicPixelsPerUnit(float value)
{
    m_DynamicPixelsPerUnit = value;
}

void CanvasScaler::OnEnable()
{
    UIBehaviour::OnEnable();
    m_Canvas = GetComponent<Canvas>();
    Handle();
}

void CanvasScaler::OnDisable()
{
    SetScaleFactor(1.0f);
    SetReferencePixelsPerUnit(100.0f);
    UIBehaviour::OnDisable();
}

void CanvasScaler::Update()
{
    Handle();
}

void CanvasScaler::Handle()
{
    if (!Object::op_Implicit(m_Canvas) || !m_Canvas->get_isRootCanvas())
        return;
    if (m_Canvas->get_renderMode() == RenderMode::WorldSpace)
    {
        HandleWorldCanvas();
        return;
    }
    switch (m_UiScaleMode)
    {
    case ScaleMode::ConstantPixelSize:
        HandleConstantPixelSize();
        break;
    case ScaleMode::ScaleWithScreenSize:
        HandleScaleWithScreenSize();
        break;
    case ScaleMode::ConstantPhysicalSize:
        HandleConstantPhysicalSize();
        break;
    default:
        break;
    }
}

void CanvasScaler::HandleWorldCanvas()
{
    SetScaleFactor(m_DynamicPixelsPerUnit);
    SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
}

void CanvasScaler::HandleConstantPixelSize()
{
    SetScaleFactor(m_ScaleFactor);
    SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
}

void CanvasScaler::HandleScaleWithScreenSize()
{
    const Vector2 screen(static_cast<float>(Screen::get_width()), static_cast<float>(Screen::get_height()));
    float scale = 0.0f;
    switch (m_ScreenMatchMode)
    {
    case ScreenMatchMode::MatchWidthOrHeight:
    {
        // The weight acts on logarithms: twice as wide and half as high is scale 1 at 0.5.
        const float logWidth = std::log(screen.x / m_ReferenceResolution.x) / std::log(kLogBase);
        const float logHeight = std::log(screen.y / m_ReferenceResolution.y) / std::log(kLogBase);
        const float weight = std::clamp(m_MatchWidthOrHeight, 0.0f, 1.0f);
        scale = std::pow(kLogBase, logWidth + (logHeight - logWidth) * weight);
        break;
    }
    case ScreenMatchMode::Expand:
        scale = std::min(screen.x / m_ReferenceResolution.x, screen.y / m_ReferenceResolution.y);
        break;
    case ScreenMatchMode::Shrink:
        scale = std::max(screen.x / m_ReferenceResolution.x, screen.y / m_ReferenceResolution.y);
        break;
    default:
        break;
    }
    SetScaleFactor(scale);
    SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
}

void CanvasScaler::HandleConstantPhysicalSize()
{
    const float screenDpi = Screen::get_dpi();
    const float dpi = screenDpi == 0.0f ? m_FallbackScreenDPI : screenDpi;
    float unitsPerInch = 1.0f;
    switch (m_PhysicalUnit)
    {
    case Unit::Centimeters:
        unitsPerInch = 2.54f;
        break;
    case Unit::Millimeters:
        unitsPerInch = 25.4f;
        break;
    case Unit::Inches:
        unitsPerInch = 1.0f;
        break;
    case Unit::Points:
        unitsPerInch = 72.0f;
        break;
    case Unit::Picas:
        unitsPerInch = 6.0f;
        break;
    default:
        break;
    }
    SetScaleFactor(dpi / unitsPerInch);
    SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit * unitsPerInch / m_DefaultSpriteDPI);
}

void CanvasScaler::SetScaleFactor(float scaleFactor)
{
    // A canvas destroyed under the scaler is not written.
    if (scaleFactor == m_PrevScaleFactor || !Object::op_Implicit(m_Canvas))
        return;
    m_Canvas->set_scaleFactor(scaleFactor);
    m_PrevScaleFactor = scaleFactor;
}

void CanvasScaler::SetReferencePixelsPerUnit(float referencePixelsPerUnit)
{
    if (referencePixelsPerUnit == m_PrevReferencePixelsPerUnit || !Object::op_Implicit(m_Canvas))
        return;
    m_Canvas->set_referencePixelsPerUnit(referencePixelsPerUnit);
    m_PrevReferencePixelsPerUnit = referencePixelsPerUnit;
}
} // namespace KestoEngine::UI
