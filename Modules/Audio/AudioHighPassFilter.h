#pragma once

#include "Modules/Audio/AudioFilter.h"

// A resonant high-pass filter.
class AudioHighPassFilter : public AudioFilter
{
public:
    using Base = AudioFilter;
    static constexpr int32_t kClassID = 165;
    static constexpr int32_t kBaseClassID = 181;
    static constexpr const char* kClassName = "AudioHighPassFilter";
    static constexpr bool kIsAbstract = false;
    static constexpr int kUnitType = 5;

    AudioHighPassFilter(MemoryLabel label, ObjectCreationMode mode) : AudioFilter(label, mode, kUnitType) {}

    int32_t GetClassID() const override { return kClassID; }
    void Update() override;
    void Reset() override;
    void CheckConsistency() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    float GetCutoffFrequency() const { return m_CutoffFrequency; }
    void SetCutoffFrequency(float cutoff) { m_CutoffFrequency = cutoff; }
    float GetResonanceQ() const { return m_HighpassResonanceQ; }

private:
    void ApplyConsistencyRanges();

    float m_CutoffFrequency = 5000.0f;
    float m_HighpassResonanceQ = 1.0f;

    static constexpr AudioFilterParameter<AudioHighPassFilter> kParameters[] = {
        {&AudioHighPassFilter::m_CutoffFrequency, "m_CutoffFrequency", 5000.0f, 10.0f, 22000.0f, 0},
        {&AudioHighPassFilter::m_HighpassResonanceQ, "m_HighpassResonanceQ", 1.0f, 1.0f, 10.0f, 1}};
};

template <class TransferFunction>
void AudioHighPassFilter::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    if constexpr (!TransferFunction::kIsRemapping)
    {
        TransferAudioFilterParameters(transfer, *this, kParameters);
        if constexpr (TransferFunction::kIsReading)
            ApplyConsistencyRanges();
    }
}
