#pragma once

#include "Modules/Audio/AudioFilter.h"
#include "Runtime/Foundation/Math/AnimationCurve.h"

// A resonant low-pass filter; a source's 3D update may drive its cutoff from the level curve by distance.
class AudioLowPassFilter : public AudioFilter
{
public:
    using Base = AudioFilter;
    static constexpr int32_t kClassID = 169;
    static constexpr int32_t kBaseClassID = 181;
    static constexpr const char* kClassName = "AudioLowPassFilter";
    static constexpr bool kIsAbstract = false;
    static constexpr int kUnitType = 3;

    AudioLowPassFilter(MemoryLabel label, ObjectCreationMode mode) : AudioFilter(label, mode, kUnitType) {}

    int32_t GetClassID() const override { return kClassID; }
    void Update() override;
    void Reset() override;
    void CheckConsistency() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static constexpr int32_t kVersion = 3;

    float GetCutoffFrequency() const { return m_CutoffFrequency; }
    void SetCutoffFrequency(float cutoff) { m_CutoffFrequency = cutoff; }
    float GetResonanceQ() const { return m_LowpassResonanceQ; }
    AnimationCurve& GetLowpassLevelCustomCurve() { return m_LowpassLevelCustomCurve; }

private:
    void ApplyConsistencyRanges();

    float m_CutoffFrequency = 5000.0f;
    float m_LowpassResonanceQ = 1.0f;
    AnimationCurve m_LowpassLevelCustomCurve;

    static constexpr float kMaxCutoff = 22000.0f;
    static constexpr AudioFilterParameter<AudioLowPassFilter> kParameters[] = {
        {&AudioLowPassFilter::m_CutoffFrequency, "m_CutoffFrequency", 5000.0f, 10.0f, kMaxCutoff, 0},
        {&AudioLowPassFilter::m_LowpassResonanceQ, "m_LowpassResonanceQ", 1.0f, 1.0f, 10.0f, 1}};
};

template <class TransferFunction>
void AudioLowPassFilter::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.SetVersion(kVersion);
    if constexpr (!TransferFunction::kIsRemapping)
    {
        TransferAudioFilterParameters(transfer, *this, kParameters);
        transfer.Transfer(m_LowpassLevelCustomCurve, "lowpassLevelCustomCurve");
        if constexpr (TransferFunction::kIsReading)
            ApplyConsistencyRanges();
    }
}
