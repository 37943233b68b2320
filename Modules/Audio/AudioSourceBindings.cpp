#include "Modules/Audio/AudioSourceBindings.h"

#include "Modules/Audio/AudioInternalCall.h"
#include "Modules/Audio/AudioSource.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Objects/ScriptingObjectConversion.h"

#include <cstdint>

namespace
{
// Script delays in samples count at this rate whatever the mixer's own.
constexpr double kScriptSampleRate = 44100.0;

float AudioSource_get_volume(ScriptingObjectPtr self)
{
    return ScriptingObjectToOrThrow<AudioSource>(self)->GetVolume();
}

void AudioSource_set_volume(ScriptingObjectPtr self, float value)
{
    ScriptingObjectToOrThrow<AudioSource>(self)->SetVolume(value);
}

void AudioSource_set_clip(ScriptingObjectPtr self, ScriptingObjectPtr value)
{
    ScriptingObjectToOrThrow<AudioSource>(self)->SetClip(ScriptingObjectTo<AudioClip>(value));
}

void AudioSource_set_mute(ScriptingObjectPtr self, int32_t value)
{
    ScriptingObjectToOrThrow<AudioSource>(self)->SetMute(value != 0);
}

void AudioSource_Play(ScriptingObjectPtr self, uint64_t delay)
{
    if (delay != 0)
    {
        // The warning comes before the source is resolved, so a missing one still gets it.
        AudioSource* source = ScriptingObjectTo<AudioSource>(self);
        ReportLogMessage("Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed instead!", 0,
                         "", 0, kLogModeWarning, source != nullptr ? source->GetInstanceID() : 0);
    }
    ScriptingObjectToOrThrow<AudioSource>(self)->Play(static_cast<double>(delay) / kScriptSampleRate);
}

void AudioSource_PlayDelayed(ScriptingObjectPtr self, float delay)
{
    AudioSource* source = ScriptingObjectToOrThrow<AudioSource>(self);
    // NaN counts as no delay, as a negative one does.
    source->Play(delay > 0.0f ? static_cast<double>(delay) : 0.0);
}

void AudioSource_Stop(ScriptingObjectPtr self)
{
    ScriptingObjectToOrThrow<AudioSource>(self)->Stop(true);
}

int32_t AudioSource_get_isPlaying(ScriptingObjectPtr self)
{
    return ScriptingObjectToOrThrow<AudioSource>(self)->IsPlaying() ? 1 : 0;
}

void AudioSource_PlayOneShot(ScriptingObjectPtr self, ScriptingObjectPtr clip, float volumeScale)
{
    AudioSource* source = ScriptingObjectToOrThrow<AudioSource>(self);
    if (AudioClip* audioClip = ScriptingObjectTo<AudioClip>(clip))
        source->PlayOneShot(*audioClip, volumeScale);
}
void AudioSource_SetCone(ScriptingObjectPtr self, float insideAngle, float outsideAngle, float outsideVolume)
{
    ScriptingObjectToOrThrow<AudioSource>(self)->SetCone(insideAngle, outsideAngle, outsideVolume);
}
} // namespace

void RegisterAudioSourceBindings()
{
    RegisterAudioCall("KestoEngine.AudioSource::get_volume", &AudioSource_get_volume);
    RegisterAudioCall("KestoEngine.AudioSource::set_volume", &AudioSource_set_volume);
    RegisterAudioCall("KestoEngine.AudioSource::set_clip", &AudioSource_set_clip);
    RegisterAudioCall("KestoEngine.AudioSource::set_mute", &AudioSource_set_mute);
    RegisterAudioCall("KestoEngine.AudioSource::Play", &AudioSource_Play);
    RegisterAudioCall("KestoEngine.AudioSource::PlayDelayed", &AudioSource_PlayDelayed);
    RegisterAudioCall("KestoEngine.AudioSource::Stop", &AudioSource_Stop);
    RegisterAudioCall("KestoEngine.AudioSource::get_isPlaying", &AudioSource_get_isPlaying);
    RegisterAudioCall("KestoEngine.AudioSource::PlayOneShot", &AudioSource_PlayOneShot);
    RegisterAudioCall("KestoEngine.AudioSource::SetCone", &AudioSource_SetCone);
}
