#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

#include <cstdint>

// The script on a positional sound that goes round the listener at the origin: it sets its
// source's cone once, then stands on a circle of `radius` around the origin, ahead of it (+z)
// first and a step of `stepDegrees` to the right (+x) every `framesPerStep` frames, keeping its
// own forward, so that the cone turns towards and away from the listener as it goes round.
namespace Sample
{
struct SoundOrbit : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(SoundOrbit, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, radius)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, stepDegrees)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, framesPerStep)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, coneInside)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, coneOutside)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, coneOutsideVolume)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, frames)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
};

// The script on a positional sound that flies past: every frame it moves its transform by
// `velocity` (units a second) times the frame's time step.
struct SoundFlyBy : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(SoundFlyBy, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Vector3, velocity)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
};

// Named by RegisterSample so that this file's registrations are linked in.
void LinkSampleSoundOrbit();
} // namespace Sample
