#include "Modules/Audio/AudioChorusFilter.h"

#include <algorithm>

KESTO_IMPLEMENT_OBJECT_TRANSFERS(AudioChorusFilter)

void AudioChorusFilter::ApplyConsistencyRanges()
{
    m_DryMix = std::clamp(m_DryMix, 0.0f, 1.0f);
    m_WetMix1 = std::clamp(m_WetMix1, 0.0f, 1.0f);
    m_WetMix2 = std::clamp(m_WetMix2, 0.0f, 1.0f);
    m_WetMix3 = std::clamp(m_WetMix3, 0.0f, 1.0f);
    m_Delay = std::clamp(m_Delay, 0.1f, 100.0f);
    m_Rate = std::clamp(m_Rate, 0.0f, 20.0f);
    m_Depth = std::clamp(m_Depth, 0.0f, 1.0f);
}

void AudioChorusFilter::CheckConsistency()
{
    Base::CheckConsistency();
    ApplyConsistencyRanges();
}

void AudioChorusFilter::Reset()
{
    Base::Reset();
    m_DryMix = 0.5f;
    m_WetMix1 = 0.5f;
    m_WetMix2 = 0.5f;
    m_WetMix3 = 0.5f;
    m_Delay = 40.0f;
    m_Rate = 0.8f;
    m_Depth = 0.03f;
}

void AudioChorusFilter::Update()
{
    SetUnitParameter(0, m_DryMix);
    SetUnitParameter(1, m_WetMix1);
    SetUnitParameter(2, m_WetMix2);
    SetUnitParameter(3, m_WetMix3);
    SetUnitParameter(4, m_Delay);
    SetUnitParameter(5, m_Rate);
    SetUnitParameter(6, m_Depth);
}
