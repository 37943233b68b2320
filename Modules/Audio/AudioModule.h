#pragma once

#include "Runtime/Player/ModuleInterfaces.h"

// The audio module as the core sees it: IAudio over the audio manager, the clips, the script
// filters and the video textures.
class AudioModule final : public IAudio
{
public:
    void SetPause(bool paused) override;
    void FixedUpdate() override;
    void Update() override;
    void StopVideoTextures() override;
    void UpdateVideoTextures() override;
    void PauseVideoTextures() override;
    AudioClip* CreateAudioClip(WWW* request, bool is3D, bool streamWhileDownloading, bool compressed, int type) override;
    AudioClip* CreateCompressedAudioClip(WWW* request) override;
    bool IsSupportedAudioPath(const char* path) override;
    AudioKit::DSP* GetOrCreateCustomFilterDSP(AudioCustomFilter* filter) override;
    AudioCustomFilter* CreateCustomFilter(MonoBehaviour* behaviour) override;
    AudioKit::DSP* GetCustomFilterDSP(AudioCustomFilter* filter) override;
    void SetDSPBypass(AudioKit::DSP* dsp, bool bypass) override;
    void AwakenAudioManager(AwakeMode mode) override;
};

// Fills the audio module's place in the module table: its registration adds the audio classes,
// then creates the AudioModule, publishes it as IAudio and sets the frame's audio slots and the
// shutdown's stop of the video textures.
void InstallAudioModule();
// The class registration of the module, in the module's order.
void RegisterAudioClasses();
