#include "Tests/Audio/AudioTestSupport.h"

#include "Modules/Audio/AudioClip.h"
#include "Modules/Audio/WebAudioStream.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Tests/AudioKit/SoundFixtures.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"
#include "Tests/Support/ConsoleCapture.h"

#include <cstdio>
#include <filesystem>

// A namespace of its own: batched builds put this file beside others that name System.
namespace AudioClipTests
{
using namespace AudioKit;

namespace
{
constexpr Mode kBase2D = kModeLoopNormal | kModeSoftware | kModeMpegSearch | kMode3DCustomRolloff | kMode2D;

std::vector<uint8_t> BytesOfType(int type)
{
    switch (type)
    {
    case kSoundTypeWAV: return SoundFixtures::Wav16(SoundFixtures::Ramp(2000), 44100, 1);
    case kSoundTypeOggVorbis: return SoundFixtures::OggVorbis(3000, 44100, 2);
    case kSoundTypeMPEG: return SoundFixtures::SilentMp3(8);
    default: return SoundFixtures::ProtrackerModule();
    }
}

size_t LiveClips()
{
    std::vector<AudioClip*> clips;
    CollectLiveAudioClips(clips);
    return clips.size();
}
} // namespace

TEST_F(AudioManagerTest, TheOpenModeFollowsTheTypeAndTheLoadKind)
{
    StartManager();
    const struct
    {
        int type;
        int32_t stream;
        Mode mode;
        bool keepsBytes;
    } cases[] = {
        {kSoundTypeWAV, AudioClip::kDecompressOnLoad, kBase2D | kModeOpenMemory, false},
        {kSoundTypeWAV, AudioClip::kCompressedInMemory, kBase2D | kModeCreateCompressedSample | kModeOpenMemory, true},
        {kSoundTypeMPEG, AudioClip::kCompressedInMemory,
         kBase2D | kModeCreateCompressedSample | kModeOpenMemory | kModeAccurateTime, true},
        {kSoundTypeMPEG, AudioClip::kDecompressOnLoad, kBase2D | kModeOpenMemory | kModeAccurateTime, false},
        {kSoundTypeOggVorbis, AudioClip::kCompressedInMemory, kBase2D | kModeCreateStream | kModeOpenMemory, true},
        {kSoundTypeOggVorbis, AudioClip::kStreamed, kBase2D | kModeCreateStream | kModeOpenMemory, true},
        {kSoundTypeMOD, AudioClip::kStreamed, kBase2D | kModeCreateCompressedSample | kModeOpenMemory | kModeAccurateTime, true},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(std::to_string(row.type) + " kind " + std::to_string(row.stream));
        AudioClip* clip = objects.Make<AudioClip>();
        const std::vector<uint8_t> bytes = BytesOfType(row.type);
        ASSERT_TRUE(clip->SetData(bytes.data(), bytes.size(), false, false, row.stream, row.type, 0));
        EXPECT_EQ(clip->GetOpenMode(), row.mode);
        EXPECT_NE(clip->GetSampleCount(), 0u);
        EXPECT_EQ(clip->GetAudioDataSize() != 0, row.keepsBytes);
        EXPECT_EQ(clip->GetLoadState(), AudioClip::kLoaded);
        EXPECT_GT(clip->GetFrequency(), 0);
        EXPECT_GT(clip->GetChannelCount(), 0);
        EXPECT_EQ(clip->GetBitsPerSample(), 16);
        // A 3D clip opens with the 3D bit instead of the 2D one.
        clip->Set3D(true);
        EXPECT_EQ(clip->GetOpenMode(), (row.mode & ~kMode2D) | kMode3D);
    }
}

TEST_F(AudioManagerTest, AClipInAResourceImageStreamsFromTheFileWindow)
{
    StartManager();
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "kesto-audio-clip.resS";
    const std::vector<uint8_t> ogg = SoundFixtures::OggVorbis(3000, 44100, 1);
    {
        std::FILE* out = std::fopen(file.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        std::fwrite("0123456789abcdef", 1, 16, out);
        std::fwrite(ogg.data(), 1, ogg.size(), out);
        std::fclose(out);
    }
    AudioClip* clip = objects.Make<AudioClip>();
    clip->SetResourceImage(file.string(), 16, ogg.size());
    ASSERT_TRUE(clip->SetData(nullptr, 0, false, false, AudioClip::kStreamed, kSoundTypeOggVorbis, 0));
    EXPECT_EQ(clip->GetOpenMode(), kBase2D | kModeCreateStream);
    EXPECT_EQ(clip->GetSampleCount(), 3000u);
    EXPECT_EQ(clip->GetStreamInstanceCount(), 1u);
    std::filesystem::remove(file);
}

TEST_F(AudioManagerTest, PlaysOfAStreamedClipGetInstancesAndAnEndedOneIsReused)
{
    StartManager();
    AudioClip* clip = objects.Make<AudioClip>();
    const std::vector<uint8_t> ogg = SoundFixtures::OggVorbis(2000, 48000, 1);
    ASSERT_TRUE(clip->SetData(ogg.data(), ogg.size(), false, false, AudioClip::kStreamed, kSoundTypeOggVorbis, 0));
    Channel* channels[3] = {};
    for (Channel*& channel : channels)
        ASSERT_NE(channel = clip->CreateChannel(), nullptr);
    EXPECT_EQ(clip->GetStreamInstanceCount(), 3u);
    // The first play runs to its end; its instance serves the next play.
    ASSERT_EQ(channels[0]->setPaused(false), kOK);
    Pull(4096);
    bool playing = false;
    EXPECT_EQ(channels[0]->isPlaying(&playing), kErrInvalidHandle);
    Channel* again = clip->CreateChannel();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(clip->GetStreamInstanceCount(), 3u);
    Mode mode = 0;
    again->getMode(&mode);
    EXPECT_NE(mode & kMode2D, 0u);
}

TEST_F(AudioManagerTest, ADecodedClipPlaysAtTheVolumeOfItsGroups)
{
    AudioManager& audio = StartManager(kSpeakerModeStereo, 0, 0.5f);
    AudioClip* clip = objects.Make<AudioClip>();
    const std::vector<int16_t> samples = SoundFixtures::Ramp(256);
    const std::vector<uint8_t> wav = SoundFixtures::Wav16(samples, 48000, 1);
    ASSERT_TRUE(clip->SetData(wav.data(), wav.size(), false, false, AudioClip::kDecompressOnLoad, 0, 0));
    EXPECT_EQ(clip->GetType(), kSoundTypeWAV);
    Channel* channel = clip->CreateChannel();
    ASSERT_NE(channel, nullptr);
    channel->setVolume(0.5f);
    channel->setChannelGroup(audio.GetFXUseVolumeGroup());
    channel->setPaused(false);
    const std::vector<float> mix = Pull(256);
    for (size_t i = 0; i < samples.size(); ++i)
        ASSERT_EQ(mix[2 * i], 0.25f * (samples[i] / 32768.0f)) << i;
}

TEST_F(AudioManagerTest, DamagedDataLeavesTheClipWithoutASoundAndWithoutALogLine)
{
    StartManager();
    std::vector<uint8_t> cut = SoundFixtures::Wav16(SoundFixtures::Ramp(100), 44100, 1);
    cut.resize(20);
    ConsoleCapture console;
    AudioClip* clip = objects.Make<AudioClip>();
    EXPECT_FALSE(clip->SetData(cut.data(), cut.size(), false, false, AudioClip::kCompressedInMemory, kSoundTypeWAV, 0));
    EXPECT_EQ(clip->GetMainSound(), nullptr);
    EXPECT_EQ(clip->CreateChannel(), nullptr);
    EXPECT_NE(manager->GetLastErrorCode(), kOK);
    EXPECT_EQ(console.Text(), "");
}

TEST(AudioClipTypes, ExtensionsMapToTypesIgnoringCase)
{
    const std::pair<const char*, int> cases[] = {{"ogg", 14}, {"MP3", 13}, {"mp2", 13}, {"WAV", 20}, {"it", 10},
                                                 {"Xm", 21},  {"s3m", 17}, {"MOD", 12}, {"aiff", 0}, {"", 0}};
    for (const auto& [extension, type] : cases)
        EXPECT_EQ(GetAudioTypeFromExtension(extension), type) << extension;
    EXPECT_TRUE(IsSupportedAudioPath("a/b.wav"));
    EXPECT_FALSE(IsSupportedAudioPath("a/b.OGG"));
}

TEST(AudioClipTransfer, AClipRoundTripsAndTheTwoPlatformsWriteTheSampleCountForm)
{
    AudioClip written(kMemAudio, ObjectCreationMode::Default);
    written.SetName("clip");
    const std::vector<uint8_t> wav = SoundFixtures::Wav16(SoundFixtures::Ramp(10), 8000, 1);
    // No sound system here: the bytes are kept as they are.
    written.SetData(wav.data(), wav.size(), true, false, AudioClip::kStreamed, kSoundTypeWAV, 2);
    const std::vector<uint8_t> bytes = WriteObjectBytes(written);
    AudioClip read(kMemAudio, ObjectCreationMode::Default);
    EXPECT_EQ(ReadObjectBytes(read, bytes), bytes.size());
    EXPECT_EQ(read.GetName(), "clip");
    EXPECT_EQ(read.GetType(), kSoundTypeWAV);
    EXPECT_EQ(read.GetFormat(), 2);
    EXPECT_TRUE(read.Is3D());
    EXPECT_EQ(read.GetStreamKind(), AudioClip::kStreamed);
    EXPECT_EQ(read.GetAudioDataSize(), wav.size());
    EXPECT_EQ(WriteObjectBytes(read), bytes);

    // "clip" with its length; the sample count; the 3D byte (padded only for 20); the data.
    const size_t nameBytes = 4 + 4;
    const size_t data = 4 + wav.size();
    const auto aligned = [](size_t size) { return (size + 3) & ~size_t(3); };
    for (const auto& [target, size] : {std::pair{18, aligned(nameBytes + 4 + 1 + data)}, std::pair{20, nameBytes + 4 + 4 + aligned(data)}})
    {
        BlockMemoryCacheWriter memory(kMemTempAlloc);
        BinaryWriteTransfer writer(0, target);
        writer.GetCache().InitWrite(memory);
        written.VirtualTransferWrite(writer);
        writer.GetCache().CompleteWriting();
        EXPECT_EQ(memory.GetFileLength(), size) << target;
    }
}

TEST(WebAudioStream, TheCallbacksReadThePartialDataUnderItsLock)
{
    TestWWW request("http://localhost/music.wav");
    request.bytes.assign(1500, 7);
    unsigned size = 0;
    void* handle = nullptr;
    const char* name = reinterpret_cast<const char*>(static_cast<WWW*>(&request));
    // No progress yet: not ready, instead of a division by it.
    request.progress = 0.0f;
    EXPECT_EQ(WebAudioStream::Open(name, 0, &size, &handle, nullptr), kErrNotReady);
    EXPECT_EQ(handle, nullptr);
    request.progress = 0.5f;
    ASSERT_EQ(WebAudioStream::Open(name, 0, &size, &handle, nullptr), kOK);
    EXPECT_EQ(size, 3000u);
    ASSERT_EQ(WebAudioStream::Seek(handle, 1000, nullptr), kOK);
    std::vector<uint8_t> buffer(2048);
    unsigned read = 0;
    EXPECT_EQ(WebAudioStream::Read(handle, buffer.data(), 2048, &read, nullptr), kErrFileEOF);
    EXPECT_EQ(read, 500u);
    EXPECT_EQ(WebAudioStream::Seek(handle, 2000, nullptr), kErrFileCouldNotSeek);
    EXPECT_EQ(WebAudioStream::Close(handle, nullptr), kOK);
    EXPECT_EQ(request.locks, request.unlocks);
    EXPECT_GE(request.locks, 4);
    TestWWW empty("http://localhost/empty.wav");
    empty.progress = 0.5f;
    EXPECT_EQ(WebAudioStream::Open(reinterpret_cast<const char*>(static_cast<WWW*>(&empty)), 0, &size, &handle, nullptr),
              kErrNotReady);
}

TEST_F(AudioManagerTest, WebClipsRefuseWhatTheyCannotPlayWithTheirMessage)
{
    StartManager();
    const struct
    {
        const char* url;
        int type;
        bool stream;
        const char* message;
    } cases[] = {
        {"http://localhost/music", 0, false,
         "Unable to determine the audio type from the URL (http://localhost/music) . Please specify the type."},
        {"http://localhost/music.OGG", 0, false, "Streaming of 'ogg' on this platform is not supported"},
        {"http://localhost/music.xm", 0, true,
         "Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but must be fully downloaded before they can play."},
    };
    const size_t before = LiveClips();
    for (const auto& row : cases)
    {
        TestWWW request(row.url);
        ConsoleCapture console;
        EXPECT_EQ(GetIAudio()->CreateAudioClip(&request, false, row.stream, false, row.type), nullptr);
        EXPECT_TRUE(console.Contains(row.message)) << console.Text();
        EXPECT_EQ(request.GetReferenceCount(), 1);
        EXPECT_EQ(LiveClips(), before);
    }
}

TEST_F(AudioManagerTest, AWebClipLoadsOnceItsDownloadIsDone)
{
    StartManager();
    auto* request = new TestWWW("http://localhost/effect.WAV");
    request->bytes = SoundFixtures::Wav16(SoundFixtures::Ramp(400), 22050, 1);
    request->progress = 0.5f;
    AudioClip* clip = GetIAudio()->CreateAudioClip(request, false, false, false, 0);
    ASSERT_NE(clip, nullptr);
    objects.Adopt(clip);
    EXPECT_EQ(clip->GetType(), kSoundTypeWAV);
    EXPECT_EQ(request->GetAudioClip(), clip);
    EXPECT_EQ(request->GetReferenceCount(), 2);
    EXPECT_EQ(clip->GetLoadState(), AudioClip::kNotLoaded);
    EXPECT_FALSE(clip->EnsureLoaded());
    request->done = true;
    request->progress = 1.0f;
    EXPECT_TRUE(clip->EnsureLoaded());
    EXPECT_EQ(clip->GetSampleCount(), 400u);
    EXPECT_EQ(clip->GetFrequency(), 22050);
    ASSERT_NE(clip->CreateChannel(), nullptr);
    objects.Forget(clip);
    DeleteObject(clip);
    EXPECT_EQ(request->GetAudioClip(), nullptr);
    EXPECT_EQ(request->GetReferenceCount(), 1);
    request->Release();
}

TEST_F(AudioManagerTest, AFinishedDownloadBecomesACompressedOggClipNamedAfterTheURL)
{
    StartManager();
    auto* request = new TestWWW("http://localhost/songs/theme.ogg");
    request->bytes = SoundFixtures::OggVorbis(4000, 44100, 2);
    request->done = true;
    request->progress = 1.0f;
    AudioClip* clip = GetIAudio()->CreateCompressedAudioClip(request);
    ASSERT_NE(clip, nullptr);
    objects.Adopt(clip);
    EXPECT_EQ(clip->GetName(), "theme.ogg");
    EXPECT_EQ(clip->GetSampleCount(), 4000u);
    EXPECT_EQ(clip->GetChannelCount(), 2);
    request->bytes.assign(10, 0);
    EXPECT_EQ(GetIAudio()->CreateCompressedAudioClip(request), nullptr);
    request->Release();
}
} // namespace AudioClipTests
