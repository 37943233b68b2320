#pragma once

#include "Modules/Audio/AudioFilter.h"

// A chorus: the dry signal and three taps of a delay swung by a slow oscillator.
class AudioChorusFilter : public AudioFilter
{
public:
    using Base = AudioFilter;
    static constexpr int32_t kClassID = 166;
    static constexpr int32_t kBaseClassID = 181;
    static constexpr const char* kClassName = "AudioChorusFilter";
    static constexpr bool kIsAbstract = false;
    static constexpr int kUnitType = 12;

    AudioChorusFilter(MemoryLabel label, ObjectCreationMode mode) : AudioFilter(label, mode, kUnitType) {}

    int32_t GetClassID() const override { return kClassID; }
    void Update() override;
    void Reset() override;
    void CheckConsistency() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    float GetDryMix() const { return m_DryMix; }
    float GetWetMix1() const { return m_WetMix1; }
    float GetWetMix2() const { return m_WetMix2; }
    float GetWetMix3() const { return m_WetMix3; }
    float GetDelay() const { return m_Delay; }
    void SetDelay(float delay) { m_Delay = delay; }
    float GetRate() const { return m_Rate; }
    void SetRate(float rate) { m_Rate = rate; }
    float GetDepth() const { return m_Depth; }

private:
    void ApplyConsistencyRanges();

    float m_DryMix = 0.5f;
    float m_WetMix1 = 0.5f;
    float m_WetMix2 = 0.5f;
    float m_WetMix3 = 0.5f;
    float m_Delay = 40.0f;
    float m_Rate = 0.8f;
    float m_Depth = 0.03f;

    static constexpr AudioFilterParameter<AudioChorusFilter> kParameters[] = {
        {&AudioChorusFilter::m_DryMix, "m_DryMix", 0.5f, 0.0f, 1.0f, 0},
        {&AudioChorusFilter::m_WetMix1, "m_WetMix1", 0.5f, 0.0f, 1.0f, 1},
        {&AudioChorusFilter::m_WetMix2, "m_WetMix2", 0.5f, 0.0f, 1.0f, 2},
        {&AudioChorusFilter::m_WetMix3, "m_WetMix3", 0.5f, 0.0f, 1.0f, 3},
        {&AudioChorusFilter::m_Delay, "m_Delay", 40.0f, 0.1f, 100.0f, 4},
        {&AudioChorusFilter::m_Rate, "m_Rate", 0.8f, 0.0f, 20.0f, 5},
        {&AudioChorusFilter::m_Depth, "m_Depth", 0.03f, 0.0f, 1.0f, 6}};
};

template <class TransferFunction>
void AudioChorusFilter::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    if constexpr (!TransferFunction::kIsRemapping)
    {
        TransferAudioFilterParameters(transfer, *this, kParameters);
        if constexpr (TransferFunction::kIsReading)
            ApplyConsistencyRanges();
    }
}
