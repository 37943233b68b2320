#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraDeclaredMembers.h"
#include "Kits/Lintra/LintraList.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "Kits/TweenKit/TweenConfig.h"

#include <cstdint>

// A running tween or chain, as the scripts hold it. Tween::To starts one tween at once; a
// TweenChain collects tweens and pauses and plays them in order. Both run in the process's
// tween manager, which the player steps each frame in scaled time.
namespace Kits
{
struct Tween : lintra::Object
{
    LINTRA_OBJECT(Tween, lintra::Object)

    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, id)

    // duration: of one iteration, in seconds.
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, Tween*, To, lintra::Object* target, float duration, TweenConfig* config)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, TweenState, get_state)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, pause)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, play)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, destroy)

    static Tween* Started(TweenManager::Id id);
};

struct TweenChainStep : lintra::Object
{
    LINTRA_OBJECT(TweenChainStep, lintra::Object)

    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::Object*, target)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, float, duration)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, TweenConfig*, config)
};

struct TweenChain : lintra::Object
{
    LINTRA_OBJECT(TweenChain, lintra::Object)

    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::List<TweenChainStep*>*, steps)

    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, TweenChain*, New)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, TweenChain*, append, lintra::Object* target, float duration,
                          TweenConfig* config)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, TweenChain*, appendDelay, float seconds)
    // Starts the chain; it removes itself when its last step completes.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, Tween*, play)
};
} // namespace Kits
