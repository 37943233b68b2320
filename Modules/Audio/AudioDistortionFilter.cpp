#include "Modules/Audio/AudioDistortionFilter.h"

#include <algorithm>

KESTO_IMPLEMENT_OBJECT_TRANSFERS(AudioDistortionFilter)

void AudioDistortionFilter::ApplyConsistencyRanges()
{
    m_DistortionLevel = std::clamp(m_DistortionLevel, 0.0f, 1.0f);
}

void AudioDistortionFilter::CheckConsistency()
{
    Base::CheckConsistency();
    ApplyConsistencyRanges();
}

void AudioDistortionFilter::Reset()
{
    Base::Reset();
    m_DistortionLevel = 0.5f;
}

void AudioDistortionFilter::Update()
{
    SetUnitParameter(0, m_DistortionLevel);
}
