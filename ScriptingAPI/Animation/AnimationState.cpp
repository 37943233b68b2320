#include "ScriptingAPI/Animation/AnimationState.h"

#include "ScriptingAPI/Animation/AnimationClip.h"
#include "ScriptingAPI/Core/InternalCallBinding.h"
#include "ScriptingAPI/Core/Transform.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(AnimationState, "KestoEngine.dll", "KestoEngine", "AnimationState", TrackedReference,
             lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_METHOD(get_name, lintra::kMethodPublic)
    LINTRA_METHOD(get_clip, lintra::kMethodPublic)
    LINTRA_METHOD(get_enabled, lintra::kMethodPublic)
    LINTRA_METHOD(set_enabled, lintra::kMethodPublic)
    LINTRA_METHOD(get_weight, lintra::kMethodPublic)
    LINTRA_METHOD(set_weight, lintra::kMethodPublic)
    LINTRA_METHOD(get_wrapMode, lintra::kMethodPublic)
    LINTRA_METHOD(set_wrapMode, lintra::kMethodPublic)
    LINTRA_METHOD(get_time, lintra::kMethodPublic)
    LINTRA_METHOD(set_time, lintra::kMethodPublic)
    LINTRA_METHOD(get_normalizedTime, lintra::kMethodPublic)
    LINTRA_METHOD(set_normalizedTime, lintra::kMethodPublic)
    LINTRA_METHOD(get_speed, lintra::kMethodPublic)
    LINTRA_METHOD(set_speed, lintra::kMethodPublic)
    LINTRA_METHOD(get_normalizedSpeed, lintra::kMethodPublic)
    LINTRA_METHOD(set_normalizedSpeed, lintra::kMethodPublic)
    LINTRA_METHOD(get_length, lintra::kMethodPublic)
    LINTRA_METHOD(get_layer, lintra::kMethodPublic)
    LINTRA_METHOD(set_layer, lintra::kMethodPublic)
    LINTRA_METHOD(get_blendMode, lintra::kMethodPublic)
    LINTRA_METHOD(set_blendMode, lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(AddMixingTransform, void (Self::*)(Transform*), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(AddMixingTransform, void (Self::*)(Transform*, bool), lintra::kMethodPublic)
    LINTRA_METHOD(RemoveMixingTransform, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkAnimationStateClasses()
{
    LinkAnimationClipClasses();
}

namespace
{
template <class Result>
Result GetProperty(AnimationState* self, Result (*&slot)(AnimationState*), const char* signature)
{
    return BindInternalCall(slot, signature)(self);
}

template <class Value>
void SetProperty(AnimationState* self, void (*&slot)(AnimationState*, Value), const char* signature, Value value)
{
    BindInternalCall(slot, signature)(self, value);
}
} // namespace

lintra::String* AnimationState::get_name()
{
    static lintra::String* (*s_Function)(AnimationState*) = nullptr;
    return GetProperty(this, s_Function, "KestoEngine.AnimationState::get_name()");
}

AnimationClip* AnimationState::get_clip()
{
    static AnimationClip* (*s_Function)(AnimationState*) = nullptr;
    return GetProperty(this, s_Function, "KestoEngine.AnimationState::get_clip()");
}

bool AnimationState::get_enabled()
{
    static int32_t (*s_Function)(AnimationState*) = nullptr;
    return GetProperty(this, s_Function, "KestoEngine.AnimationState::get_enabled()") != 0;
}

void AnimationState::set_enabled(bool value)
{
    static void (*s_Function)(AnimationState*, int32_t) = nullptr;
    SetProperty(this, s_Function, "KestoEngine.AnimationState::set_enabled(System.Boolean)", value ? 1 : 0);
}

float AnimationState::get_weight()
{
    static float (*s_Function)(AnimationState*) = nullptr;
    return GetProperty(this, s_Function, "KestoEngine.AnimationState::get_weight()");
}

void AnimationState::set_weight(float value)
{
    static void (*s_Function)(AnimationState*, float) = nullptr;
    SetProperty(this, s_Function, "KestoEngine.AnimationState::set_weight(System.Single)", value);
}

WrapMode AnimationState::get_wrapMode()
{
    static int32_t (*s_Function)(AnimationState*) = nullptr;
    return static_cast<WrapMode>(GetProperty(this, s_Function, "KestoEngine.AnimationState::get_wrapMode()"));
}

void AnimationState::set_wrapMode(WrapMode value)
{
    static void (*s_Function)(AnimationState*, int32_t) = nullptr;
    SetProperty(this, s_Function, "KestoEngine.AnimationState::set_wrapMode(KestoEngine.WrapMode)",
                static_cast<int32_t>(value));
}

float AnimationState::get_time()
{
    static float (*s_Function)(AnimationState*) = nullptr;
    return GetProperty(this, s_Function, "KestoEngine.AnimationState::get_time()");
}

void AnimationState::set_time(float value)
{
    static void (*s_Function)(AnimationState*, float) = nullptr;
    SetProperty(this, s_Function, "KestoEngine.AnimationState::set_time(System.Single)", value);
}

float AnimationState::get_normalizedTime()
{
    static float (*s_Function)(AnimationState*) = nullptr;
    return GetProperty(this, s_Function, "KestoEngine.AnimationState::get_normalizedTime()");
}

void AnimationState::set_normalizedTime(float value)
{
    static void (*s_Function)(AnimationState*, float) = nullptr;
    SetProperty(this, s_Function, "KestoEngine.AnimationState::set_normalizedTime(System.Single)", value);
}

float AnimationState::get_speed()
{
    static float (*s_Function)(AnimationState*) = nullptr;
    return GetProperty(this, s_Function, "KestoEngine.AnimationState::get_speed()");
}

void AnimationState::set_speed(float value)
{
    static void (*s_Function)(AnimationState*, float) = nullptr;
    SetProperty(this, s_Function, "KestoEngine.AnimationState::set_speed(System.Single)", value);
}

float AnimationState::get_normalizedSpeed()
{
    static float (*s_Function)(AnimationState*) = nullptr;
    return GetProperty(this, s_Function, "KestoEngine.AnimationState::get_normalizedSpeed()");
}

void AnimationState::set_normalizedSpeed(float value)
{
    static void (*s_Function)(AnimationState*, float) = nullptr;
    SetProperty(this, s_Function, "KestoEngine.AnimationState::set_normalizedSpeed(System.Single)", value);
}

float AnimationState::get_length()
{
    static float (*s_Function)(AnimationState*) = nullptr;
    return GetProperty(this, s_Function, "KestoEngine.AnimationState::get_length()");
}

int32_t AnimationState::get_layer()
{
    static int32_t (*s_Function)(AnimationState*) = nullptr;
    return GetProperty(this, s_Function, "KestoEngine.AnimationState::get_layer()");
}

void AnimationState::set_layer(int32_t value)
{
    static void (*s_Function)(AnimationState*, int32_t) = nullptr;
    SetProperty(this, s_Function, "KestoEngine.AnimationState::set_layer(System.Int32)", value);
}

AnimationBlendMode AnimationState::get_blendMode()
{
    static int32_t (*s_Function)(AnimationState*) = nullptr;
    return static_cast<AnimationBlendMode>(
        GetProperty(this, s_Function, "KestoEngine.AnimationState::get_blendMode()"));
}

void AnimationState::set_blendMode(AnimationBlendMode value)
{
    static void (*s_Function)(AnimationState*, int32_t) = nullptr;
    SetProperty(this, s_Function, "KestoEngine.AnimationState::set_blendMode(KestoEngine.AnimationBlendMode)",
                static_cast<int32_t>(value));
}

void AnimationState::AddMixingTransform(Transform* mix)
{
    AddMixingTransform(mix, true);
}

void AnimationState::AddMixingTransform(Transform* mix, bool recursive)
{
    static void (*s_Function)(AnimationState*, Transform*, int32_t) = nullptr;
    BindInternalCall(s_Function,
                     "KestoEngine.AnimationState::AddMixingTransform(KestoEngine.Transform,System.Boolean)")(
        this, mix, recursive ? 1 : 0);
}

void AnimationState::RemoveMixingTransform(Transform* mix)
{
    static void (*s_Function)(AnimationState*, Transform*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.AnimationState::RemoveMixingTransform(KestoEngine.Transform)")(this,
                                                                                                            mix);
}
} // namespace KestoEngine
