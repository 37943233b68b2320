#include "UI/CoroutineTween/ColorTween.h"

#include "Kits/ClassLibrary/System/Enum.h"
#include "UI/UIAssembly.h"

namespace KestoEngine::UI::CoroutineTween
{
namespace
{
const lintra::ClassDefinition& s_ColorArguments = Events::DefineEventArguments<Color>();
} // namespace

static const lintra::ClassDefinition& s_ColorTweenMode = lintra::DefineValueType<ColorTween::ColorTweenMode>(
    kUIAssembly, "KestoEngine.UI.CoroutineTween", "ColorTween/ColorTweenMode", lintra::kClassPublic, nullptr,
    lintra::EnumBaseClass());
static const bool s_ColorTweenModeNames = System::EnumMembers::DefineNames<ColorTween::ColorTweenMode>(
    {{"All", ColorTween::ColorTweenMode::All},
     {"RGB", ColorTween::ColorTweenMode::RGB},
     {"Alpha", ColorTween::ColorTweenMode::Alpha}});

// clang-format off
LINTRA_CLASS(ITweenValue, kUIAssembly, "KestoEngine.UI.CoroutineTween", "ITweenValue", lintra::Object,
             lintra::kClassInterface | lintra::kClassAbstract)
    LINTRA_INTERFACE_METHOD(TweenValue)
    LINTRA_INTERFACE_METHOD(get_ignoreTimeScale)
    LINTRA_INTERFACE_METHOD(get_duration)
    LINTRA_INTERFACE_METHOD(ValidTarget)
LINTRA_END()
LINTRA_CLASS(ColorTweenCallback, kUIAssembly, "KestoEngine.UI.CoroutineTween", "ColorTween/ColorTweenCallback",
             Events::KestoEvent<Color>, lintra::kClassPublic | lintra::kClassSerializable)
    LINTRA_CTOR(ctor)
LINTRA_END()
LINTRA_STRUCT(ColorTween, kUIAssembly, "KestoEngine.UI.CoroutineTween", "ColorTween", 0)
    LINTRA_FIELD(m_Target, lintra::kFieldPrivate)
    LINTRA_FIELD(m_StartColor, lintra::kFieldPrivate)
    LINTRA_FIELD(m_TargetColor, lintra::kFieldPrivate)
    LINTRA_FIELD(m_TweenMode, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Duration, lintra::kFieldPrivate)
    LINTRA_FIELD(m_IgnoreTimeScale, lintra::kFieldPrivate)
LINTRA_STRUCT_END()
// clang-format on

void LinkColorTweenClasses()
{
    (void)s_ColorArguments;
    (void)s_ColorTweenMode;
    (void)s_ColorTweenModeNames;
}

// Interface methods are metadata only; the bodies exist for the C++ declarations.
void ITweenValue::TweenValue(float)
{
}

bool ITweenValue::get_ignoreTimeScale()
{
    return false;
}

float ITweenValue::get_duration()
{
    return 0.0f;
}

bool ITweenValue::ValidTarget()
{
    return false;
}

void ColorTweenCallback::ctor()
{
    Events::KestoEvent<Color>::ctor();
}

ColorTweenCallback* ColorTweenCallback::New()
{
    auto* callback = lintra::New<ColorTweenCallback>(&lintra::ClassStorage<ColorTweenCallback>());
    callback->ctor();
    return callback;
}

void ColorTween::TweenValue(float floatPercentage)
{
    if (!ValidTarget())
        return;
    Color color = Color::Lerp(m_StartColor, m_TargetColor, floatPercentage);
    if (m_TweenMode == ColorTweenMode::Alpha)
    {
        color.r = m_StartColor.r;
        color.g = m_StartColor.g;
        color.b = m_StartColor.b;
    }
    else if (m_TweenMode == ColorTweenMode::RGB)
        color.a = m_StartColor.a;
    m_Target->Invoke(color);
}

void ColorTween::AddOnChangedCallback(Events::KestoAction<Color>* callback)
{
    if (m_Target == nullptr)
        m_Target = ColorTweenCallback::New();
    m_Target->AddListener(callback);
}
} // namespace KestoEngine::UI::CoroutineTween
