#include "Modules/Audio/AudioLowPassFilter.h"

#include <algorithm>

KESTO_IMPLEMENT_OBJECT_TRANSFERS(AudioLowPassFilter)

void AudioLowPassFilter::ApplyConsistencyRanges()
{
    ClampAudioFilterParameters(*this, kParameters);
    // An empty level curve holds the cutoff as a level, the form a source's distance curve reads.
    if (m_LowpassLevelCustomCurve.GetKeyCount() == 0)
    {
        const Keyframe key(0.0f, 1.0f - m_CutoffFrequency / kMaxCutoff);
        m_LowpassLevelCustomCurve.Assign(&key, &key + 1);
    }
}

void AudioLowPassFilter::CheckConsistency()
{
    Base::CheckConsistency();
    ApplyConsistencyRanges();
}

void AudioLowPassFilter::Reset()
{
    Base::Reset();
    ResetAudioFilterParameters(*this, kParameters);
    m_LowpassLevelCustomCurve.Assign(nullptr, nullptr);
    ApplyConsistencyRanges();
}

void AudioLowPassFilter::Update()
{
    SetUnitParameters(kParameters);
}
