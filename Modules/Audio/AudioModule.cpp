#include "Modules/Audio/AudioModule.h"

#include "Kits/AudioKit/DSP.h"
#include "Modules/Audio/AudioClasses.h"
#include "Modules/Audio/AudioCustomFilter.h"
#include "Modules/Audio/AudioSourceBindings.h"
#include "Modules/Audio/WebCamTextureBindings.h"
#include "Platform/iOS/WWW.h"
#include "Runtime/Foundation/Utilities/PathUtility.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ModuleRegistration.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/PlayerInitEngine.h"

namespace
{
AudioModule g_AudioModule;

AudioClip* NewAudioClip()
{
    AudioClip* clip = ConstructEngineObject<AudioClip>(kMemAudio, ObjectCreationMode::Default);
    if (clip == nullptr)
        return nullptr;
    AssignNewInstanceID(clip);
    clip->Reset();
    return clip;
}

void RegisterAudioModule()
{
    RegisterAudioClasses();
    InstallCustomFilterSeams();
    SetIAudio(&g_AudioModule);
    GetPlayerStartupHooks().stopVideoTextures = [] {
        if (IAudio* audio = GetIAudio())
            audio->StopVideoTextures();
    };
    InstallIAudioLoopHooks();
}

void RegisterAudioBindings()
{
    RegisterAudioSourceBindings();
    RegisterWebCamTextureBindings();
}
} // namespace

void RegisterAudioClasses()
{
    AddClassCallbacksOfAll<AudioManager, AudioListener, AudioSource, AudioClip, AudioBehaviour, AudioReverbFilter,
                           AudioHighPassFilter, AudioChorusFilter, AudioReverbZone, AudioEchoFilter, AudioLowPassFilter,
                           AudioDistortionFilter, AudioFilter, WebCamTexture>();
}

void InstallAudioModule()
{
    SetEngineModuleRegistration(EngineModule::Audio, {&RegisterAudioModule, &RegisterAudioBindings});
}

void AudioModule::SetPause(bool paused)
{
    if (AudioManager* manager = GetAudioManagerIfExists())
        manager->SetPause(paused);
}

void AudioModule::StopVideoTextures()
{
    for (BaseVideoTexture* texture : std::vector<BaseVideoTexture*>(GetVideoTextures()))
    {
        texture->Stop();
        texture->UnloadFromGfxDevice(false);
        texture->UploadToGfxDevice();
    }
}

void AudioModule::UpdateVideoTextures()
{
    for (BaseVideoTexture* texture : std::vector<BaseVideoTexture*>(GetVideoTextures()))
    {
        texture->ClearUpdatedThisFrame();
        if (texture->IsPlaying())
            texture->Update();
    }
}

void AudioModule::PauseVideoTextures()
{
    for (BaseVideoTexture* texture : std::vector<BaseVideoTexture*>(GetVideoTextures()))
        texture->Pause();
}

void AudioModule::FixedUpdate()
{
    if (AudioManager* manager = GetAudioManagerIfExists())
        manager->FixedUpdate();
}

void AudioModule::Update()
{
    if (AudioManager* manager = GetAudioManagerIfExists())
        manager->Update();
}

AudioClip* AudioModule::CreateAudioClip(WWW* request, bool is3D, bool streamWhileDownloading, bool compressed, int type)
{
    AudioClip* clip = NewAudioClip();
    if (clip == nullptr)
        return nullptr;
    clip->Set3D(is3D);
    if (!clip->InitWebStream(request, type, streamWhileDownloading, compressed))
    {
        DeleteObject(clip);
        return nullptr;
    }
    return clip;
}

AudioClip* AudioModule::CreateCompressedAudioClip(WWW* request)
{
    if (request == nullptr)
        return nullptr;
    AudioClip* clip = NewAudioClip();
    if (clip == nullptr)
        return nullptr;
    clip->SetName(PathLastComponent(request->GetUrl()).c_str());
    if (!clip->SetData(request->GetData(), request->GetSize(), false, false, AudioClip::kCompressedInMemory,
                       AudioKit::kSoundTypeOggVorbis, 2))
    {
        DeleteObject(clip);
        return nullptr;
    }
    return clip;
}

bool AudioModule::IsSupportedAudioPath(const char* path)
{
    return path != nullptr && ::IsSupportedAudioPath(std::string(path));
}

AudioKit::DSP* AudioModule::GetOrCreateCustomFilterDSP(AudioCustomFilter* filter)
{
    return filter != nullptr ? filter->GetOrCreateDSP() : nullptr;
}

AudioCustomFilter* AudioModule::CreateCustomFilter(MonoBehaviour* behaviour)
{
    return behaviour != nullptr ? new AudioCustomFilter(behaviour) : nullptr;
}

AudioKit::DSP* AudioModule::GetCustomFilterDSP(AudioCustomFilter* filter)
{
    return filter != nullptr ? filter->GetDSP() : nullptr;
}

void AudioModule::SetDSPBypass(AudioKit::DSP* dsp, bool bypass)
{
    if (dsp != nullptr)
        dsp->setBypass(bypass);
}

void AudioModule::AwakenAudioManager(AwakeMode mode)
{
    if (AudioManager* manager = GetAudioManagerIfExists())
        manager->Awaken(mode);
}
