// 32 positional sources mixed as the mixer's thread mixes them: each placed around the listener,
// facing its own way with a cone, moving so that its pitch is shifted by the Doppler factor,
// against the same 32 sources at plain volume. The target: within 1.3 times the plain mix.
#include "Kits/AudioKit/System.h"
#include "Tests/AudioKit/SoundFixtures.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
constexpr int kRate = 48000;
constexpr int kSources = 32;
constexpr unsigned kBlock = 1024;

std::vector<int16_t> MonoSamples(int seed)
{
    std::vector<int16_t> samples(kRate);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(((i * 7919 + seed * 104729) % 60000) - 30000);
    return samples;
}

void MixThirtyTwoSources(benchmark::State& state, bool positional)
{
    AudioKit::System* system = nullptr;
    AudioKit::System_Create(&system);
    system->setOutput(AudioKit::kOutputNoSoundNRT);
    system->setSoftwareFormat(kRate, AudioKit::kSoundFormatPCMFloat, 0, 0, 0);
    system->init(64, 0, nullptr);
    const AudioKit::Vector forward{0.0f, 0.0f, 1.0f};
    const AudioKit::Vector up{0.0f, 1.0f, 0.0f};
    system->set3DListenerAttributes(0, nullptr, nullptr, &forward, &up);
    for (int i = 0; i < kSources; ++i)
    {
        const std::vector<uint8_t> wav = SoundFixtures::Wav16(MonoSamples(i), kRate, 1);
        AudioKit::CreateSoundExInfo info;
        info.length = static_cast<unsigned>(wav.size());
        AudioKit::Sound* sound = nullptr;
        const AudioKit::Mode space = positional ? AudioKit::kMode3D : AudioKit::kMode2D;
        system->createSound(reinterpret_cast<const char*>(wav.data()),
                            AudioKit::kModeOpenMemory | AudioKit::kModeLoopNormal | space, &info, &sound);
        AudioKit::Channel* channel = nullptr;
        system->playSound(AudioKit::kChannelFree, sound, true, &channel);
        channel->setVolume(0.5f);
        if (positional)
        {
            // On a circle of 10 around the listener, each facing a turn further, moving along
            // the circle's tangent and outwards at speeds that differ, so every pitch differs.
            const float angle = 6.2831853f * static_cast<float>(i) / kSources;
            const AudioKit::Vector place{10.0f * std::sin(angle), 0.0f, 10.0f * std::cos(angle)};
            const AudioKit::Vector velocity{5.0f + i, 0.0f, 3.0f - 0.5f * i};
            const AudioKit::Vector facing{std::cos(2.0f * angle), 0.0f, std::sin(2.0f * angle)};
            channel->set3DAttributes(&place, &velocity);
            channel->set3DMinMaxDistance(1.0f, 100.0f);
            channel->set3DConeSettings(90.0f, 270.0f, 0.3f);
            channel->set3DConeOrientation(&facing);
        }
        channel->setPaused(false);
    }
    std::vector<float> mix(2 * kBlock);
    system->readMix(mix.data(), kBlock);
    for (auto _ : state)
    {
        system->readMix(mix.data(), kBlock);
        benchmark::DoNotOptimize(mix.data());
    }
    state.SetItemsProcessed(state.iterations() * kBlock * kSources);
    system->release();
}

void BM_ThirtyTwoSourcesAtPlainVolume(benchmark::State& state)
{
    MixThirtyTwoSources(state, false);
}
BENCHMARK(BM_ThirtyTwoSourcesAtPlainVolume);

void BM_ThirtyTwoPositionalSourcesWithConeAndDoppler(benchmark::State& state)
{
    MixThirtyTwoSources(state, true);
}
BENCHMARK(BM_ThirtyTwoPositionalSourcesWithConeAndDoppler);
} // namespace
