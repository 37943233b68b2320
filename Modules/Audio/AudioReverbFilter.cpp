#include "Modules/Audio/AudioReverbFilter.h"

#include "Modules/Audio/ReverbPresets.h"

#include <algorithm>

KESTO_IMPLEMENT_OBJECT_TRANSFERS(AudioReverbFilter)

void AudioReverbFilter::ApplyConsistencyRanges()
{
    ClampAudioFilterParameters(*this, kParameters);
}

void AudioReverbFilter::CheckConsistency()
{
    Base::CheckConsistency();
    ApplyConsistencyRanges();
}

void AudioReverbFilter::Reset()
{
    Base::Reset();
    ResetAudioFilterParameters(*this, kParameters);
    m_ReverbPreset = kReverbPresetUser;
}

void AudioReverbFilter::ApplyPreset()
{
    // A preset read from a file may be any number: only the table's rows select a room.
    if (m_ReverbPreset < 0 || m_ReverbPreset >= kReverbPresetCount)
        return;
    const AudioKit::ReverbProperties& preset = ::GetReverbPreset(m_ReverbPreset);
    m_Room = static_cast<float>(preset.room);
    m_RoomHF = static_cast<float>(preset.roomHF);
    m_RoomLF = static_cast<float>(preset.roomLF);
    m_DecayTime = preset.decayTime;
    m_DecayHFRatio = preset.decayHFRatio;
    m_ReflectionsLevel = static_cast<float>(preset.reflections);
    m_ReverbLevel = static_cast<float>(preset.reverb);
    m_ReverbDelay = preset.reverbDelay;
    m_Diffusion = preset.diffusion;
    m_Density = preset.density;
    m_HFReference = preset.hfReference;
    m_LFReference = preset.lfReference;
}

void AudioReverbFilter::Update()
{
    ApplyPreset();
    SetUnitParameters(kParameters);
}
