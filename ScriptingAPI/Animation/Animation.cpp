#include "ScriptingAPI/Animation/Animation.h"

#include "ScriptingAPI/Core/InternalCallBinding.h"

namespace KestoEngine
{
namespace
{
constexpr float kDefaultFadeLength = 0.3f;
} // namespace

// clang-format off
LINTRA_CLASS(Animation, "KestoEngine.dll", "KestoEngine", "Animation", Behaviour, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_wrapMode, lintra::kMethodPublic)
    LINTRA_METHOD(set_wrapMode, lintra::kMethodPublic)
    LINTRA_METHOD(get_playAutomatically, lintra::kMethodPublic)
    LINTRA_METHOD(set_playAutomatically, lintra::kMethodPublic)
    LINTRA_METHOD(get_animatePhysics, lintra::kMethodPublic)
    LINTRA_METHOD(set_animatePhysics, lintra::kMethodPublic)
    LINTRA_METHOD(get_isPlaying, lintra::kMethodPublic)
    LINTRA_METHOD(get_Item, lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(Play, bool (Self::*)(), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(Play, bool (Self::*)(PlayMode), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(Play, bool (Self::*)(lintra::String*), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(Play, bool (Self::*)(lintra::String*, PlayMode), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(CrossFade, void (Self::*)(lintra::String*), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(CrossFade, void (Self::*)(lintra::String*, float), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(CrossFade, void (Self::*)(lintra::String*, float, PlayMode), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(Blend, void (Self::*)(lintra::String*), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(Blend, void (Self::*)(lintra::String*, float), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(Blend, void (Self::*)(lintra::String*, float, float), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(PlayQueued, AnimationState* (Self::*)(lintra::String*), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(PlayQueued, AnimationState* (Self::*)(lintra::String*, QueueMode), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(PlayQueued, AnimationState* (Self::*)(lintra::String*, QueueMode, PlayMode), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(CrossFadeQueued, AnimationState* (Self::*)(lintra::String*), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(CrossFadeQueued, AnimationState* (Self::*)(lintra::String*, float), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(CrossFadeQueued, AnimationState* (Self::*)(lintra::String*, float, QueueMode), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(CrossFadeQueued, AnimationState* (Self::*)(lintra::String*, float, QueueMode, PlayMode), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(Stop, void (Self::*)(), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(Stop, void (Self::*)(lintra::String*), lintra::kMethodPublic)
    LINTRA_METHOD(IsPlaying, lintra::kMethodPublic)
    LINTRA_METHOD(Sample, lintra::kMethodPublic)
    LINTRA_METHOD(SyncLayer, lintra::kMethodPublic)
    LINTRA_METHOD(GetClipCount, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkLegacyAnimationClasses()
{
}

void Animation::ctor()
{
    Behaviour::ctor();
}

WrapMode Animation::get_wrapMode()
{
    static int32_t (*s_Function)(Animation*) = nullptr;
    return static_cast<WrapMode>(BindInternalCall(s_Function, "KestoEngine.Animation::get_wrapMode()")(this));
}

void Animation::set_wrapMode(WrapMode value)
{
    static void (*s_Function)(Animation*, int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Animation::set_wrapMode(KestoEngine.WrapMode)")(
        this, static_cast<int32_t>(value));
}

bool Animation::get_playAutomatically()
{
    static int32_t (*s_Function)(Animation*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Animation::get_playAutomatically()")(this) != 0;
}

void Animation::set_playAutomatically(bool value)
{
    static void (*s_Function)(Animation*, int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Animation::set_playAutomatically(System.Boolean)")(this, value ? 1 : 0);
}

bool Animation::get_animatePhysics()
{
    static int32_t (*s_Function)(Animation*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Animation::get_animatePhysics()")(this) != 0;
}

void Animation::set_animatePhysics(bool value)
{
    static void (*s_Function)(Animation*, int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Animation::set_animatePhysics(System.Boolean)")(this, value ? 1 : 0);
}

bool Animation::get_isPlaying()
{
    static int32_t (*s_Function)(Animation*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Animation::get_isPlaying()")(this) != 0;
}

AnimationState* Animation::get_Item(lintra::String* name)
{
    static AnimationState* (*s_Function)(Animation*, lintra::String*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Animation::get_Item(System.String)")(this, name);
}

bool Animation::Play()
{
    return Play(PlayMode::StopSameLayer);
}

bool Animation::Play(PlayMode mode)
{
    return PlayDefaultAnimation(mode);
}

bool Animation::Play(lintra::String* animation)
{
    return Play(animation, PlayMode::StopSameLayer);
}

bool Animation::Play(lintra::String* animation, PlayMode mode)
{
    static int32_t (*s_Function)(Animation*, lintra::String*, int32_t) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Animation::Play(System.String,KestoEngine.PlayMode)")(
               this, animation, static_cast<int32_t>(mode)) != 0;
}

bool Animation::PlayDefaultAnimation(PlayMode mode)
{
    static int32_t (*s_Function)(Animation*, int32_t) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Animation::PlayDefaultAnimation(KestoEngine.PlayMode)")(
               this, static_cast<int32_t>(mode)) != 0;
}

void Animation::CrossFade(lintra::String* animation)
{
    CrossFade(animation, kDefaultFadeLength, PlayMode::StopSameLayer);
}

void Animation::CrossFade(lintra::String* animation, float fadeLength)
{
    CrossFade(animation, fadeLength, PlayMode::StopSameLayer);
}

void Animation::CrossFade(lintra::String* animation, float fadeLength, PlayMode mode)
{
    static void (*s_Function)(Animation*, lintra::String*, float, int32_t) = nullptr;
    BindInternalCall(s_Function,
                     "KestoEngine.Animation::CrossFade(System.String,System.Single,KestoEngine.PlayMode)")(
        this, animation, fadeLength, static_cast<int32_t>(mode));
}

void Animation::Blend(lintra::String* animation)
{
    Blend(animation, 1.0f, kDefaultFadeLength);
}

void Animation::Blend(lintra::String* animation, float targetWeight)
{
    Blend(animation, targetWeight, kDefaultFadeLength);
}

void Animation::Blend(lintra::String* animation, float targetWeight, float fadeLength)
{
    static void (*s_Function)(Animation*, lintra::String*, float, float) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Animation::Blend(System.String,System.Single,System.Single)")(
        this, animation, targetWeight, fadeLength);
}

AnimationState* Animation::PlayQueued(lintra::String* animation)
{
    return PlayQueued(animation, QueueMode::CompleteOthers, PlayMode::StopSameLayer);
}

AnimationState* Animation::PlayQueued(lintra::String* animation, QueueMode queue)
{
    return PlayQueued(animation, queue, PlayMode::StopSameLayer);
}

AnimationState* Animation::PlayQueued(lintra::String* animation, QueueMode queue, PlayMode mode)
{
    static AnimationState* (*s_Function)(Animation*, lintra::String*, int32_t, int32_t) = nullptr;
    return BindInternalCall(
        s_Function, "KestoEngine.Animation::PlayQueued(System.String,KestoEngine.QueueMode,KestoEngine.PlayMode)")(
        this, animation, static_cast<int32_t>(queue), static_cast<int32_t>(mode));
}

AnimationState* Animation::CrossFadeQueued(lintra::String* animation)
{
    return CrossFadeQueued(animation, kDefaultFadeLength, QueueMode::CompleteOthers, PlayMode::StopSameLayer);
}

AnimationState* Animation::CrossFadeQueued(lintra::String* animation, float fadeLength)
{
    return CrossFadeQueued(animation, fadeLength, QueueMode::CompleteOthers, PlayMode::StopSameLayer);
}

AnimationState* Animation::CrossFadeQueued(lintra::String* animation, float fadeLength, QueueMode queue)
{
    return CrossFadeQueued(animation, fadeLength, queue, PlayMode::StopSameLayer);
}

AnimationState* Animation::CrossFadeQueued(lintra::String* animation, float fadeLength, QueueMode queue,
                                           PlayMode mode)
{
    static AnimationState* (*s_Function)(Animation*, lintra::String*, float, int32_t, int32_t) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Animation::CrossFadeQueued(System.String,System.Single,"
                                        "KestoEngine.QueueMode,KestoEngine.PlayMode)")(
        this, animation, fadeLength, static_cast<int32_t>(queue), static_cast<int32_t>(mode));
}

void Animation::Stop()
{
    static void (*s_Function)(Animation*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Animation::Stop()")(this);
}

void Animation::Stop(lintra::String* name)
{
    Internal_StopByName(name);
}

void Animation::Internal_StopByName(lintra::String* name)
{
    static void (*s_Function)(Animation*, lintra::String*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Animation::Internal_StopByName(System.String)")(this, name);
}

bool Animation::IsPlaying(lintra::String* name)
{
    static int32_t (*s_Function)(Animation*, lintra::String*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Animation::IsPlaying(System.String)")(this, name) != 0;
}

void Animation::Sample()
{
    static void (*s_Function)(Animation*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Animation::Sample()")(this);
}

void Animation::SyncLayer(int32_t layer)
{
    static void (*s_Function)(Animation*, int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Animation::SyncLayer(System.Int32)")(this, layer);
}

int32_t Animation::GetClipCount()
{
    return GetStateCount();
}

int32_t Animation::GetStateCount()
{
    static int32_t (*s_Function)(Animation*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Animation::GetStateCount()")(this);
}
} // namespace KestoEngine
