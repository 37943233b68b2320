#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Core/TrackedReference.h"

#include <cstdint>

namespace KestoEngine
{
struct AnimationClip;
struct Transform;

enum class WrapMode : int32_t
{
    Default = 0,
    Once = 1,
    Loop = 2,
    PingPong = 4,
    ClampForever = 8,
};

enum class AnimationBlendMode : int32_t
{
    Blend = 0,
    Additive = 1,
};

// A legacy animation state as scripts see it: a tracked reference whose m_Ptr the engine clears
// when the state goes; every property of a gone state raises NullReferenceException.
struct AnimationState : TrackedReference
{
    LINTRA_OBJECT(AnimationState, TrackedReference)
    lintra::String* get_name();
    AnimationClip* get_clip();
    bool get_enabled();
    void set_enabled(bool value);
    float get_weight();
    // Ends any fade.
    void set_weight(float value);
    WrapMode get_wrapMode();
    void set_wrapMode(WrapMode value);
    float get_time();
    void set_time(float value);
    float get_normalizedTime();
    void set_normalizedTime(float value);
    float get_speed();
    void set_speed(float value);
    // Clip lengths per second.
    float get_normalizedSpeed();
    void set_normalizedSpeed(float value);
    float get_length();
    int32_t get_layer();
    void set_layer(int32_t value);
    AnimationBlendMode get_blendMode();
    void set_blendMode(AnimationBlendMode value);
    // The state then animates only the mixing transforms (with recursive, the transforms below
    // them too).
    void AddMixingTransform(Transform* mix);
    void AddMixingTransform(Transform* mix, bool recursive);
    // ArgumentException for a transform that was not added.
    void RemoveMixingTransform(Transform* mix);
};

void LinkAnimationStateClasses();
} // namespace KestoEngine
