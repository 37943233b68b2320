// The audio kit's mixer against a plain multiply-add over the same samples (32 stereo channels,
// one second of 44,100 Hz output per iteration, counting the kit's allocations while mixing),
// and Ogg Vorbis decoding through the kit against libvorbisfile alone.
#include "Kits/AudioKit/KitMemory.h"
#include "Kits/AudioKit/System.h"
#include "Tests/AudioKit/SoundFixtures.h"

#include <benchmark/benchmark.h>
#include <vorbis/vorbisfile.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
constexpr int kRate = 44100;
constexpr int kChannels = 32;

std::atomic<long> s_KitAllocations{0};

void* CountingAllocate(unsigned size, AudioKit::MemoryType)
{
    ++s_KitAllocations;
    return std::malloc(size);
}

void CountingFree(void* block, AudioKit::MemoryType)
{
    std::free(block);
}

std::vector<int16_t> StereoSamples(int seed)
{
    std::vector<int16_t> samples(2 * kRate);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(((i * 7919 + seed * 104729) % 60000) - 30000);
    return samples;
}

void BM_KitMixesThirtyTwoStereoChannels(benchmark::State& state)
{
    AudioKit::Memory_Initialize(nullptr, 0, &CountingAllocate, nullptr, &CountingFree, AudioKit::kMemoryAll);
    AudioKit::System* system = nullptr;
    AudioKit::System_Create(&system);
    system->setOutput(AudioKit::kOutputNoSoundNRT);
    system->setSoftwareFormat(kRate, AudioKit::kSoundFormatPCMFloat, 0, 0, 0);
    system->init(64, 0, nullptr);
    std::vector<AudioKit::Sound*> sounds;
    for (int channel = 0; channel < kChannels; ++channel)
    {
        const std::vector<uint8_t> wav = SoundFixtures::Wav16(StereoSamples(channel), kRate, 2);
        AudioKit::CreateSoundExInfo info;
        info.length = static_cast<unsigned>(wav.size());
        AudioKit::Sound* sound = nullptr;
        system->createSound(reinterpret_cast<const char*>(wav.data()),
                            AudioKit::kModeOpenMemory | AudioKit::kModeLoopNormal | AudioKit::kMode2D, &info, &sound);
        AudioKit::Channel* playing = nullptr;
        system->playSound(AudioKit::kChannelFree, sound, false, &playing);
        playing->setVolume(0.5f);
        sounds.push_back(sound);
    }
    std::vector<float> mix(2 * kRate);
    system->readMix(mix.data(), 1024);
    const long before = s_KitAllocations.load();
    for (auto _ : state)
    {
        system->readMix(mix.data(), kRate);
        benchmark::DoNotOptimize(mix.data());
    }
    state.counters["kit allocations while mixing"] = static_cast<double>(s_KitAllocations.load() - before);
    state.SetItemsProcessed(state.iterations() * kRate * kChannels);
    system->release();
    AudioKit::Memory_Initialize(nullptr, 0, nullptr, nullptr, nullptr, AudioKit::kMemoryAll);
}
BENCHMARK(BM_KitMixesThirtyTwoStereoChannels)->Unit(benchmark::kMillisecond);

// The floor: every channel's float samples scaled and added into the output, nothing else.
void BM_PlainMultiplyAddOfTheSameSamples(benchmark::State& state)
{
    std::vector<std::vector<float>> sources;
    for (int channel = 0; channel < kChannels; ++channel)
    {
        const std::vector<int16_t> samples = StereoSamples(channel);
        std::vector<float> floats(samples.size());
        for (size_t i = 0; i < samples.size(); ++i)
            floats[i] = samples[i] / 32768.0f;
        sources.push_back(std::move(floats));
    }
    std::vector<float> mix(2 * kRate);
    for (auto _ : state)
    {
        std::memset(mix.data(), 0, mix.size() * sizeof(float));
        for (const std::vector<float>& source : sources)
            for (size_t i = 0; i < mix.size(); ++i)
                mix[i] += source[i] * 0.5f;
        benchmark::DoNotOptimize(mix.data());
    }
    state.SetItemsProcessed(state.iterations() * kRate * kChannels);
}
BENCHMARK(BM_PlainMultiplyAddOfTheSameSamples)->Unit(benchmark::kMillisecond);

const std::vector<uint8_t>& OggBytes()
{
    static const std::vector<uint8_t> bytes = SoundFixtures::OggVorbis(5 * kRate, kRate, 2);
    return bytes;
}

void BM_KitDecodesOggVorbis(benchmark::State& state)
{
    AudioKit::System* system = nullptr;
    AudioKit::System_Create(&system);
    system->setOutput(AudioKit::kOutputNoSoundNRT);
    system->init(8, 0, nullptr);
    const std::vector<uint8_t>& ogg = OggBytes();
    for (auto _ : state)
    {
        AudioKit::CreateSoundExInfo info;
        info.length = static_cast<unsigned>(ogg.size());
        AudioKit::Sound* sound = nullptr;
        system->createSound(reinterpret_cast<const char*>(ogg.data()), AudioKit::kModeOpenMemory | AudioKit::kModeCreateSample,
                            &info, &sound);
        benchmark::DoNotOptimize(sound);
        sound->release();
    }
    state.SetItemsProcessed(state.iterations() * 5 * kRate);
    system->release();
}
BENCHMARK(BM_KitDecodesOggVorbis)->Unit(benchmark::kMillisecond);

struct MemoryFile
{
    const std::vector<uint8_t>* bytes;
    size_t position;
};

void BM_VorbisfileAloneDecodesOggVorbis(benchmark::State& state)
{
    const ov_callbacks callbacks{
        [](void* buffer, size_t size, size_t count, void* source) -> size_t {
            auto& file = *static_cast<MemoryFile*>(source);
            const size_t n = std::min(size * count, file.bytes->size() - file.position);
            std::memcpy(buffer, file.bytes->data() + file.position, n);
            file.position += n;
            return n / size;
        },
        [](void* source, ogg_int64_t offset, int whence) -> int {
            auto& file = *static_cast<MemoryFile*>(source);
            const int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<int64_t>(file.position)
                                                                             : static_cast<int64_t>(file.bytes->size());
            file.position = static_cast<size_t>(base + offset);
            return 0;
        },
        nullptr,
        [](void* source) -> long { return static_cast<long>(static_cast<MemoryFile*>(source)->position); },
    };
    std::vector<float> pcm(2 * 5 * kRate + 8192);
    for (auto _ : state)
    {
        MemoryFile file{&OggBytes(), 0};
        OggVorbis_File vorbis;
        ov_open_callbacks(&file, &vorbis, nullptr, 0, callbacks);
        size_t frames = 0;
        for (;;)
        {
            float** planes = nullptr;
            int section = 0;
            const long got = ov_read_float(&vorbis, &planes, 4096, &section);
            if (got <= 0)
                break;
            for (long i = 0; i < got; ++i)
            {
                pcm[2 * (frames + i)] = planes[0][i];
                pcm[2 * (frames + i) + 1] = planes[1][i];
            }
            frames += static_cast<size_t>(got);
        }
        benchmark::DoNotOptimize(pcm.data());
        ov_clear(&vorbis);
    }
    state.SetItemsProcessed(state.iterations() * 5 * kRate);
}
BENCHMARK(BM_VorbisfileAloneDecodesOggVorbis)->Unit(benchmark::kMillisecond);
} // namespace
