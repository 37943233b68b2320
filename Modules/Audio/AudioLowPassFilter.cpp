#include "Modules/Audio/AudioLowPassFilter.h"

#include <algorithm>

namespace
{
constexpr float kMaxCutoff = 22000.0f;
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(AudioLowPassFilter)

void AudioLowPassFilter::ApplyConsistencyRanges()
{
    m_CutoffFrequency = std::clamp(m_CutoffFrequency, 10.0f, kMaxCutoff);
    m_LowpassResonanceQ = std::clamp(m_LowpassResonanceQ, 1.0f, 10.0f);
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
    m_CutoffFrequency = 5000.0f;
    m_LowpassResonanceQ = 1.0f;
    m_LowpassLevelCustomCurve.Assign(nullptr, nullptr);
    ApplyConsistencyRanges();
}

void AudioLowPassFilter::Update()
{
    SetUnitParameter(0, m_CutoffFrequency);
    SetUnitParameter(1, m_LowpassResonanceQ);
}
