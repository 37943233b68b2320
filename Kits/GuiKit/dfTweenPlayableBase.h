#pragma once

#include "Kits/GuiKit/dfControl.h"

#include <cstdint>

// A tween of a control's property that scripts find by its name and play. Tweens run on
// unscaled time unless asked for scaled time, so a paused game's panels still move. When one
// ends it raises "TweenCompleted" to its bindings.
struct dfTweenPlayableBase : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(dfTweenPlayableBase, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, tweenName)
    // The control it drives; its own object's control when null.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfControl*, target)
    // Seconds.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, length)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, startDelay)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, useTimeScale)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, autoRun)
    // Run state (not serialized).
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, isRunning)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, float, delayLeft)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, float, elapsed)

    void ctor();

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, get_TweenName)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_TweenName, lintra::String* value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, float, get_StartDelay)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_StartDelay, float value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, float, get_Length)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_Length, float value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, dfControl*, get_Target)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_Target, dfControl* value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, get_UseTimeScale)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_UseTimeScale, bool value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, get_IsPlaying)
    // From the start value, after the start delay; playing again restarts.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, Play)
    // Where it is, without completion.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, Stop)
    // One step: the tween takes the scaled or the unscaled time as it was asked to.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, Advance, float scaledDelta, float unscaledDelta)
    // Plays every tween on the object and its children whose name is exactly `name`; answers how many.
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, int32_t, PlayTweensNamed, KestoEngine::GameObject* root, lintra::String* name)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)

    // Sets the driven property at progress 0 to 1.
    virtual void ApplyAt(dfControl* control, float progress);
};

// The target control's position in GUI pixels (dfControl.Position).
struct dfTweenVector3 : dfTweenPlayableBase
{
    LINTRA_OBJECT(dfTweenVector3, dfTweenPlayableBase)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Vector3, startValue)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Vector3, endValue)

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, KestoEngine::Vector3, get_StartValue)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_StartValue, KestoEngine::Vector3 value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, KestoEngine::Vector3, get_EndValue)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_EndValue, KestoEngine::Vector3 value)

    void ApplyAt(dfControl* control, float progress) override;
};

// The target control's size (dfControl.Size).
struct dfTweenVector2 : dfTweenPlayableBase
{
    LINTRA_OBJECT(dfTweenVector2, dfTweenPlayableBase)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Vector2, startValue)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Vector2, endValue)

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, KestoEngine::Vector2, get_StartValue)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_StartValue, KestoEngine::Vector2 value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, KestoEngine::Vector2, get_EndValue)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_EndValue, KestoEngine::Vector2 value)

    void ApplyAt(dfControl* control, float progress) override;
};

// The target control's own opacity (dfControl.Opacity).
struct dfTweenFloat : dfTweenPlayableBase
{
    LINTRA_OBJECT(dfTweenFloat, dfTweenPlayableBase)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, startValue)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, endValue)

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, float, get_StartValue)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_StartValue, float value)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, float, get_EndValue)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, set_EndValue, float value)

    void ApplyAt(dfControl* control, float progress) override;
};

void LinkTweenPlayableClasses();
