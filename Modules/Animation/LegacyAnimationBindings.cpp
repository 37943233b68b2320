#include "Modules/Animation/LegacyAnimationBindings.h"

#include "Kits/Lintra/LintraInternalCalls.h"
#include "Modules/Animation/Animation.h"
#include "Modules/Animation/AnimationState.h"
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/ScriptingObjectConversion.h"
#include "Runtime/Objects/Transform.h"
#include "ScriptingAPI/Animation/AnimationEvent.h"

#include <string>
#include <type_traits>

namespace
{
constexpr const char* kBindingsFile = "LegacyAnimationBindings.cpp";
// The scripts' QueueMode that starts the queued clone at once.
constexpr int32_t kQueuePlayNow = 2;

template <class Function>
void RegisterLegacyCall(const char* name, Function* function)
{
    static_assert(std::is_function_v<Function>, "bindings are plain functions");
    lintra::runtime_api_add_internal_call(name, reinterpret_cast<const void*>(function));
}

Animation& AnimationOrThrow(ScriptingObjectPtr self)
{
    return *ScriptingObjectToOrThrow<Animation>(self);
}

// A state's wrapper points at the state's handle slot, its first field.
AnimationState& StateOrThrow(KestoEngine::AnimationState* self)
{
    if (self == nullptr || self->m_Ptr == 0)
        RaiseNullReferenceException("The animation state has been destroyed.");
    return *reinterpret_cast<AnimationState*>(self->m_Ptr);
}

ScriptingObject StateWrapper(AnimationState* state)
{
    if (state == nullptr)
        return nullptr;
    return GetOrCreateTrackedReferenceWrapper(state->GetScriptingHandleSlot(), GetCommonScriptingClasses().animationState);
}

// The named state, or null after the error that tells the script which name was missing.
AnimationState* StateToPlay(Animation& animation, ScriptingString name)
{
    const std::string text = ScriptingStringToUTF8OrEmpty(name);
    AnimationState* state = animation.FindStateByName(text);
    if (state == nullptr)
        ReportLogMessage(FormatString("The animation state %s could not be played because no clip of that name is "
                                      "attached to the animation component.",
                                      text.c_str())
                             .c_str(),
                         0, kBindingsFile, __LINE__, kLogModeError, animation.GetInstanceID());
    return state;
}

int32_t PlayModeOf(int32_t mode)
{
    return mode == Animation::kStopAll ? Animation::kStopAll : Animation::kStopSameLayer;
}

int32_t Animation_get_isPlaying(ScriptingObjectPtr self)
{
    return AnimationOrThrow(self).IsPlaying() ? 1 : 0;
}

ScriptingObject Animation_get_Item(ScriptingObjectPtr self, ScriptingString name)
{
    return StateWrapper(AnimationOrThrow(self).FindStateByName(ScriptingStringToUTF8OrEmpty(name)));
}

int32_t Animation_PlayDefaultAnimation(ScriptingObjectPtr self, int32_t mode)
{
    return AnimationOrThrow(self).PlayDefaultClip(PlayModeOf(mode)) ? 1 : 0;
}

int32_t Animation_Play(ScriptingObjectPtr self, ScriptingString name, int32_t mode)
{
    Animation& animation = AnimationOrThrow(self);
    AnimationState* state = StateToPlay(animation, name);
    if (state == nullptr)
        return 0;
    animation.Play(*state, PlayModeOf(mode));
    return 1;
}

void Animation_CrossFade(ScriptingObjectPtr self, ScriptingString name, float fadeLength, int32_t mode)
{
    Animation& animation = AnimationOrThrow(self);
    if (AnimationState* state = StateToPlay(animation, name))
        animation.CrossFade(*state, PlayModeOf(mode), true, fadeLength);
}

void Animation_Blend(ScriptingObjectPtr self, ScriptingString name, float targetWeight, float fadeLength)
{
    Animation& animation = AnimationOrThrow(self);
    if (AnimationState* state = StateToPlay(animation, name))
        animation.Blend(*state, targetWeight, fadeLength);
}

ScriptingObject Animation_CrossFadeQueued(ScriptingObjectPtr self, ScriptingString name, float fadeLength,
                                          int32_t queue, int32_t mode)
{
    Animation& animation = AnimationOrThrow(self);
    AnimationState* state = StateToPlay(animation, name);
    if (state == nullptr)
        return nullptr;
    return StateWrapper(animation.QueueCrossFade(*state, queue == kQueuePlayNow, PlayModeOf(mode), fadeLength));
}

ScriptingObject Animation_PlayQueued(ScriptingObjectPtr self, ScriptingString name, int32_t queue, int32_t mode)
{
    return Animation_CrossFadeQueued(self, name, 0.0f, queue, mode);
}

void Animation_Stop(ScriptingObjectPtr self)
{
    AnimationOrThrow(self).StopAll();
}

void Animation_Internal_StopByName(ScriptingObjectPtr self, ScriptingString name)
{
    AnimationOrThrow(self).Stop(ScriptingStringToUTF8OrEmpty(name));
}

int32_t Animation_IsPlaying(ScriptingObjectPtr self, ScriptingString name)
{
    return AnimationOrThrow(self).IsPlaying(ScriptingStringToUTF8OrEmpty(name)) ? 1 : 0;
}

void Animation_Sample(ScriptingObjectPtr self)
{
    AnimationOrThrow(self).Sample();
}

void Animation_SyncLayer(ScriptingObjectPtr self, int32_t layer)
{
    AnimationOrThrow(self).SyncLayer(layer);
}

int32_t Animation_GetStateCount(ScriptingObjectPtr self)
{
    Animation& animation = AnimationOrThrow(self);
    animation.BuildStates();
    return static_cast<int32_t>(animation.GetStates().size());
}

int32_t Animation_get_wrapMode(ScriptingObjectPtr self)
{
    return AnimationOrThrow(self).GetWrapMode();
}

void Animation_set_wrapMode(ScriptingObjectPtr self, int32_t value)
{
    AnimationOrThrow(self).SetWrapMode(value);
}

int32_t Animation_get_playAutomatically(ScriptingObjectPtr self)
{
    return AnimationOrThrow(self).GetPlayAutomatically() ? 1 : 0;
}

void Animation_set_playAutomatically(ScriptingObjectPtr self, int32_t value)
{
    AnimationOrThrow(self).SetPlayAutomatically(value != 0);
}

int32_t Animation_get_animatePhysics(ScriptingObjectPtr self)
{
    return AnimationOrThrow(self).GetAnimatePhysics() ? 1 : 0;
}

void Animation_set_animatePhysics(ScriptingObjectPtr self, int32_t value)
{
    Animation& animation = AnimationOrThrow(self);
    animation.SetAnimatePhysics(value != 0);
    // The component moves to the other list of the manager.
    if (animation.IsAddedToManager())
        animation.AddToManager();
}

ScriptingString AnimationState_get_name(KestoEngine::AnimationState* self)
{
    return ScriptingStringNew(StateOrThrow(self).GetName().c_str());
}

ScriptingObject AnimationState_get_clip(KestoEngine::AnimationState* self)
{
    return CreateOrGetScriptingWrapper(StateOrThrow(self).GetClip());
}

int32_t AnimationState_get_enabled(KestoEngine::AnimationState* self)
{
    return StateOrThrow(self).IsEnabled() ? 1 : 0;
}

void AnimationState_set_enabled(KestoEngine::AnimationState* self, int32_t value)
{
    StateOrThrow(self).SetEnabled(value != 0);
}

float AnimationState_get_weight(KestoEngine::AnimationState* self)
{
    return StateOrThrow(self).GetWeight();
}

void AnimationState_set_weight(KestoEngine::AnimationState* self, float value)
{
    StateOrThrow(self).SetWeightImmediate(value, false);
}

int32_t AnimationState_get_wrapMode(KestoEngine::AnimationState* self)
{
    return StateOrThrow(self).GetWrapMode();
}

void AnimationState_set_wrapMode(KestoEngine::AnimationState* self, int32_t value)
{
    StateOrThrow(self).SetWrapMode(value);
}

float AnimationState_get_time(KestoEngine::AnimationState* self)
{
    return static_cast<float>(StateOrThrow(self).GetTime());
}

void AnimationState_set_time(KestoEngine::AnimationState* self, float value)
{
    StateOrThrow(self).SetTime(value);
}

float LengthOf(const AnimationState& state)
{
    return state.GetRangeStop() - state.GetRangeStart();
}

float AnimationState_get_normalizedTime(KestoEngine::AnimationState* self)
{
    const AnimationState& state = StateOrThrow(self);
    const float length = LengthOf(state);
    return length > 0.0f ? static_cast<float>(state.GetTime()) / length : 0.0f;
}

void AnimationState_set_normalizedTime(KestoEngine::AnimationState* self, float value)
{
    AnimationState& state = StateOrThrow(self);
    state.SetTime(value * LengthOf(state));
}

float AnimationState_get_speed(KestoEngine::AnimationState* self)
{
    return StateOrThrow(self).GetSpeed();
}

void AnimationState_set_speed(KestoEngine::AnimationState* self, float value)
{
    StateOrThrow(self).SetSpeed(value);
}

// Clip lengths per second.
float AnimationState_get_normalizedSpeed(KestoEngine::AnimationState* self)
{
    const AnimationState& state = StateOrThrow(self);
    const float length = LengthOf(state);
    return length > 0.0f ? state.GetSpeed() / length : 0.0f;
}

void AnimationState_set_normalizedSpeed(KestoEngine::AnimationState* self, float value)
{
    AnimationState& state = StateOrThrow(self);
    state.SetSpeed(value * LengthOf(state));
}

float AnimationState_get_length(KestoEngine::AnimationState* self)
{
    return LengthOf(StateOrThrow(self));
}

int32_t AnimationState_get_layer(KestoEngine::AnimationState* self)
{
    return StateOrThrow(self).GetLayer();
}

void AnimationState_set_layer(KestoEngine::AnimationState* self, int32_t value)
{
    StateOrThrow(self).SetLayer(value);
}

int32_t AnimationState_get_blendMode(KestoEngine::AnimationState* self)
{
    return StateOrThrow(self).GetBlendMode();
}

void AnimationState_set_blendMode(KestoEngine::AnimationState* self, int32_t value)
{
    // Blend and additive are the modes there are; others would play in neither pass.
    StateOrThrow(self).SetBlendMode(value == 1 ? 1 : 0);
}

void AnimationState_AddMixingTransform(KestoEngine::AnimationState* self, ScriptingObjectPtr transform,
                                       int32_t recursive)
{
    AnimationState& state = StateOrThrow(self);
    state.AddMixingTransform(*ScriptingObjectToOrThrow<Transform>(transform), recursive != 0);
}

void AnimationState_RemoveMixingTransform(KestoEngine::AnimationState* self, ScriptingObjectPtr transform)
{
    AnimationState& state = StateOrThrow(self);
    Transform& mixing = *ScriptingObjectToOrThrow<Transform>(transform);
    if (!state.RemoveMixingTransform(mixing))
        RaiseArgumentException("Removing %s, which is not a mixing transform of the animation state %s.",
                               mixing.GetName().c_str(), state.GetName().c_str());
}
} // namespace

void RegisterLegacyAnimationBindings()
{
    RegisterLegacyCall("KestoEngine.Animation::get_isPlaying", &Animation_get_isPlaying);
    RegisterLegacyCall("KestoEngine.Animation::get_Item", &Animation_get_Item);
    RegisterLegacyCall("KestoEngine.Animation::PlayDefaultAnimation", &Animation_PlayDefaultAnimation);
    RegisterLegacyCall("KestoEngine.Animation::Play", &Animation_Play);
    RegisterLegacyCall("KestoEngine.Animation::CrossFade", &Animation_CrossFade);
    RegisterLegacyCall("KestoEngine.Animation::Blend", &Animation_Blend);
    RegisterLegacyCall("KestoEngine.Animation::CrossFadeQueued", &Animation_CrossFadeQueued);
    RegisterLegacyCall("KestoEngine.Animation::PlayQueued", &Animation_PlayQueued);
    RegisterLegacyCall("KestoEngine.Animation::Stop", &Animation_Stop);
    RegisterLegacyCall("KestoEngine.Animation::Internal_StopByName", &Animation_Internal_StopByName);
    RegisterLegacyCall("KestoEngine.Animation::IsPlaying", &Animation_IsPlaying);
    RegisterLegacyCall("KestoEngine.Animation::Sample", &Animation_Sample);
    RegisterLegacyCall("KestoEngine.Animation::SyncLayer", &Animation_SyncLayer);
    RegisterLegacyCall("KestoEngine.Animation::GetStateCount", &Animation_GetStateCount);
    RegisterLegacyCall("KestoEngine.Animation::get_wrapMode", &Animation_get_wrapMode);
    RegisterLegacyCall("KestoEngine.Animation::set_wrapMode", &Animation_set_wrapMode);
    RegisterLegacyCall("KestoEngine.Animation::get_playAutomatically", &Animation_get_playAutomatically);
    RegisterLegacyCall("KestoEngine.Animation::set_playAutomatically", &Animation_set_playAutomatically);
    RegisterLegacyCall("KestoEngine.Animation::get_animatePhysics", &Animation_get_animatePhysics);
    RegisterLegacyCall("KestoEngine.Animation::set_animatePhysics", &Animation_set_animatePhysics);

    RegisterLegacyCall("KestoEngine.AnimationState::get_name", &AnimationState_get_name);
    RegisterLegacyCall("KestoEngine.AnimationState::get_clip", &AnimationState_get_clip);
    RegisterLegacyCall("KestoEngine.AnimationState::get_enabled", &AnimationState_get_enabled);
    RegisterLegacyCall("KestoEngine.AnimationState::set_enabled", &AnimationState_set_enabled);
    RegisterLegacyCall("KestoEngine.AnimationState::get_weight", &AnimationState_get_weight);
    RegisterLegacyCall("KestoEngine.AnimationState::set_weight", &AnimationState_set_weight);
    RegisterLegacyCall("KestoEngine.AnimationState::get_wrapMode", &AnimationState_get_wrapMode);
    RegisterLegacyCall("KestoEngine.AnimationState::set_wrapMode", &AnimationState_set_wrapMode);
    RegisterLegacyCall("KestoEngine.AnimationState::get_time", &AnimationState_get_time);
    RegisterLegacyCall("KestoEngine.AnimationState::set_time", &AnimationState_set_time);
    RegisterLegacyCall("KestoEngine.AnimationState::get_normalizedTime", &AnimationState_get_normalizedTime);
    RegisterLegacyCall("KestoEngine.AnimationState::set_normalizedTime", &AnimationState_set_normalizedTime);
    RegisterLegacyCall("KestoEngine.AnimationState::get_speed", &AnimationState_get_speed);
    RegisterLegacyCall("KestoEngine.AnimationState::set_speed", &AnimationState_set_speed);
    RegisterLegacyCall("KestoEngine.AnimationState::get_normalizedSpeed", &AnimationState_get_normalizedSpeed);
    RegisterLegacyCall("KestoEngine.AnimationState::set_normalizedSpeed", &AnimationState_set_normalizedSpeed);
    RegisterLegacyCall("KestoEngine.AnimationState::get_length", &AnimationState_get_length);
    RegisterLegacyCall("KestoEngine.AnimationState::get_layer", &AnimationState_get_layer);
    RegisterLegacyCall("KestoEngine.AnimationState::set_layer", &AnimationState_set_layer);
    RegisterLegacyCall("KestoEngine.AnimationState::get_blendMode", &AnimationState_get_blendMode);
    RegisterLegacyCall("KestoEngine.AnimationState::set_blendMode", &AnimationState_set_blendMode);
    RegisterLegacyCall("KestoEngine.AnimationState::AddMixingTransform", &AnimationState_AddMixingTransform);
    RegisterLegacyCall("KestoEngine.AnimationState::RemoveMixingTransform", &AnimationState_RemoveMixingTransform);
}
