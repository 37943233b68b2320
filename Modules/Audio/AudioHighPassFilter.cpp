#include "Modules/Audio/AudioHighPassFilter.h"

#include <algorithm>

KESTO_IMPLEMENT_OBJECT_TRANSFERS(AudioHighPassFilter)

void AudioHighPassFilter::ApplyConsistencyRanges()
{
    ClampAudioFilterParameters(*this, kParameters);
}

void AudioHighPassFilter::CheckConsistency()
{
    Base::CheckConsistency();
    ApplyConsistencyRanges();
}

void AudioHighPassFilter::Reset()
{
    Base::Reset();
    ResetAudioFilterParameters(*this, kParameters);
}

void AudioHighPassFilter::Update()
{
    SetUnitParameters(kParameters);
}
