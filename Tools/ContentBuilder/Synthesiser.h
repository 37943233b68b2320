#pragma once
// The content builder's synthesiser: a clip's score rendered to mono samples. Every voice is
// worked out from the time since its note began (no randomness but a fixed noise sequence per
// note), so every build writes the same sounds.
#include "Tools/ContentBuilder/SoundText.h"

#include <cstdint>
#include <vector>

namespace Content
{
// The mixer's rate, which the clips are written at so that nothing is resampled.
constexpr int32_t kSoundRate = 48000;
// The loudest sample a clip keeps: louder scores are scaled down to it. Effects stay at half
// scale, so that two of them over the music do not clip the mix.
constexpr float kLoopPeak = 0.8f;
constexpr float kEffectPeak = 0.5f;

// The clip's samples within its peak, Seconds() long. A loop folds what rings past
// its end onto its start and echoes round, so that it repeats without a seam; an effect ends
// with a short fade to silence.
std::vector<float> SynthesiseSound(const SoundClipSource& clip, int32_t sampleRate = kSoundRate);
} // namespace Content
