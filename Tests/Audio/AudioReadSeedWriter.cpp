// With KESTO_WRITE_AUDIO_SEEDS=<corpus folder> set, writes the seed inputs of the audio object
// reader's fuzz driver (<folder>/audio_read): the audio manager as reset and with every setting
// changed, clips with and without data, one cut short and one whose data count runs far past its
// bytes, sources as reset, with every setting and custom curves, and cut short, and a listener.
// Without it, does nothing. The filters' and reverb zone's driver gets its seeds beside them
// (<folder>/audio_filter_read): each filter as reset and with fields out of range, one cut short,
// and zones with a preset and with their own room.
#include "Modules/Audio/AudioChorusFilter.h"
#include "Modules/Audio/AudioClip.h"
#include "Modules/Audio/AudioDistortionFilter.h"
#include "Modules/Audio/AudioEchoFilter.h"
#include "Modules/Audio/AudioHighPassFilter.h"
#include "Modules/Audio/AudioLowPassFilter.h"
#include "Modules/Audio/AudioReverbFilter.h"
#include "Modules/Audio/AudioReverbZone.h"
#include "Modules/Audio/AudioListener.h"
#include "Modules/Audio/AudioManager.h"
#include "Modules/Audio/AudioSource.h"
#include "Tests/AudioKit/SoundFixtures.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"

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

TEST(AudioReadSeeds, FilterSeedsWrittenOnRequest)
{
    const char* folder = std::getenv("KESTO_WRITE_AUDIO_SEEDS");
    if (folder == nullptr || *folder == 0)
        GTEST_SKIP() << "KESTO_WRITE_AUDIO_SEEDS is not set";
    const std::filesystem::path read = std::filesystem::path(folder) / "audio_filter_read";
    std::filesystem::create_directories(read);

    AudioChorusFilter chorus(kMemBaseObject, ObjectCreationMode::Default);
    chorus.Reset();
    WriteSeed(read / "chorus", WriteObjectBytes(chorus));
    chorus.SetRate(25.0f);
    chorus.SetDelay(0.05f);
    WriteSeed(read / "chorus_out_of_range", WriteObjectBytes(chorus));
    AudioDistortionFilter distortion(kMemBaseObject, ObjectCreationMode::Default);
    distortion.Reset();
    WriteSeed(read / "distortion", WriteObjectBytes(distortion));
    AudioEchoFilter echo(kMemBaseObject, ObjectCreationMode::Default);
    echo.Reset();
    echo.SetDelay(7000);
    WriteSeed(read / "echo_long", WriteObjectBytes(echo));
    AudioHighPassFilter highPass(kMemBaseObject, ObjectCreationMode::Default);
    highPass.Reset();
    highPass.SetCutoffFrequency(5.0f);
    WriteSeed(read / "high_pass_low", WriteObjectBytes(highPass));
    AudioLowPassFilter lowPass(kMemBaseObject, ObjectCreationMode::Default);
    lowPass.Reset();
    const Keyframe keys[3] = {Keyframe(0.0f, 1.0f), Keyframe(0.5f, 0.25f), Keyframe(1.0f, 0.0f)};
    lowPass.GetLowpassLevelCustomCurve().Assign(keys, keys + 3);
    const std::vector<uint8_t> lowPassBytes = WriteObjectBytes(lowPass);
    std::vector<uint8_t> lowPassCut = lowPassBytes;
    lowPassCut.resize(lowPassBytes.size() - 6);
    WriteSeed(read / "low_pass_curve", lowPassBytes);
    WriteSeed(read / "low_pass_cut", lowPassCut);
    lowPass.GetLowpassLevelCustomCurve().Assign(nullptr, nullptr);
    WriteSeed(read / "low_pass_empty_curve", WriteObjectBytes(lowPass));
    AudioReverbFilter reverb(kMemBaseObject, ObjectCreationMode::Default);
    reverb.Reset();
    WriteSeed(read / "reverb_user", WriteObjectBytes(reverb));
    reverb.SetReverbPreset(12);
    reverb.SetDecayTime(30.0f);
    WriteSeed(read / "reverb_preset", WriteObjectBytes(reverb));
    AudioReverbZone zone(kMemBaseObject, ObjectCreationMode::Default);
    zone.Reset();
    WriteSeed(read / "zone_preset", WriteObjectBytes(zone));
    zone.SetReverbPreset(27);
    zone.SetRoom(-300);
    zone.SetMinDistance(10.0f);
    zone.SetMaxDistance(5.0f);
    WriteSeed(read / "zone_user", WriteObjectBytes(zone));
}
