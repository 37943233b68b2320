#pragma once

#include "ScriptingAPI/Events/KestoEvent.h"
#include "ScriptingAPI/Math/Color.h"
#include "UI/CoroutineTween/ITweenValue.h"

// A colour fade as a value: two colours, the channels that move, a duration and the time it
// runs on; every intermediate colour goes to its callback event.
namespace KestoEngine::UI::CoroutineTween
{
// [Serializable] class ColorTweenCallback : KestoEvent<Color> {}
struct ColorTweenCallback : Events::KestoEvent<Color>
{
    LINTRA_OBJECT(ColorTweenCallback, Events::KestoEvent<Color>)
    void ctor();
    static ColorTweenCallback* New();
};

struct ColorTween
{
    enum class ColorTweenMode : int32_t
    {
        All = 0,
        RGB = 1,
        Alpha = 2,
    };

    ColorTweenCallback* m_Target = nullptr;
    Color m_StartColor;
    Color m_TargetColor;
    ColorTweenMode m_TweenMode = ColorTweenMode::All;
    float m_Duration = 0.0f;
    bool m_IgnoreTimeScale = false;

    Color get_startColor() const { return m_StartColor; }
    void set_startColor(Color value) { m_StartColor = value; }
    Color get_targetColor() const { return m_TargetColor; }
    void set_targetColor(Color value) { m_TargetColor = value; }
    ColorTweenMode get_tweenMode() const { return m_TweenMode; }
    void set_tweenMode(ColorTweenMode value) { m_TweenMode = value; }
    float get_duration() const { return m_Duration; }
    void set_duration(float value) { m_Duration = value; }
    bool get_ignoreTimeScale() const { return m_IgnoreTimeScale; }
    void set_ignoreTimeScale(bool value) { m_IgnoreTimeScale = value; }

    // The colour at the fraction (clamped), with the channels the mode holds taken from the
    // start colour; nothing without a callback.
    void TweenValue(float floatPercentage);
    void AddOnChangedCallback(Events::KestoAction<Color>* callback);
    bool GetIgnoreTimescale() const { return m_IgnoreTimeScale; }
    float GetDuration() const { return m_Duration; }
    bool ValidTarget() const { return m_Target != nullptr; }
};

// Named by RegisterUISystem so that this file's registrations are linked in.
void LinkColorTweenClasses();
} // namespace KestoEngine::UI::CoroutineTween
