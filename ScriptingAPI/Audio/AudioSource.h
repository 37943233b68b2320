#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Audio/AudioClip.h"
#include "ScriptingAPI/Core/EngineObjects.h"

#include <cstdint>

namespace KestoEngine
{
// The component through which scripts play the game's music and effects.
struct AudioSource : Behaviour
{
    LINTRA_OBJECT(AudioSource, Behaviour)
    void ctor();

    float get_volume();
    void set_volume(float value);
    void set_clip(AudioClip* value);
    void set_mute(bool value);
    // Starts after `delay` samples at 44,100 per second; a delay other than 0 is deprecated.
    void Play(uint64_t delay);
    void Play();
    // Starts after `delay` seconds; a negative delay counts as 0.
    void PlayDelayed(float delay);
    void Stop();
    bool get_isPlaying();
    // Plays the clip once on top of what the source plays; a null clip plays nothing.
    void PlayOneShot(AudioClip* clip, float volumeScale);
    void PlayOneShot(AudioClip* clip);
    // The cone a 3D source sounds through: full within the inside angle about its forward,
    // the outside volume beyond the outside angle (degrees).
    void SetCone(float insideAngle, float outsideAngle, float outsideVolume);
};

// Keeps the audio classes (sources, clips, camera devices) in the link.
void LinkAudioClasses();
} // namespace KestoEngine
