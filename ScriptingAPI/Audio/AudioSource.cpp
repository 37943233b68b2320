#include "ScriptingAPI/Audio/AudioSource.h"

#include "Kits/Lintra/LintraCast.h"
#include "ScriptingAPI/Core/InternalCallBinding.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(AudioSource, "KestoEngine.dll", "KestoEngine", "AudioSource", Behaviour, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_volume, lintra::kMethodPublic)
    LINTRA_METHOD(set_volume, lintra::kMethodPublic)
    LINTRA_METHOD(set_clip, lintra::kMethodPublic)
    LINTRA_METHOD(set_mute, lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(Play, void (Self::*)(uint64_t), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(Play, void (Self::*)(), lintra::kMethodPublic)
    LINTRA_METHOD(PlayDelayed, lintra::kMethodPublic)
    LINTRA_METHOD(Stop, lintra::kMethodPublic)
    LINTRA_METHOD(get_isPlaying, lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(PlayOneShot, void (Self::*)(AudioClip*, float), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(PlayOneShot, void (Self::*)(AudioClip*), lintra::kMethodPublic)
    LINTRA_METHOD(SetCone, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkAudioClips();
void LinkWebCamDevices();
void LinkWebCamTextures();

void LinkAudioClasses()
{
    LinkAudioClips();
    LinkWebCamDevices();
    LinkWebCamTextures();
}

void AudioSource::ctor()
{
    Behaviour::ctor();
}

float AudioSource::get_volume()
{
    static float (*s_Function)(AudioSource*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.AudioSource::get_volume()")(this);
}

void AudioSource::set_volume(float value)
{
    static void (*s_Function)(AudioSource*, float) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.AudioSource::set_volume(System.Single)")(this, value);
}

void AudioSource::set_clip(AudioClip* value)
{
    static void (*s_Function)(AudioSource*, AudioClip*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.AudioSource::set_clip(KestoEngine.AudioClip)")(this, value);
}

void AudioSource::set_mute(bool value)
{
    static void (*s_Function)(AudioSource*, int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.AudioSource::set_mute(System.Boolean)")(this, value ? 1 : 0);
}

void AudioSource::Play(uint64_t delay)
{
    static void (*s_Function)(AudioSource*, uint64_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.AudioSource::Play(System.UInt64)")(this, delay);
}

void AudioSource::Play()
{
    Play(0);
}

void AudioSource::PlayDelayed(float delay)
{
    static void (*s_Function)(AudioSource*, float) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.AudioSource::PlayDelayed(System.Single)")(this, delay);
}

void AudioSource::Stop()
{
    static void (*s_Function)(AudioSource*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.AudioSource::Stop()")(this);
}

bool AudioSource::get_isPlaying()
{
    static int32_t (*s_Function)(AudioSource*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.AudioSource::get_isPlaying()")(this) != 0;
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale)
{
    static void (*s_Function)(AudioSource*, AudioClip*, float) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.AudioSource::PlayOneShot(KestoEngine.AudioClip,System.Single)")(this, clip,
                                                                                                           volumeScale);
}

void AudioSource::PlayOneShot(AudioClip* clip)
{
    PlayOneShot(clip, 1.0f);
}

void AudioSource::SetCone(float insideAngle, float outsideAngle, float outsideVolume)
{
    static void (*s_Function)(AudioSource*, float, float, float) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.AudioSource::SetCone(System.Single,System.Single,System.Single)")(
        this, insideAngle, outsideAngle, outsideVolume);
}
} // namespace KestoEngine
