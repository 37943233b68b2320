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
};

template <class TransferFunction>
void AudioEchoFilter::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    if constexpr (!TransferFunction::kIsRemapping)
    {
        transfer.Transfer(m_Delay, "m_Delay");
        transfer.Transfer(m_DecayRatio, "m_DecayRatio");
        transfer.Transfer(m_WetMix, "m_WetMix");
        transfer.Transfer(m_DryMix, "m_DryMix");
        if constexpr (TransferFunction::kIsReading)
            ApplyConsistencyRanges();
    }
}
