#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Sound files made in code for the audio tests and fuzz seeds: every format the kit reads,
// written by our own writers or encoders.
namespace SoundFixtures
{
// A ramp of distinct 16-bit values, so that every sample of a mix can be told apart.
std::vector<int16_t> Ramp(size_t samples, int16_t step = 97);
std::vector<uint8_t> Wav16(const std::vector<int16_t>& samples, int rate, int channels);
// A sine of `frames` frames encoded with libvorbisenc.
std::vector<uint8_t> OggVorbis(size_t frames, int rate, int channels);
// MPEG-1 layer III frames of silence (44,100 Hz stereo, 128 kbit/s): 1152 frames each.
std::vector<uint8_t> SilentMp3(int mpegFrames);
// A four-channel module with one pattern that plays one square-wave sample.
std::vector<uint8_t> ProtrackerModule();
} // namespace SoundFixtures
