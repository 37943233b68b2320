#include "Modules/Audio/AudioHighPassFilter.h"

#include <algorithm>

KESTO_IMPLEMENT_OBJECT_TRANSFERS(AudioHighPassFilter)

void AudioHighPassFilter::ApplyConsistencyRanges()
{
    m_CutoffFrequency = std::clamp(m_CutoffFrequency, 10.0f, 22000.0f);
    m_HighpassResonanceQ = std::clamp(m_HighpassResonanceQ, 1.0f, 10.0f);
}

void AudioHighPassFilter::CheckConsistency()
{
    Base::CheckConsistency();
    ApplyConsistencyRanges();
}

void AudioHighPassFilter::Reset()
{
    Base::Reset();
    m_CutoffFrequency = 5000.0f;
    m_HighpassResonanceQ = 1.0f;
}

void AudioHighPassFilter::Update()
{
    SetUnitParameter(0, m_CutoffFrequency);
    SetUnitParameter(1, m_HighpassResonanceQ);
}
