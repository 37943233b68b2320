// The kit's six built-in effects (low-pass, high-pass, echo, distortion, chorus, reverb) run one
// after another over a 1,024-frame stereo block, against a plain copy of the same block: the
// effects' target is within 20 times the copy. Each effect runs in place, as in a group's chain.
#include "Kits/AudioKit/EffectUnit.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
constexpr int kRate = 48000;
constexpr int kChannels = 2;
constexpr unsigned kFrames = 1024;
constexpr AudioKit::EffectType kEffects[] = {AudioKit::kEffectLowPass, AudioKit::kEffectHighPass,
                                             AudioKit::kEffectEcho,    AudioKit::kEffectDistortion,
                                             AudioKit::kEffectChorus,  AudioKit::kEffectReverb};

std::vector<float> Block()
{
    std::vector<float> block(kFrames * kChannels);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<float>(static_cast<int>((i * 7919) % 2001) - 1000) / 1000.0f;
    return block;
}

void BM_PlainCopyOfAStereoBlock(benchmark::State& state)
{
    const std::vector<float> input = Block();
    std::vector<float> output(input.size());
    for (auto _ : state)
    {
        std::memcpy(output.data(), input.data(), input.size() * sizeof(float));
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_PlainCopyOfAStereoBlock);

void BM_SixEffectsOnAStereoBlock(benchmark::State& state)
{
    std::vector<std::unique_ptr<AudioKit::EffectUnit>> units;
    std::vector<std::vector<float>> parameters;
    for (AudioKit::EffectType type : kEffects)
    {
        units.push_back(AudioKit::CreateEffectUnit(type, kRate, kChannels));
        const AudioKit::EffectParameterTable table = AudioKit::GetEffectParameters(type);
        std::vector<float> values;
        for (int i = 0; i < table.count; ++i)
            values.push_back(table.parameters[i].initial);
        parameters.push_back(values);
    }
    // The reverb at a room that sounds, not the silent default.
    parameters.back()[1] = -1000.0f;
    const std::vector<float> input = Block();
    std::vector<float> block(input.size());
    for (auto _ : state)
    {
        std::memcpy(block.data(), input.data(), input.size() * sizeof(float));
        for (size_t i = 0; i < units.size(); ++i)
            units[i]->Process(block.data(), block.data(), kFrames, kChannels, parameters[i].data());
        benchmark::DoNotOptimize(block.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_SixEffectsOnAStereoBlock);
} // namespace

namespace
{
// One effect at a time, by its place in kEffects, to see which one costs what.
void BM_OneEffectOnAStereoBlock(benchmark::State& state)
{
    const AudioKit::EffectType type = kEffects[state.range(0)];
    std::unique_ptr<AudioKit::EffectUnit> unit = AudioKit::CreateEffectUnit(type, kRate, kChannels);
    const AudioKit::EffectParameterTable table = AudioKit::GetEffectParameters(type);
    std::vector<float> parameters;
    for (int i = 0; i < table.count; ++i)
        parameters.push_back(table.parameters[i].initial);
    if (type == AudioKit::kEffectReverb)
        parameters[1] = -1000.0f;
    const std::vector<float> input = Block();
    std::vector<float> block(input.size());
    for (auto _ : state)
    {
        std::memcpy(block.data(), input.data(), input.size() * sizeof(float));
        unit->Process(block.data(), block.data(), kFrames, kChannels, parameters.data());
        benchmark::DoNotOptimize(block.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel(table.parameters[0].name);
}
BENCHMARK(BM_OneEffectOnAStereoBlock)->DenseRange(0, 5);
} // namespace
