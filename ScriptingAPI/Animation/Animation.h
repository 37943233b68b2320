#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Animation/AnimationState.h"
#include "ScriptingAPI/Core/EngineObjects.h"

#include <cstdint>

namespace KestoEngine
{
enum class PlayMode : int32_t
{
    StopSameLayer = 0,
    StopAll = 4,
};

enum class QueueMode : int32_t
{
    CompleteOthers = 0,
    PlayNow = 2,
};

// The legacy animation component as scripts hold it: its states by clip name, playing,
// cross-fading, blending, queueing and stopping them. A name no state has logs an error and
// plays nothing.
struct Animation : Behaviour
{
    LINTRA_OBJECT(Animation, Behaviour)
    void ctor();

    WrapMode get_wrapMode();
    void set_wrapMode(WrapMode value);
    bool get_playAutomatically();
    void set_playAutomatically(bool value);
    bool get_animatePhysics();
    void set_animatePhysics(bool value);
    bool get_isPlaying();
    // Null when no state has the name.
    AnimationState* get_Item(lintra::String* name);

    // The default clip.
    bool Play();
    bool Play(PlayMode mode);
    bool Play(lintra::String* animation);
    bool Play(lintra::String* animation, PlayMode mode);
    void CrossFade(lintra::String* animation);
    void CrossFade(lintra::String* animation, float fadeLength);
    void CrossFade(lintra::String* animation, float fadeLength, PlayMode mode);
    void Blend(lintra::String* animation);
    void Blend(lintra::String* animation, float targetWeight);
    void Blend(lintra::String* animation, float targetWeight, float fadeLength);
    // The queued clone.
    AnimationState* PlayQueued(lintra::String* animation);
    AnimationState* PlayQueued(lintra::String* animation, QueueMode queue);
    AnimationState* PlayQueued(lintra::String* animation, QueueMode queue, PlayMode mode);
    AnimationState* CrossFadeQueued(lintra::String* animation);
    AnimationState* CrossFadeQueued(lintra::String* animation, float fadeLength);
    AnimationState* CrossFadeQueued(lintra::String* animation, float fadeLength, QueueMode queue);
    AnimationState* CrossFadeQueued(lintra::String* animation, float fadeLength, QueueMode queue, PlayMode mode);
    void Stop();
    void Stop(lintra::String* name);
    bool IsPlaying(lintra::String* name);
    // Writes the states' current pose now.
    void Sample();
    void SyncLayer(int32_t layer);
    int32_t GetClipCount();

private:
    bool PlayDefaultAnimation(PlayMode mode);
    void Internal_StopByName(lintra::String* name);
    int32_t GetStateCount();
};

void LinkLegacyAnimationClasses();
} // namespace KestoEngine
