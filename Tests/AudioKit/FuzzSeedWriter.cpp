// With KESTO_WRITE_AUDIO_SEEDS=<corpus folder> set, writes the seed inputs of the audio
// decoders' fuzz driver (<folder>/audio_decode): one file of every format the kit reads, made by
// our own writers and encoders, and damaged forms of them. Without it, does nothing.
#include "Tests/AudioKit/SoundFixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
void WriteSeed(const std::filesystem::path& file, const std::vector<uint8_t>& bytes)
{
    std::FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr) << file;
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
}

std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t size)
{
    bytes.resize(std::min(size, bytes.size()));
    return bytes;
}
} // namespace

TEST(AudioFuzzSeeds, WrittenOnRequest)
{
    const char* folder = std::getenv("KESTO_WRITE_AUDIO_SEEDS");
    if (folder == nullptr || *folder == 0)
        GTEST_SKIP() << "KESTO_WRITE_AUDIO_SEEDS is not set";
    const std::filesystem::path decode = std::filesystem::path(folder) / "audio_decode";
    std::filesystem::create_directories(decode);
    const std::vector<uint8_t> wav = SoundFixtures::Wav16(SoundFixtures::Ramp(64), 8000, 2);
    const std::vector<uint8_t> ogg = SoundFixtures::OggVorbis(600, 8000, 1);
    const std::vector<uint8_t> mp3 = SoundFixtures::SilentMp3(3);
    const std::vector<uint8_t> mod = SoundFixtures::ProtrackerModule();
    WriteSeed(decode / "wav_stereo", wav);
    WriteSeed(decode / "wav_cut", Cut(wav, 50));
    WriteSeed(decode / "ogg_mono", ogg);
    WriteSeed(decode / "ogg_cut", Cut(ogg, ogg.size() / 2));
    WriteSeed(decode / "mp3_silence", mp3);
    WriteSeed(decode / "mod_square", mod);
    WriteSeed(decode / "mod_header_only", Cut(mod, 1084));
}
