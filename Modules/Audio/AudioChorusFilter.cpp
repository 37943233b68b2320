#include "Modules/Audio/AudioChorusFilter.h"

#include <algorithm>

KESTO_IMPLEMENT_OBJECT_TRANSFERS(AudioChorusFilter)

void AudioChorusFilter::ApplyConsistencyRanges()
{
    ClampAudioFilterParameters(*this, kParameters);
}

void AudioChorusFilter::CheckConsistency()
{
    Base::CheckConsistency();
    ApplyConsistencyRanges();
}

void AudioChorusFilter::Reset()
{
    Base::Reset();
    ResetAudioFilterParameters(*this, kParameters);
}

void AudioChorusFilter::Update()
{
    SetUnitParameters(kParameters);
}
