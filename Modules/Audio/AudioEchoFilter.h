#pragma once

#include "Modules/Audio/AudioFilter.h"

// An echo: a delay line fed back with the decay ratio, mixed with the dry signal.
class AudioEchoFilter : public AudioFilter
{
public:
    using Base = AudioFilter;
    static constexpr int32_t kClassID = 168;
    static constexpr int32_t kBaseClassID = 181;
    static constexpr const char* kClassName = "AudioEchoFilter";
    static constexpr bool kIsAbstract = false;
    static constexpr int kUnitType = 6;

    AudioEchoFilter(MemoryLabel label, ObjectCreationMode mode) : AudioFilter(label, mode, kUnitType) {}

    int32_t GetClassID() const override { return kClassID; }
    void Update() override;
    void Reset() override;
    void CheckConsistency() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // In milliseconds.
    uint32_t GetDelay() const { return m_Delay; }
    void SetDelay(uint32_t delay) { m_Delay = delay; }
    float GetDecayRatio() const { return m_DecayRatio; }
    float GetWetMix() const { return m_WetMix; }
    float GetDryMix() const { return m_DryMix; }

private:
    void ApplyConsistencyRanges();

    uint32_t m_Delay = 500;
    float m_DecayRatio = 0.5f;
    float m_WetMix = 1.0f;
    float m_DryMix = 1.0f;

    // The delay is a whole number of milliseconds.
    static constexpr AudioFilterParameter<AudioEchoFilter, uint32_t> kDelay[] = {
        {&AudioEchoFilter::m_Delay, "m_Delay", 500, 10, 5000, 0}};
    static constexpr AudioFilterParameter<AudioEchoFilter> kParameters[] = {
        {&AudioEchoFilter::m_DecayRatio, "m_DecayRatio", 0.5f, 0.0f, 1.0f, 1},
        {&AudioEchoFilter::m_WetMix, "m_WetMix", 1.0f, 0.0f, 1.0f, 4},
        {&AudioEchoFilter::m_DryMix, "m_DryMix", 1.0f, 0.0f, 1.0f, 3}};
};

template <class TransferFunction>
void AudioEchoFilter::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    if constexpr (!TransferFunction::kIsRemapping)
    {
        TransferAudioFilterParameters(transfer, *this, kDelay);
        TransferAudioFilterParameters(transfer, *this, kParameters);
        if constexpr (TransferFunction::kIsReading)
            ApplyConsistencyRanges();
    }
}
