#pragma once
// The generated sounds as the engine's clips hold them: mono samples as an Ogg Vorbis stream
// through libvorbisenc, and read back through libvorbisfile, as the player decodes them.
#include "Tools/ContentBuilder/SoundText.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Content
{
// The stream of `samples` (in [-1, 1]) at `rate`, encoded at variable bit rate of that quality
// (-0.1 to 1); false with the encoder's complaint.
bool EncodeOggVorbis(const std::vector<float>& samples, int32_t rate, float quality, std::vector<uint8_t>& bytes,
                     std::string& error);
// The first channel of an Ogg Vorbis stream as 16-bit samples, with its rate; false when the
// bytes are no such stream.
bool DecodeOggVorbis(const std::vector<uint8_t>& bytes, std::vector<int16_t>& samples, int32_t& rate);

// Vorbis quality of the generated clips: clean for soft synthesised tones at a small size.
constexpr float kSoundQuality = 0.5f;
// The clip's score synthesised and encoded: the bytes of its AudioClip.
bool WriteSoundClip(const SoundClipSource& source, std::vector<uint8_t>& bytes, std::string& error);
} // namespace Content
