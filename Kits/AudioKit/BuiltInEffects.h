#pragma once

#include "Kits/AudioKit/EffectUnit.h"

#include <memory>

// The built-in units that have files of their own, made by CreateEffectUnit.
namespace AudioKit
{
// Channels past the ones a unit was made for pass through unchanged.
inline void PassThrough(const float* in, float* out, unsigned frames, int channels, int from)
{
    if (in == out)
        return;
    for (unsigned frame = 0; frame < frames; ++frame)
        for (int channel = from; channel < channels; ++channel)
            out[frame * channels + channel] = in[frame * channels + channel];
}

std::unique_ptr<EffectUnit> CreateBiquadUnit(bool highPass, int sampleRate);
std::unique_ptr<EffectUnit> CreateChorusUnit(int sampleRate, int channels);
std::unique_ptr<EffectUnit> CreateReverbUnit(int sampleRate);
} // namespace AudioKit
