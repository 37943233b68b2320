// With KESTO_WRITE_AUDIO_SEEDS=<corpus folder> set, writes the seed inputs of the audio object
// reader's fuzz driver (<folder>/audio_read): the audio manager as reset and with every setting
// changed, clips with and without data, one cut short and one whose data count runs far past its
// bytes, sources as reset, with every setting and custom curves, and cut short, and a listener.
// Without it, does nothing.
#include "Modules/Audio/AudioClip.h"
#include "Modules/Audio/AudioListener.h"
#include "Modules/Audio/AudioManager.h"
#include "Modules/Audio/AudioSource.h"
#include "Tests/AudioKit/SoundFixtures.h"
#include "Tests/Objects/ObjectTransferHelpers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace
{
void WriteSeed(const std::filesystem::path& file, const std::vector<uint8_t>& bytes)
{
    std::FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr) << file;
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
}
} // namespace

TEST(AudioReadSeeds, WrittenOnRequest)
{
    const char* folder = std::getenv("KESTO_WRITE_AUDIO_SEEDS");
    if (folder == nullptr || *folder == 0)
        GTEST_SKIP() << "KESTO_WRITE_AUDIO_SEEDS is not set";
    const std::filesystem::path read = std::filesystem::path(folder) / "audio_read";
    std::filesystem::create_directories(read);

    AudioManager plain(kMemManager, ObjectCreationMode::Default);
    AudioManager configured(kMemManager, ObjectCreationMode::Default);
    configured.SetVolume(0.5f);
    configured.SetSpeakerMode(7);
    configured.SetDSPBufferSize(512);
    WriteSeed(read / "audio_manager", WriteObjectBytes(plain));
    WriteSeed(read / "audio_manager_every_setting", WriteObjectBytes(configured));

    AudioClip empty(kMemAudio, ObjectCreationMode::Default);
    empty.SetName("empty");
    AudioClip clip(kMemAudio, ObjectCreationMode::Default);
    clip.SetName("ramp");
    const std::vector<uint8_t> wav = SoundFixtures::Wav16(SoundFixtures::Ramp(16), 8000, 1);
    clip.SetData(wav.data(), wav.size(), true, true, AudioClip::kStreamed, 20, 2);
    const std::vector<uint8_t> bytes = WriteObjectBytes(clip);
    std::vector<uint8_t> cut = bytes;
    cut.resize(bytes.size() / 2);
    std::vector<uint8_t> huge = bytes;
    // The data count, after the name, four values and the two bools.
    huge[8 + 16 + 3] = 0x7f;
    WriteSeed(read / "audio_clip_empty", WriteObjectBytes(empty));
    WriteSeed(read / "audio_clip_wav", bytes);
    WriteSeed(read / "audio_clip_cut", cut);
    WriteSeed(read / "audio_clip_huge_count", huge);

    AudioSource source(kMemBaseObject, ObjectCreationMode::Default);
    source.Reset();
    AudioSource tuned(kMemBaseObject, ObjectCreationMode::Default);
    tuned.Reset();
    tuned.SetVolume(0.5f);
    tuned.SetPitch(-2.0f);
    tuned.SetLoop(true);
    tuned.SetMute(true);
    tuned.SetPriority(7);
    tuned.SetDopplerLevel(3.0f);
    tuned.SetMinDistance(2.0f);
    tuned.SetMaxDistance(40.0f);
    tuned.SetPan(-0.5f);
    tuned.SetRolloffMode(AudioSource::kRolloffCustom);
    tuned.SetBypassEffects(true);
    tuned.SetBypassListenerEffects(true);
    tuned.SetBypassReverbZones(true);
    const Keyframe keys[3] = {Keyframe(0.0f, 1.0f), Keyframe(0.5f, 0.25f), Keyframe(1.0f, 0.0f)};
    tuned.GetRolloffCurve().Assign(keys, keys + 3);
    tuned.GetPanLevelCurve().Assign(keys, keys + 2);
    tuned.GetSpreadCurve().Assign(keys + 1, keys + 3);
    const std::vector<uint8_t> tunedBytes = WriteObjectBytes(tuned);
    std::vector<uint8_t> tunedCut = tunedBytes;
    tunedCut.resize(tunedBytes.size() - 10);
    AudioListener listener(kMemBaseObject, ObjectCreationMode::Default);
    WriteSeed(read / "audio_source", WriteObjectBytes(source));
    WriteSeed(read / "audio_source_every_setting", tunedBytes);
    WriteSeed(read / "audio_source_cut", tunedCut);
    WriteSeed(read / "audio_listener", WriteObjectBytes(listener));
}
