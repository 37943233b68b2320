#pragma once

#include "Modules/Audio/AudioFilter.h"

// A room reverb from its own fields or, with a preset below 27, from that preset's room.
class AudioReverbFilter : public AudioFilter
{
public:
    using Base = AudioFilter;
    static constexpr int32_t kClassID = 164;
    static constexpr int32_t kBaseClassID = 181;
    static constexpr const char* kClassName = "AudioReverbFilter";
    static constexpr bool kIsAbstract = false;
    static constexpr int kUnitType = 17;

    AudioReverbFilter(MemoryLabel label, ObjectCreationMode mode) : AudioFilter(label, mode, kUnitType) {}

    int32_t GetClassID() const override { return kClassID; }
    void Update() override;
    void Reset() override;
    void CheckConsistency() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Copies the preset's room into the fields when the preset is not the user's.
    void ApplyPreset();

    int32_t GetReverbPreset() const { return m_ReverbPreset; }
    void SetReverbPreset(int32_t preset) { m_ReverbPreset = preset; }
    float GetRoom() const { return m_Room; }
    void SetRoom(float room) { m_Room = room; }
    float GetDecayTime() const { return m_DecayTime; }
    void SetDecayTime(float time) { m_DecayTime = time; }
    float GetDryLevel() const { return m_DryLevel; }
    float GetReflectionsDelay() const { return m_ReflectionsDelay; }

private:
    void ApplyConsistencyRanges();

    float m_DryLevel = 0.0f;
    float m_Room = 0.0f;
    float m_RoomHF = 0.0f;
    float m_RoomRolloff = 10.0f;
    float m_DecayTime = 1.0f;
    float m_DecayHFRatio = 0.5f;
    float m_ReflectionsLevel = -10000.0f;
    float m_ReverbLevel = 0.0f;
    float m_ReverbDelay = 0.04f;
    float m_Diffusion = 100.0f;
    float m_Density = 100.0f;
    float m_HFReference = 5000.0f;
    float m_RoomLF = 0.0f;
    float m_LFReference = 250.0f;
    float m_ReflectionsDelay = 0.0f;
    int32_t m_ReverbPreset = 27;

    static constexpr AudioFilterParameter<AudioReverbFilter> kParameters[] = {
        {&AudioReverbFilter::m_DryLevel, "m_DryLevel", 0.0f, -10000.0f, 0.0f, 0},
        {&AudioReverbFilter::m_Room, "m_Room", 0.0f, -10000.0f, 0.0f, 1},
        {&AudioReverbFilter::m_RoomHF, "m_RoomHF", 0.0f, -10000.0f, 0.0f, 2},
        {&AudioReverbFilter::m_RoomRolloff, "m_RoomRolloff", 10.0f, 0.0f, 10.0f, -1},
        {&AudioReverbFilter::m_DecayTime, "m_DecayTime", 1.0f, 0.1f, 20.0f, 3},
        {&AudioReverbFilter::m_DecayHFRatio, "m_DecayHFRatio", 0.5f, 0.1f, 2.0f, 4},
        {&AudioReverbFilter::m_ReflectionsLevel, "m_ReflectionsLevel", -10000.0f, -10000.0f, 1000.0f, 5},
        {&AudioReverbFilter::m_ReverbLevel, "m_ReverbLevel", 0.0f, -10000.0f, 2000.0f, 7},
        {&AudioReverbFilter::m_ReverbDelay, "m_ReverbDelay", 0.04f, 0.0f, 0.1f, 8},
        {&AudioReverbFilter::m_Diffusion, "m_Diffusion", 100.0f, 0.0f, 100.0f, 9},
        {&AudioReverbFilter::m_Density, "m_Density", 100.0f, 0.0f, 100.0f, 10},
        {&AudioReverbFilter::m_HFReference, "m_HFReference", 5000.0f, 20.0f, 20000.0f, 11},
        {&AudioReverbFilter::m_RoomLF, "m_RoomLF", 0.0f, -10000.0f, 0.0f, 12},
        {&AudioReverbFilter::m_LFReference, "m_LFReference", 250.0f, 20.0f, 10000.0f, 13},
        {&AudioReverbFilter::m_ReflectionsDelay, "m_ReflectionsDelay", 0.0f, -kAudioFilterUnbounded, kAudioFilterUnbounded, 6}};
};

template <class TransferFunction>
void AudioReverbFilter::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    if constexpr (!TransferFunction::kIsRemapping)
    {
        TransferAudioFilterParameters(transfer, *this, kParameters);
        transfer.Transfer(m_ReverbPreset, "m_ReverbPreset");
        if constexpr (TransferFunction::kIsReading)
            ApplyConsistencyRanges();
    }
}
