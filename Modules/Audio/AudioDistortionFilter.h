#pragma once

#include "Modules/Audio/AudioFilter.h"

// A soft clipper whose hardness follows the distortion level.
class AudioDistortionFilter : public AudioFilter
{
public:
    using Base = AudioFilter;
    static constexpr int32_t kClassID = 170;
    static constexpr int32_t kBaseClassID = 181;
    static constexpr const char* kClassName = "AudioDistortionFilter";
    static constexpr bool kIsAbstract = false;
    static constexpr int kUnitType = 8;

    AudioDistortionFilter(MemoryLabel label, ObjectCreationMode mode) : AudioFilter(label, mode, kUnitType) {}

    int32_t GetClassID() const override { return kClassID; }
    void Update() override;
    void Reset() override;
    void CheckConsistency() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    float GetDistortionLevel() const { return m_DistortionLevel; }
    void SetDistortionLevel(float level) { m_DistortionLevel = level; }

private:
    void ApplyConsistencyRanges();

    float m_DistortionLevel = 0.5f;

    static constexpr AudioFilterParameter<AudioDistortionFilter> kParameters[] = {
        {&AudioDistortionFilter::m_DistortionLevel, "m_DistortionLevel", 0.5f, 0.0f, 1.0f, 0}};
};

template <class TransferFunction>
void AudioDistortionFilter::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    if constexpr (!TransferFunction::kIsRemapping)
    {
        TransferAudioFilterParameters(transfer, *this, kParameters);
        if constexpr (TransferFunction::kIsReading)
            ApplyConsistencyRanges();
    }
}
