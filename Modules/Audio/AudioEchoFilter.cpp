#include "Modules/Audio/AudioEchoFilter.h"

#include <algorithm>

KESTO_IMPLEMENT_OBJECT_TRANSFERS(AudioEchoFilter)

void AudioEchoFilter::ApplyConsistencyRanges()
{
    m_Delay = std::clamp<uint32_t>(m_Delay, 10, 5000);
    m_DecayRatio = std::clamp(m_DecayRatio, 0.0f, 1.0f);
    m_WetMix = std::clamp(m_WetMix, 0.0f, 1.0f);
    m_DryMix = std::clamp(m_DryMix, 0.0f, 1.0f);
}

void AudioEchoFilter::CheckConsistency()
{
    Base::CheckConsistency();
    ApplyConsistencyRanges();
}

void AudioEchoFilter::Reset()
{
    Base::Reset();
    m_Delay = 500;
    m_DecayRatio = 0.5f;
    m_WetMix = 1.0f;
    m_DryMix = 1.0f;
}

void AudioEchoFilter::Update()
{
    SetUnitParameter(0, static_cast<float>(m_Delay));
    SetUnitParameter(1, m_DecayRatio);
    SetUnitParameter(4, m_WetMix);
    SetUnitParameter(3, m_DryMix);
}
