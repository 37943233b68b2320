#include "Modules/Audio/AudioDistortionFilter.h"

#include <algorithm>

KESTO_IMPLEMENT_OBJECT_TRANSFERS(AudioDistortionFilter)

void AudioDistortionFilter::ApplyConsistencyRanges()
{
    ClampAudioFilterParameters(*this, kParameters);
}

void AudioDistortionFilter::CheckConsistency()
{
    Base::CheckConsistency();
    ApplyConsistencyRanges();
}

void AudioDistortionFilter::Reset()
{
    Base::Reset();
    ResetAudioFilterParameters(*this, kParameters);
}

void AudioDistortionFilter::Update()
{
    SetUnitParameters(kParameters);
}
