#include "Tests/AudioKit/KitTestSupport.h"
#include "Tests/AudioKit/SoundFixtures.h"

#include "Kits/AudioKit/OutputBackend.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

using namespace AudioKit;

namespace
{
struct FormatCase
{
    const char* name;
    std::vector<uint8_t> bytes;
    int type;
    int channels;
    int rate;
    // Decoded frames, or 0 where only "some" can be said.
    unsigned frames;
    bool audible;
};

std::vector<FormatCase> FormatCases()
{
    return {
        {"wav", SoundFixtures::Wav16(SoundFixtures::Ramp(2000), 22050, 2), kSoundTypeWAV, 2, 22050, 1000, true},
        {"ogg", SoundFixtures::OggVorbis(5000, 44100, 1), kSoundTypeOggVorbis, 1, 44100, 5000, true},
        {"mp3", SoundFixtures::SilentMp3(12), kSoundTypeMPEG, 2, 44100, 0, false},
        {"mod", SoundFixtures::ProtrackerModule(), kSoundTypeMOD, 2, 44100, 0, true},
    };
}

// Peak of the mix until the sound ends (or a bound).
float PlayToEnd(System& system, Sound* sound, unsigned& framesPlayed)
{
    Channel* channel = nullptr;
    EXPECT_EQ(system.playSound(kChannelFree, sound, false, &channel), kOK);
    std::vector<float> mix(2 * 4096);
    float peak = 0.0f;
    framesPlayed = 0;
    for (int block = 0; block < 200; ++block)
    {
        bool playing = false;
        if (channel->isPlaying(&playing) != kOK)
            break;
        system.readMix(mix.data(), 4096);
        framesPlayed += 4096;
        for (const float value : mix)
            peak = std::max(peak, std::fabs(value));
    }
    return peak;
}
} // namespace

TEST_F(KitSystemTest, EveryFormatOpensAsSampleCompressedSampleAndStream)
{
    for (const FormatCase& format : FormatCases())
    {
        for (const Mode kind : {kModeCreateSample, kModeCreateCompressedSample, kModeCreateStream})
        {
            SCOPED_TRACE(std::string(format.name) + " mode " + std::to_string(kind));
            // The type is found from the bytes, and also taken when suggested.
            for (const int suggested : {0, format.type})
            {
                Sound* sound = nullptr;
                ASSERT_EQ(Create(format.bytes, kind | kMode2D | kModeLoopOff | kModeAccurateTime, &sound, suggested), kOK);
                int type = 0;
                int channels = 0;
                int bits = 0;
                ASSERT_EQ(sound->getFormat(&type, nullptr, &channels, &bits), kOK);
                EXPECT_EQ(type, format.type);
                EXPECT_EQ(channels, format.channels);
                EXPECT_EQ(bits, 16);
                float frequency = 0.0f;
                ASSERT_EQ(sound->getDefaults(&frequency, nullptr, nullptr, nullptr), kOK);
                EXPECT_EQ(frequency, static_cast<float>(format.rate));
                unsigned length = 0;
                ASSERT_EQ(sound->getLength(&length, kTimeUnitPCM), kOK);
                if (format.frames != 0)
                    EXPECT_EQ(length, format.frames);
                else
                    EXPECT_GT(length, 0u);
                unsigned played = 0;
                const float peak = PlayToEnd(*m_System, sound, played);
                EXPECT_EQ(peak > 0.01f, format.audible);
                EXPECT_LT(played, 200u * 4096u) << "the sound never ended";
                sound->release();
            }
        }
    }
}

TEST_F(KitSystemTest, DamagedOrUnknownDataIsRefusedWithAResult)
{
    std::vector<uint8_t> truncated = SoundFixtures::Wav16(SoundFixtures::Ramp(100), kRate, 1);
    truncated.resize(30);
    std::vector<uint8_t> badFormat = SoundFixtures::Wav16(SoundFixtures::Ramp(100), kRate, 1);
    badFormat[22] = 0; // no channels
    std::vector<uint8_t> brokenOgg = SoundFixtures::OggVorbis(2000, 44100, 2);
    brokenOgg.resize(60);
    const std::vector<uint8_t> noise = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const struct
    {
        const char* name;
        const std::vector<uint8_t>& bytes;
        int type;
    } cases[] = {
        {"truncated wav", truncated, 0},          {"wav without channels", badFormat, 0}, {"cut ogg", brokenOgg, 0},
        {"noise", noise, 0},                      {"noise as ogg", noise, kSoundTypeOggVorbis},
        {"noise as mpeg", noise, kSoundTypeMPEG}, {"noise as xm", noise, kSoundTypeXM},
        {"hardware decoder", noise, kSoundTypeAudioQueue},
    };
    for (const auto& entry : cases)
    {
        for (const Mode kind : {kModeCreateSample, kModeCreateCompressedSample, kModeCreateStream})
        {
            SCOPED_TRACE(entry.name);
            Sound* sound = reinterpret_cast<Sound*>(1);
            EXPECT_NE(Create(entry.bytes, kind, &sound, entry.type), kOK);
            EXPECT_EQ(sound, nullptr);
        }
    }
    Sound* sound = nullptr;
    EXPECT_EQ(Create(noise, kModeCreateSample, &sound, kSoundTypeAudioQueue), kErrFormat);
}

TEST_F(KitSystemTest, AStreamPlaysOnOneChannelAtATime)
{
    Sound* stream = MakeSound(SoundFixtures::OggVorbis(20000, 48000, 2), kModeCreateStream | kMode2D | kModeLoopOff);
    Channel* first = nullptr;
    Channel* second = nullptr;
    ASSERT_EQ(m_System->playSound(kChannelFree, stream, false, &first), kOK);
    Pull(100);
    ASSERT_EQ(m_System->playSound(kChannelFree, stream, false, &second), kOK);
    bool playing = false;
    EXPECT_EQ(first->isPlaying(&playing), kErrInvalidHandle);
    EXPECT_EQ(second->isPlaying(&playing), kOK);
    unsigned position = 0;
    ASSERT_EQ(second->getPosition(&position, kTimeUnitPCM), kOK);
    EXPECT_EQ(position, 0u);
}

TEST_F(KitSystemTest, AStreamReadsThroughTheOwnersFileCallbacks)
{
    static std::vector<uint8_t> s_Bytes;
    s_Bytes = SoundFixtures::Wav16(SoundFixtures::Ramp(600), kRate, 1);
    struct Handle
    {
        size_t position = 0;
    };
    static int s_Closed;
    s_Closed = 0;
    CreateSoundExInfo info;
    info.useropen = [](const char*, int, unsigned* size, void** handle, void**) {
        *size = static_cast<unsigned>(s_Bytes.size());
        *handle = new Handle();
        return kOK;
    };
    info.userclose = [](void* handle, void*) {
        delete static_cast<Handle*>(handle);
        ++s_Closed;
        return kOK;
    };
    info.userread = [](void* handle, void* buffer, unsigned size, unsigned* read, void*) {
        Handle& h = *static_cast<Handle*>(handle);
        const size_t n = std::min<size_t>(size, s_Bytes.size() - h.position);
        std::memcpy(buffer, s_Bytes.data() + h.position, n);
        h.position += n;
        *read = static_cast<unsigned>(n);
        return n < size ? kErrFileEOF : kOK;
    };
    info.userseek = [](void* handle, unsigned position, void*) {
        if (position > s_Bytes.size())
            return kErrFileCouldNotSeek;
        static_cast<Handle*>(handle)->position = position;
        return kOK;
    };
    Sound* sound = nullptr;
    ASSERT_EQ(m_System->createSound("web", kModeCreateStream | kMode2D, &info, &sound), kOK);
    ASSERT_EQ(m_System->playSound(kChannelFree, sound, false, nullptr), kOK);
    const std::vector<float> mix = Pull(600);
    const std::vector<int16_t> ramp = SoundFixtures::Ramp(600);
    EXPECT_EQ(mix[2 * 599], ramp[599] / 32768.0f);
    ASSERT_EQ(sound->release(), kOK);
    EXPECT_EQ(s_Closed, 1);
}

TEST_F(KitSystemTest, ASoundOpensFromAFileWindowAndAUTF16Path)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kesto-audiokit-test";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "window.bin";
    const std::vector<uint8_t> wav = SoundFixtures::Wav16(SoundFixtures::Ramp(300), kRate, 1);
    {
        std::FILE* out = std::fopen(file.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        std::fwrite("prefix--", 1, 8, out);
        std::fwrite(wav.data(), 1, wav.size(), out);
        std::fwrite("suffix", 1, 6, out);
        std::fclose(out);
    }
    CreateSoundExInfo info;
    info.fileoffset = 8;
    info.length = static_cast<unsigned>(wav.size());
    Sound* sound = nullptr;
    ASSERT_EQ(m_System->createSound(file.c_str(), kModeCreateSample, &info, &sound), kOK);
    unsigned length = 0;
    ASSERT_EQ(sound->getLength(&length, kTimeUnitPCM), kOK);
    EXPECT_EQ(length, 300u);

    std::u16string wide(file.u16string());
    wide.push_back(0);
    Sound* named = nullptr;
    ASSERT_EQ(m_System->createSound(reinterpret_cast<const char*>(wide.data()), kModeCreateCompressedSample | kModeUnicode, &info,
                                    &named),
              kOK);
    EXPECT_EQ(m_System->createSound((folder / "missing.wav").c_str(), kModeCreateSample, nullptr, &named), kErrFileNotFound);
    std::filesystem::remove_all(folder);
}

TEST(AudioKitOutputs, TheWavWriterWritesWhatTheClockLetsPass)
{
    static double s_Now = 10.0;
    SetOutputClock([] { return s_Now; });
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "kesto-audiokit-writer.wav";
    System* system = nullptr;
    ASSERT_EQ(System_Create(&system), kOK);
    ASSERT_EQ(system->setOutput(kOutputWavWriter), kOK);
    ASSERT_EQ(system->setOutputFile(file.c_str()), kOK);
    ASSERT_EQ(system->init(8, 0, nullptr), kOK);
    system->update();
    s_Now += 0.1;
    system->update();
    unsigned high = 0;
    unsigned low = 0;
    system->getDSPClock(&high, &low);
    EXPECT_EQ(low, 4800u);
    system->release();
    SetOutputClock(nullptr);
    EXPECT_EQ(std::filesystem::file_size(file), 44u + 4800u * 2u * 2u);
    std::filesystem::remove(file);
}

TEST(AudioKitMemory, TheOwnersCallbacksGetEveryBlockWithItsType)
{
    static std::vector<MemoryType> s_Types;
    s_Types.clear();
    // Every block of the earlier tests has been given back, so the callbacks may change.
    ASSERT_EQ(Memory_Initialize(
                  nullptr, 0,
                  [](unsigned size, MemoryType type) {
                      s_Types.push_back(type);
                      return std::malloc(size);
                  },
                  nullptr, [](void* block, MemoryType) { std::free(block); }, kMemoryAll),
              kOK);
    System* system = nullptr;
    ASSERT_EQ(System_Create(&system), kOK);
    ASSERT_EQ(system->setOutput(kOutputNoSoundNRT), kOK);
    ASSERT_EQ(system->init(8, 0, nullptr), kOK);
    const std::vector<uint8_t> wav = SoundFixtures::Wav16(SoundFixtures::Ramp(100), 48000, 1);
    CreateSoundExInfo info;
    info.length = static_cast<unsigned>(wav.size());
    Sound* sample = nullptr;
    Sound* stream = nullptr;
    ASSERT_EQ(system->createSound(reinterpret_cast<const char*>(wav.data()), kModeOpenMemory, &info, &sample), kOK);
    ASSERT_EQ(system->createSound(reinterpret_cast<const char*>(wav.data()), kModeOpenMemory | kModeCreateStream, &info, &stream), kOK);
    ASSERT_EQ(system->playSound(kChannelFree, stream, false, nullptr), kOK);
    float mix[64];
    system->readMix(mix, 32);
    // With blocks out, the callbacks cannot be swapped.
    EXPECT_EQ(Memory_Initialize(nullptr, 0, nullptr, nullptr, nullptr, kMemoryAll), kErrInitialized);
    system->release();
    EXPECT_EQ(Memory_Initialize(nullptr, 0, nullptr, nullptr, nullptr, kMemoryAll), kOK);
    for (const MemoryType type : {kMemorySample, kMemoryStreamDecode, kMemoryDSPBuffer})
        EXPECT_NE(std::find(s_Types.begin(), s_Types.end(), type), s_Types.end()) << type;
}
