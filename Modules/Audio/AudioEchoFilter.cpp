#include "Modules/Audio/AudioEchoFilter.h"

#include <algorithm>

KESTO_IMPLEMENT_OBJECT_TRANSFERS(AudioEchoFilter)

void AudioEchoFilter::ApplyConsistencyRanges()
{
    ClampAudioFilterParameters(*this, kDelay);
    ClampAudioFilterParameters(*this, kParameters);
}

void AudioEchoFilter::CheckConsistency()
{
    Base::CheckConsistency();
    ApplyConsistencyRanges();
}

void AudioEchoFilter::Reset()
{
    Base::Reset();
    ResetAudioFilterParameters(*this, kDelay);
    ResetAudioFilterParameters(*this, kParameters);
}

void AudioEchoFilter::Update()
{
    SetUnitParameters(kDelay);
    SetUnitParameters(kParameters);
}
