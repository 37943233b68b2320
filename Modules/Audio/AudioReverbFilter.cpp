#include "Modules/Audio/AudioReverbFilter.h"

#include "Modules/Audio/ReverbPresets.h"

#include <algorithm>

KESTO_IMPLEMENT_OBJECT_TRANSFERS(AudioReverbFilter)

void AudioReverbFilter::ApplyConsistencyRanges()
{
    m_DryLevel = std::clamp(m_DryLevel, -10000.0f, 0.0f);
    m_Room = std::clamp(m_Room, -10000.0f, 0.0f);
    m_RoomHF = std::clamp(m_RoomHF, -10000.0f, 0.0f);
    m_RoomRolloff = std::clamp(m_RoomRolloff, 0.0f, 10.0f);
    m_DecayTime = std::clamp(m_DecayTime, 0.1f, 20.0f);
    m_DecayHFRatio = std::clamp(m_DecayHFRatio, 0.1f, 2.0f);
    m_ReflectionsLevel = std::clamp(m_ReflectionsLevel, -10000.0f, 1000.0f);
    m_ReverbLevel = std::clamp(m_ReverbLevel, -10000.0f, 2000.0f);
    m_ReverbDelay = std::clamp(m_ReverbDelay, 0.0f, 0.1f);
    m_Diffusion = std::clamp(m_Diffusion, 0.0f, 100.0f);
    m_Density = std::clamp(m_Density, 0.0f, 100.0f);
    m_HFReference = std::clamp(m_HFReference, 20.0f, 20000.0f);
    m_RoomLF = std::clamp(m_RoomLF, -10000.0f, 0.0f);
    m_LFReference = std::clamp(m_LFReference, 20.0f, 10000.0f);
}

void AudioReverbFilter::CheckConsistency()
{
    Base::CheckConsistency();
    ApplyConsistencyRanges();
}

void AudioReverbFilter::Reset()
{
    Base::Reset();
    m_DryLevel = 0.0f;
    m_Room = 0.0f;
    m_RoomHF = 0.0f;
    m_RoomRolloff = 10.0f;
    m_DecayTime = 1.0f;
    m_DecayHFRatio = 0.5f;
    m_ReflectionsLevel = -10000.0f;
    m_ReverbLevel = 0.0f;
    m_ReverbDelay = 0.04f;
    m_Diffusion = 100.0f;
    m_Density = 100.0f;
    m_HFReference = 5000.0f;
    m_RoomLF = 0.0f;
    m_LFReference = 250.0f;
    m_ReflectionsDelay = 0.0f;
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
    SetUnitParameter(0, m_DryLevel);
    SetUnitParameter(1, m_Room);
    SetUnitParameter(2, m_RoomHF);
    SetUnitParameter(3, m_DecayTime);
    SetUnitParameter(4, m_DecayHFRatio);
    SetUnitParameter(5, m_ReflectionsLevel);
    SetUnitParameter(6, m_ReflectionsDelay);
    SetUnitParameter(7, m_ReverbLevel);
    SetUnitParameter(8, m_ReverbDelay);
    SetUnitParameter(9, m_Diffusion);
    SetUnitParameter(10, m_Density);
    SetUnitParameter(11, m_HFReference);
    SetUnitParameter(12, m_RoomLF);
    SetUnitParameter(13, m_LFReference);
}
